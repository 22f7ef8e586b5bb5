// The game's synthesised clips (music loops and effects) and the builder of a scene's sound players.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace mc {

class AudioSource;
class GameObject;
class Scene;
class SFXPlayer;
class SoundManager;

// Each clip is made once per process and shared by every source that plays it.
namespace Sounds {

// Loops: a few bars of notes that repeat seamlessly.
AudioClipPtr SplashMusic();
AudioClipPtr MenuMusic();
AudioClipPtr GameplayMusic();
AudioClipPtr SadMusic();
AudioClipPtr CarMusic();
// Stings played once.
AudioClipPtr MissionAccomplishedFanfare();
AudioClipPtr VictoryFanfare();
AudioClipPtr NextQuestSting();

AudioClipPtr Click();
AudioClipPtr Punch();
AudioClipPtr MetalClank();
AudioClipPtr MetalHit();
AudioClipPtr Shot();
AudioClipPtr EnemyShot();
AudioClipPtr LaserShot();
AudioClipPtr Explosion();
AudioClipPtr Coin();
AudioClipPtr HealthPickup();
AudioClipPtr EnergyCharge();
AudioClipPtr Atm();
AudioClipPtr CarHorn();
AudioClipPtr PoliceRadioChatter();
AudioClipPtr MaleDie();
AudioClipPtr FemaleDie();
std::vector<AudioClipPtr> MaleDialogs();
std::vector<AudioClipPtr> FemaleDialogs();
AudioClipPtr LightningAttack();
AudioClipPtr GroundSmash();
AudioClipPtr Footstep();

}  // namespace Sounds

// An audio source that plays a clip whenever its object is shown, looped or once.
AudioSource& AddMusic(GameObject& object, AudioClipPtr clip, bool loop);

// Gives the players every clip of the game's sound set.
void AssignClips(SoundManager& manager);
void AssignClips(SFXPlayer& player);

struct SoundPlayers {
  SoundManager* soundManager = nullptr;
  SFXPlayer* sfxPlayer = nullptr;
};

// Builds the objects "SoundManager" (its one-shot source, and the music objects BGM, SadBGM,
// NextQuestComingSound, MissionAccomplishedSound and VictorySound as children; only BGM is shown) and
// "SFXPlayer", with every clip assigned. The victory sound lasts CompletionSoundTIme.
SoundPlayers BuildSoundPlayers(Scene& scene);

}  // namespace mc
