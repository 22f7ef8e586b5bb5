// UserConsentManager: the first-run terms panel, the consent keys, the ad network start and the hand-over
// to the next scene; on later scenes only the privacy button.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class UserConsentManager : public Component {
 public:
  static constexpr float kReturningDelay = 3.0f;  // an accepted start goes on after this long
  static constexpr float kAcceptDelay = 1.0f;     // after the accept button
  static constexpr float kLoadDelay = 6.0f;       // from the ad network start to the next scene

  Ref<GameObject> TermsPanel;
  Ref<GameObject> PrivacyButton;
  Ref<GameObject> Background;

  void OnStart() override;
  void OnClickYes();
  void LoadNextScene();
  void Loading();

 private:
  bool first_scene_ = false;
  bool handing_over_ = false;
};

}  // namespace mc
