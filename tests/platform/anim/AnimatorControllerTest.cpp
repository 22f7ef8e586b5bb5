// Controller data: name resolution, content errors reported once, and edits after binding.
#include "tests/platform/anim/AnimTestSupport.h"

namespace mc::test {
namespace {

// Exercises controllers as data that several animators can share. States, parameters and targets
// are named by strings and resolved later, so a controller can be built with wrong names or
// extended after use. One controller full of mistakes drives two animators, another is edited
// after its animator has run, and the last is queried without an engine. Mistakes surface in the
// world's log, and a faulty transition leaves the animator where it is.
TEST(AnimatorController, ContentErrorsAreLoggedOnceAndBadTransitionsAreNeverTaken) {
  AnimWorld world;
  auto c = AnimatorController::Create("Robot");
  c->AddFloat("speed").AddBool("grounded", true).AddTrigger("jump").AddInt("speed");
  auto& base = c->AddLayer("Base");
  auto& idle = base.AddState("Idle", Clip("idle"));
  base.AddState("Walk", Clip("walk"));
  base.AddState("Walk", Clip("walk again"));
  // This one state yields two messages: its parameter is unknown and its tree has no motions.
  base.AddState("Blend", BlendTree::Create1D("mov"));
  base.SetDefaultState("Nope");
  // The trigger is set on both animators below, so this condition holds and only the unknown
  // target keeps the transition from being taken.
  idle.AddTransition("Wakl").If("jump");
  idle.AddTransition("Walk").Greater("sped", 0.1f);
  idle.AddTransition("Walk").Greater("grounded", 0.5f);
  idle.AddTransition("Walk").IfNot("jump");
  idle.AddTransition("Walk");
  const char* fragments[] = {
      "transition from \"Idle\" to \"Wakl\" leads to an unknown state",
      "uses unknown parameter \"sped\"",
      "tests the bool \"grounded\" in a way that does not fit its type",
      "tests the trigger \"jump\" in a way that does not fit its type",
      "has neither conditions nor an exit time; it is never taken",
      "state \"Walk\" is defined twice",
      "unknown default state \"Nope\"",
      "parameter \"speed\" is defined twice",
      "state \"Blend\" blend tree uses unknown parameter \"mov\"",
      "state \"Blend\" has an empty blend tree",
  };

  Animator& a = world.Animate(c, "first");
  Animator& b = world.Animate(c, "second");
  a.SetTrigger("jump");
  b.SetTrigger("jump");
  world.Step(8);
  // Two animators over eight steps still give one line per mistake, so reporting goes by
  // controller, not by animator or frame.
  for (const char* f : fragments) EXPECT_EQ(world.log.Count(f), 1) << f;
  EXPECT_EQ(CurrentName(a), "Idle");  // the first state stands in for the unknown default
  EXPECT_EQ(CurrentName(b), "Idle");
  EXPECT_TRUE(a.GetBool("jump"));  // never consumed
}

TEST(AnimatorController, EditsAfterBindingAreSeenByTheNextUse) {
  AnimWorld world;
  auto c = AnimatorController::Create("Door");
  auto& base = c->AddLayer("Base");
  base.AddState("Closed", Clip("closed"));
  Animator& a = world.Animate(c);
  world.Step();
  c->AddBool("open");
  base.AddState("Open", Clip("open"));
  // With a duration of zero the change completes within one step, so the current state already
  // reads "Open" after it.
  base.states[0].AddTransition("Open").If("open").WithFixedDuration(0.0f);
  // The parameter was added after the animator first ran; a stale lookup here would log "no
  // parameter".
  a.SetBool("open", true);
  world.Step();
  EXPECT_EQ(CurrentName(a), "Open");
  EXPECT_FALSE(world.log.Contains("no parameter"));
}

TEST(AnimatorController, LooksUpParametersAndLayersByName) {
  auto c = AnimatorController::Create("C");
  c->AddFloat("f", 2.0f).AddTrigger("t");
  c->AddLayer("Base");
  c->AddLayer("Upper", 0.5f);
  EXPECT_EQ(c->FindParameter("t"), 1);
  EXPECT_EQ(c->FindParameter("x"), -1);
  EXPECT_EQ(c->FindLayer("Upper"), 1);
  // The first layer gets full weight and the IK pass without asking; the second has no IK pass
  // unless it is switched on.
  EXPECT_EQ(c->Layers()[0].default_weight, 1.0f);
  EXPECT_TRUE(c->Layers()[0].ik_pass);
  EXPECT_FALSE(c->Layers()[1].ik_pass);
}

}  // namespace
}  // namespace mc::test
