// GameManager debug commands for scripts and the values it reports to traces.
#include "core/GameManager.h"

#include <charconv>
#include <string>
#include <vector>

#include "frontend/SplashScript.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

using Args = std::vector<std::string>;

// Amounts from scripts: whole numbers from 0 up to a bound that keeps every counter far from overflow.
constexpr int kMaxCommandAmount = 1000000;

bool ParseAmount(const std::string& text, int& out, std::string& error) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0 || value > kMaxCommandAmount) {
    error = "'" + text + "' is not a whole number from 0 to " + std::to_string(kMaxCommandAmount);
    return false;
  }
  out = value;
  return true;
}

bool NoArgs(const Args& args, std::string& error) {
  if (args.empty()) return true;
  error = "takes no arguments";
  return false;
}

}  // namespace

void GameManager::RegisterDebugCommands() {
  CommandRegistry& commands = GetEngine().Commands();
  const LifeToken& life = Life();

  // "damage N" and the like: one amount, applied through the same operation the game uses.
  auto amount_command = [this, &commands, &life](const char* name, void (GameManager::*method)(int)) {
    commands.Register(
        name,
        [this, method](const Args& args, std::string& error) {
          if (args.size() != 1) {
            error = "needs one amount";
            return false;
          }
          int amount = 0;
          if (!ParseAmount(args[0], amount, error)) return false;
          (this->*method)(amount);
          return true;
        },
        life);
  };
  amount_command("damage", &GameManager::PlayerDamage);
  amount_command("heal", &GameManager::AddHealth);
  amount_command("spend-energy", &GameManager::ConsumeEnergy);
  amount_command("add-energy", &GameManager::AddEnergy);

  auto plain_command = [this, &commands, &life](const char* name, void (GameManager::*method)()) {
    commands.Register(
        name,
        [this, method](const Args& args, std::string& error) {
          if (!NoArgs(args, error)) return false;
          (this->*method)();
          return true;
        },
        life);
  };
  plain_command("atm", &GameManager::AddCoinsByATM);
  plain_command("pause", &GameManager::Pause);
  plain_command("resume", &GameManager::Resume);

  // "kill-reward [POINTS]": what an enemy soldier's death reports.
  commands.Register(
      "kill-reward",
      [this](const Args& args, std::string& error) {
        int points = 0;
        if (args.size() > 1) {
          error = "takes at most one amount";
          return false;
        }
        if (args.size() == 1 && !ParseAmount(args[0], points, error)) return false;
        RegisterEnemyKill(points);
        return true;
      },
      life);

  // "rewarded-video" opens the offer and answers yes, as a player would; "rewarded-video reward" runs the
  // reward action as if a video had been watched to the end.
  commands.Register(
      "rewarded-video",
      [this](const Args& args, std::string& error) {
        if (args.empty()) {
          OpenRewardedVideoWindow();
          YesToRewardedVideo();
          return true;
        }
        if (args.size() == 1 && args[0] == "reward") {
          AddCoinsByVideo();
          return true;
        }
        error = "takes no argument or 'reward'";
        return false;
      },
      life);
}

void GameManager::RegisterTraceState() {
  StateRegistry& state = GetEngine().State();
  const LifeToken& life = Life();
  state.Register("health", [this] { return StateValue(static_cast<double>(Health)); }, life);
  state.Register("energy", [this] { return StateValue(static_cast<double>(Energy)); }, life);
  state.Register("coins", [this] { return StateValue(static_cast<double>(Coins)); }, life);
  state.Register("xp", [this] { return StateValue(static_cast<double>(XP)); }, life);
  state.Register("dead", [this] { return StateValue(Dead); }, life);
  state.Register("screens", [this] { return StateValue(ShownScreens()); }, life);
  state.Register(
      "form",
      [this] {
        if (PlayerCarMode) return StateValue(std::string("car"));
        if (PlayerFlightMode) return StateValue(std::string("flyingcar"));
        if (PlayerHorseMode) return StateValue(std::string("horse"));
        return StateValue(std::string(PlayerRobotMode ? "robot" : "none"));
      },
      life);
  state.Register(
      "pos",
      [this] {
        GameObject* player = ActivePlayer.Get();
        return StateValue(player ? player->GetTransform().Position() : Vec3(0.0f));
      },
      life);
}

std::vector<std::string> GameManager::ShownScreens() const {
  std::vector<std::string> names;
  auto add = [&names](GameObject* o) {
    if (o && o->ActiveInHierarchy()) names.push_back(o->Name());
  };
  for (const Ref<GameObject>* screen :
       {&DeathScreen, &FailedScreen, &PassedScreen, &PauseScreen, &HurtScreen, &CallScreen, &InventoryInterface,
        &RewardedVideoQuestionWindow, &RewardedVideoFailureWindow, &RewardedVideoSuccessWindow})
    add(screen->Get());
  if (SplashScript* loader = Loader.Get()) add(&loader->Owner());
  return names;
}

}  // namespace mc
