// The per-frame passes visit only the components that use them: joining and leaving as components are
// enabled, disabled, started, destroyed and deactivated must keep every pass as it would be over all of them.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Notes its updates; an optional action runs in its update, once.
class HookListStep : public Component {
 public:
  HookListStep(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnPhysicsStep() override { journal_.Add(label_ + ":physics"); }
  void OnUpdate() override {
    journal_.Add(label_ + ":update");
    if (action) std::exchange(action, nullptr)();
  }
  void OnLateUpdate() override { journal_.Add(label_ + ":late"); }
  std::function<void()> action;

 private:
  Journal& journal_;
  std::string label_;
};

std::vector<std::string> HookListLines(const Journal& j, const std::string& hook) {
  std::vector<std::string> out;
  for (const std::string& line : j.lines)
    if (line.size() > hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0)
      out.push_back(line.substr(0, line.size() - hook.size() - 1));
  return out;
}

using HookListNames = std::vector<std::string>;

TEST(HookLists, ChangesMidPassFollowCreationOrder) {
  Journal j;
  HeadlessWorld world(0.02f);
  std::vector<HookListStep*> steps;
  for (const char* label : {"a", "b", "c", "d", "e"})
    steps.push_back(&world.Create(label).AddComponent<HookListStep>(j, label));
  world.Step();
  steps[1]->SetEnabled(false);  // b, disabled between frames
  steps[3]->SetEnabled(false);  // d, disabled between frames
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "c", "e"}));

  // c re-enables b (already passed: from the next frame on) and d (still ahead: this frame), and disables e
  // (ahead: not this frame).
  steps[2]->action = [&] {
    steps[1]->SetEnabled(true);
    steps[3]->SetEnabled(true);
    steps[4]->SetEnabled(false);
  };
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "c", "d"}));
  EXPECT_EQ(HookListLines(j, "late"), (HookListNames{"a", "b", "c", "d"}));
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "physics"), (HookListNames{"a", "b", "c", "d"}));
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "c", "d"}));

  // a deactivates c's object and destroys d at once: neither is updated, the rest go on in order.
  steps[0]->action = [&] {
    steps[2]->Owner().SetActive(false);
    world.engine.DestroyImmediate(steps[3]->Owner());
  };
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b"}));
  steps[2]->Owner().SetActive(true);
  steps[4]->SetEnabled(true);
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "c", "e"})) << "back in their creation places";
}

TEST(HookLists, LateStartsAndRepeatedSwitchingKeepOnePlace) {
  Journal j;
  HeadlessWorld world(0.02f);
  GameObject& pooled = world.Create("pooled");
  pooled.SetActive(false);
  auto& first = pooled.AddComponent<HookListStep>(j, "first");  // made first, started last
  auto& second = world.Create("second").AddComponent<HookListStep>(j, "second");
  world.Step();
  pooled.SetActive(true);
  // Switched on and off many times between frames and inside a pass: one place, one update a frame.
  for (int i = 0; i < 5; ++i) {
    first.SetEnabled(false);
    first.SetEnabled(true);
  }
  second.action = [&] {
    for (int i = 0; i < 3; ++i) {
      first.SetEnabled(false);
      first.SetEnabled(true);
    }
  };
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"first", "second"}));
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"first", "second"}));

  // Many components coming and going between frames leave the survivors' order as it was.
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 200; ++i) crowd.push_back(&world.Create("crowd").AddComponent<HookListStep>(j, "x").Owner());
  world.Step();
  for (GameObject* o : crowd) world.engine.Destroy(*o);
  auto& third = world.Create("third").AddComponent<HookListStep>(j, "third");
  (void)third;
  world.Step();
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"first", "second", "third"}));
}

// A paused hook is skipped as if absent; resumed, it is back in its creation place: mid-pass from a component
// before it (this pass) or after it (the next), and only where it could run (enabled, active, started).
TEST(HookLists, PausedHooksComeBackInTheirPlace) {
  Journal j;
  HeadlessWorld world(0.02f);
  std::vector<HookListStep*> steps;
  for (const char* label : {"a", "b", "c", "d"})
    steps.push_back(&world.Create(label).AddComponent<HookListStep>(j, label));
  world.Step();
  steps[1]->PauseHook(Component::kHookUpdate);
  steps[3]->PauseHook(Component::kHookUpdate);
  EXPECT_TRUE(steps[1]->HookPaused(Component::kHookUpdate));
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "c"}));
  EXPECT_EQ(HookListLines(j, "late"), (HookListNames{"a", "b", "c", "d"})) << "the other hooks run on";

  // c puts back b (already passed: next frame) and d (ahead: this frame).
  steps[2]->action = [&] {
    steps[1]->ResumeHook(Component::kHookUpdate);
    steps[3]->ResumeHook(Component::kHookUpdate);
  };
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "c", "d"}));
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "c", "d"}));

  // Pausing itself in its own hook, and pausing over a disable: enabling again does not bring it back, the
  // resume does; resuming a disabled or inactive one waits for it to be switched on.
  steps[0]->action = [&] { steps[0]->PauseHook(Component::kHookUpdate); };
  steps[2]->SetEnabled(false);
  steps[2]->PauseHook(Component::kHookUpdate);
  steps[2]->SetEnabled(true);
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "d"}));
  steps[3]->Owner().SetActive(false);
  steps[3]->PauseHook(Component::kHookUpdate);
  steps[3]->ResumeHook(Component::kHookUpdate);
  steps[0]->ResumeHook(Component::kHookUpdate);
  steps[2]->ResumeHook(Component::kHookUpdate);
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "c"}));
  steps[3]->Owner().SetActive(true);
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "c", "d"}));

  // A component paused before its start is not visited after it, until resumed.
  auto& late = world.Create("late").AddComponent<HookListStep>(j, "late");
  late.PauseHook(Component::kHookUpdate);
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "c", "d"}));
  late.ResumeHook(Component::kHookUpdate);
  j.lines.clear();
  world.Step();
  EXPECT_EQ(HookListLines(j, "update"), (HookListNames{"a", "b", "c", "d", "late"}));
}

}  // namespace
}  // namespace mc::test
