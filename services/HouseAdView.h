// HouseAdView: draws what the ad network has on screen (the top banner and the full-screen poster or clip)
// on its own canvas above every scene, with a close button for the full-screen ad.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class Text;
class Image;

// Sits on the ad wrapper's persistent object and builds its windows on creation: "HouseAdBanner" and
// "HouseAdWindow" with its "AdCloseButton".
class HouseAdView : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void CloseAd();

  GameObject* BannerWindow() const { return banner_.Get(); }
  GameObject* FullScreenWindow() const { return window_.Get(); }

 private:
  Ref<GameObject> banner_;
  Ref<GameObject> window_;
  Ref<Text> headline_;
  Ref<Text> countdown_;
  Ref<Image> poster_;
};

}  // namespace mc
