// AnimatorStateInfo and AnimatorTransitionInfo: what a layer reports about its states and transition.
#pragma once

#include <string_view>

namespace mc {

struct AnimatorStateInfo {
  bool valid = false;          // false for "no next state"
  std::string_view name;       // views into the controller, valid while it is not edited
  std::string_view tag;
  std::string_view layer_name;
  float normalized_time = 0.0f;  // 0 at the start, 1 at the end of the first pass, growing on
  float length = 0.0f;           // seconds of one pass at speed 1
  float speed = 1.0f;            // the state's speed (times its speed parameter), without the animator's
  float speed_multiplier = 1.0f; // the speed parameter's value, 1 without one
  bool loop = false;

  // "Idle" or the full path "Base.Idle".
  bool IsName(std::string_view n) const;
  bool IsTag(std::string_view t) const { return valid && tag == t; }
};

struct AnimatorTransitionInfo {
  bool valid = false;
  float normalized_time = 0.0f;  // progress 0..1
  float duration = 0.0f;         // seconds of animator time
  bool any_state = false;
  bool from_request = false;     // started by Play or CrossFade
};

}  // namespace mc
