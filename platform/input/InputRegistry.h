// One registry of named virtual buttons, axes and keys, fed by every input source (devices, on-screen
// controls, scripts) and read by game code: held, pressed this frame, released this frame.
#pragma once

#include <string>
#include <unordered_map>

namespace mc {

class InputRegistry {
 public:
  // Called by the engine at the start of each frame: edges gathered since the last frame become this
  // frame's pressed/released, so a tap shorter than a frame is still seen once.
  void BeginFrame();

  void SetButton(const std::string& name, bool down) { Set(buttons_, name, down); }
  bool GetButton(const std::string& name) const { return Held(buttons_, name); }
  bool GetButtonDown(const std::string& name) const { return Pressed(buttons_, name); }
  bool GetButtonUp(const std::string& name) const { return Released(buttons_, name); }
  // Code-forced release (a touch button let go on the game's behalf): reads as released this frame.
  void ReleaseButton(const std::string& name);
  void ReleaseAllButtons();

  void SetKey(const std::string& name, bool down) { Set(keys_, name, down); }
  bool GetKey(const std::string& name) const { return Held(keys_, name); }
  bool GetKeyDown(const std::string& name) const { return Pressed(keys_, name); }
  bool GetKeyUp(const std::string& name) const { return Released(keys_, name); }

  void SetAxis(const std::string& name, float value) { axes_[name] = value; }
  float GetAxis(const std::string& name) const;

 private:
  struct State {
    bool down = false;
    bool pending_press = false;
    bool pending_release = false;
    bool pressed = false;
    bool released = false;
  };
  using Map = std::unordered_map<std::string, State>;
  static void Set(Map& map, const std::string& name, bool down);
  static bool Held(const Map& map, const std::string& name);
  static bool Pressed(const Map& map, const std::string& name);
  static bool Released(const Map& map, const std::string& name);
  static void Roll(Map& map);

  Map buttons_;
  Map keys_;
  std::unordered_map<std::string, float> axes_;
};

}  // namespace mc
