// Building blocks the content builders share: child objects, primitive parts, paints and particle effects.
// Each builder passes its own values; what it does not pass stays as every builder had it.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"

namespace mc {

class GameObject;
class Material;

// A child of `parent` at a local position, on the parent's layer unless `parent_layer` is false.
GameObject& KitChild(GameObject& parent, const std::string& name, const Vec3& position, bool parent_layer = true);

// A child primitive shape: `size` is its local scale.
GameObject& KitShape(GameObject& parent, const std::string& name, PrimitiveType type, const Vec3& position,
                     const Vec3& size, const std::shared_ptr<Material>& material, bool parent_layer = true);

// Adds a renderer of the primitive `type` to `o`.
void KitMesh(GameObject& o, PrimitiveType type, const std::shared_ptr<Material>& material);

enum class KitGlow {
  None,      // plain lit paint
  Emission,  // lit, and glowing in its own colour
  Additive,  // glowing and blended additively (lights, flashes)
};
std::shared_ptr<Material> KitPaint(const std::string& name, const Vec4& colour, KitGlow glow = KitGlow::None);

// A one-shot burst of `count` particles at the start, thrown from a sphere in world space; the caller changes
// what its effect does differently (end size and colour, shape radius...).
ParticleSettings KitBurstSettings(int count, float lifetime, float speed, float size, const Vec4& colour);

// A looping cone of smoke in world space (damaged cars, exhausts).
ParticleSettings KitSmokeSettings(float rate, float size, float lifetime, float speed, const Vec4& colour);

// Adds a particle system with `settings` to `o`.
ParticleSystem& KitParticles(GameObject& o, const ParticleSettings& settings);

}  // namespace mc
