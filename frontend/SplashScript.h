// SplashScript: the scene loader: flavour lines, a cosmetic fill bar, then an asynchronous load of its target.
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Component.h"

namespace mc {

class Image;
class SceneLoad;
class Text;

// Sits enabled on the splash canvas and disabled on the loading overlays of other scenes: a caller sets
// DefaultSceneIndex, then activates the object. The sequence starts once, before the first frame, so a
// second activation does not restart it.
class SplashScript : public Component {
 public:
  static constexpr float kFillSeconds = 5.0f;        // the bar is full after this long
  static constexpr char kCarTagline[] = "ONE CAR TO DESTROY ALL ENEMIES";

  Ref<Text> percentLoadedText;
  Ref<Text> timepassStrings;
  Ref<Image> fillBar;
  int DefaultSceneIndex = 0;

  void OnStart() override;
  void OnUpdate() override;

  // The running load, null until the sequence reaches it.
  const std::shared_ptr<SceneLoad>& LoadOperation() const { return async_; }
  // The cosmetic fill, 0..1.
  float Fill() const { return static_cast<float>(fill_); }

 private:
  Sequence LoadAsyncScene(int index);
  void ShowLine(const std::string& line);

  std::shared_ptr<SceneLoad> async_;
  double fill_ = 0.0;
};

}  // namespace mc
