// QuestData: one quest of the chain, every value set by content. QuestContainer: the chain, in order.
// Element i is the quest offered while the stored "CurrentQuest" is i.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class AudioSource;
class GameObject;
class Transform;
struct Template;

class QuestData : public Component {
 public:
  static constexpr int kFightQuest = 1;
  static constexpr int kCollectQuest = 2;  // fight, then pick up the dropped item and deliver it

  Ref<Transform> gansterLookAtPoint;  // the robot turns toward it when a wave's first enemy is placed
  int currentQuest = 0;               // not read by the game
  bool UseAgentLocation = false;      // true: the quest goes through the agent
  std::string QuestDescriptionText;   // call-screen text while the next call is awaited
  std::string QuestStartInstruction;
  Ref<Transform> QuestStarterPosition;  // where the agent stands
  float CutSceneTime = 0.0f;            // not read by the game
  Ref<Transform> QuestLocation;         // where the quest marker goes
  int NumberOfDialogs = 0;
  std::vector<std::string> Dialogs;  // line 0 is also the call-screen message
  std::string QuestStartText;
  int CharacterNumber = 0;
  int QuestType = kFightQuest;
  int NumberOfEnemies = 0;
  int EnemyWaveNumber = 0;
  std::vector<Ref<Transform>> EnemyLocations;
  std::string QuestReachMessage;
  std::string ReachGansterLocationText;  // not read by the game
  Ref<GameObject> ShowSpaceShip;
  std::shared_ptr<const Template> Collectible;
  std::string CollectibleMessage;
  Ref<Transform> DeliveryQuestLocation;
  std::string ReturnToAgentMessage;
  std::string CollectibleItemName;
  std::string QuestEndMessage;
  std::string QuestVideoText;
  int CutSceneIndex = 0;
  bool isShowAgentCutScene = false;
  bool isShowGansterCutScene = false;
  float cutSceneTime = 0.0f;
  std::vector<Ref<GameObject>> CutSceneContainer;
  float GanstersCutSceneTime = 0.0f;
  std::vector<Ref<GameObject>> GanstersCutSceneContainer;
  Ref<GameObject> SpecialBossQuest;  // set: the quest is a fight against this boss
  Ref<AudioSource> QuestDialogsAudioSource;
  Ref<GameObject> ContinueButton;
  float Delay_ContinueButton = 0.0f;
  AudioClipPtr QuestStartInstructionClip, QuestStartClip;  // not read by the game
  float AudioClipTime = 0.0f;                              // not read by the game
  std::vector<AudioClipPtr> DialogsClips;                  // one per dialog line
  AudioClipPtr ReachGansterLocationClip;                   // not read by the game
  AudioClipPtr CollectibleClip;
  AudioClipPtr deliveryQuestClipNow, deliveryQuestClip;

  // The scene's sound switched to the quest voice and back: every audio source of the scene, not one flag.
  void DisableAllSounds();
  void PlayQuestSound();
  void EnableAllSounds();
  void DisableAllSoundsDuringTransformation();
  void EnableAllSoundsDuringTransformation();
  // The volume of the music player (the sound manager's background music); none without one.
  static void SetMusicVolume(float volume);
};

class QuestContainer : public Component {
 public:
  std::vector<Ref<QuestData>> QuestDataContainer;
};

}  // namespace mc
