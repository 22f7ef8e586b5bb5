// EngineController: W-driven glow of the engine effects.
#include "character/EngineController.h"

#include "platform/input/InputRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

namespace mc {

// Collects the materials of the engine effects on creation, then drives their tint from one shared
// level, speed, which rises with frame time while W is held and falls otherwise. Materials and
// ceilings are paired by index, so a ceiling list that is too short turns the updates off.
void EngineController::OnCreate() {
  enginePsMaterials.clear();
  // A missing effect keeps its place as a null entry, so later effects still line up with their
  // own ceilings.
  for (const Ref<ParticleSystem>& ps : EngineParticleSystems)
    enginePsMaterials.push_back(ps ? ps->GetMaterial() : nullptr);
  if (MaxParticleSystemsAlpha.size() < enginePsMaterials.size()) {
    // Without a ceiling for every effect the glow would read past the list; it stays off instead.
    usable_ = false;
    GetLog().Warning("EngineController on " + Owner().Name() + ": " + std::to_string(enginePsMaterials.size()) +
                     " engine effects but " + std::to_string(MaxParticleSystemsAlpha.size()) +
                     " alpha ceilings; the engine glow is off");
    return;
  }
  ApplyGlow();
}

void EngineController::OnUpdate() {
  if (!usable_) return;
  const InputRegistry& input = GetEngine().Input();
  if (input.GetKeyDown("W")) isButtonHold = true;
  if (input.GetKeyUp("W")) isButtonHold = false;
  const float dt = GetTime().DeltaTime();
  // With a frame of 0.02 s, 0.5 becomes 0.52 while held and 0.48 once released.
  speed = Clamp01(speed + (isButtonHold ? dt : -dt));
  ApplyGlow();
}

void EngineController::ApplyGlow() {
  for (size_t i = 0; i < enginePsMaterials.size(); ++i) {
    Material* m = enginePsMaterials[i].get();
    if (!m) continue;
    // The ceiling cuts the ramp instead of scaling it: at speed 0.8, a ceiling of 0.3 gives 0.3.
    const float value = Clamp(speed, 0.0f, MaxParticleSystemsAlpha[i]);
    Vec4 tint = m->GetColor("_TintColor", Vec4(1.0f));
    tint.a = value;
    if (m->HasProperty("_ColorEdge")) tint = Vec4(value, value, value, value);
    m->SetColor("_TintColor", tint);
  }
}

}  // namespace mc
