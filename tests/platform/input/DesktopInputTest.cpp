// The desktop device layer fed synthetic SDL events: bindings from settings, the mouse as UI pointer or
// camera, game controllers, fingers and forced release.
#include "platform/input/DesktopInput.h"

#include <gtest/gtest.h>

#include "platform/input/KeyNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace mc::test {
namespace {

// Feeds hand-built SDL events into a DesktopInput and checks what the engine's InputRegistry and
// the UI report. The small builders fill in just the event fields these tests need, and the
// Desktop fixture passes the events to HandleEvent. An event sent before ui.world.Step() is
// checked after that step, since press and release edges last a single frame. The device is
// created on the first Send or Device call, so a test writes its settings before that point, or
// calls ReloadBindings afterwards. SDL window positions count y down from the top, while the UI
// rectangles count y up in a 720-high space.
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// x and y are window pixels from the top-left corner, so a UI point at height 150 is sent as 720 -
// 150.
SDL_Event MouseButton(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.type = e.type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// dx and dy are the relative motion, given apart from the position: a locked cursor can stay at
// (640, 360) and still report movement.
SDL_Event MouseMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// The controller id 7 is the same here, in PadButton and in the removal event, so unplugging it
// concerns the very pad that sent the sticks and buttons.
SDL_Event PadAxis(int axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 7;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = 7;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports fingers. The device turns them
// into pixels with the size it was given.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class Desktop : public ::testing::Test {
 protected:
  // Creates the device at the first call and returns the same one afterwards. Settings changed
  // after that first call need ReloadBindings to take effect on the bindings.
  DesktopInput& Device() {
    if (!device_) device_ = &ui.world.engine.AddSystem<DesktopInput>(ui.world.engine);
    return *device_;
  }
  void Send(const SDL_Event& e) { Device().HandleEvent(e); }
  InputRegistry& Input() { return ui.world.engine.Input(); }
  Settings& Config() { return ui.world.engine.GetSettings(); }

  // Counted by button callbacks that capture the fixture. It is declared before ui, so it is
  // destroyed after the world that holds those callbacks.
  int clicks = 0;
  UiTestWorld ui;

 private:
  // Refers to the system that AddSystem returned; null until Device() is first called.
  DesktopInput* device_ = nullptr;
};

// Two frames of plain keyboard use. In the first, W gives +1, A gives -1 and Space presses Jump.
// In the second, A is released and the right arrow pressed, so the same axis swings from -1 to +1
// through another key pair.
TEST_F(Desktop, DefaultBindingsDriveMovementAxesActionsAndNamedKeys) {
  Send(Key(SDLK_w, true));
  Send(Key(SDLK_a, true));
  Send(Key(SDLK_SPACE, true));
  ui.world.Step();
  EXPECT_EQ(Input().GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(Input().GetAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(Input().GetButtonDown("Jump"));
  EXPECT_TRUE(Input().GetKeyDown("W"));  // the drone and the tutorial read keys by name

  Send(Key(SDLK_SPACE, true, true));  // key repeat is no new press
  Send(Key(SDLK_a, false));
  Send(Key(SDLK_RIGHT, true));
  Send(Key(SDLK_ESCAPE, true));
  ui.world.Step();
  EXPECT_FALSE(Input().GetButtonDown("Jump"));
  EXPECT_TRUE(Input().GetButton("Jump"));
  EXPECT_EQ(Input().GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(Input().GetKeyDown("Escape"));
}

TEST_F(Desktop, BindingsComeFromSettingsAndBadEntriesAreLoggedAndSkipped) {
  // These entries must be in place before the first Send creates the device. Jump loses its Space
  // binding, the empty Sprint entry leaves Left Shift without effect, and Horizontal gives up A/D
  // for the arrow keys at half strength.
  Config().Set("bind.Jump", "J, Gamepad:B, Banana");
  Config().Set("bind.Sprint", "");
  Config().Set("axis.Horizontal", "Keys:Left/Right*0.5");
  Config().Set("bind.Honk", "Keypad 5");
  Send(Key(SDLK_SPACE, true));
  Send(Key(SDLK_LSHIFT, true));
  Send(Key(SDLK_a, true));
  Send(Key(SDLK_RIGHT, true));
  Send(Key(SDLK_KP_5, true));
  ui.world.Step();
  EXPECT_FALSE(Input().GetButton("Jump"));
  EXPECT_FALSE(Input().GetButton("Sprint"));
  // A and the right arrow are both held, yet only the arrow is bound: 1 * 0.5 = 0.5.
  EXPECT_EQ(Input().GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(Input().GetButton("Honk"));
  Send(Key(SDLK_j, true));
  ui.world.Step();
  // 'Banana' is skipped alone; J from the same list still works.
  EXPECT_TRUE(Input().GetButtonDown("Jump"));
  EXPECT_TRUE(ui.world.log.Contains("Input: bind.Jump: unknown input 'Banana'"));

  // Changed settings apply on reload; what the old bindings held is let go.
  Config().Set("bind.Jump", "K");
  // J is still down here but no longer bound to Jump, so the reload itself has to produce the
  // release edge.
  Device().ReloadBindings();
  ui.world.Step();
  EXPECT_TRUE(Input().GetButtonUp("Jump"));
}

// One row of axis text and its expected parse. For rows with ok false, kind and scale are fillers
// that the test does not read.
struct AxisSyntax {
  const char* text;
  bool ok;
  AxisInput::Kind kind;
  float scale;
};

class DesktopAxisSyntax : public ::testing::TestWithParam<AxisSyntax> {};

TEST_P(DesktopAxisSyntax, Parses) {
  AxisInput input;
  ASSERT_EQ(InputBindings::ParseAxisInput(GetParam().text, input), GetParam().ok) << GetParam().text;
  // A refused text ends the check here, so nothing is asked about what the parser leaves in input.
  if (!GetParam().ok) return;
  EXPECT_EQ(input.kind, GetParam().kind);
  EXPECT_FLOAT_EQ(input.scale, GetParam().scale);
}

using K = AxisInput::Kind;
// Accepted rows show that case and outer spaces do not matter and that a minus sign combines with
// the factor: "-Wheel*2" gives -1 * 2 = -2. Refused rows have half a key pair, an unknown key, a
// factor that is no number, and an unknown gamepad axis.
INSTANTIATE_TEST_SUITE_P(Input, DesktopAxisSyntax,
                         ::testing::Values(AxisSyntax{"Keys:A/D", true, K::Keys, 1.0f},
                                           AxisSyntax{" keys: left shift / space ", true, K::Keys, 1.0f},
                                           AxisSyntax{"Gamepad:-LeftY", true, K::GamepadAxis, -1.0f},
                                           AxisSyntax{"Mouse:X*0.1", true, K::MouseX, 0.1f},
                                           AxisSyntax{"Mouse:-Wheel*2", true, K::MouseWheel, -2.0f},
                                           AxisSyntax{"Keys:A", false, K::Keys, 1.0f},
                                           AxisSyntax{"Keys:A/Nope", false, K::Keys, 1.0f},
                                           AxisSyntax{"Mouse:X*fast", false, K::Keys, 1.0f},
                                           AxisSyntax{"Gamepad:Trigger", false, K::Keys, 1.0f}));

// The name written for a key must read back as that key, otherwise a saved binding would change
// its meaning. Aliases work in the reading direction, and an unknown name gives SDLK_UNKNOWN.
TEST(KeyNames, NamesRoundTripAndAliasesResolve) {
  for (SDL_Keycode key : {SDLK_w, SDLK_7, SDLK_F3, SDLK_LSHIFT, SDLK_ESCAPE, SDLK_COMMA, SDLK_KP_5})
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  EXPECT_EQ(KeyName(SDLK_w), "W");
  EXPECT_EQ(KeyFromName("enter"), SDLK_RETURN);
  EXPECT_EQ(KeyFromName("Esc"), SDLK_ESCAPE);
  EXPECT_EQ(KeyFromName("Hyper"), SDLK_UNKNOWN);
}

// With the cursor free, the click at (150, 570) from the top lies at UI height 150, inside the
// button's 100 to 200 square. Press and lift within one frame still make a click. The raw mouse
// button is reported, but neither Fire1 nor the camera axis reacts, so clicking a menu does not
// also shoot or turn the view.
TEST_F(Desktop, FreeMouseIsUiPointerZeroAndBoundButtonsDoNotFire) {
  GameObject& o = ui.Rect("Pause", {100, 100}, {100, 100});
  o.AddComponent<Image>();
  o.AddComponent<Button>().OnClick.Add([this] { ++clicks; });
  Send(MouseMotion(150, 720 - 150, 5, 5));
  Send(MouseButton(SDL_BUTTON_LEFT, true, 150, 720 - 150));
  Send(MouseButton(SDL_BUTTON_LEFT, false, 150, 720 - 150));
  ui.world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input().GetButton("Fire1"));
  EXPECT_EQ(Input().GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(Input().GetMouseButtonUp(0));
  EXPECT_EQ(Input().MousePosition(), Vec2(150, 570));
}

TEST_F(Desktop, LockedCursorTurnsTheCameraAndFeedsMouseBindings) {
  // Creates the device before the lock is requested, so that the next step has a system to apply
  // it.
  Device();
  Input().SetCursorLocked(true);
  ui.world.Step();  // applied at the end of the frame
  EXPECT_TRUE(Device().CursorLockApplied());
  Send(MouseMotion(640, 360, 30, -10));
  Send(MouseMotion(640, 360, 20, 0));
  Send(MouseButton(SDL_BUTTON_LEFT, true, 640, 360));
  ui.world.Step();
  // Both motions of the frame add up: (30 + 20) * 0.1 = 5. Vertically, SDL's -10 is flipped: 10 *
  // 0.1 = 1.
  EXPECT_NEAR(Input().GetAxis("Mouse X"), 5.0f, 1e-4f);
  EXPECT_NEAR(Input().GetAxis("Mouse Y"), 1.0f, 1e-4f);  // moving up is positive
  EXPECT_TRUE(Input().GetButtonDown("Fire1"));
  // While locked, the left button belongs to the game and does not press UI pointer 0.
  EXPECT_FALSE(ui.ui.IsPointerDown(0));

  // Unlocking lets go of what the mouse held for the game.
  Input().SetCursorLocked(false);
  // The unlock is applied at the end of the first step, so its effect on Fire1 is checked after a
  // second one.
  ui.world.Step(2);
  EXPECT_FALSE(Input().GetButton("Fire1"));
}

// Axis values are scaled to -1..1 and the dead zone is cut out: 6000 / 32767 is about 0.18, below
// 0.25, and reads 0. The rest is stretched to start from zero, so half a push gives (0.5 - 0.25) /
// 0.75, about 0.33. The right trigger is an axis in SDL but drives the Fire1 button here.
TEST_F(Desktop, GameControllerSticksAndButtons) {
  Config().Set("input.gamepadDeadZone", "0.25");
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -16384));  // half up
  Send(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 6000));   // inside the dead zone
  Send(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  ui.world.Step();
  EXPECT_NEAR(Input().GetAxis("Horizontal"), 1.0f, 1e-4f);
  EXPECT_NEAR(Input().GetAxis("Vertical"), (0.5f - 0.25f) / 0.75f, 1e-3f);
  EXPECT_EQ(Input().GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(Input().GetButtonDown("Jump"));
  EXPECT_TRUE(Input().GetButton("Fire1"));

  // An unplugged pad sends no centring or button-up events in this test, so the removal alone must
  // zero the stick and release Jump.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 7;
  Send(removed);
  ui.world.Step();
  EXPECT_EQ(Input().GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(Input().GetButtonUp("Jump"));
}

TEST_F(Desktop, FingersAreTouchesAndUiPointersFromOne) {
  // Window size first, then the pixel size that touches are scaled to: 0.25 of 1280 x 720 is (320,
  // 180).
  Device().SetWindowSize({640, 360}, {1280, 720});
  GameObject& o = ui.Rect("Ok", {0, 360}, {640, 360});  // the top-left quarter
  o.AddComponent<Image>();
  o.AddComponent<Button>().OnClick.Add([this] { ++clicks; });
  Send(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 12, 0.75f, 0.75f));
  ui.world.Step();
  EXPECT_TRUE(ui.ui.IsPointerDown(1));
  EXPECT_TRUE(ui.ui.IsPointerDown(2));
  ASSERT_EQ(Input().TouchCount(), 2);
  EXPECT_EQ(Input().GetTouch(0).position, Vec2(320, 180));
  // Finger 11 lifts over the button, which counts as a click. Finger 12 stays down and keeps
  // pointer 2, so pointer 1 is the free one for the next finger.
  Send(Finger(SDL_FINGERUP, 11, 0.25f, 0.25f));
  ui.world.Step();
  EXPECT_EQ(clicks, 1);
  // The freed id is handed out again.
  Send(Finger(SDL_FINGERDOWN, 13, 0.1f, 0.1f));
  ui.world.Step();
  EXPECT_TRUE(ui.ui.IsPointerDown(1));
}

TEST_F(Desktop, ForcedReleaseHoldsUntilTheKeyIsPressedAgain) {
  Send(Key(SDLK_LSHIFT, true));
  ui.world.Step();
  EXPECT_TRUE(Input().GetButton("Sprint"));
  Input().ReleaseButton("Sprint");
  // Shift is still physically down; an unrelated key event must not bring the released press back.
  Send(Key(SDLK_w, true));  // other keys change nothing for Sprint
  ui.world.Step();
  EXPECT_FALSE(Input().GetButton("Sprint"));
  // Lift and press arrive in the same frame and still count as a fresh press.
  Send(Key(SDLK_LSHIFT, false));
  Send(Key(SDLK_LSHIFT, true));
  ui.world.Step();
  EXPECT_TRUE(Input().GetButtonDown("Sprint"));
}

// No key-up events are sent after the focus event. The device has to release the held keys itself,
// or the player would keep moving.
TEST_F(Desktop, LosingFocusLetsGoOfKeys) {
  Send(Key(SDLK_d, true));
  Send(Key(SDLK_SPACE, true));
  ui.world.Step();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  ui.world.Step();
  EXPECT_EQ(Input().GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(Input().GetButtonUp("Jump"));
  EXPECT_TRUE(Input().GetKeyUp("D"));
}

TEST_F(Desktop, MouseSensitivityFromSettingsScalesTheMouseAxesOnly) {
  Config().Set("input.mouseSensitivity", "2");
  Device();
  // The mouse feeds the camera axes only while locked, so the lock has to be applied a frame
  // before the motion is sent.
  Input().SetCursorLocked(true);
  ui.world.Step();
  Send(MouseMotion(640, 360, 30, -10));
  Send(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  ui.world.Step();
  // 30 pixels at 0.1 each, doubled; the pad's full right stick adds its own 1, unscaled.
  EXPECT_NEAR(Input().GetAxis("Mouse X"), 7.0f, 1e-3f);
  // 10 pixels up at 0.1 each, doubled.
  EXPECT_NEAR(Input().GetAxis("Mouse Y"), 2.0f, 1e-3f);
}

}  // namespace
}  // namespace mc::test
