// Loading: a plain loader whose filler follows the real progress of an asynchronous scene load.
#pragma once

#include <memory>

#include "platform/runtime/Component.h"

namespace mc {

class Image;
class SceneLoad;

class Loading : public Component {
 public:
  int DefaultSceneIndex = 0;
  bool LoadDefaultScene = false;  // load at start
  Ref<Image> LoadingFiller;
  std::shared_ptr<SceneLoad> LoaderSync;  // the running load, null before one starts
  bool IsLoading = false;

  void OnStart() override;
  void OnUpdate() override;

  // Starts the asynchronous load of DefaultSceneIndex; a load already running is kept.
  void InitiateLoading();
  // Callers pass an index, but content sets the target on the component, so DefaultSceneIndex is loaded.
  void InitiateLoading(int index);
};

}  // namespace mc
