// TransformationVideos: the short clips played over the robot-to-car, car-to-robot, robot-to-horse and
// horse-to-robot changes while GameManager's videoonoff is 1: a canvas with one render surface and one
// video player per clip, and the skip button. The change itself starts when its clip ends or is skipped,
// and closes the canvas (DelayDeactiveVideo).
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameManager;
class Scene;
class VideoPlayer;

// On a transformation button: its click plays the clip first when videos are on, then runs the change.
class TransformationVideoButton : public Component {
 public:
  void (GameManager::*change)() = nullptr;
  Ref<GameObject> video;   // the player's object
  Ref<GameObject> render;  // the surface showing it

  // The button's click.
  void Begin();
  // The clip ended or was skipped: the change runs (once per click).
  void Finish();
  void OnUpdate() override;

  inline static Ref<TransformationVideoButton> Playing;  // the clip on screen, for the skip button

 private:
  bool pending_ = false;
};

// The skip button's click.
class TransformationSkip : public Component {
 public:
  void Skip();
};

// Builds the canvas, the four clips and the skip button, and wires them into the manager.
void AddTransformationVideos(Scene& scene, GameManager& gm);

}  // namespace mc
