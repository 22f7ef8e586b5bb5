// myAnalyticsEvent: lets content bind a button to an analytics event by name.
#pragma once

#include <string>

#include "platform/runtime/Component.h"

namespace mc {

class myAnalyticsEvent : public Component {
 public:
  // Logs `name` through the running logger; nothing happens when there is none.
  void myEvent(const std::string& name);
};

}  // namespace mc
