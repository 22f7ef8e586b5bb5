// GlobalTimer: the one countdown of an app run, shown over every scene; at zero it unlocks the secret
// mode for good. It also owns the secret-mode scene's loading screen, pause screen and scene changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Scene;
class SceneLoad;
class Text;

class GlobalTimer : public Component {
 public:
  struct TimerAnchors {
    std::string name;  // a scene name
    Ref<RectTransform> RectTrans;
  };

  // Reads as none once destroyed.
  inline static Ref<GlobalTimer> Instance;

  Ref<CanvasGroup> _CanvasGroup;
  std::shared_ptr<SceneLoad> LoaderSync;
  Ref<Image> TimerImage;
  Ref<Text> TimerText;
  std::vector<TimerAnchors> timerImageAnchors;
  bool IsTimerStop = false;
  float maxGlobalTimer = 0.0f;
  float currentGlobalTimer = 0.0f;
  int secretModeIndex = 6;
  int gamePlayIndex = 5;
  int homeIndex = 3;
  Ref<GameObject> pauseScreen, loadingScreen, modeUnlockedScreen, OkButton;
  bool IsLoading = false;
  Ref<Image> LoadingFiller;

  ~GlobalTimer() override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // "mm:ss" of a duration in seconds; the hours are not shown (3725 s reads "02:05").
  static std::string FormatCountdown(float seconds);

  void OpacityTime(bool val);
  void StopCallTimer(bool active);
  void PauseGame();
  void ResumeGame();
  void RestartGame();
  void Home();
  void LoadMainGamePlay();
  void LoadGamePlayWithTime(float t);
  void LoadSecretMode();
  void SetBool(bool active);
  void EnableObjectWithTime(float t);
  void CallAdWithDelay(float t);
  // The unlock screen's own buttons.
  void CloseUnlockedScreen();
  void ShowBadge(bool shown);
  // A screen that hid the badge closed: it comes back unless the stored "OpenScrectBtn" is 1.
  void RestoreBadgeAfterScreen();

 private:
  void Unlock();
  void OnSceneLoaded(Scene& scene);
  void MoveBadge();
  void ShowOkButton();
  void CheckAdTimeNow();
  void StartLoad(int index);

  EventHandle scene_loaded_;
  bool subscribed_ = false;
};

}  // namespace mc
