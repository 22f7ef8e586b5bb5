// QuestEnding: the delivery agent of a collect quest. The player walks in with the item, hears the final
// line, and its button (EndQuestButton) completes the quest.
#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class GameObject;
class Text;

class QuestEnding : public Component {
 public:
  bool once = false;
  Ref<Text> FinalDialogueText;
  Ref<GameObject> Cam;        // the conversation camera, with the final line and the button
  Ref<GameObject> Particles;  // the marker effect
  Ref<Animator> HumanAnimator;
  int CharacterNumber = 0;
  std::vector<Ref<GameObject>> Characters;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void EndQuest();
};

}  // namespace mc
