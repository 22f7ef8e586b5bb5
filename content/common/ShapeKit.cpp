// Building blocks the content builders share: child objects, primitive parts, paints and particle effects.
#include "content/common/ShapeKit.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Assembles scene objects in code. KitShape builds on KitChild for the object and on KitMesh for
// its renderer, with a material that usually comes from KitPaint, which makes a new one on each
// call, so callers that want to share a paint keep the pointer. Effects take two steps: a settings
// function returns a plain value the caller may still change, then KitParticles copies it into a
// new component.
GameObject& KitChild(GameObject& parent, const std::string& name, const Vec3& position, bool parent_layer) {
  GameObject& o = parent.GetEngine().CreateObjectIn(parent.GetScene(), name, &parent.GetTransform());
  // The layer is read from the parent at this moment, so give the parent its layer before building
  // its children.
  if (parent_layer) o.SetLayer(parent.Layer());
  o.GetTransform().SetLocalPosition(position);
  return o;
}

GameObject& KitShape(GameObject& parent, const std::string& name, PrimitiveType type, const Vec3& position,
                     const Vec3& size, const std::shared_ptr<Material>& material, bool parent_layer) {
  GameObject& o = KitChild(parent, name, position, parent_layer);
  // The scale sits on the shape's own object and would stretch anything hung under it; joints are
  // better made with KitChild, which leaves the scale alone.
  o.GetTransform().SetLocalScale(size);
  KitMesh(o, type, material);
  return o;
}

void KitMesh(GameObject& o, PrimitiveType type, const std::shared_ptr<Material>& material) {
  o.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(o.GetEngine(), type), material);
}

std::shared_ptr<Material> KitPaint(const std::string& name, const Vec4& colour, KitGlow glow) {
  auto m = std::make_shared<Material>(name, colour);
  // Additive passes this test too, so it gets the emission colour as well as the blend mode.
  if (glow != KitGlow::None) m->SetColor("_EmissionColor", colour);
  if (glow == KitGlow::Additive) m->SetBlend(BlendMode::Additive);
  return m;
}

ParticleSettings KitBurstSettings(int count, float lifetime, float speed, float size, const Vec4& colour) {
  ParticleSettings s;
  s.duration = lifetime;
  s.looping = false;
  s.play_on_enable = true;
  s.start_lifetime = lifetime;
  s.lifetime_variation = 0.4f;
  s.start_speed = speed;
  s.speed_variation = 0.5f;
  s.start_size = size;
  s.start_color = colour;
  s.end_color = Vec4(Vec3(colour), 0.0f);
  s.rate_over_time = 0.0f;
  s.bursts = {ParticleBurst{0.0f, count}};
  // The cap equals the burst, so a caller that adds a steady rate must keep the live count within
  // it or raise it.
  s.max_particles = count;
  s.shape = ParticleShape::Sphere;
  s.simulation_space = SimulationSpace::World;
  return s;
}

ParticleSettings KitSmokeSettings(float rate, float size, float lifetime, float speed, const Vec4& colour) {
  ParticleSettings s;
  s.looping = true;
  s.duration = 1.0f;
  s.start_lifetime = lifetime;
  s.lifetime_variation = 0.3f;
  s.start_speed = speed;
  s.speed_variation = 0.5f;
  s.start_size = size;
  s.end_size = 2.5f;
  s.start_color = colour;
  s.end_color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  s.rate_over_time = rate;
  // Rate times lifetime is the number alive once the smoke is steady, plus 8 spare: rate 10 and
  // lifetime 1.5 give 15 + 8 = 23.
  s.max_particles = static_cast<int>(rate * lifetime) + 8;
  s.shape = ParticleShape::Cone;
  s.shape_angle = 15.0f;
  s.shape_radius = 0.3f;
  s.simulation_space = SimulationSpace::World;
  return s;
}

ParticleSystem& KitParticles(GameObject& o, const ParticleSettings& settings) {
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  p.Settings() = settings;
  return p;
}

}  // namespace mc
