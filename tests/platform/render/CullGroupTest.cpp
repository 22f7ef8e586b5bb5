// Figures under a CullGroup: the cameras draw and count exactly what they would without the group, at any
// pose, after their parts move or scale, and after parts are moved into or out of a figure.
#include "platform/render/CullGroup.h"

#include <string>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

struct CullGroupFrame {
  int drawn = 0;
  int culled = 0;
};

class CullGroupTest : public ::testing::Test {
 protected:
  CullGroupTest() {
    GameObject& eye = world.Create("Camera");
    eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    eye.AddComponent<Camera>();
    root = &world.Create("Figure");
    group = &root->AddComponent<CullGroup>();
    // A long arm on a shoulder, with a hand at its end: rotating the shoulder swings the hand far.
    shoulder = &world.engine.CreateObject("Shoulder", &root->GetTransform());
    shoulder->GetTransform().SetLocalPosition({0.5f, 1.5f, 0.0f});
    arm = &Part("Arm", *shoulder, {0.0f, -1.5f, 0.0f}, {0.3f, 3.0f, 0.3f});
    hand = &Part("Hand", *shoulder, {0.0f, -3.2f, 0.0f}, Vec3(0.5f));
    Part("Body", *root, {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 0.5f});
  }

  MeshRenderer& Part(const std::string& name, GameObject& parent, const Vec3& at, const Vec3& size) {
    GameObject& o = world.engine.CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalScale(size);
    return o.AddComponent<MeshRenderer>(world.render.SharedMesh(PrimitiveType::Box),
                                        std::make_shared<Material>(name));
  }

  CullGroupFrame Frame() {
    world.Step();
    const CameraStats& stats = world.render.LastFrame().cameras.at(0);
    return {stats.renderers_drawn, stats.renderers_culled};
  }

  // The frame with the group on, then the same frame with it off.
  std::pair<CullGroupFrame, CullGroupFrame> WithAndWithout() {
    group->SetEnabled(true);
    const CullGroupFrame with = Frame();
    group->SetEnabled(false);
    const CullGroupFrame without = Frame();
    group->SetEnabled(true);
    return {with, without};
  }

  RenderWorld world;
  GameObject* root = nullptr;
  CullGroup* group = nullptr;
  GameObject* shoulder = nullptr;
  MeshRenderer* arm = nullptr;
  MeshRenderer* hand = nullptr;
};

// The camera looks down +z from z = -10; the figure stands at z = 0, where the view is about 10 m to each
// side. It walks out across the left edge with its arm swung towards the view, across the edge and away;
// every frame the counts match those without the group.
TEST_F(CullGroupTest, DrawsAndCountsTheSameAsWithoutTheGroup) {
  for (float x : {-8.0f, -11.0f, -12.5f, -14.0f, -16.0f, -30.0f})
    for (float swing : {0.0f, 90.0f, -90.0f, 180.0f, 45.0f}) {
      root->GetTransform().SetPosition({x, 0.0f, 0.0f});
      shoulder->GetTransform().SetLocalRotation(Euler(0.0f, 0.0f, swing));
      const auto [with, without] = WithAndWithout();
      EXPECT_EQ(with.drawn, without.drawn) << "x " << x << " swing " << swing;
      EXPECT_EQ(with.culled, without.culled) << "x " << x << " swing " << swing;
      EXPECT_EQ(with.drawn + with.culled, 3);
    }
  // Far off to the side the whole figure is culled; in front of the camera all of it is drawn.
  root->GetTransform().SetPosition({-40.0f, 0.0f, 0.0f});
  EXPECT_EQ(Frame().culled, 3);
  root->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(Frame().drawn, 3);
}

// The figure stands just out of view; its parts then reach into view by a longer arm, a larger hand, a part
// moved in from another object and a rotated root: each shows up, and the figure is culled again after.
TEST_F(CullGroupTest, FollowsPartsThatReachFurther) {
  root->GetTransform().SetPosition({-30.0f, 0.0f, 0.0f});
  shoulder->GetTransform().SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));  // the arm points at +x, to x = -26
  ASSERT_EQ(Frame().culled, 3);

  hand->GetTransform().SetLocalPosition({0.0f, -25.0f, 0.0f});  // out to x = -30 + 0.5 + 25
  EXPECT_EQ(Frame().culled, 2);
  EXPECT_EQ(world.device->LastFrame().meshes, 1);
  hand->GetTransform().SetLocalPosition({0.0f, -3.2f, 0.0f});
  EXPECT_EQ(Frame().culled, 3);

  hand->GetTransform().SetLocalScale(Vec3(30.0f));
  EXPECT_EQ(Frame().culled, 2);
  hand->GetTransform().SetLocalScale(Vec3(0.5f));
  EXPECT_EQ(Frame().culled, 3);

  // A stretched root (or its parent) grows every part.
  GameObject& holder = world.Create("Holder");
  holder.GetTransform().SetPosition({-30.0f, 0.0f, 0.0f});
  root->GetTransform().SetParent(&holder.GetTransform(), true);
  holder.GetTransform().SetLocalScale({8.0f, 1.0f, 1.0f});
  const CullGroupFrame stretched = Frame();
  EXPECT_LT(stretched.culled, 3);
  holder.GetTransform().SetLocalScale(Vec3(1.0f));
  EXPECT_EQ(Frame().culled, 3);

  // A box from elsewhere, put on the figure's hand, is culled with it; taken off into view it is drawn.
  GameObject& loose = world.Create("Loose");
  loose.AddComponent<MeshRenderer>(world.render.SharedMesh(PrimitiveType::Box), std::make_shared<Material>("Loose"));
  EXPECT_EQ(Frame().culled, 3);
  loose.GetTransform().SetParent(&hand->GetTransform(), false);
  EXPECT_EQ(Frame().culled, 4);
  loose.GetTransform().SetParent(nullptr, false);
  loose.GetTransform().SetPosition(Vec3(0.0f));
  EXPECT_EQ(Frame().culled, 3);

  // A part taken out of the figure into view is drawn, the group's off-screen verdict no longer covers it.
  arm->GetTransform().SetParent(nullptr, true);
  arm->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  const CullGroupFrame split = Frame();
  EXPECT_EQ(split.culled, 2);
  EXPECT_EQ(split.drawn, 2);  // the arm and the loose box
}

// A second camera that sees none of the figure's layers skips the figure; once a part is on a layer it
// sees (moved there, or brought into the figure), that part is drawn by it, and skipped again after.
TEST_F(CullGroupTest, ACameraDrawsTheFigurePartsOnItsLayers) {
  constexpr int kMapLayer = 5;
  GameObject& map_eye = world.Create("MapCamera");
  map_eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  Camera& map = map_eye.AddComponent<Camera>();
  map.SetCullingMask(1u << kMapLayer);
  map.SetDepth(1.0f);  // after the main camera
  auto map_frame = [&] {
    world.Step();
    const std::vector<CameraStats>& cameras = world.render.LastFrame().cameras;
    EXPECT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras.at(0).renderers_culled, 0);  // the main camera sees every layer and the whole figure
    return CullGroupFrame{cameras.at(1).renderers_drawn, cameras.at(1).renderers_culled};
  };
  CullGroupFrame seen = map_frame();
  EXPECT_EQ(seen.drawn, 0);
  EXPECT_EQ(seen.culled, 3);

  hand->Owner().SetLayer(kMapLayer);
  seen = map_frame();
  EXPECT_EQ(seen.drawn, 1);
  EXPECT_EQ(seen.culled, 2);

  GameObject& marker = world.engine.CreateObject("Marker", &shoulder->GetTransform());
  marker.SetLayer(kMapLayer);
  marker.AddComponent<MeshRenderer>(world.render.SharedMesh(PrimitiveType::Box), std::make_shared<Material>("Marker"));
  seen = map_frame();
  EXPECT_EQ(seen.drawn, 2);

  hand->Owner().SetLayer(0);
  marker.SetActive(false);
  seen = map_frame();
  EXPECT_EQ(seen.drawn, 0);
  EXPECT_EQ(seen.culled, 3);
}

// Removing the group, or the object under it, leaves the remaining parts drawn and counted as before.
TEST_F(CullGroupTest, PartsOutliveTheirGroup) {
  root->GetTransform().SetPosition({-40.0f, 0.0f, 0.0f});
  EXPECT_EQ(Frame().culled, 3);
  world.engine.Destroy(hand->Owner());
  EXPECT_EQ(Frame().culled, 2);
  world.engine.Destroy(*group);
  EXPECT_EQ(Frame().culled, 2);
  root->GetTransform().SetPosition(Vec3(0.0f));
  EXPECT_EQ(Frame().drawn, 2);
  // A group added later takes the parts in.
  group = &root->AddComponent<CullGroup>();
  root->GetTransform().SetPosition({-40.0f, 0.0f, 0.0f});
  EXPECT_EQ(Frame().culled, 2);
}

}  // namespace
}  // namespace mc::test
