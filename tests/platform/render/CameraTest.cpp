// Camera maths without a GPU: rays through screen and viewport points, their inverses, viewport
// rectangles, orthographic views with negative sizes, and which winding faces the viewer.
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderTexture.h"
#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  Camera& MakeCamera(const Vec3& position, const Vec3& euler) {
    GameObject& o = world.Create("Camera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
  RenderWorld world;
};

struct ProjectionCase {
  const char* name;
  bool orthographic;
  float size;  // orthographic size
};

class CameraProjectionTest : public CameraTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjectionTest, ScreenPointsRoundTripThroughTheWorld) {
  const ProjectionCase& p = GetParam();
  Camera& camera = MakeCamera({3.0f, 5.0f, -8.0f}, {20.0f, 35.0f, 10.0f});
  camera.SetOrthographic(p.orthographic);
  camera.SetOrthographicSize(p.size);
  const Vec2 screens[] = {{0, 0}, {1280, 720}, {640, 360}, {100, 650}, {1100, 40}};
  for (Vec2 s : screens) {
    for (float distance : {1.0f, 12.5f, 300.0f}) {
      Ray ray = camera.ScreenPointToRay(Vec3(s, 0.0f));
      EXPECT_NEAR(Length(ray.direction), 1.0f, 1e-4f);
      Vec3 world = ray.GetPoint(distance);
      Vec3 back = camera.WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, s.x, 0.05f) << p.name;
      EXPECT_NEAR(back.y, s.y, 0.05f) << p.name;
      EXPECT_GT(back.z, 0.0f) << p.name;
      // And from the screen point at that depth back to the same place.
      ExpectNear(camera.ScreenToWorldPoint(back), world, 2e-3f * std::max(distance, 1.0f), p.name);
    }
  }
}

TEST_P(CameraProjectionTest, ViewportCentreLooksAlongTheCameraForward) {
  const ProjectionCase& p = GetParam();
  Camera& camera = MakeCamera({-2.0f, 1.0f, 4.0f}, {10.0f, -60.0f, 0.0f});
  camera.SetOrthographic(p.orthographic);
  camera.SetOrthographicSize(p.size);
  Ray ray = camera.ViewportPointToRay({0.5f, 0.5f, 0.0f});
  const Transform& t = camera.GetTransform();
  ExpectNear(ray.direction, t.Forward(), 1e-4f, p.name);
  ExpectNear(ray.origin, t.Position() + t.Forward() * camera.NearClipPlane(), 1e-3f, p.name);
  // A point straight ahead lands in the middle of the screen at its distance.
  ExpectNear(camera.WorldToScreenPoint(t.Position() + t.Forward() * 20.0f), {640.0f, 360.0f, 20.0f}, 1e-2f, p.name);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraProjectionTest,
                         ::testing::Values(ProjectionCase{"perspective", false, 5.0f},
                                           ProjectionCase{"orthographic", true, 5.0f},
                                           ProjectionCase{"negative orthographic", true, -300.0f}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

TEST_F(CameraTest, PerspectiveEdgesAreHalfTheFieldOfViewOffAxis) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  camera.SetFieldOfView(60.0f);
  Ray top = camera.ViewportPointToRay({0.5f, 1.0f, 0.0f});
  EXPECT_NEAR(Angle(top.direction, axis::Forward), 30.0f, 1e-3f);
  EXPECT_GT(top.direction.y, 0.0f);
  Ray right = camera.ViewportPointToRay({1.0f, 0.5f, 0.0f});
  EXPECT_GT(right.direction.x, 0.0f);
  // Horizontal half angle follows the 16:9 aspect.
  float expected = std::atan(std::tan(30.0f * kDeg2Rad) * 1280.0f / 720.0f) * kRad2Deg;
  EXPECT_NEAR(Angle(right.direction, axis::Forward), expected, 1e-3f);
}

TEST_F(CameraTest, NegativeOrthographicSizeTurnsThePictureOver) {
  Camera& camera = MakeCamera({0, 100, 0}, {90, 0, 0});  // looking straight down, as the big map does
  camera.SetOrthographic(true);
  const float aspect = 1280.0f / 720.0f;
  for (float size : {200.0f, -200.0f}) {
    camera.SetOrthographicSize(size);
    Ray corner = camera.ViewportPointToRay({1.0f, 1.0f, 0.0f});
    ExpectNear(corner.direction, {0, -1, 0}, 1e-5f, "parallel rays");
    // The top right of the screen shows +X/+Z for a positive size and -X/-Z for a negative one.
    EXPECT_NEAR(corner.origin.x, size * aspect, 1e-2f);
    EXPECT_NEAR(corner.origin.z, size, 1e-2f);
    Vec3 screen = camera.WorldToScreenPoint({50.0f, 0.0f, 20.0f});
    EXPECT_EQ(screen.x > 640.0f, size > 0.0f);
    EXPECT_EQ(screen.y > 360.0f, size > 0.0f);
    EXPECT_NEAR(screen.z, 100.0f, 1e-3f);
  }
}

TEST_F(CameraTest, ViewportRectanglePlacesTheCameraOnPartOfTheScreen) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  camera.SetViewportRect({0.5f, 0.0f, 0.5f, 0.5f});
  EXPECT_EQ(camera.PixelRect(), (Rect{640.0f, 0.0f, 640.0f, 360.0f}));
  EXPECT_FLOAT_EQ(camera.Aspect(), 640.0f / 360.0f);
  // The middle of the rectangle, not of the screen, is straight ahead.
  ExpectNear(camera.ScreenPointToRay({960.0f, 180.0f, 0.0f}).direction, axis::Forward, 1e-5f, "rect centre");
  ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {960.0f, 180.0f, 10.0f}, 1e-3f, "forward point");
  EXPECT_NEAR(camera.ScreenToViewportPoint({640.0f, 360.0f, 0.0f}).x, 0.0f, 1e-6f);
  EXPECT_NEAR(camera.ScreenToViewportPoint({640.0f, 360.0f, 0.0f}).y, 1.0f, 1e-6f);
  // A rectangle reaching past the screen is clipped to it.
  camera.SetViewportRect({0.75f, -0.5f, 0.5f, 1.0f});
  EXPECT_EQ(camera.PixelRect(), (Rect{960.0f, 0.0f, 320.0f, 360.0f}));
}

TEST_F(CameraTest, TargetSizeComesFromTheRenderTextureOrTheScreen) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(camera.TargetSize(), Vec2(1280.0f, 720.0f));
  world.device->SetFramebufferSize({800.0f, 600.0f});
  EXPECT_EQ(camera.TargetSize(), Vec2(800.0f, 600.0f));
  camera.SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
  EXPECT_EQ(camera.PixelRect(), (Rect{0.0f, 0.0f, 256.0f, 128.0f}));
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  Camera& other = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::Main(world.engine), nullptr);
  Camera& main = MakeCamera({0, 0, 0}, {0, 0, 0});
  main.Owner().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world.engine), &main);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world.engine), nullptr);
  (void)other;
}

// The triangle of a box face turned to the camera must show the winding the device is told is front.
TEST_F(CameraTest, FrontFaceWindingFollowsMirroredProjections) {
  Camera& camera = MakeCamera({0.5f, 1.0f, -6.0f}, {8.0f, 5.0f, 0.0f});
  // A triangle facing the camera (normal -Z), wound counter-clockwise about its normal.
  const Vec3 a{0, 0, 0}, b{-1, 0, 0}, c{0, 1, 0};
  ASSERT_GT(Dot(Cross(b - a, c - a), Vec3(0, 0, -1)), 0.0f);
  struct Case {
    const char* name;
    bool orthographic;
    float size;
    bool flip_y;  // as for a render texture
  };
  const Case cases[] = {{"perspective", false, 5, false},
                        {"orthographic", true, 5, false},
                        {"negative orthographic", true, -5, false},
                        {"perspective into a texture", false, 5, true},
                        {"negative orthographic into a texture", true, -5, true}};
  for (const Case& k : cases) {
    camera.SetOrthographic(k.orthographic);
    camera.SetOrthographicSize(k.size);
    Mat4 projection = camera.ProjectionMatrix();
    if (k.flip_y) projection = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * projection;
    Mat4 vp = projection * camera.ViewMatrix();
    auto ndc = [&](const Vec3& p) {
      Vec4 clip = vp * Vec4(p, 1.0f);
      return Vec2(clip) / clip.w;
    };
    Vec2 pa = ndc(a), pb = ndc(b), pc = ndc(c);
    float winding = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    EXPECT_EQ(winding > 0.0f, FrontFaceCounterClockwise(camera.ViewMatrix(), projection)) << k.name;
  }
}

}  // namespace
}  // namespace mc::test
