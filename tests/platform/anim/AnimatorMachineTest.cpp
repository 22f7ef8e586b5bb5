// Layer state machines: transitions by trigger, exit time and any state, Play and CrossFade by name,
// interruption, the behaviours' call order and clip event timing.
#include "tests/platform/anim/AnimTestSupport.h"

namespace mc::test {
namespace {

TEST(AnimatorMachine, TriggerTransitionConsumesItsTriggerAndAWaitingTriggerStaysSet) {
  AnimWorld world;
  auto c = AnimatorController::Create("Jumper");
  c->AddTrigger("jump");
  auto& base = c->AddLayer("Base");
  // Both references are used again after further states have been added, so the test relies on
  // AddState returning references that stay valid while the layer's list grows.
  auto& idle = base.AddState("Idle", Clip("idle"));
  auto& jump = base.AddState("Jump", Clip("jump", 0.5f, false));
  // A zero duration makes the switch complete within the pass that takes it, so the test never
  // sees a half-way state and can read the current name right after a step.
  idle.AddTransition("Jump").If("jump").WithFixedDuration(0.0f);
  jump.AddTransition("Idle").WithExitTime(1.0f).WithFixedDuration(0.0f);
  Animator& a = world.Animate(c);
  world.Step();

  a.SetTrigger("jump");
  world.Step();
  EXPECT_EQ(CurrentName(a), "Jump");
  // GetBool also reads triggers. It is false here because taking the transition cleared the
  // trigger, with no ResetTrigger call.
  EXPECT_FALSE(a.GetBool("jump"));

  // Set while no transition tests it: it waits, and fires once Idle is back.
  world.Step();
  a.SetTrigger("jump");
  world.Step(2);  // Jump reaches its end (4 frames of a 0.5 s clip in total) and goes back to Idle
  world.Step();
  EXPECT_EQ(CurrentName(a), "Idle");
  // The pass that brings Idle back does not go on to test Idle's own transitions, so the trigger
  // is still set here. The next pass tests "jump", goes to Jump and clears it.
  EXPECT_TRUE(a.GetBool("jump"));
  world.Step();
  EXPECT_EQ(CurrentName(a), "Jump");
  EXPECT_FALSE(a.GetBool("jump"));

  // A reset trigger is never seen.
  world.StepSeconds(1.0);
  ASSERT_EQ(CurrentName(a), "Idle");
  a.SetTrigger("jump");
  a.ResetTrigger("jump");
  world.Step(3);
  EXPECT_EQ(CurrentName(a), "Idle");
}

// The transition has no condition besides its exit time. With passes of 0.125 s on a 1 s clip,
// five passes give 0.625 and the sixth gives 0.75. Landing exactly on the exit time counts as
// reached, and 0.125 is exact in binary, so no rounding can move the change to another pass.
TEST(AnimatorMachine, ExitTimeOnAOneShotStateIsReachedOnceItsTimeIsPast) {
  AnimWorld world;
  auto c = AnimatorController::Create("Attack");
  auto& base = c->AddLayer("Base");
  base.AddState("Attack", Clip("attack", 1.0f, false)).AddTransition("Idle").WithExitTime(0.75f).WithFixedDuration(0);
  base.AddState("Idle", Clip("idle"));
  Animator& a = world.Animate(c);
  world.Step(5);
  EXPECT_EQ(CurrentName(a), "Attack");
  world.Step();  // 0.75
  EXPECT_EQ(CurrentName(a), "Idle");
}

// An exit time below 1 comes round again in each loop, at 0.5, 1.5 and so on, and the bool has to
// be right in the pass that crosses it. A check of "time is past 0.5" alone would leave Walk in
// the first pass after "moving" is cleared, at 0.75.
TEST(AnimatorMachine, ExitTimeOnALoopIsCheckedOncePerLoop) {
  AnimWorld world;
  auto c = AnimatorController::Create("Walker");
  c->AddBool("moving", true);
  auto& base = c->AddLayer("Base");
  base.AddState("Walk", Clip("walk")).AddTransition("Stop").IfNot("moving").WithExitTime(0.5f).WithFixedDuration(0);
  base.AddState("Stop", Clip("stop"));
  Animator& a = world.Animate(c);
  world.Step(5);  // 0.625: the loop's 0.5 has passed with "moving" still set
  a.SetBool("moving", false);
  world.Step(6);  // 1.375
  EXPECT_EQ(CurrentName(a), "Walk");
  world.Step();  // 1.5: the next loop's exit point
  EXPECT_EQ(CurrentName(a), "Stop");
}

TEST(AnimatorMachine, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsOwn) {
  // Both settings run the same script, so the only difference between the rounds is what a second
  // "hit" does while Hit is already playing.
  for (bool to_self : {false, true}) {
    AnimWorld world;
    auto c = AnimatorController::Create("Hittable");
    c->AddTrigger("hit").AddTrigger("run");
    auto& base = c->AddLayer("Base");
    base.AddState("Idle", Clip("idle")).AddTransition("Run").If("run").WithFixedDuration(0);
    base.AddState("Run", Clip("run"));
    base.AddState("Hit", Clip("hit", 1.0f, false));
    base.AddAnyStateTransition("Hit").If("hit").WithFixedDuration(0).CanTransitionToSelf(to_self);
    Animator& a = world.Animate(c);
    // The trigger is set before the first pass. That single pass enters Idle and already takes its
    // transition, so Run is current after one step.
    a.SetTrigger("run");
    world.Step();
    ASSERT_EQ(CurrentName(a), "Run");
    a.SetTrigger("hit");
    world.Step();
    EXPECT_EQ(CurrentName(a), "Hit") << to_self;
    EXPECT_FALSE(a.GetBool("hit"));
    // Hit was entered at time 0 by a transition, which is tested after time has advanced. Two
    // passes bring it to 0.25 and the next to 0.375, the value expected when it is not restarted.
    world.Step(2);
    a.SetTrigger("hit");
    world.Step();
    // Restarting sets the time back to the start; otherwise the hit keeps playing and the trigger waits.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalized_time, to_self ? 0.0f : 0.375f) << to_self;
    // A transition that may not be taken does not consume its trigger: it stays set when self
    // transitions are off and is cleared by the restart when they are on.
    EXPECT_EQ(a.GetBool("hit"), !to_self);
  }
}

// Idle lasts 2 s and Run 1 s on purpose: a duration measured in the wrong state's length would
// come out wrong by a factor of two. The behaviours write to the journal during the passes, so
// callers declare it before the world and it is destroyed after it.
std::shared_ptr<AnimatorController> TwoStates(Journal* j) {
  auto c = AnimatorController::Create("Fader");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", Clip("idle", 2.0f)).AddBehaviour<Recording>(j, std::string("Idle"));
  base.AddState("Run", Clip("run", 1.0f)).AddBehaviour<Recording>(j, std::string("Run"));
  return c;
}

// A normalised duration is a fraction of the state being left, while a normalised offset is a
// fraction of the state being entered. In the third case 0.125 of Idle's 2 s is a 0.25 s fade. Run
// starts at 0.5 and gains 0.25 during the fade, which makes 0.75. In the fourth case 0.25 s into
// Run's 1 s clip plus one pass of 0.125 gives 0.375.
TEST(AnimatorMachine, CrossFadeByNameUsesNormalisedOrFixedDurations) {
  struct Case {
    const char* name;
    bool fixed;
    float duration;
    float offset;
    int frames;             // passes until the fade is over
    float seconds;          // its length
    float run_time_at_end;  // Run's normalised time then
  };
  const Case cases[] = {
      {"a quarter of Idle's 2 s", false, 0.25f, 0.0f, 4, 0.5f, 0.5f},
      {"a quarter second", true, 0.25f, 0.0f, 2, 0.25f, 0.25f},
      {"normalised offset", false, 0.125f, 0.5f, 2, 0.25f, 0.75f},
      {"offset in seconds", true, 0.125f, 0.25f, 1, 0.125f, 0.375f},
      {"instant", true, 0.0f, 0.0f, 1, 0.0f, 0.125f},
  };
  for (const Case& k : cases) {
    Journal j;
    AnimWorld world;
    Animator& a = world.Animate(TwoStates(&j));
    world.Step();
    if (k.fixed)
      a.CrossFadeInFixedTime("Run", k.duration, 0, k.offset);
    else
      a.CrossFade("Run", k.duration, -1, k.offset);
    EXPECT_FALSE(a.IsInTransition(0)) << k.name;  // requests are taken up by the next pass
    // This covers the passes in which the fade is still running, so cases that end in their first
    // pass skip the loop. Until the fade ends the old state remains the current one and Run is
    // reported as the next.
    for (int f = 1; f < k.frames; ++f) {
      world.Step();
      ASSERT_TRUE(a.IsInTransition(0)) << k.name;
      EXPECT_EQ(CurrentName(a), "Idle");
      EXPECT_EQ(a.GetNextStateInfo(0).name, "Run");
      EXPECT_NEAR(a.GetTransitionInfo(0).duration, k.seconds, 1e-6f) << k.name;
      // A request is taken up before time advances, so its first pass already counts towards the
      // fade: after one pass of a 0.5 s fade the progress is 0.125 / 0.5 = 0.25.
      EXPECT_NEAR(a.GetTransitionInfo(0).normalized_time, 0.125f * static_cast<float>(f) / k.seconds, 1e-5f);
      EXPECT_TRUE(a.GetTransitionInfo(0).from_request);
    }
    world.Step();
    EXPECT_FALSE(a.IsInTransition(0)) << k.name;
    EXPECT_FALSE(a.GetNextStateInfo(0).valid);
    EXPECT_EQ(CurrentName(a), "Run") << k.name;
    // Run's clock starts with the fade and not at its end, so it has moved on by the whole fade,
    // or by one full pass in the instant case.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalized_time, k.run_time_at_end, 1e-5f) << k.name;
  }
}

TEST(AnimatorMachine, PlayJumpsAtOnceAndRestartsOnlyWhenGivenATime) {
  Journal j;
  AnimWorld world;
  Animator& a = world.Animate(TwoStates(&j));
  a.Play("Run");
  world.Step(3);
  EXPECT_EQ(CurrentName(a), "Run");
  EXPECT_FALSE(a.IsInTransition(0));
  a.Play("Run");  // already playing: nothing changes
  world.Step();
  // Three passes gave 0.375 and the fourth gives 0.5, which shows that the repeated Play without a
  // time did not touch the clock.
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalized_time, 0.5f);
  // Passing a time turns the call into a restart even for the playing state: the clock is set to
  // 0.25 and the next pass adds 0.125.
  a.Play("Run", 0, 0.25f);
  world.Step();
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalized_time, 0.375f);
  // The restart counts as a new visit, with an exit for the old one and a second enter. The Play
  // call that changed nothing logged neither.
  EXPECT_EQ(j.Count("enter Run"), 2);
  EXPECT_EQ(j.Count("exit Run"), 1);
  EXPECT_EQ(j.IndexOf("exit Idle"), j.IndexOf("enter Run") - 1);
}

TEST(AnimatorMachine, CrossFadeEntersTheNextStateAtTheStartAndExitsThePreviousAtTheEnd) {
  Journal j;
  AnimWorld world;
  Animator& a = world.Animate(TwoStates(&j));
  // The first pass enters the default state and also updates it, so an enter is followed by an
  // update in the same pass.
  world.Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"enter Idle", "update Idle"}));
  j.lines.clear();
  a.CrossFadeInFixedTime("Run", 0.25f);
  world.Step();
  // Both states are updated while the fade runs, the one being left before the one coming in. The
  // enter call precedes both updates.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"enter Run", "update Idle", "update Run"}));
  j.lines.clear();
  world.Step();
  // The 0.25 s fade ends in this second pass. Idle gets its exit call instead of a last update,
  // and Run carries on alone.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"exit Idle", "update Run"}));
}

TEST(AnimatorMachine, CrossFadingIntoThePlayingStateClosesItsVisitFirst) {
  Journal j;
  AnimWorld world;
  Animator& a = world.Animate(TwoStates(&j));
  world.Step();
  j.lines.clear();
  a.CrossFadeInFixedTime("Idle", 0.25f);
  world.Step();
  // The old visit ends at once (it still fades out), so enter and exit alternate.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"exit Idle", "enter Idle", "update Idle"}));
  // The fade is over after one more of these passes. The old visit had its exit call when the fade
  // began, so its end must not log a second one, and the new visit stays open.
  world.Step(3);
  EXPECT_EQ(j.Count("enter Idle"), 1);
  EXPECT_EQ(j.Count("exit Idle"), 1);
  EXPECT_EQ(CurrentName(a), "Idle");
  EXPECT_FALSE(a.IsInTransition(0));
}

// A sets its owner's flag on entry, clears it past 0.9 of the state or on exit.
class ActionFlag : public Component {
 public:
  bool custom_action = false;
};
class CustomActionCallBack : public StateMachineBehaviour {
 public:
  // The flag is looked up on the animator passed in, so the behaviour itself holds no state about
  // its object.
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { Flag(a).custom_action = true; }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override {
    // Update calls see the time after the pass has advanced it. With a 1 s clip and 0.125 s
    // passes, 0.875 keeps the flag and 1.0 clears it.
    if (s.normalized_time > 0.9f) Flag(a).custom_action = false;
  }
  // This covers a state left before 0.9, where the update would never get to clear the flag.
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { Flag(a).custom_action = false; }

 private:
  // The pointer is dereferenced directly, so the object must carry an ActionFlag by the time the
  // first callback runs.
  static ActionFlag& Flag(Animator& a) { return *a.GetComponent<ActionFlag>(); }
};

TEST(AnimatorMachine, BehavioursSeeTheStateTimeAndExitEvenWhenLeftEarly) {
  AnimWorld world;
  auto c = AnimatorController::Create("Actions");
  c->AddTrigger("cancel");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", Clip("idle"));
  auto& punch = base.AddState("Punch", Clip("punch", 1.0f, false));
  punch.AddBehaviour<CustomActionCallBack>();
  // Punch has two ways to Idle: this one fades out once the clip has ended, the next cuts it off
  // at once when "cancel" is set.
  punch.AddTransition("Idle").WithExitTime(1.0f).WithFixedDuration(0.25f);
  punch.AddTransition("Idle").If("cancel").WithFixedDuration(0.0f);
  GameObject& robot = world.Create("robot");
  ActionFlag& flag = robot.AddComponent<ActionFlag>();
  Animator& a = robot.AddComponent<Animator>(c);

  a.CrossFade("Punch", 0.0f);
  world.Step();
  EXPECT_TRUE(flag.custom_action);
  world.Step(6);  // 0.875
  EXPECT_TRUE(flag.custom_action);
  world.Step();  // 1.0: past 0.9
  EXPECT_FALSE(flag.custom_action);

  // One second lets the exit time's 0.25 s fade finish, so Punch is entered afresh below.
  world.StepSeconds(1.0);
  a.Play("Punch", 0, 0.0f);
  world.Step(2);
  EXPECT_TRUE(flag.custom_action);
  a.SetTrigger("cancel");  // left at a quarter of its length
  world.Step();
  EXPECT_EQ(CurrentName(a), "Idle");
  // Punch was nowhere near 0.9 when it was cancelled, so only the exit call can have cleared the
  // flag.
  EXPECT_FALSE(flag.custom_action);

  // Each animator has its own behaviour objects.
  Animator& other = world.Create("other").AddComponent<Animator>(c);
  world.Step();
  EXPECT_NE(a.GetBehaviour<CustomActionCallBack>(), nullptr);
  EXPECT_NE(a.GetBehaviour<CustomActionCallBack>(), other.GetBehaviour<CustomActionCallBack>());
}

// A -> B (1 s, interruptible per case) then "toC"; B -> C and A -> C test "toC" too.
struct InterruptCase {
  const char* name;
  InterruptionSource source;
  // Transitions are ranked in the order they were added, so this decides whether A -> C outranks
  // the running A -> B.
  bool a_to_c_first;
  // When true, only a transition of the current state that outranks the running one may interrupt
  // it. When false, the rank does not matter.
  bool ordered;
  const char* current;
  const char* next;
  const char* exited;  // by the interruption, or "" for none
};

// Both A and B have a transition that tests "toC", so the case's source alone decides which list
// is searched, and in which order. A match in A's list keeps A and drops B; a match in B's list
// makes B the current state and drops A. Either way the new fade leads to C.
TEST(AnimatorMachine, InterruptionFollowsTheTransitionsSource) {
  const InterruptCase cases[] = {
      {"none", InterruptionSource::None, true, true, "A", "B", ""},
      {"current, higher priority", InterruptionSource::Current, true, true, "A", "C", "exit B"},
      {"current, lower priority, ordered", InterruptionSource::Current, false, true, "A", "B", ""},
      {"current, lower priority, unordered", InterruptionSource::Current, false, false, "A", "C", "exit B"},
      {"next", InterruptionSource::Next, true, true, "B", "C", "exit A"},
      {"next then current", InterruptionSource::NextThenCurrent, true, true, "B", "C", "exit A"},
      {"current then next", InterruptionSource::CurrentThenNext, true, true, "A", "C", "exit B"},
  };
  for (const InterruptCase& k : cases) {
    Journal j;
    AnimWorld world;
    auto c = AnimatorController::Create("Interrupt");
    c->AddTrigger("toB").AddTrigger("toC");
    auto& base = c->AddLayer("Base");
    auto& a_state = base.AddState("A", Clip("a"));
    auto& b_state = base.AddState("B", Clip("b"));
    base.AddState("C", Clip("c")).AddBehaviour<Recording>(&j, std::string("C"));
    a_state.AddBehaviour<Recording>(&j, std::string("A"));
    b_state.AddBehaviour<Recording>(&j, std::string("B"));
    // A lambda, so that the same transition can be added before or after A -> B, which is what
    // sets its rank.
    auto add_a_to_c = [&] { a_state.AddTransition("C").If("toC").WithFixedDuration(0.5f); };
    if (k.a_to_c_first) add_a_to_c();
    a_state.AddTransition("B").If("toB").WithFixedDuration(1.0f).WithInterruption(k.source, k.ordered);
    if (!k.a_to_c_first) add_a_to_c();
    b_state.AddTransition("C").If("toC").WithFixedDuration(0.5f);

    Animator& anim = world.Animate(c);
    anim.SetTrigger("toB");
    // Two passes start the 1 s fade and leave it far from finished, so "toC" arrives while A and B
    // are both active.
    world.Step(2);
    ASSERT_TRUE(anim.IsInTransition(0)) << k.name;
    j.lines.clear();
    anim.SetTrigger("toC");
    world.Step();
    EXPECT_EQ(CurrentName(anim), k.current) << k.name;
    EXPECT_EQ(anim.GetNextStateInfo(0).name, k.next) << k.name;
    if (*k.exited) {
      // The order matters: the dropped state exits first, then C enters, and only then come the
      // updates, the kept state before C. The dropped state gets no update in this pass.
      EXPECT_EQ(j.lines, (std::vector<std::string>{k.exited, "enter C", std::string("update ") + k.current,
                                                   "update C"}))
          << k.name;
    } else {
      EXPECT_EQ(j.Count("enter C"), 0) << k.name;
      EXPECT_TRUE(anim.GetBool("toC")) << k.name;  // not consumed: it waits for B
    }
  }
}

// A layer fades between two states at a time, so a cut has to drop one of the running pair. The
// heavier one is kept. After 2 passes the 1 s fade is below one half and A stays; after 6 it is
// above one half and B stays.
TEST(AnimatorMachine, AnyStateAndRequestsCutIntoAFadeFromItsHeavierState) {
  struct Case {
    const char* name;
    bool request;  // CrossFade instead of the any-state trigger
    int frames;    // into the 1 s A -> B fade
    const char* current;
    const char* exited;
  };
  const Case cases[] = {
      {"any state, early", false, 2, "A", "exit B"},
      {"any state, late", false, 6, "B", "exit A"},
      {"cross-fade, early", true, 2, "A", "exit B"},
      {"cross-fade, late", true, 6, "B", "exit A"},
  };
  for (const Case& k : cases) {
    Journal j;
    AnimWorld world;
    auto c = AnimatorController::Create("Cut");
    c->AddTrigger("toB").AddTrigger("hit");
    auto& base = c->AddLayer("Base");
    for (const char* n : {"A", "B", "C"}) base.AddState(n, Clip(n)).AddBehaviour<Recording>(&j, std::string(n));
    // States keep the order in which they were added, so index 0 is A.
    base.states[0].AddTransition("B").If("toB").WithFixedDuration(1.0f);
    base.AddAnyStateTransition("C").If("hit").WithFixedDuration(0.5f);
    Animator& a = world.Animate(c);
    a.SetTrigger("toB");
    world.Step(k.frames);
    j.lines.clear();
    if (k.request)
      a.CrossFadeInFixedTime("C", 0.5f);
    else
      a.SetTrigger("hit");
    world.Step();
    EXPECT_EQ(CurrentName(a), k.current) << k.name;
    EXPECT_EQ(a.GetNextStateInfo(0).name, "C") << k.name;
    EXPECT_EQ(j.Count(k.exited), 1) << k.name;
    EXPECT_EQ(j.Count("enter C"), 1) << k.name;
    // Four passes cover the full 0.5 s, whatever share of it the pass that began the fade has
    // already used.
    world.Step(4);
    EXPECT_EQ(CurrentName(a), "C") << k.name;
    // One state exits at the cut and the other when the fade to C ends, so each of A and B exits
    // exactly once.
    EXPECT_EQ(j.Count("exit A") + j.Count("exit B"), 2) << k.name;
  }
}

// ---- clip events --------------------------------------------------------------------------------

TEST(AnimatorMachine, EventsFireOncePerLoopInTimeOrder) {
  Journal j;
  AnimWorld world;
  auto clip = Clip("walk");
  for (float t : {0.75f, 0.0f, 0.25f})
    clip->AddEvent(t, [&j, t](GameObject& o) { j.Add(o.Name() + "@" + std::to_string(static_cast<int>(t * 100))); });
  auto c = AnimatorController::Create("Events");
  c->AddLayer("Base").AddState("Walk", clip);
  world.Animate(c, "w");
  // Sixteen passes reach exactly 2.0, which gives two full loops and the very start of a third.
  // That is why the list ends with one more event at 0. The events were added as 0.75, 0 and 0.25
  // but fire by time.
  world.StepSeconds(2.0);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"w@0", "w@25", "w@75", "w@0", "w@25", "w@75", "w@0"}));
}

TEST(AnimatorMachine, BigStepsFireEveryCrossedLoopAndOneShotsFireOnce) {
  Journal j;
  // The argument replaces the usual 0.125 s pass with one longer than either clip.
  AnimWorld world(0.3f);
  auto fast = Clip("fast", 0.1f);  // three loops per frame
  // Event times are fractions of the clip, so 0.5 here means 0.05 s. Each pass ends close to a
  // loop boundary, half a loop away from the event, so rounding in 0.3 / 0.1 cannot change the
  // count.
  fast->AddEvent(0.5f, [&j](GameObject&) { j.Add("step"); });
  auto once = Clip("once", 0.2f, false);
  once->AddEvent(0.5f, [&j](GameObject&) { j.Add("once"); });
  auto c = AnimatorController::Create("Fast");
  c->AddLayer("Base").AddState("Fast", fast);
  c->AddLayer("Other").AddState("Once", once);
  world.Animate(c);
  world.Step(10);
  // Ten passes of three loops each. An implementation that compared only the wrapped times before
  // and after a pass would miss crossings.
  EXPECT_EQ(j.Count("step"), 30);
  // The first pass runs over the middle of the one-shot clip. Its time keeps growing afterwards
  // but does not wrap, so the event is not crossed again.
  EXPECT_EQ(j.Count("once"), 1);
}

TEST(AnimatorMachine, EventsOfBothStatesFireDuringACrossFadeUntilTheOldOneExits) {
  Journal j;
  AnimWorld world;
  auto idle = Clip("idle");
  idle->AddEvent(0.5f, [&j](GameObject&) { j.Add("idle"); });
  auto kick = Clip("kick", 1.0f, false);
  kick->AddEvent(0.0f, [&j](GameObject&) { j.Add("kick start"); });
  kick->AddEvent(0.5f, [&j](GameObject&) { j.Add("kick middle"); });
  auto c = AnimatorController::Create("Fighter");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", idle);
  base.AddState("Kick", kick);
  Animator& a = world.Animate(c);
  world.Step(2);  // Idle at 0.25
  a.CrossFadeInFixedTime("Kick", 0.5f);
  world.Step();  // the kick starts with almost no weight: its start event fires anyway
  EXPECT_EQ(j.lines, (std::vector<std::string>{"kick start"}));
  world.Step(2);  // Idle passes 0.5 while fading out
  EXPECT_EQ(j.lines, (std::vector<std::string>{"kick start", "idle"}));
  // The kick reaches 0.5 in the fourth pass of the fade, the same one in which the fade ends, and
  // its middle event must not get lost in that change.
  world.Step(6);
  EXPECT_EQ(j.Count("kick middle"), 1);
  EXPECT_EQ(j.Count("idle"), 1);  // Idle exited before its next loop
}

TEST(AnimatorMachine, BlendTreesFireTheEventsOfTheirHeaviestChildOnly) {
  Journal j;
  AnimWorld world;
  auto walk = Clip("walk");
  walk->AddEvent(0.5f, [&j](GameObject&) { j.Add("walk step"); });
  auto run = Clip("run");
  run->AddEvent(0.5f, [&j](GameObject&) { j.Add("run step"); });
  auto tree = BlendTree::Create1D("moveAmount");
  tree->AddChild(walk, 0.0f).AddChild(run, 1.0f);
  auto c = AnimatorController::Create("Feet");
  // At 0.25 the blend gives walk a weight of 0.75 and run 0.25; at 0.75 it is the other way round.
  c->AddFloat("moveAmount", 0.25f);
  c->AddLayer("Base").AddState("Move", tree);
  Animator& a = world.Animate(c);
  world.StepSeconds(1.0);
  a.SetFloat("moveAmount", 0.75f);
  world.StepSeconds(1.0);
  // Both clips cross their 0.5 mark once in each second, yet each second logs one step, from
  // whichever clip was heavier at the time.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"walk step", "run step"}));
}

TEST(AnimatorMachine, LayersRunSideBySideAndSilentLayersFireNoEvents) {
  Journal j;
  AnimWorld world;
  auto wave = Clip("wave");
  wave->AddEvent(0.5f, [&j](GameObject&) { j.Add("wave"); });
  auto c = AnimatorController::Create("Layered");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", Clip("idle"));
  base.AddState("Walk", Clip("walk"));
  // Weight 0 makes the layer silent from the start. It still takes Play requests and changes
  // state.
  auto& upper = c->AddLayer("Upper", 0.0f);
  upper.AddState("Rest", Clip("rest"));
  upper.AddState("Wave", wave);
  Animator& a = world.Animate(c);
  EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
  a.Play("Wave");  // found on layer 1
  a.Play("Walk", 0);
  world.StepSeconds(1.0);
  EXPECT_EQ(CurrentName(a, 0), "Walk");
  EXPECT_EQ(CurrentName(a, 1), "Wave");
  EXPECT_EQ(j.Count("wave"), 0);
  a.SetLayerWeight(1, 0.5f);
  EXPECT_EQ(a.GetLayerWeight(1), 0.5f);
  // One more second crosses the clip's middle once, now with a weight above 0, so exactly one
  // event arrives. Nothing missed while the layer was silent is made up for.
  world.StepSeconds(1.0);
  EXPECT_EQ(j.Count("wave"), 1);
  a.SetLayerWeight(0, 0.0f);  // the base layer always weighs 1
  EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
}

}  // namespace
}  // namespace mc::test
