// SaveProblemNotice: tells the player once, on screen, that progress cannot be saved (a full disk, a read-only
// save file, another copy of the game on the same data folder). It outlives scene loads.
#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class Text;

class SaveProblemNotice : public Component {
 public:
  inline static Ref<SaveProblemNotice> Instance;
  static constexpr char kPrefix[] = "Progress cannot be saved: ";

  Ref<GameObject> banner;  // hidden until there is something to say
  Ref<Text> label;
  float seconds = 8.0f;  // real time, so a paused game does not keep it up for ever

  void OnCreate() override;
  void OnUpdate() override;

  bool Showing() const { return remaining_ > 0.0f; }
  const std::string& Shown() const { return shown_; }

 private:
  bool duplicate_ = false;
  float remaining_ = 0.0f;
  std::string shown_;
};

}  // namespace mc
