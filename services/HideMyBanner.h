// HideMyBanner: a content window that must not be covered by the banner hides it while shown.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace mc {

class HideMyBanner : public Component {
 public:
  Event<> whenEnable;
  Event<> whenDisable;

  void OnEnable() override { whenEnable.Raise(); }
  void OnDisable() override { whenDisable.Raise(); }
  void showBanner();
  void hideBanner();
};

// A test screen for the ad facade.
class Text;
class DemoAdsCaller : public Component {
 public:
  Ref<Text> status;
  void OnCreate() override { SetStatus("No Banner"); }
  void SetStatus(const std::string& str);
  void HideAllBanners();
};

}  // namespace mc
