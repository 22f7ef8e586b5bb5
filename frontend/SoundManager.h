// SoundManager: the scene's one-shot player and background-music switch (normal, sad, victory chain, car).
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

namespace mc {

class AudioSource;
class GameObject;

// One per scene; other components reach it through Instance. A one-shot whose clip is not set is skipped.
// The music objects each carry their own audio source that plays while the object is active.
class SoundManager : public Component {
 public:
  static constexpr float kVictoryDelay = 4.0f;        // the mission fanfare before the victory sound
  static constexpr float kNextQuestSoundTime = 1.7f;  // the next-quest sting before the normal track

  inline static Ref<SoundManager> Instance;

  Ref<AudioSource> AudioPlayer;

  AudioClipPtr DieSound;
  AudioClipPtr FemaleDieSound;
  AudioClipPtr ShootSound;
  AudioClipPtr EnemyShootSound;
  AudioClipPtr MetalHitSound;
  AudioClipPtr CarHorn;
  AudioClipPtr EnemyLaserShootSound;
  AudioClipPtr PoliceRadioChatter;
  std::vector<AudioClipPtr> FemaleDialogs;  // pain and panic lines of civilians
  std::vector<AudioClipPtr> MaleDialogs;
  AudioClipPtr PickupSound;
  AudioClipPtr HealthPickUpSound;
  AudioClipPtr MetalClankSound;
  AudioClipPtr ATMSound;
  AudioClipPtr EnergyChargerSound;

  float CompletionSoundTIme = 0.0f;  // seconds of the victory sound

  Ref<GameObject> BGM;
  Ref<GameObject> SadBGM;
  Ref<GameObject> NextQuestComingSound;
  Ref<GameObject> MissionAccomplishedSound;
  Ref<GameObject> VictorySound;

  void OnCreate() override;
  void OnDestroy() override;

  void PlayDieSound() { PlayOnce(DieSound); }
  void PlayFemaleDieSound() { PlayOnce(FemaleDieSound); }
  void PlayShootSound() { PlayOnce(ShootSound); }
  void PlayEnemyShootSound() { PlayOnce(EnemyShootSound); }
  void PlayEnemyLaserShootSound() { PlayOnce(EnemyLaserShootSound); }
  void PlayMetalHitSound() { PlayOnce(MetalHitSound); }
  void PlayMetalClankSound() { PlayOnce(MetalClankSound); }
  void PlayCarHornSound() { PlayOnce(CarHorn); }
  void PlayPoliceRadioChatter() { PlayOnce(PoliceRadioChatter); }
  void PlayPickupSound() { PlayOnce(PickupSound); }
  void PlayHealthPickUpSound() { PlayOnce(HealthPickUpSound); }
  void PlayATMSound() { PlayOnce(ATMSound); }
  void PlayEnergyChargerSound() { PlayOnce(EnergyChargerSound); }
  // A random line, uniform over the whole array.
  void PlayMaleDialog() { PlayRandom(MaleDialogs); }
  void PlayFemaleDialog() { PlayRandom(FemaleDialogs); }

  // On the player's death.
  void PlaySadBGM();
  // The victory chain: fanfare, victory sound, next-quest sting, then the normal track again.
  void MissionAccomplished();
  void Victory();
  void _NextQuestComingSound();
  void EnableBgM();
  // The car radio: replaces the background track until the scene reloads.
  void PlayCarMusic(AudioClipPtr Music);

 private:
  void PlayOnce(const AudioClipPtr& clip);
  void PlayRandom(const std::vector<AudioClipPtr>& clips);
};

}  // namespace mc
