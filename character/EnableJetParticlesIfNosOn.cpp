// EnableJetParticlesIfNosOn: shows the jet flames while the boost input exceeds 1.
#include "character/EnableJetParticlesIfNosOn.h"

#include "platform/audio/AudioSource.h"
#include "platform/packages/VehicleController.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Looks up a vehicle controller once at start, then turns its boost input into one on/off flag
// each frame, which drives both the flame objects and the sound. The flames are switched only when
// the flag differs from the state last applied, while the sound is compared with the source's own
// state every frame.
void EnableJetParticlesIfNosOn::OnStart() {
  totalNOSParticles = static_cast<int>(nosParticleSystem.size());
  if (carController) return;
  // The walk begins at this object itself, so the nearest controller up the hierarchy wins.
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (VehicleController* car = t->Owner().GetComponent<VehicleController>()) {
      carController = RefOf(*car);
      break;
    }
}

void EnableJetParticlesIfNosOn::OnUpdate() {
  VehicleController* car = carController.Get();
  if (!car) return;
  nosParticlesOn = car->boostInput > 1.0f;
  if (nosParticlesOn != particlesOn) {
    for (const Ref<GameObject>& jet : nosParticleSystem)
      if (GameObject* o = jet.Get()) o->SetActive(nosParticlesOn);
    particlesOn = nosParticlesOn;
  }
  AudioSource* sound = jetSound.Get();
  if (!sound) return;
  // A source that stops by itself while the boost lasts is started again here.
  if (nosParticlesOn && !(sound->Enabled() && sound->IsPlaying())) {
    sound->SetEnabled(true);
    sound->Play();
  } else if (!nosParticlesOn && sound->Enabled()) {
    sound->Stop();
    sound->SetEnabled(false);
  }
}

}  // namespace mc
