// ParticleSystem: emits, moves and ages camera-facing particles (sparks, smoke, glows); plays, stops and
// restarts, and restarts by itself when shown again if it plays on enable.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponent.h"

namespace mc {

enum class ParticleShape { Point, Sphere, Cone };
enum class SimulationSpace { Local, World };
enum class ParticleStop { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

struct ParticleSettings {
  float duration = 5.0f;  // one cycle of emission
  bool looping = true;
  bool play_on_enable = true;
  float start_lifetime = 5.0f;
  float start_speed = 5.0f;
  float start_size = 1.0f;
  Vec4 start_color{1.0f};
  // Each 0..1: how far a new particle's value may fall short of the start value, at random.
  float lifetime_variation = 0.0f;
  float speed_variation = 0.0f;
  float size_variation = 0.0f;
  // Multipliers reached at the end of a particle's life, from 1 at its birth.
  Vec4 end_color{1.0f};
  float end_size = 1.0f;
  float gravity_modifier = 0.0f;  // times 9.81 m/s² downwards
  bool emission_enabled = true;
  float rate_over_time = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
  int max_particles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float shape_radius = 1.0f;
  float shape_angle = 25.0f;  // cone half angle, degrees; cones open along the object's forward axis
  SimulationSpace simulation_space = SimulationSpace::Local;
  std::uint32_t seed = 0;  // 0: taken from the object's name, so runs repeat
};

struct Particle {
  Vec3 position{0.0f};  // in the simulation space
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Vec4 color{1.0f};
};

class ParticleSystem : public RenderComponent {
 public:
  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }
  // Default: the render system's soft additive glow.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // with_children also acts on the particle systems of every descendant, as effect prefabs expect.
  void Play(bool with_children = true);
  void Stop(bool with_children = true, ParticleStop how = ParticleStop::StopEmitting);
  void Clear(bool with_children = true);
  // Clear, back to the start of the cycle, Play.
  void Restart(bool with_children = true);
  // Emits count particles at once, playing or not.
  void Emit(int count);
  // Advances by dt seconds; the engine does this every frame in game time.
  void Simulate(float dt);

  // Playing from Play until Stop, or until a non-looping cycle has ended and its particles have died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  // Not playing and no particle left.
  bool IsStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  float Time() const { return time_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  // A particle's position in the world.
  Vec3 WorldPosition(const Particle& particle) const;
  // Bounds of the live particles in the world (sizes included).
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  template <class F>
  void ForEach(bool with_children, F&& f);
  void EmitOne();
  float Random01();

  ParticleSettings settings_;
  std::shared_ptr<Material> material_;
  std::vector<Particle> particles_;
  std::mt19937 random_{1};
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;        // into the current cycle
  float emit_carry_ = 0.0f;  // fraction of a particle owed by the rate
};

}  // namespace mc
