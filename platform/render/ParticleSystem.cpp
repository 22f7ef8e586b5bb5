// Particle emission and simulation.
#include "platform/render/ParticleSystem.h"

#include <functional>
#include <string>

#include "platform/runtime/Engine.h"

namespace mc {

namespace {
// Emits particles and moves them through their lives. OnUpdate passes the frame time to Simulate,
// which ages and moves the live particles, then steps time_ through the emission cycle and has
// Emit add what bursts and rate call for. playing_ and emitting_ govern new particles only; those
// already in particles_ go on ageing after a plain Stop.
constexpr float kGravity = 9.81f;
}

template <class F>
void ParticleSystem::ForEach(bool with_children, F&& f) {
  if (!with_children) {
    f(*this);
    return;
  }
  // Includes inactive children: a stop or clear reaches an effect that is hidden for the moment.
  for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool with_children) {
  ForEach(with_children, [](ParticleSystem& p) {
    if (p.playing_ && p.emitting_) return;
    if (!p.playing_) {
      p.time_ = 0.0f;
      p.emit_carry_ = 0.0f;
    }
    p.playing_ = true;
    p.emitting_ = true;
    p.ResumeHook(kHookUpdate);
  });
}

void ParticleSystem::Stop(bool with_children, ParticleStop how) {
  ForEach(with_children, [how](ParticleSystem& p) {
    // Particles left alive keep the system from counting as stopped, so OnUpdate goes on
    // simulating until the last one dies.
    p.playing_ = false;
    p.emitting_ = false;
    if (how == ParticleStop::StopEmittingAndClear) p.particles_.clear();
  });
}

void ParticleSystem::Clear(bool with_children) {
  ForEach(with_children, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Restart(bool with_children) {
  ForEach(with_children, [](ParticleSystem& p) {
    p.particles_.clear();
    // With playing_ false, Play takes its fresh-start path and zeroes time_ and emit_carry_; a
    // system still emitting would make it return early.
    p.playing_ = false;
  });
  Play(with_children);
}

float ParticleSystem::Random01() {
  // Seeding waits for the first draw, so a seed or object name set before then counts. Later
  // changes to either have no effect, and Restart continues the same sequence.
  if (!seeded_) {
    std::uint32_t seed = settings_.seed;
    if (seed == 0) seed = static_cast<std::uint32_t>(std::hash<std::string>{}(Owner().Name())) | 1u;
    random_.seed(seed);
    seeded_ = true;
  }
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

void ParticleSystem::EmitOne() {
  // At the limit the new particle is dropped; no older one is replaced.
  if (static_cast<int>(particles_.size()) >= settings_.max_particles) return;
  Particle p;
  Vec3 local_pos{0.0f};
  Vec3 dir = axis::Forward;
  switch (settings_.shape) {
    case ParticleShape::Point: {
      // Every way at once.
      float z = Random01() * 2.0f - 1.0f, phi = Random01() * 2.0f * kPi, r = std::sqrt(1.0f - z * z);
      dir = {r * std::cos(phi), r * std::sin(phi), z};
      break;
    }
    case ParticleShape::Sphere: {
      // Equal slices of a sphere's height have equal surface area, so an even z with an even angle
      // gives even directions.
      float z = Random01() * 2.0f - 1.0f, phi = Random01() * 2.0f * kPi, r = std::sqrt(1.0f - z * z);
      dir = {r * std::cos(phi), r * std::sin(phi), z};
      // Volume grows with the cube of the radius, so the cube root spreads points evenly instead
      // of crowding the centre: a draw of 0.125 lands at half the radius.
      local_pos = dir * settings_.shape_radius * std::cbrt(Random01());
      break;
    }
    case ParticleShape::Cone: {
      // The square root does the same for the area of a disc: a draw of 0.25 lands at half the
      // radius.
      float phi = Random01() * 2.0f * kPi, r = std::sqrt(Random01());
      Vec2 disc{r * std::cos(phi), r * std::sin(phi)};
      local_pos = Vec3(disc * settings_.shape_radius, 0.0f);
      // The tangent grows without bound towards 90 degrees, hence the limit of 89.
      float spread = std::tan(Clamp(settings_.shape_angle, 0.0f, 89.0f) * kDeg2Rad);
      // The disc point sets the direction as well as the position: a particle from the centre goes
      // straight ahead, one from the rim leans by the full angle.
      dir = Normalized(Vec3(disc * spread, 1.0f));
      break;
    }
  }
  // A value of 5 with variation 0.2 comes out between 4 and 5. Each call draws a random number, so
  // reordering the calls below changes what a given seed produces.
  auto vary = [&](float value, float variation) { return value * (1.0f - Clamp01(variation) * Random01()); };
  p.lifetime = std::max(vary(settings_.start_lifetime, settings_.lifetime_variation), 1e-3f);
  p.size = vary(settings_.start_size, settings_.size_variation);
  p.color = settings_.start_color;
  Vec3 velocity = dir * vary(settings_.start_speed, settings_.speed_variation);
  if (settings_.simulation_space == SimulationSpace::World) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(local_pos);
    // Only the rotation is applied, so the object's scale does not change the speed.
    p.velocity = t.Rotation() * velocity;
  } else {
    p.position = local_pos;
    p.velocity = velocity;
  }
  particles_.push_back(p);
  // Emit also works on a stopped system, whose update hook may be paused; without this the new
  // particle would never age.
  ResumeHook(kHookUpdate);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move what is there, then emit what this step owes.
  Vec3 gravity{0.0f, -kGravity * settings_.gravity_modifier, 0.0f};
  // Local particles move in the object's frame, so world-down is turned into that frame and they
  // still fall downwards when the object is tilted.
  if (settings_.simulation_space == SimulationSpace::Local && gravity.y != 0.0f)
    gravity = Inverse(GetTransform().Rotation()) * gravity;
  // Survivors are packed to the front in order. kept never overtakes the particle being read, so
  // no unread one is overwritten.
  std::size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (!playing_) return;
  // The floor guarantees progress: a looping system with a duration of zero would otherwise never
  // leave the loop below.
  const float duration = std::max(settings_.duration, 1e-3f);
  // The step may run past the end of the cycle; a looping system carries on into the next one.
  float remaining = dt;
  float t = time_;
  bool cycle_ended = false;
  while (true) {
    // With duration 5, time 4.9 and dt 0.3, the first pass covers 0.1 and the second 0.2 of the
    // next cycle. The floor of zero handles a duration shortened to less than the current time.
    float span = std::max(std::min(remaining, duration - t), 0.0f);
    float end = t + span;
    if (emitting_ && settings_.emission_enabled) {
      for (const ParticleBurst& b : settings_.bursts)
        if (b.time >= t && b.time < end) Emit(b.count);
      // Keeps fractions between steps: at 10 a second, steps of 0.04 s bring the carry to 0.4,
      // 0.8, then 1.2, which emits one and leaves 0.2.
      emit_carry_ += settings_.rate_over_time * span;
      int whole = static_cast<int>(emit_carry_);
      emit_carry_ -= static_cast<float>(whole);
      Emit(whole);
    }
    remaining -= span;
    t = end;
    // Landing exactly on the end counts as finishing the cycle, so a looping system wraps to 0
    // before it leaves the loop.
    if (remaining <= 0.0f && t < duration) break;
    cycle_ended = true;
    if (!settings_.looping) {
      t = duration;
      break;
    }
    t = 0.0f;
    if (remaining <= 0.0f) break;
  }
  time_ = t;
  if (cycle_ended && !settings_.looping) emitting_ = false;
  // Tested after emission, so particles born in the final step still keep the system playing.
  if (!settings_.looping && !emitting_ && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (settings_.simulation_space == SimulationSpace::World) return particle.position;
  return GetTransform().TransformPoint(particle.position);
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles_.empty()) return {GetTransform().Position(), Vec3(0.0f)};
  // Inverted infinities let the first particle set both corners.
  Vec3 lo(INFINITY), hi(-INFINITY);
  float biggest = 0.0f;
  for (const Particle& p : particles_) {
    Vec3 w = WorldPosition(p);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
    // Takes the larger of the birth and end sizes, so the padding does not depend on a particle's
    // age.
    biggest = std::max(biggest, p.size * std::max(settings_.end_size, 1.0f));
  }
  Vec3 pad(biggest * 0.5f);
  return Bounds::FromMinMax(lo - pad, hi + pad);
}

void ParticleSystem::OnEnable() {
  RenderComponent::OnEnable();
  if (settings_.play_on_enable) Restart(false);
}

void ParticleSystem::OnDisable() {
  // Hiding an effect ends it; showing it again starts it afresh.
  Stop(false, ParticleStop::StopEmittingAndClear);
  RenderComponent::OnDisable();
}

void ParticleSystem::OnUpdate() {
  // Stopped with no particle left there is nothing to age or emit: the hook waits outside the frame's pass
  // until the system plays or emits again.
  if (IsStopped()) {
    PauseHook(kHookUpdate);
    return;
  }
  Simulate(GetTime().DeltaTime());
}

}  // namespace mc
