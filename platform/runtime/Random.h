// Seeded random numbers with the operations game code uses; the same seed gives the same run.
#pragma once

#include <cstdint>
#include <random>

#include "platform/math/Math.h"

namespace mc {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }

  float Value();                      // 0..1, both ends included
  float Range(float min, float max);  // min..max, both ends included
  int Range(int min, int max);        // min..max-1; returns min when the range is empty
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();

 private:
  std::mt19937 gen_;
};

}  // namespace mc
