// Particle systems: emission by rate and bursts, stop, restart on being shown again, cycles, limits.
#include "platform/render/ParticleSystem.h"

#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

// The world steps 0.1 s a frame and the rate is 10 a second, so a playing system emits one
// particle a frame and the counts below follow from the number of steps.
class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem& Make(bool play_on_enable = true) {
    GameObject& o = world.Create("Effect");
    // The object stays inactive until the settings are in place. Added to an active object, the
    // system would be enabled with its defaults, and play_on_enable would be set too late to
    // matter.
    o.SetActive(false);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    ParticleSettings& s = p.Settings();
    s.play_on_enable = play_on_enable;
    s.rate_over_time = 10.0f;
    s.start_lifetime = 0.95f;  // ten 0.1 s frames, clear of rounding at the edge
    s.duration = 5.0f;
    o.SetActive(true);
    return p;
  }
  RenderWorld world{0.1f};
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem& p = Make();
  EXPECT_TRUE(p.IsPlaying());
  world.Step(5);  // 0.5 s at 10 a second
  EXPECT_EQ(p.ParticleCount(), 5);
  world.Step(10);  // steady state: one second's worth alive
  // With one particle a frame and a lifetime of 0.95 s, those aged 0 to 0.9 s are alive, which
  // makes ten. The eleventh has reached 1.0 s and is gone.
  EXPECT_EQ(p.ParticleCount(), 10);
  for (const Particle& particle : p.Particles()) EXPECT_LT(particle.age, 1.0f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesDieOrClearsThem) {
  ParticleSystem& p = Make();
  world.Step(5);
  p.Stop();
  EXPECT_FALSE(p.IsPlaying());
  // Not playing and stopped are different states: between them, emission has ended but particles
  // are still ageing.
  EXPECT_FALSE(p.IsStopped());  // particles still alive
  EXPECT_EQ(p.ParticleCount(), 5);
  // Eleven frames are 1.1 s, enough for even the newest particle to pass 0.95 s.
  world.Step(11);
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_TRUE(p.IsStopped());

  p.Play();
  world.Step(3);
  p.Stop(true, ParticleStop::StopEmittingAndClear);
  EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, BeingShownAgainRestartsWhenPlayingOnEnable) {
  ParticleSystem& p = Make();
  p.Settings().bursts = {{0.0f, 20}};
  p.Settings().rate_over_time = 0.0f;
  // Make() has already started the system with the old settings. Restarting puts its time back to
  // 0, so the new burst at 0 is reached.
  p.Restart();
  world.Step(1);
  EXPECT_EQ(p.ParticleCount(), 20);
  world.Step(5);
  p.Owner().SetActive(false);
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_FALSE(p.IsPlaying());
  p.Owner().SetActive(true);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FLOAT_EQ(p.Time(), 0.0f);
  world.Step(1);
  EXPECT_EQ(p.ParticleCount(), 20);  // the burst again, from a fresh start

  ParticleSystem& quiet = Make(false);
  EXPECT_FALSE(quiet.IsPlaying());
  world.Step(3);
  EXPECT_EQ(quiet.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsRepeatEachLoopAndAOneShotEnds) {
  ParticleSystem& p = Make(false);
  ParticleSettings& s = p.Settings();
  s.rate_over_time = 0.0f;
  s.duration = 1.0f;
  // Shorter than the 0.5 s between bursts, so one burst has died before the next appears. Each
  // rise in the count is then a whole burst, and the max() below drops the frames in which
  // particles die.
  s.start_lifetime = 0.25f;
  s.bursts = {{0.0f, 3}, {0.5f, 2}};
  int emitted = 0;
  p.Play();
  for (int i = 0; i < 27; ++i) {  // bursts at 0, 0.5, 1, 1.5, 2 and 2.5 s
    int before = p.ParticleCount();
    world.Step(1);
    emitted += std::max(p.ParticleCount() - before, 0);
  }
  // Three cycles begin within 2.7 s and each reaches both of its bursts: 3 x (3 + 2) = 15.
  EXPECT_EQ(emitted, 15);

  // Clears what is left of the last burst, so the one-shot run starts with no particles.
  p.Stop(true, ParticleStop::StopEmittingAndClear);
  s.looping = false;
  p.Play();
  world.Step(10);  // the cycle's end
  EXPECT_FALSE(p.IsEmitting());
  // The burst at 0.5 s is dead by 0.8 s, so nothing keeps the system going after its cycle and it
  // stops without a call to Stop().
  world.Step(5);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_TRUE(p.IsStopped());
}

TEST_F(ParticleSystemTest, EmitWorksWhenStoppedAndRespectsTheLimit) {
  ParticleSystem& p = Make(false);
  p.Settings().max_particles = 8;
  p.Emit(5);
  EXPECT_EQ(p.ParticleCount(), 5);
  EXPECT_FALSE(p.IsPlaying());
  p.Emit(5);
  // 5 + 5 would be 10; the second emit is cut to the three places left, and the first five
  // particles stay.
  EXPECT_EQ(p.ParticleCount(), 8);
  world.Step(11);  // stopped systems still age their particles
  EXPECT_EQ(p.ParticleCount(), 0);
}

// A stopped system with nothing left to age sits out the frames; an emit or a play brings it back at once.
TEST_F(ParticleSystemTest, AnIdleSystemAgesWhatItEmitsAndPlaysAgain) {
  ParticleSystem& p = Make(false);
  world.Step(5);
  p.Emit(2);
  world.Step(5);
  ASSERT_EQ(p.ParticleCount(), 2);
  // Only the five frames since the emit count. If the idle frames before it were added, the age
  // would be 1.0 s and the particles would be dead.
  EXPECT_NEAR(p.Particles()[0].age, 0.5f, 1e-4f);
  world.Step(6);
  EXPECT_TRUE(p.IsStopped());
  world.Step(3);
  p.Play();
  world.Step(5);
  // Five frames of playing give five particles; the three idle frames before Play() must not be
  // made up for.
  EXPECT_EQ(p.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
  ParticleSystem& parent = Make(false);
  GameObject& child = world.Create("Child");
  child.GetTransform().SetParent(&parent.GetTransform());
  ParticleSystem& inner = child.AddComponent<ParticleSystem>();
  inner.Settings().play_on_enable = false;
  // The child was active when the component was added, so it may have begun to play before the
  // setting above was changed. This puts it in a known state first.
  inner.Stop(false, ParticleStop::StopEmittingAndClear);
  parent.Play();
  EXPECT_TRUE(inner.IsPlaying());
  // False leaves the children alone; without the argument, the call below reaches them too.
  parent.Stop(false);
  EXPECT_TRUE(inner.IsPlaying());
  parent.Stop();
  EXPECT_FALSE(inner.IsPlaying());
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheEmitterMoves) {
  for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    ParticleSystem& p = Make(false);
    p.Settings().simulation_space = space;
    // With no speed and a point for a shape, the particle stays where it was emitted, so x depends
    // only on the space: 0 in world space, 0 + 10 in local space.
    p.Settings().start_speed = 0.0f;
    p.Settings().shape = ParticleShape::Point;
    p.Emit(1);
    p.GetTransform().SetPosition({10, 0, 0});
    EXPECT_FLOAT_EQ(p.WorldPosition(p.Particles()[0]).x, space == SimulationSpace::World ? 0.0f : 10.0f);
  }
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
  // Each call makes a new system, so equal lists can come only from the seed and not from one
  // generator running on.
  auto positions = [&] {
    ParticleSystem& p = Make(false);
    p.Settings().seed = 42;
    p.Settings().shape = ParticleShape::Sphere;
    p.Emit(4);
    std::vector<Vec3> out;
    for (const Particle& particle : p.Particles()) out.push_back(particle.position);
    return out;
  };
  EXPECT_EQ(positions(), positions());
}

}  // namespace
}  // namespace mc::test
