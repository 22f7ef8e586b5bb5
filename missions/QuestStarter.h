// QuestStarter: the agent who hands out a quest. The player walks into its trigger (or an answered call
// starts it), it talks through its dialog lines with the continue button, then the quest begins.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class Camera;
class Collider;
class GameObject;
class Text;
class Transform;

class QuestStarter : public Component {
 public:
  bool once = false;  // the player has already walked in since it was shown
  Ref<GameObject> Cam;  // the conversation camera
  Ref<Animator> HumanAnimator;
  Ref<Text> DialogText;
  int NumberOfDialogs = 0;
  std::vector<std::string> Dialogs;
  int Counter = 0;  // the next line
  bool OddDialog = false;  // alternates "TalkA" and "TalkB"
  Ref<GameObject> Particles;
  Ref<Transform> QuestLocation;
  int CharacterNumber = 0;
  std::vector<Ref<GameObject>> Characters;
  Ref<GameObject> ContinueButton;
  Ref<Collider> TriggerVolume;  // its own trigger; off while the quest begins

  // Raised when the conversation is over and the quest begins: quest play connects its start here.
  Event<> QuestBegins;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;

  void NextDialog();
  void StartQuest();
  void withoutTriggerStartQuest();
  void withoutTriggerStartDialoug();
  void EnableButton();

 private:
  // The trigger entry's preparation, shared with the start without trigger.
  void PrepareConversation();
  // Resets the trigger used last and sets the other one.
  void AlternateTalk();
};

}  // namespace mc
