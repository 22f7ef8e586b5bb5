// BossDamageType: the kinds of hit the boss tells apart; each costs it a fixed amount.
#pragma once

#include <cstdint>

namespace mc {

enum class BossDamageType : std::int32_t { Bullet = 0, Rope = 1, Fireball = 2 };

}  // namespace mc
