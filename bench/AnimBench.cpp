// Cost of the animation pass: 200 animators on a ten-state combat controller, stepped every frame.
#include <benchmark/benchmark.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"

namespace mc {
namespace {

// Times whole engine frames in which each robot's Driver writes animator parameters and its
// Animator runs a shared combat controller. RunFrames builds a fresh engine, Populate fills it
// with robots, and a warm-up comes before the timed ticks. The two benchmarks differ only in
// whether the robots have bones and the clips have tracks for them. The event and window totals
// are static, so they outlive each engine and add up over runs.
constexpr int kAnimators = 200;

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop, float speed) {
  auto c = AnimationClip::Create(name, length, loop);
  // At speed 0 no root velocity is set at all; other speeds run along z, negative ones backwards.
  if (speed != 0.0f) c->SetRootVelocity(Vec3(0, 0, speed));
  return c;
}

// Opens a window between two normalised times, as the combat hitbox behaviours do.
class WindowBehaviour : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { open_ = false; }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
    // Both bounds are strict, and a frame has to land between them to count. A 0.7 s clip at
    // normal speed moves about 0.024 per 60 Hz frame, so the window spans about a dozen frames.
    if (!open_ && s.normalized_time > 0.3f && s.normalized_time < 0.6f) open_ = true, ++opened;
    if (open_ && s.normalized_time > 0.6f) open_ = false;
  }
  // A transition can leave the state before 0.6, so the window is closed here too.
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { open_ = false; }
  static inline long opened = 0;

 private:
  bool open_ = false;
};

// Second behaviour on the same attack states, active from entry until 0.9 or exit, so each of them
// carries two sets of callbacks.
class ActionBehaviour : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { active_ = true; }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
    if (s.normalized_time > 0.9f) active_ = false;
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { active_ = false; }

 private:
  bool active_ = false;
};

// Drives the parameters as the movement and combat abilities do, each animator on its own phase.
class Driver : public Component {
 public:
  explicit Driver(int phase) : frame_(phase) {}
  void OnUpdate() override {
    // Looked up on the first update, not at construction, because Populate adds the Driver before
    // the Animator. The object must have one: the pointer is used unchecked.
    Animator* a = animator_ ? animator_ : (animator_ = GetComponent<Animator>());
    const float dt = GetTime().DeltaTime();
    ++frame_;
    // Changes every 90 frames through 0, 1 and 2.5, the positions of idle, run and sprint in the
    // blend tree. Frame 200 gives 200 / 90 = 2, hence 2.5.
    const float move = (frame_ / 90) % 3 == 0 ? 0.0f : ((frame_ / 90) % 3 == 1 ? 1.0f : 2.5f);
    a->SetFloat("moveAmount", move, 0.1f, dt);
    a->SetFloat("forward", 1.0f, 0.1f, dt);
    a->SetFloat("strafe", (frame_ / 60) % 2 ? 0.5f : -0.5f, 0.1f, dt);
    // Flips every 240 frames, which sends the robot back and forth between Locomotion and Strafe.
    a->SetBool("isStrafing", (frame_ / 240) % 2 == 1);
    a->SetBool("isGrounded", true);
    // The three periods are primes, so two triggers rarely fall on one frame: Punch and Kick meet
    // every 97 * 211 = 20467 frames.
    if (frame_ % 97 == 0) a->SetTrigger("Punch");
    if (frame_ % 211 == 0) a->SetTrigger("Kick");
    if (frame_ % 503 == 0) a->SetTrigger("jump");
  }
  void OnRootMotion() override { velocity_ = GetComponent<Animator>()->Velocity(); }
  static inline int events = 0;
  // Bound to the "punch" clip alone, so PunchB and Kick add nothing to the count.
  void OnPunchHit() { ++events; }

 private:
  Animator* animator_ = nullptr;
  int frame_;
  Vec3 velocity_{0.0f};
};

// Parameter names are plain strings shared with Driver and the transition conditions, so a rename
// has to be made in all three places.
std::shared_ptr<AnimatorController> CombatController() {
  auto c = AnimatorController::Create("Robot");
  c->AddFloat("moveAmount").AddFloat("forward").AddFloat("strafe");
  c->AddBool("isStrafing").AddBool("isGrounded", true).AddTrigger("Punch").AddTrigger("Kick").AddTrigger("jump");
  c->AddTrigger("death");
  auto& base = c->AddLayer("Base");

  auto move = BlendTree::Create1D("moveAmount");
  move->AddChild(Clip("idle", 2.0f, true, 0.0f), 0.0f)
      .AddChild(Clip("run", 0.8f, true, 4.0f), 1.0f)
      .AddChild(Clip("sprint", 0.6f, true, 7.0f), 2.5f);
  // Driver aims at (0.5, 1) or (-0.5, 1), neither of which is a child's own position, so the tree
  // has to blend.
  auto strafe = BlendTree::Create2D("strafe", "forward");
  strafe->AddChild(Clip("s_idle", 1.0f, true, 0.0f), Vec2(0, 0))
      .AddChild(Clip("s_fwd", 1.0f, true, 3.0f), Vec2(0, 1))
      .AddChild(Clip("s_back", 1.0f, true, -2.0f), Vec2(0, -1))
      .AddChild(Clip("s_left", 1.0f, true, 0.0f), Vec2(-1, 0))
      .AddChild(Clip("s_right", 1.0f, true, 0.0f), Vec2(1, 0));
  auto punch = Clip("punch", 0.7f, false, 0.5f);
  punch->AddEvent(0.4f, &Driver::OnPunchHit);

  // These references are used after further AddState calls, so adding a state must not move the
  // earlier ones.
  auto& loco = base.AddState("Locomotion", move);
  auto& str = base.AddState("Strafe", strafe);
  auto& p1 = base.AddState("Punch", punch);
  auto& p2 = base.AddState("PunchB", Clip("punchB", 0.7f, false, 0.5f));
  auto& kick = base.AddState("Kick", Clip("kick", 0.9f, false, 0.3f));
  auto& jump = base.AddState("Jump", Clip("jump", 0.5f, false, 2.0f));
  auto& fall = base.AddState("Fall", Clip("fall", 1.0f, true, 1.0f));
  auto& land = base.AddState("Land", Clip("land", 0.3f, false, 0.0f));
  auto& hit = base.AddState("Hit", Clip("hit", 0.4f, false, -1.0f));
  base.AddState("Death", Clip("death", 1.5f, false, 0.0f));

  loco.AddTransition("Strafe").If("isStrafing").WithFixedDuration(0.2f);
  str.AddTransition("Locomotion").IfNot("isStrafing").WithFixedDuration(0.2f);
  for (AnimatorState* s : {&loco, &str}) {
    s->AddTransition("Punch").If("Punch").WithFixedDuration(0.05f);
    s->AddTransition("Kick").If("Kick").WithFixedDuration(0.05f);
    s->AddTransition("Jump").If("jump").WithFixedDuration(0.1f);
  }
  // Its exit time, 0.6, comes before the 0.95 of the return to Locomotion below, which leaves room
  // for a second Punch to chain.
  p1.AddTransition("PunchB").If("Punch").WithExitTime(0.6f).WithFixedDuration(0.05f);
  for (AnimatorState* s : {&p1, &p2, &kick}) {
    s->AddBehaviour<WindowBehaviour>();
    s->AddBehaviour<ActionBehaviour>();
    // 0.95 lies past both the window's end at 0.6 and the action's at 0.9, so an attack that plays
    // out finishes both first.
    s->AddTransition("Locomotion").WithExitTime(0.95f).WithDuration(0.1f).WithInterruption(InterruptionSource::Next);
  }
  jump.AddTransition("Fall").WithExitTime(1.0f).WithFixedDuration(0.1f);
  // Driver keeps isGrounded true, so the exit time alone holds a robot in Fall.
  fall.AddTransition("Land").If("isGrounded").WithExitTime(0.5f).WithFixedDuration(0.05f);
  land.AddTransition("Locomotion").WithExitTime(0.9f).WithFixedDuration(0.1f);
  hit.AddTransition("Locomotion").WithExitTime(1.0f).WithFixedDuration(0.1f);
  base.AddAnyStateTransition("Death").If("death").WithFixedDuration(0.1f);
  return c;
}

void Populate(Engine& engine, bool with_rig) {
  // One controller serves all robots, so the tracks below are added once per clip, not once per
  // robot.
  auto controller = CombatController();
  if (with_rig) {
    // Every clip of the strafe tree and the punches also swings both arms and bobs the head.
    for (auto& state : controller->Layers()[0].states) {
      std::vector<std::shared_ptr<AnimationClip>> clips;
      if (state.motion.clip) clips.push_back(state.motion.clip);
      if (state.motion.tree)
        for (auto& child : state.motion.tree->Children()) clips.push_back(child.clip);
      for (auto& clip : clips) {
        // The bone names must match the objects created below: side + "Shoulder" and "Head".
        clip->SetBoneRotation("LeftShoulder", AnimationCurve::Linear(0, -20, 1, 20), {}, {});
        clip->SetBoneRotation("RightShoulder", AnimationCurve::Linear(0, 20, 1, -20), {}, {});
        clip->SetBonePosition("Head", {}, AnimationCurve::EaseInOut(0, 1.6f, 1, 1.65f), {});
      }
    }
  }
  for (int i = 0; i < kAnimators; ++i) {
    GameObject& o = engine.CreateObject("robot");
    // Rows of 20, three units apart: robot 57 stands at x = 17 * 3 = 51, z = 2 * 3 = 6.
    o.GetTransform().SetPosition(Vec3(static_cast<float>(i % 20) * 3.0f, 0, static_cast<float>(i / 20) * 3.0f));
    if (with_rig) {
      // Hips, three objects per arm and the head make eight extra objects per robot.
      GameObject& hips = engine.CreateObject("Hips", &o.GetTransform());
      for (const char* side : {"Left", "Right"}) {
        GameObject& shoulder = engine.CreateObject(std::string(side) + "Shoulder", &hips.GetTransform());
        GameObject& elbow = engine.CreateObject(std::string(side) + "LowerArm", &shoulder.GetTransform());
        engine.CreateObject(std::string(side) + "Hand", &elbow.GetTransform());
      }
      engine.CreateObject("Head", &hips.GetTransform());
    }
    // Starting 7 frames apart spreads the triggers: 7 and 97 share no factor, so at most three of
    // the 200 robots punch on the same frame.
    o.AddComponent<Driver>(i * 7);
    o.AddComponent<Animator>(controller);
  }
}

void RunFrames(benchmark::State& state, bool with_rig) {
  Engine engine;
  AnimationSystem::Install(engine);
  Populate(engine, with_rig);
  // 120 frames exceed the 97-frame Punch period, so every robot has had that trigger at least once
  // before timing starts.
  for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);  // past the first binds and into the combos
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.counters["animators"] = kAnimators;
  // A running total that includes the warm-up and earlier runs in the process, not a figure per
  // frame.
  state.counters["windows_opened"] = static_cast<double>(WindowBehaviour::opened);
  state.counters["clip_events"] = static_cast<double>(Driver::events);
}

// One whole frame (the drivers' parameter writes included) with 200 animators.
void BM_Frame_200Animators_10States(benchmark::State& state) { RunFrames(state, false); }
// The iteration count is left to the library, so the totals grow with the number of frames it
// picks.
BENCHMARK(BM_Frame_200Animators_10States)->Unit(benchmark::kMillisecond);

// The same with a seven-bone rig per animator posed by three bone tracks per clip.
void BM_Frame_200Animators_10States_Bones(benchmark::State& state) { RunFrames(state, true); }
// Driver's inputs are the same as without bones, so the difference in time is the cost of the
// extra objects and tracks.
BENCHMARK(BM_Frame_200Animators_10States_Bones)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mc
