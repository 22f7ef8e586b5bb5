// VehicleGear: what the car carries besides its body and wheels: nitro and jet flames with their sound, the
// ground helper, the two mini-guns, two missile launchers and the fireball launcher with their projectiles,
// the radio with its tracks, the engine glow and sound, and the boost pull-back of its camera.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace mc {

class GameManager;
class GameObject;
class Scene;
class VehicleController;

void AddCarGear(Scene& scene, GameObject& car, VehicleController& controller, GameManager& gm);
// On the car's camera rig, once the car and its camera both exist.
void AddCarCameraBoost(GameObject& rig, GameObject& car);
// The keys and buttons of the car panel that are not pedals (nitro effect, fireball, radio).
void AddCarPanelButtons(GameObject& panel, GameObject& car);

// Synthesised once per process.
AudioClipPtr HorseJumpSound();
AudioClipPtr HorseStompSound();
std::vector<AudioClipPtr> CarRadioTracks();
inline constexpr const char* kCarRadioTrackNames[] = {"Night Drive", "Chrome Heart", "Turbo Street"};

}  // namespace mc
