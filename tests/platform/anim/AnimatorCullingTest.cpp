// Figures that skip their pose while no camera can show them: the state machine, events and root motion
// run exactly as for a figure that always animates, the parts hold their last pose while out of view, and a
// figure coming into view has its current pose before the frame is drawn.
#include <map>
#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/CullGroup.h"
#include "platform/render/GuiComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace mc::test {
namespace {

constexpr int kCullFigureLayer = 9;

// The animation system and a render system on the null device, in the order the game installs them
// (or the other way round).
struct AnimCullWorld : HeadlessWorld {
  explicit AnimCullWorld(bool with_render = true, bool render_first = false) : HeadlessWorld(0.125f) {
    if (with_render && render_first) render = &engine.AddSystem<RenderSystem>(engine, device);
    AnimationSystem::Install(engine);
    if (with_render && !render_first) render = &engine.AddSystem<RenderSystem>(engine, device);
  }

  // Looks down +z from z = -10: at z = 0 the view reaches about 10 m to each side.
  Camera& AddCamera() {
    GameObject& eye = Create("Eye");
    eye.GetTransform().SetPosition({0.0f, 1.0f, -10.0f});
    return eye.AddComponent<Camera>();
  }

  std::shared_ptr<NullRenderDevice> device = std::make_shared<NullRenderDevice>(Vec2(1280.0f, 720.0f));
  RenderSystem* render = nullptr;
};

// An arm that swings from 0 to 90 degrees over each second, a slow walk forward and an event at the middle
// of each loop, counted per object.
std::shared_ptr<AnimatorController> AnimCullSwinger(std::map<std::string, int>* events) {
  auto swing = Clip("swing");
  const AnimationCurve none;
  swing->SetBoneRotation("Arm", none, none, AnimationCurve({{0.0f, 0.0f}, {1.0f, 90.0f}}));
  swing->SetRootVelocity({0.0f, 0.0f, 0.5f});
  swing->AddEvent(0.5f, [events](GameObject& o) { ++(*events)[o.Name()]; });
  auto c = AnimatorController::Create("Swinger");
  c->AddLayer("Base").AddState("Swing", swing);
  return c;
}

struct AnimCullFigure {
  Animator* animator = nullptr;
  Transform* arm = nullptr;
  Quat Pose() const { return arm->LocalRotation(); }
  float Time() const { return animator->GetCurrentStateInfo(0).normalized_time; }
  Vec3 Position() const { return animator->GetTransform().Position(); }
};

AnimCullFigure AnimCullMake(AnimCullWorld& world, const std::shared_ptr<AnimatorController>& controller,
                            const std::string& name, float x, AnimatorCullingMode mode, bool group = true) {
  GameObject& root = world.Create(name);
  root.GetTransform().SetPosition({x, 0.0f, 0.0f});
  GameObject& arm = world.engine.CreateObject("Arm", &root.GetTransform());
  arm.GetTransform().SetLocalPosition({0.5f, 1.5f, 0.0f});
  GameObject& sleeve = world.engine.CreateObject("Sleeve", &arm.GetTransform());
  sleeve.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  sleeve.GetTransform().SetLocalScale({0.2f, 1.0f, 0.2f});
  sleeve.SetLayer(kCullFigureLayer);
  sleeve.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(world.engine, PrimitiveType::Box),
                                    std::make_shared<Material>("Sleeve"));
  Animator& animator = root.AddComponent<Animator>(controller);
  animator.SetCullingMode(mode);
  if (group) root.AddComponent<CullGroup>();
  return {&animator, &arm.GetTransform()};
}

void AnimCullMoveX(const AnimCullFigure& f, float x) {
  const Vec3 p = f.Position();
  f.animator->GetTransform().SetPosition({x, p.y, p.z});
}

// Notes the arm's pose as the overlay is drawn, after the cameras.
class AnimCullDrawProbe : public GuiComponent {
 public:
  Transform* arm = nullptr;
  Quat drawn{1, 0, 0, 0};
  void OnGui(Overlay&) override { drawn = arm->LocalRotation(); }
};

// Turns the camera to face a point in the late updates, after the animation pass, as a following camera does.
class AnimCullLateTurn : public Component {
 public:
  bool turn = false;
  Vec3 target{0.0f};
  void OnLateUpdate() override {
    if (turn) GetTransform().LookAt(target);
  }
};

TEST(AnimatorCulling, OffScreenFigureKeepsItsPoseWhileStatesEventsAndRootMotionRunExactly) {
  AnimCullWorld world;
  world.AddCamera();
  std::map<std::string, int> events;
  const auto controller = AnimCullSwinger(&events);
  const AnimCullFigure always = AnimCullMake(world, controller, "Always", 3.0f, AnimatorCullingMode::AlwaysAnimate);
  const AnimCullFigure crowd = AnimCullMake(world, controller, "Crowd", -3.0f, AnimatorCullingMode::SkipPoseOffScreen);
  world.Step(2);
  EXPECT_EQ(crowd.Pose(), always.Pose());
  EXPECT_FALSE(crowd.animator->PoseSkipped());

  AnimCullMoveX(crowd, -100.0f);
  AnimCullMoveX(always, 100.0f);
  world.Step();  // still posed: it was in view when this frame began
  const Quat held = crowd.Pose();
  EXPECT_EQ(held, always.Pose());
  for (int frame = 0; frame < 6; ++frame) {  // less than a loop: the arm never comes back to where it was
    world.Step();
    EXPECT_TRUE(crowd.animator->PoseSkipped()) << frame;
    EXPECT_EQ(crowd.Pose(), held) << frame;
    EXPECT_NE(always.Pose(), held) << frame;
    EXPECT_EQ(crowd.Time(), always.Time()) << frame;
    EXPECT_EQ(crowd.Position().z, always.Position().z) << frame;  // root motion goes on
  }
  EXPECT_GE(events["Crowd"], 1);
  EXPECT_EQ(events["Crowd"], events["Always"]);
}

// Into view by its own move before the frame, or by the camera turning after the animation pass: the frame
// that shows it shows its current pose, and from then on it is posed every pass.
TEST(AnimatorCulling, FigureComingIntoViewIsDrawnWithItsCurrentPose) {
  for (const bool camera_turns : {false, true}) {
    SCOPED_TRACE(camera_turns ? "the camera turns in the late updates" : "the figure moves into view");
    AnimCullWorld world;
    Camera& camera = world.AddCamera();
    AnimCullLateTurn& turn = camera.Owner().AddComponent<AnimCullLateTurn>();
    std::map<std::string, int> events;
    const auto controller = AnimCullSwinger(&events);
    const AnimCullFigure always = AnimCullMake(world, controller, "Always", 100.0f, AnimatorCullingMode::AlwaysAnimate);
    const AnimCullFigure crowd = AnimCullMake(world, controller, "Crowd", -100.0f, AnimatorCullingMode::SkipPoseOffScreen);
    AnimCullDrawProbe& probe = world.Create("Probe").AddComponent<AnimCullDrawProbe>();
    probe.arm = crowd.arm;
    world.Step(5);
    ASSERT_TRUE(crowd.animator->PoseSkipped());
    ASSERT_NE(crowd.Pose(), always.Pose());

    if (camera_turns) {
      turn.target = crowd.Position() + Vec3(0.0f, 1.0f, 0.0f);
      turn.turn = true;
    } else {
      AnimCullMoveX(crowd, 0.0f);
    }
    world.Step();
    EXPECT_EQ(probe.drawn, always.Pose());
    EXPECT_FALSE(crowd.animator->PoseSkipped());
    for (int frame = 0; frame < 4; ++frame) {
      world.Step();
      EXPECT_EQ(probe.drawn, always.Pose()) << frame;
    }
  }
}

TEST(AnimatorCulling, ACameraCountsOnlyForTheLayersItDraws) {
  AnimCullWorld world;
  Camera& camera = world.AddCamera();
  camera.SetCullingMask(1u << 0);  // like a map camera: the ground, not the figures
  std::map<std::string, int> events;
  const auto controller = AnimCullSwinger(&events);
  const AnimCullFigure always = AnimCullMake(world, controller, "Always", 3.0f, AnimatorCullingMode::AlwaysAnimate);
  const AnimCullFigure crowd = AnimCullMake(world, controller, "Crowd", -3.0f, AnimatorCullingMode::SkipPoseOffScreen);
  world.Step(4);
  EXPECT_TRUE(crowd.animator->PoseSkipped());
  EXPECT_NE(crowd.Pose(), always.Pose());
  camera.SetCullingMask((1u << 0) | (1u << kCullFigureLayer));
  world.Step();
  EXPECT_FALSE(crowd.animator->PoseSkipped());
  EXPECT_EQ(crowd.Pose(), always.Pose());
}

// Where nothing can say whether a camera shows the figure, it is posed every pass like any other.
TEST(AnimatorCulling, AnimatesEveryPassWhenNoCameraCanTell) {
  struct Case {
    const char* name;
    bool render, render_first, camera, group;
  };
  const Case cases[] = {
      {"no render system", false, false, false, true},
      {"no camera", true, false, false, true},
      {"no CullGroup on the figure", true, false, true, false},
      {"the render system draws before the animation system's check", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimCullWorld world(c.render, c.render_first);
    if (c.camera) world.AddCamera();
    std::map<std::string, int> events;
    const auto controller = AnimCullSwinger(&events);
    const AnimCullFigure always = AnimCullMake(world, controller, "Always", 100.0f, AnimatorCullingMode::AlwaysAnimate);
    const AnimCullFigure crowd =
        AnimCullMake(world, controller, "Crowd", -100.0f, AnimatorCullingMode::SkipPoseOffScreen, c.group);
    for (int frame = 0; frame < 6; ++frame) {
      world.Step();
      EXPECT_FALSE(crowd.animator->PoseSkipped()) << frame;
      EXPECT_EQ(crowd.Pose(), always.Pose()) << frame;
    }
  }
}

// Leaving the mode, or switching the animator off (no more passes), puts the skipped pose right at once.
TEST(AnimatorCulling, LeavingTheModeOrDisablingCatchesThePoseUp) {
  for (const bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "disabled, keeping its state" : "back to AlwaysAnimate");
    AnimCullWorld world;
    world.AddCamera();
    std::map<std::string, int> events;
    const auto controller = AnimCullSwinger(&events);
    const AnimCullFigure always = AnimCullMake(world, controller, "Always", 100.0f, AnimatorCullingMode::AlwaysAnimate);
    const AnimCullFigure crowd = AnimCullMake(world, controller, "Crowd", -100.0f, AnimatorCullingMode::SkipPoseOffScreen);
    world.Step(5);
    ASSERT_NE(crowd.Pose(), always.Pose());
    if (disable) {
      crowd.animator->SetKeepStateOnDisable(true);
      crowd.animator->SetEnabled(false);
    } else {
      crowd.animator->SetCullingMode(AnimatorCullingMode::AlwaysAnimate);
    }
    EXPECT_FALSE(crowd.animator->PoseSkipped());
    EXPECT_EQ(crowd.Pose(), always.Pose());
    if (!disable) {
      world.Step();
      EXPECT_EQ(crowd.Pose(), always.Pose());
    }
  }
}

}  // namespace
}  // namespace mc::test
