// Virtual buttons, keys and axes with per-frame edges, several sources per name, and the frame's touches.
#include "platform/input/InputRegistry.h"

#include <algorithm>
#include <cmath>

namespace mc {

// Gathers writes from several sources between frames and publishes them to the queries once per
// frame. Set tracks which sources hold a name and records changes as pending edges; BeginFrame
// moves these into pressed and released, and likewise publishes axis deltas and touches. It has to
// run once per frame, since each run replaces the edges of the previous one.
void InputRegistry::Set(Map& map, const std::string& name, Source source, bool down) {
  State& s = map[name];
  auto it = std::find(s.holders.begin(), s.holders.end(), source);
  // A source is listed once, so repeated presses still need only one release.
  if (down && it == s.holders.end()) s.holders.push_back(source);
  if (!down && it != s.holders.end()) s.holders.erase(it);
  const bool now_down = !s.holders.empty();
  // With two sources holding a name, letting go of one changes nothing and produces no edge.
  if (s.down == now_down) return;
  s.down = now_down;
  if (now_down)
    s.pending_press = true;
  else
    s.pending_release = true;
}

void InputRegistry::SetButton(const std::string& name, Source source, bool down) {
  Set(buttons_, name, source, down);
}

void InputRegistry::Roll(Map& map) {
  for (auto& [name, s] : map) {
    // Overwriting, even with false, is what limits an edge to one frame.
    s.pressed = s.pending_press;
    s.released = s.pending_release;
    s.pending_press = s.pending_release = false;
  }
}

void InputRegistry::BeginFrame() {
  Roll(buttons_);
  Roll(keys_);
  Roll(mouse_);
  for (auto& [name, sources] : axes_)
    for (AxisSource& a : sources) {
      a.frame_delta = a.pending_delta;
      a.pending_delta = 0.0f;
    }

  touches_.clear();
  for (TouchState& t : touch_states_) {
    Touch touch;
    touch.id = t.id;
    touch.position = t.position;
    // A new touch reports no movement in its first frame. Later, moving from 10 to 14 gives 4, and
    // 14 becomes the next start.
    touch.delta = t.began ? Vec2(0.0f) : t.position - t.frame_start;
    touch.began = t.began;
    touch.ended = !t.down;
    touches_.push_back(touch);
    t.frame_start = t.position;
    t.began = false;
  }
  // Runs after publishing, so an ended touch is still seen once with ended set.
  std::erase_if(touch_states_, [](const TouchState& t) { return !t.down; });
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
  // Forgets every holder, so a later release from one of them causes no second edge.
  it->second.holders.clear();
  it->second.down = false;
  it->second.pressed = false;
  it->second.pending_press = false;
  // Set directly, so the release shows in the current frame without waiting for Roll.
  it->second.released = true;
}

void InputRegistry::ReleaseAllButtons() {
  // ReleaseButton neither inserts nor erases map entries, so this iteration stays valid.
  for (auto& [name, s] : buttons_) ReleaseButton(name);
}

void InputRegistry::ReleaseAllControls() {
  ReleaseAllButtons();
  for (auto& [name, sources] : axes_)
    for (AxisSource& a : sources) a = AxisSource{a.source};
  // Raised last, so listeners find the controls already released.
  ControlsReleased.Raise();
}

// The reference is valid only until another source is added to this axis, so use it at once.
InputRegistry::AxisSource& InputRegistry::AxisEntry(const std::string& name, Source source) {
  std::vector<AxisSource>& sources = axes_[name];
  for (AxisSource& a : sources)
    if (a.source == source) return a;
  sources.push_back(AxisSource{source});
  return sources.back();
}

// A value that is not a number (a broken device, a bad script) is refused here, before game code that
// integrates axes (camera angles, speeds) can be poisoned by it.
void InputRegistry::SetAxis(const std::string& name, Source source, float value) {
  if (!std::isfinite(value)) return;
  AxisEntry(name, source).value = value;
}

void InputRegistry::AddAxisDelta(const std::string& name, Source source, float delta) {
  if (!std::isfinite(delta)) return;
  // Deltas add up until the next BeginFrame: 3 and then 4 give 7.
  AxisEntry(name, source).pending_delta += delta;
}

float InputRegistry::GetAxis(const std::string& name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  float best = 0.0f;
  for (const AxisSource& a : it->second) {
    const float v = a.value + a.frame_delta;
    // Sources compete by magnitude and are not summed: 0.5 and -1 give -1. On a tie the earlier
    // source wins.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

void InputRegistry::SetTouch(int id, Vec2 position) {
  for (TouchState& t : touch_states_)
    if (t.id == id && t.down) {
      t.position = position;
      return;
    }
  // Also reached when an id returns after EndTouch within one frame; the ended touch keeps its own
  // entry.
  TouchState t;
  t.id = id;
  t.position = t.frame_start = position;
  touch_states_.push_back(t);
}

void InputRegistry::EndTouch(int id) {
  for (TouchState& t : touch_states_)
    if (t.id == id && t.down) {
      t.down = false;
      return;
    }
}

}  // namespace mc
