// Small helpers shared by the GameManager sources: saturating counters, optional scene objects, analytics.
#pragma once

#include <algorithm>
#include <climits>

#include <string>

#include "platform/runtime/GameObject.h"
#include "services/FbAnalytics.h"

namespace mc::game_manager_detail {

// a + b held inside the int range, so a stored balance near the limit cannot wrap around.
inline int AddSaturated(int a, long long b) {
  return static_cast<int>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                     static_cast<long long>(INT_MAX)));
}

// A missing reference is skipped.
inline void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Flash labels and effects are only switched on while hidden, so one that is playing is not restarted.
inline void ShowIfHidden(const Ref<GameObject>& object) {
  if (GameObject* o = object.Get(); o && !o->ActiveSelf()) o->SetActive(true);
}

// Analytics go through the persistent logger; a run without one logs nothing.
inline void LogAnalytics(const std::string& name) {
  if (FbAnalytics* analytics = FbAnalytics::Instance.Get()) analytics->LogEvent(name);
}

}  // namespace mc::game_manager_detail
