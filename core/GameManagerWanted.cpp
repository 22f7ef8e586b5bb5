// GameManager wanted-level and police-dispatch hooks: the city calls them, and they dispatch nothing.
#include "core/GameManager.h"

#include <cstddef>
#include <limits>

#include "core/GameManagerHelpers.h"

namespace mc {

using namespace game_manager_detail;

void GameManager::IncreaseWantedLevel(int /*Increase*/) {}
void GameManager::CheckWantedLevel() {}
void GameManager::SpawnPoliceCars() {}
void GameManager::WantedLevelTimer() {}
void GameManager::EvadePoliceCars() {}
void GameManager::ResetWantedLevelTimer() {}

void GameManager::RegisterPoliceKill(int _WantedLevelPoints) {
  WantedLevelPoints = AddSaturated(WantedLevelPoints, _WantedLevelPoints);
}

int GameManager::GetIndexOfLowestValue(const std::vector<float>& arr) {
  // The flying-enemy spawner picks the second-nearest point on purpose; strict comparisons make the earlier of
  // two equal values the smaller one.
  float lowest = std::numeric_limits<float>::max();
  float second = std::numeric_limits<float>::max();
  int lowest_index = 0;
  int second_index = 0;
  for (std::size_t i = 0; i < arr.size(); ++i) {
    const float v = arr[i];
    if (v < lowest) {
      second_index = lowest_index;
      second = lowest;
      lowest_index = static_cast<int>(i);
      lowest = v;
    } else if (v < second) {
      second_index = static_cast<int>(i);
      second = v;
    }
  }
  return second_index;
}

}  // namespace mc
