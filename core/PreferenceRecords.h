// The first-run default records that GameEconomy writes into the preference store: one key and its value.
#pragma once

#include <string>

namespace mc {

struct PreferenceInt {
  std::string Name;
  int Value = 0;
};

struct PreferenceFloat {
  std::string Name;
  float Value = 0.0f;
};

struct PreferenceString {
  std::string Name;
  std::string Value;
};

}  // namespace mc
