// The loader's timed sequence and its cosmetic progress bar.
#include "frontend/SplashScript.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerPrefsKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"

namespace mc {

void SplashScript::OnStart() { StartSequence(LoadAsyncScene(DefaultSceneIndex)); }

void SplashScript::OnUpdate() {
  fill_ = std::min(1.0, fill_ + GetTime().DeltaTime() / kFillSeconds);
  if (Image* bar = fillBar.Get()) bar->SetFillAmount(static_cast<float>(fill_));
  if (Text* text = percentLoadedText.Get()) {
    // The tolerance absorbs frame times adding up in binary, so 2.5 s of frames reads 50%, not 51%.
    int percent = static_cast<int>(std::ceil(fill_ * 100.0 - 1e-4));
    text->SetText(std::to_string(percent) + "%");
  }
}

Sequence SplashScript::LoadAsyncScene(int index) {
  // A loader shown from the pause screen must not wait forever at time scale 0.
  GetEngine().SetTimeScale(1.0f);
  ShowLine("ROBOTS READY TO FIGHT");
  co_await Wait(1.0f);
  co_await Wait(0.3f);
  ShowLine("ARE YOU READY?");
  co_await Wait(2.0f);
  ShowLine(kCarTagline);
  ShowLine("WAR HAS BEEN BEGAN");
  co_await Wait(1.0f);
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
      ads && GetEngine().Prefs().GetInt(PlayerPrefsKeys::kGameStartAds, 0) == 0)
    ads->ShowAppOpenAd();
  co_await Wait(2.0f);
  ShowLine(kCarTagline);
  async_ = GetEngine().LoadSceneAsync(index);
  if (async_) async_->SetAllowActivation(true);
  GetEngine().Prefs().SetInt(PlayerPrefsKeys::kGameStartAds, 1);
}

void SplashScript::ShowLine(const std::string& line) {
  if (Text* text = timepassStrings.Get()) text->SetText(line);
}

}  // namespace mc
