// Buttons bound to member functions, script clicks through Clickable, toggles and sliders.
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "platform/runtime/Clickable.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

// Stands in for a screen controller whose methods content binds to buttons.
class PauseMenu : public Component {
 public:
  void Pause() { ++pauses; }
  void Resume() { ++resumes; }
  int pauses = 0;
  int resumes = 0;
};

// Gives each test a canvas with one 100 × 50 button and a menu to receive its clicks.
class UiButton : public ::testing::Test {
 protected:
  UiButton() {
    GameObject& o = ui.Rect("PauseButton", {100, 100}, {100, 50});
    image = &o.AddComponent<Image>();
    button = &o.AddComponent<Button>();
  }
  UiTestWorld ui;
  // Declared after ui because its initializer needs ui.world to be built already.
  PauseMenu& menu = ui.world.Create("Menu").AddComponent<PauseMenu>();
  Image* image = nullptr;
  Button* button = nullptr;
};

TEST_F(UiButton, MemberFunctionBindingsRunOnPointerClicksAndScriptClicks) {
  button->AddListener(&menu, &PauseMenu::Pause);
  // Both ways of binding end up on the same click, so one tap raises both counters.
  button->OnClick.Add(&menu, &PauseMenu::Resume);
  ui.Tap({120, 120});
  EXPECT_EQ(menu.pauses, 1);
  EXPECT_EQ(menu.resumes, 1);

  // Scripts find the control by its object's name and click it as a Clickable.
  GameObject* found = ui.world.engine.FindObject("PauseButton");
  ASSERT_NE(found, nullptr);
  Clickable* clickable = nullptr;
  // Looks for the interface rather than for Button, so the match must be the button itself.
  for (const auto& c : found->Components())
    if (auto* k = dynamic_cast<Clickable*>(c.get())) clickable = k;
  ASSERT_EQ(clickable, button);
  // A script click runs the same listeners without a pointer: both counters go from 1 to 2.
  EXPECT_TRUE(clickable->Click());
  EXPECT_EQ(menu.pauses, 2);

  // Only the Pause binding goes, so the last tap takes resumes from 2 to 3 and leaves pauses at 2.
  EXPECT_TRUE(button->RemoveListener(&menu, &PauseMenu::Pause));
  ui.Tap({120, 120});
  EXPECT_EQ(menu.pauses, 2);
  EXPECT_EQ(menu.resumes, 3);
}

TEST_F(UiButton, UnusableButtonRefusesClicksAndShowsTheDisabledColour) {
  button->AddListener(&menu, &PauseMenu::Pause);
  image->SetColor({1, 0, 0, 1});  // content colours survive the tint
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  ui.Tap({120, 120});
  EXPECT_EQ(menu.pauses, 0);
  EXPECT_EQ(image->Tint(), button->DisabledColor());
  EXPECT_EQ(image->Color(), Vec4(1, 0, 0, 1));

  button->SetInteractable(true);
  // The tint is compared after a frame has run with the new state.
  ui.world.Step();
  EXPECT_EQ(image->Tint(), button->NormalColor());
  // A group above, an inactive object or a disabled button are refused as well.
  button->Owner().GetTransform().Parent()->Owner().AddComponent<CanvasGroup>().SetInteractable(false);
  // The group sits on the canvas object, the button's parent. Click() already refuses before the
  // next frame runs.
  EXPECT_FALSE(button->Click());
  ui.world.Step();
  EXPECT_EQ(image->Tint(), button->DisabledColor());
  // Each cause is undone before the next is tried, so a refusal can come only from the one under
  // test.
  ui.canvas_object.GetComponent<CanvasGroup>()->SetInteractable(true);
  button->Owner().SetActive(false);
  EXPECT_FALSE(button->Click());
  button->Owner().SetActive(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(menu.pauses, 0);
}

TEST(UiToggle, ClickFlipsTheValueAndShowsTheCheckmark) {
  // Declared before the world so that it outlives the toggle, whose listener holds a reference to
  // it.
  std::vector<bool> changes;
  UiTestWorld ui;
  GameObject& o = ui.Rect("Music", {100, 100}, {50, 50});
  o.AddComponent<Image>();
  Toggle& toggle = o.AddComponent<Toggle>();
  GameObject& check = ui.Rect("Check", {5, 5}, {40, 40}, &o.GetTransform());
  Image& mark = check.AddComponent<Image>();
  toggle.SetCheckGraphic(&mark);
  toggle.OnValueChanged.Add([&](bool on) { changes.push_back(on); });
  EXPECT_FALSE(mark.Enabled());

  ui.Tap({110, 110});
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(mark.Enabled());
  // The second flip, true to false, is also the second and last event recorded.
  EXPECT_TRUE(toggle.Click());
  EXPECT_FALSE(toggle.IsOn());
  toggle.SetIsOn(false);  // no change, no event
  // Passing false as the second argument changes the value without raising the event, so changes
  // keeps two entries.
  toggle.SetIsOn(true, false);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(UiSlider, PressAndDragSetTheValueAndMoveFillAndHandle) {
  std::vector<float> values;
  UiTestWorld ui;
  GameObject& o = ui.Rect("Volume", {100, 100}, {200, 20});
  o.AddComponent<Image>();
  Slider& slider = o.AddComponent<Slider>();
  RectTransform& fill = ui.world.engine.CreateObject("Fill", &o.GetTransform()).AddComponent<RectTransform>();
  RectTransform& handle = ui.world.engine.CreateObject("Handle", &o.GetTransform()).AddComponent<RectTransform>();
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  slider.SetRange(0, 10);
  // Added after the range is set, so values records only what happens from here on.
  slider.OnValueChanged.Add([&](float v) { values.push_back(v); });

  ui.Pointer(0, PointerPhase::Down, {150, 110});  // a quarter along
  ui.world.Step();
  // (150 - 100) / 200 = 0.25 of the track, and 0.25 × 10 = 2.5. Fill and handle get the fraction
  // as an anchor.
  EXPECT_NEAR(slider.Value(), 2.5f, 1e-4f);
  EXPECT_NEAR(fill.AnchorMax().x, 0.25f, 1e-4f);
  EXPECT_NEAR(handle.AnchorMin().x, 0.25f, 1e-4f);

  // (400 - 100) / 200 = 1.5 is held at 1, which gives 10. The release at the same point adds no
  // further event.
  ui.Pointer(0, PointerPhase::Move, {400, 300});  // past the end, off the slider: clamped
  ui.Pointer(0, PointerPhase::Up, {400, 300});
  ui.world.Step();
  EXPECT_EQ(slider.Value(), 10.0f);
  EXPECT_EQ(fill.AnchorMax().x, 1.0f);

  // 10 is already whole, so neither this nor the new direction adds an entry to values.
  slider.SetWholeNumbers(true);
  slider.SetDirection(Slider::Direction::RightToLeft);
  // 0.85 × 10 = 8.5 becomes 9. The fill now grows from the right, so its left anchor is 1 - 0.9 =
  // 0.1, taken from the rounded value.
  ui.Tap({130, 110});  // 15% from the left is 85% along from the right
  EXPECT_EQ(slider.Value(), 9.0f);
  EXPECT_NEAR(fill.AnchorMin().x, 0.1f, 1e-4f);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f, 9.0f}));
}

}  // namespace
}  // namespace mc::test
