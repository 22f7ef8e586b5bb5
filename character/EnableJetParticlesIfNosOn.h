// EnableJetParticlesIfNosOn: the car's jet flames and their sound, on while the car boosts.
#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class AudioSource;
class VehicleController;

class EnableJetParticlesIfNosOn : public Component {
 public:
  Ref<VehicleController> carController;
  Ref<AudioSource> jetSound;
  std::vector<Ref<GameObject>> nosParticleSystem;
  bool particlesOn = false;
  bool nosParticlesOn = false;
  int totalNOSParticles = 0;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace mc
