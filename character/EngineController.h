// EngineController: the engine glow. While W is held the glow builds up over a second, and it fades as
// long once W is let go; each engine effect's tint alpha follows it up to that effect's own ceiling.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Material;
class ParticleSystem;

class EngineController : public Component {
 public:
  std::vector<Ref<ParticleSystem>> EngineParticleSystems;
  std::vector<float> MaxParticleSystemsAlpha;  // one ceiling per system
  std::vector<std::shared_ptr<Material>> enginePsMaterials;
  float speed = 0.0f;  // 0..1
  bool isButtonHold = false;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void ApplyGlow();
  bool usable_ = true;
};

}  // namespace mc
