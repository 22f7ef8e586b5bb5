// Seeded random numbers. Built on raw generator output, not std distributions, so results are the same
// with every standard library.
#include "platform/runtime/Random.h"

namespace mc {

float Random::Value() {
  return static_cast<float>(static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // 64 bits of output keep the modulo bias negligible for any int span.
  std::uint64_t bits = (static_cast<std::uint64_t>(gen_()) << 32) | gen_();
  return static_cast<int>(min + static_cast<std::int64_t>(bits % span));
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (SqrLength(p) <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float len = Length(p);
    if (len > 1e-3f) return p / len;
  }
}

}  // namespace mc
