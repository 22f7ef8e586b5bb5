// One registry of named virtual buttons, axes and keys, fed by every input source (devices, on-screen
// controls, scripts) and read by game code: held, pressed this frame, released this frame.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Event.h"

namespace mc {

// One touch as the game reads it during a frame (pinch zoom). Positions are window pixels, origin top-left.
struct Touch {
  int id = 0;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};     // movement since the previous frame; zero in the frame it began
  bool began = false;   // went down since the previous frame
  bool ended = false;   // lifted since the previous frame; gone from the next frame on
};

class InputRegistry {
 public:
  // Who writes a button or an axis. Plain SetButton/SetAxis calls (scripts, code) use kScriptSource; every
  // device and on-screen control takes its own id, so one letting go does not release what another holds.
  using Source = int;
  static constexpr Source kScriptSource = 0;
  Source NewSource() { return next_source_++; }

  // Called by the engine at the start of each frame: edges gathered since the last frame become this
  // frame's pressed/released, so a tap shorter than a frame is still seen once.
  void BeginFrame();

  // A button is held while any source holds it.
  void SetButton(const std::string& name, bool down) { SetButton(name, kScriptSource, down); }
  void SetButton(const std::string& name, Source source, bool down);
  bool GetButton(const std::string& name) const { return Held(buttons_, name); }
  bool GetButtonDown(const std::string& name) const { return Pressed(buttons_, name); }
  bool GetButtonUp(const std::string& name) const { return Released(buttons_, name); }
  // Code-forced release (a touch button let go on the game's behalf): every source lets go and the button
  // reads as released this frame. It is pressed again only by a new press of some source.
  void ReleaseButton(const std::string& name);
  void ReleaseAllButtons();
  // The on-screen controls' "disable button axis" notice: every button is released, every axis drops to 0
  // and the controls drop the touches they hold (they listen to ControlsReleased).
  void ReleaseAllControls();
  Event<> ControlsReleased;

  void SetKey(const std::string& name, bool down) { Set(keys_, name, kScriptSource, down); }
  bool GetKey(const std::string& name) const { return Held(keys_, name); }
  bool GetKeyDown(const std::string& name) const { return Pressed(keys_, name); }
  bool GetKeyUp(const std::string& name) const { return Released(keys_, name); }

  // Pointer buttons: 0 left, 1 right, 2 middle. The position is in window pixels, origin top-left.
  void SetMouseButton(int button, bool down) { Set(mouse_, MouseName(button), kScriptSource, down); }
  bool GetMouseButton(int button) const { return Held(mouse_, MouseName(button)); }
  bool GetMouseButtonDown(int button) const { return Pressed(mouse_, MouseName(button)); }
  bool GetMouseButtonUp(int button) const { return Released(mouse_, MouseName(button)); }
  void SetMousePosition(Vec2 position) { mouse_position_ = position; }
  Vec2 MousePosition() const { return mouse_position_; }

  // Held axes: the source's value stays until it writes another.
  void SetAxis(const std::string& name, float value) { SetAxis(name, kScriptSource, value); }
  void SetAxis(const std::string& name, Source source, float value);
  // Movement axes (mouse, swipes): what a source adds between two frames is its value for the next frame.
  void AddAxisDelta(const std::string& name, Source source, float delta);
  // Of all sources, the value with the largest magnitude (a stick and a key on one axis do not add up).
  float GetAxis(const std::string& name) const;

  // Touches, by the device's touch id; the frame's view is rebuilt at BeginFrame.
  void SetTouch(int id, Vec2 position);
  void EndTouch(int id);
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }

  // The desktop cursor: locked (hidden, relative motion drives the camera) or free for the UI. The
  // desktop device applies it.
  void SetCursorLocked(bool locked) { cursor_locked_ = locked; }
  bool CursorLocked() const { return cursor_locked_; }

 private:
  struct State {
    std::vector<Source> holders;
    bool down = false;
    bool pending_press = false;
    bool pending_release = false;
    bool pressed = false;
    bool released = false;
  };
  struct AxisSource {
    Source source = kScriptSource;
    float value = 0.0f;
    float pending_delta = 0.0f;
    float frame_delta = 0.0f;
  };
  struct TouchState {
    int id = 0;
    Vec2 position{0.0f};
    Vec2 frame_start{0.0f};
    bool down = true;
    bool began = true;
  };
  using Map = std::unordered_map<std::string, State>;
  static void Set(Map& map, const std::string& name, Source source, bool down);
  static bool Held(const Map& map, const std::string& name);
  static bool Pressed(const Map& map, const std::string& name);
  static bool Released(const Map& map, const std::string& name);
  static void Roll(Map& map);
  static std::string MouseName(int button) { return "Mouse" + std::to_string(button); }
  AxisSource& AxisEntry(const std::string& name, Source source);

  Map buttons_;
  Map keys_;
  Map mouse_;
  std::unordered_map<std::string, std::vector<AxisSource>> axes_;
  std::vector<TouchState> touch_states_;
  std::vector<Touch> touches_;
  Vec2 mouse_position_{0.0f};
  Source next_source_ = kScriptSource + 1;
  bool cursor_locked_ = false;
};

}  // namespace mc
