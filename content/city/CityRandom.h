// CityRandom: the city generator's own seeded numbers, the same on every platform and library.
#pragma once

#include <cstdint>

namespace mc {

// SplitMix64. The standard distributions differ between library implementations, so the city draws its
// numbers here to keep "same seed, same city" true everywhere.
class CityRandom {
 public:
  explicit CityRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 (included) to 1 (excluded).
  float Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  // lo to hi - 1; lo when the range is empty.
  int Range(int lo, int hi) {
    return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo));
  }
  bool Chance(float p) { return Value() < p; }

 private:
  std::uint64_t state_;
};

}  // namespace mc
