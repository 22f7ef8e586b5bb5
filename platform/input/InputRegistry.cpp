// Virtual buttons, keys and axes with per-frame edges.
#include "platform/input/InputRegistry.h"

namespace mc {

void InputRegistry::Set(Map& map, const std::string& name, bool down) {
  State& s = map[name];
  if (s.down == down) return;
  s.down = down;
  if (down)
    s.pending_press = true;
  else
    s.pending_release = true;
}

void InputRegistry::Roll(Map& map) {
  for (auto& [name, s] : map) {
    s.pressed = s.pending_press;
    s.released = s.pending_release;
    s.pending_press = s.pending_release = false;
  }
}

void InputRegistry::BeginFrame() {
  Roll(buttons_);
  Roll(keys_);
}

bool InputRegistry::Held(const Map& map, const std::string& name) {
  auto it = map.find(name);
  // A press and release inside one frame still reads as held for that frame.
  return it != map.end() && (it->second.down || it->second.pressed);
}

bool InputRegistry::Pressed(const Map& map, const std::string& name) {
  auto it = map.find(name);
  return it != map.end() && it->second.pressed;
}

bool InputRegistry::Released(const Map& map, const std::string& name) {
  auto it = map.find(name);
  return it != map.end() && it->second.released;
}

void InputRegistry::ReleaseButton(const std::string& name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end() || !it->second.down) return;
  it->second.down = false;
  it->second.pressed = false;
  it->second.pending_press = false;
  it->second.released = true;
}

void InputRegistry::ReleaseAllButtons() {
  for (auto& [name, s] : buttons_) ReleaseButton(name);
}

float InputRegistry::GetAxis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace mc
