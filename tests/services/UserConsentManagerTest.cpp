// The consent component on the first scene (first start, returning start) and on a later scene.
#include "services/UserConsentManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "services/AdsManagerWrapper.h"
#include "services/MediationSettings.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Plays the consent component through scene loads on a simulated clock, checking the windows, the
// stored preferences, the start of ads and the move to the next scene. The constructor registers
// scene builders, and loading a scene runs its builder, which fills consent_ and ads_; both are
// therefore null until Start. Tests write preferences before Start, then step to just before and
// just after each expected moment.
class ConsentTest : public testing::Test {
 protected:
  ConsentTest() {
    for (int index : {0, 1, 3}) {
      world_.engine.RegisterScene(index, "Scene" + std::to_string(index), [this, index](Scene& scene) {
        // Scene 1 is only the destination. It stays empty and leaves consent_ and ads_ as scene 0
        // set them.
        if (index == 1) return;
        GameObject& o = scene.CreateObject("Consent");
        consent_ = &o.AddComponent<UserConsentManager>();
        for (Ref<GameObject>* field : {&consent_->TermsPanel, &consent_->PrivacyButton, &consent_->Background}) {
          GameObject& w = scene.CreateObject("Window");
          // Only the background starts visible, so a shown panel or button, or a hidden
          // background, must be the component's doing.
          w.SetActive(field == &consent_->Background);
          *field = w.GetRef();
        }
        if (index == 0) ads_ = &scene.CreateObject("Ads").AddComponent<AdsManagerWrapper>();
      });
    }
    world_.engine.SceneLoaded.Add([this](Scene& scene) { loaded_.push_back(scene.Index()); });
    // This flag is static and would carry one test's consent into the next.
    MediationSettings::userConsent = false;
  }
  void Start(int index) {
    world_.engine.LoadScene(index);
    world_.Step();
  }
  int Active() { return world_.engine.ActiveScene()->Index(); }

  // At 0.05 s a frame, 20 frames make a second, fine enough for the 0.2 s windows checked below.
  test::HeadlessWorld world_{0.05f};
  UserConsentManager* consent_ = nullptr;
  AdsManagerWrapper* ads_ = nullptr;
  std::vector<int> loaded_;
};

TEST_F(ConsentTest, AFirstStartWaitsOnTheTermsUntilAcceptedThenStartsAdsAndMovesOn) {
  PrefStore& prefs = world_.engine.Prefs();
  // Preset to 1 so that the 0 expected after the start must have been written.
  prefs.SetInt(keys::kGameStartAds, 1);
  Start(0);
  EXPECT_EQ(prefs.GetInt(keys::kGameStartAds), 0);
  EXPECT_TRUE(consent_->TermsPanel->ActiveSelf());
  world_.StepSeconds(30.0);
  EXPECT_EQ(Active(), 0);
  EXPECT_FALSE(ads_->GetInitSucceed());

  consent_->OnClickYes();
  consent_->OnClickYes();  // a second press schedules nothing more
  EXPECT_FALSE(consent_->TermsPanel->ActiveSelf());
  EXPECT_EQ(prefs.GetInt(keys::kTermsShown), 1);
  EXPECT_EQ(prefs.GetInt(keys::kUserConsent), 1);
  EXPECT_TRUE(MediationSettings::userConsent);
  // Counted from the press, the checks fall at 0.9, 1.1, 6.9 and 7.2 s: ads start after about one
  // second, and the scene changes about six seconds later.
  world_.StepSeconds(0.9);
  EXPECT_FALSE(ads_->GetInitSucceed());
  world_.StepSeconds(0.2);
  EXPECT_TRUE(ads_->GetInitSucceed());  // the default network completes at once
  world_.StepSeconds(5.8);
  EXPECT_EQ(Active(), 0);
  world_.StepSeconds(0.3);
  EXPECT_EQ(Active(), 1);
  // Scene 1 appears once although the terms were accepted twice.
  EXPECT_EQ(loaded_, (std::vector<int>{0, 1}));
}

TEST_F(ConsentTest, AReturningStartSkipsThePanelAndMovesOnAfterThreeAndSixSeconds) {
  PrefStore& prefs = world_.engine.Prefs();
  prefs.SetInt(keys::kTermsShown, 1);
  prefs.SetInt(keys::kUserConsent, 1);
  prefs.SetInt(keys::kGameStartAds, 1);
  Start(0);
  EXPECT_FALSE(consent_->TermsPanel->ActiveSelf());
  EXPECT_TRUE(MediationSettings::userConsent);
  EXPECT_EQ(prefs.GetInt(keys::kGameStartAds), 0);  // the splash may offer its app-open ad again
  // The checks fall at about 2.9, 3.1, 8.9 and 9.2 s, which puts the ads near 3 s and the scene
  // change near 9 s.
  world_.StepSeconds(2.9);
  EXPECT_FALSE(ads_->GetInitSucceed());
  world_.StepSeconds(0.2);
  EXPECT_TRUE(ads_->GetInitSucceed());
  world_.StepSeconds(5.8);
  EXPECT_EQ(Active(), 0);
  world_.StepSeconds(0.3);
  EXPECT_EQ(Active(), 1);
}

TEST_F(ConsentTest, OnALaterSceneOnlyThePrivacyButtonShowsAndNothingLoads) {
  Start(3);
  EXPECT_TRUE(consent_->PrivacyButton->ActiveSelf());
  EXPECT_FALSE(consent_->Background->ActiveSelf());
  EXPECT_FALSE(consent_->TermsPanel->ActiveSelf());
  world_.StepSeconds(20.0);
  EXPECT_EQ(loaded_, (std::vector<int>{3}));
}

}  // namespace
}  // namespace mc
