// The once-per-session notice that progress is not being saved.
#include "frontend/SaveProblemNotice.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"

namespace mc {

void SaveProblemNotice::OnCreate() {
  if (Instance && Instance.Get() != this) {
    // Keeps OnUpdate from taking a notice on behalf of an object that is about to go.
    duplicate_ = true;
    GetEngine().Destroy(GetTransform().Root().Owner());
    return;
  }
  Instance = RefTo(this);
  GetEngine().DontDestroyOnLoad(GetTransform().Root().Owner());
}

void SaveProblemNotice::OnUpdate() {
  if (duplicate_) return;
  // While the banner is up the store is not asked for another problem; the countdown has to run
  // out first.
  if (remaining_ > 0.0f) {
    remaining_ -= GetTime().UnscaledDeltaTime();
    if (remaining_ <= 0.0f) {
      remaining_ = 0.0f;
      if (GameObject* b = banner.Get()) b->SetActive(false);
    }
    return;
  }
  const std::string problem = GetEngine().Prefs().TakeSaveNotice();
  if (problem.empty()) return;
  shown_ = kPrefix + problem;
  if (Text* text = label.Get()) text->SetText(shown_);
  if (GameObject* b = banner.Get()) b->SetActive(true);
  // Starts the countdown, which also makes Showing() true until it reaches zero.
  remaining_ = seconds;
  GetLog().Info("Shown to the player: " + shown_);
}

}  // namespace mc
