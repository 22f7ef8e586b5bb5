// UserConsentManager: consent once per install, then the ad network and the next scene.
#include "services/UserConsentManager.h"

#include "core/PlayerPrefsKeys.h"
#include "platform/runtime/Engine.h"
#include "services/AdsManagerWrapper.h"
#include "services/MediationSettings.h"

namespace mc {
namespace {

void ConsentShow(const Ref<GameObject>& o, bool shown) {
  if (GameObject* object = o.Get()) object->SetActive(shown);
}

}  // namespace

void UserConsentManager::OnStart() {
  namespace keys = PlayerPrefsKeys;
  PrefStore& prefs = GetEngine().Prefs();
  const Scene* scene = GetEngine().ActiveScene();
  first_scene_ = scene && scene->Index() == 0;
  if (!first_scene_) {
    ConsentShow(Background, false);
    ConsentShow(PrivacyButton, true);
  } else if (prefs.GetInt(keys::kTermsShown, 0) == 1) {
    MediationSettings::userConsent = prefs.GetInt(keys::kUserConsent, 0) == 1;
    ConsentShow(TermsPanel, false);
    handing_over_ = true;
    Invoke(&UserConsentManager::LoadNextScene, kReturningDelay);
  } else {
    ConsentShow(TermsPanel, true);
  }
  // So the splash may offer its app-open ad again on this start.
  prefs.SetInt(keys::kGameStartAds, 0);
}

void UserConsentManager::OnClickYes() {
  namespace keys = PlayerPrefsKeys;
  PrefStore& prefs = GetEngine().Prefs();
  prefs.SetInt(keys::kUserConsent, 1);
  prefs.SetInt(keys::kTermsShown, 1);
  MediationSettings::userConsent = true;
  ConsentShow(TermsPanel, false);
  // A second press (or one after the returning start began) does not schedule a second hand-over.
  if (first_scene_ && !handing_over_) {
    handing_over_ = true;
    Invoke(&UserConsentManager::LoadNextScene, kAcceptDelay);
  }
}

void UserConsentManager::LoadNextScene() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->initialize(true);
  Invoke(&UserConsentManager::Loading, kLoadDelay);
}

void UserConsentManager::Loading() {
  const Scene* scene = GetEngine().ActiveScene();
  if (scene) GetEngine().LoadSceneAsync(scene->Index() + 1);
}

}  // namespace mc
