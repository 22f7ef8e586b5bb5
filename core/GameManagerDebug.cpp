// GameManager debug commands for scripts and the values it reports to traces.
#include "core/GameManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/DebugCommandHelpers.h"
#include "frontend/SplashScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/QuotedInput.h"
#include "services/AdManager.h"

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
    error = QuoteInput(text) + " is not a whole number from 0 to " + std::to_string(kMaxCommandAmount);
    return false;
  }
  out = value;
  return true;
}

// Distances from scripts: metres from 0 up to well beyond the city.
constexpr float kMaxCommandDistance = 10000.0f;
// How far below the player the "height" trace value looks for the ground.
constexpr float kGroundProbeHeight = 200.0f;

bool ParseDistance(const std::string& text, float& out, std::string& error) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0f || value > kMaxCommandDistance) {
    error = QuoteInput(text) + " is not a distance from 0 to " + std::to_string(static_cast<int>(kMaxCommandDistance));
    return false;
  }
  out = value;
  return true;
}

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// A body whose own volumes are all switched off (a fallen soldier waiting for its pool) no longer stands in
// the world; an object without volumes of its own always does.
bool DebugTargetStandsInWorld(const GameObject& o) {
  const std::vector<Collider*> volumes = o.GetComponents<Collider>();
  if (volumes.empty()) return true;
  for (const Collider* c : volumes)
    if (c->Enabled()) return true;
  return false;
}

// The nearest active object with that tag that still stands in the world, the player and its parts aside.
GameObject* NearestTagged(const Engine& engine, const std::string& tag, const GameObject& player) {
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  const Vec3 from = player.GetTransform().Position();
  for (GameObject* o : engine.FindAllWithTag(tag)) {
    if (o->GetTransform().IsChildOf(player.GetTransform()) || !DebugTargetStandsInWorld(*o)) continue;
    const float d = SqrLength(o->GetTransform().Position() - from);
    if (d < best) {
      best = d;
      nearest = o;
    }
  }
  return nearest;
}

// The nearest tagged object to the active player (both found), or null with the reason in error.
GameObject* PlayerAndNearest(GameObject* active, const Engine& engine, const std::string& tag, GameObject*& player,
                             std::string& error) {
  player = active;
  if (!player) {
    error = "no active player";
    return nullptr;
  }
  GameObject* target = NearestTagged(engine, tag, *player);
  if (!target) error = "no active object tagged " + QuoteInput(tag);
  return target;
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
          if (!debug_commands::NoArgs(args, error)) return false;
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

  // "teleport-near TAG METRES": stands the active player on the ground that far from the nearest active
  // object with the tag, on the side it came from, at rest.
  commands.Register(
      "teleport-near",
      [this](const Args& args, std::string& error) {
        if (args.size() != 2) {
          error = "needs a tag and a distance";
          return false;
        }
        float metres = 0.0f;
        if (!ParseDistance(args[1], metres, error)) return false;
        GameObject* player = nullptr;
        GameObject* target = PlayerAndNearest(ActivePlayer.Get(), GetEngine(), args[0], player, error);
        if (!target) return false;
        const Vec3 at = target->GetTransform().Position();
        Vec3 away = Flat(player->GetTransform().Position() - at);
        if (SqrLength(away) < 1e-6f) away = Flat(target->GetTransform().Forward());
        if (SqrLength(away) < 1e-6f) away = Vec3(0.0f, 0.0f, 1.0f);
        return debug_commands::StandNear(*player, *target, away, metres, error);
      },
      life);

  // "face-nearest TAG": turns the active player about the vertical axis toward the nearest object with the tag.
  commands.Register(
      "face-nearest",
      [this](const Args& args, std::string& error) {
        if (args.size() != 1) {
          error = "needs a tag";
          return false;
        }
        GameObject* player = nullptr;
        GameObject* target = PlayerAndNearest(ActivePlayer.Get(), GetEngine(), args[0], player, error);
        if (!target) return false;
        debug_commands::FaceToward(*player, target->GetTransform().Position(), RobotCamera.Get());
        return true;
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
  state.Register("gun", [this] { return StateValue(static_cast<double>(CurrentGun)); }, life);
  state.Register(
      "form",
      [this] {
        if (PlayerCarMode) return StateValue(std::string("car"));
        if (PlayerFlightMode) return StateValue(std::string("flyingcar"));
        if (PlayerHorseMode) return StateValue(std::string("horse"));
        return StateValue(std::string(PlayerRobotMode ? "robot" : "none"));
      },
      life);
  state.Register("kills", [this] { return StateValue(static_cast<double>(EnemyKillCount)); }, life);
  state.Register(
      "cam_yaw",
      [this] {
        const Ref<GameObject>& camera = PlayerCarMode      ? CarCamera
                                        : PlayerFlightMode ? FlyingCarCamera
                                        : PlayerHorseMode  ? HorseCam
                                                           : RobotCamera;
        const GameObject* o = camera.Get();
        return StateValue(o ? static_cast<double>(o->GetTransform().EulerAngles().y) : 0.0);
      },
      life);
  state.Register(
      "anim",
      [this] {
        const GameObject* player = ActivePlayer.Get();
        const Animator* animator = player ? player->GetComponent<Animator>() : nullptr;
        if (!animator || animator->LayerCount() == 0) return StateValue(std::string());
        const AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
        return StateValue(info.valid ? std::string(info.name) : std::string());
      },
      life);
  state.Register(
      "pos",
      [this] {
        GameObject* player = ActivePlayer.Get();
        return StateValue(player ? player->GetTransform().Position() : Vec3(0.0f));
      },
      life);
  state.Register(
      "speed",
      [this] {
        GameObject* player = ActivePlayer.Get();
        RigidBody* body = player ? player->GetComponent<RigidBody>() : nullptr;
        return StateValue(body ? static_cast<double>(Length(Flat(body->Velocity()))) : 0.0);
      },
      life);
  state.Register(
      "height",
      [this] {
        GameObject* player = ActivePlayer.Get();
        PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
        if (!player || !physics) return StateValue(0.0);
        // The first solid below that is not part of the player itself.
        const Vec3 at = player->GetTransform().Position();
        for (const RaycastHit& hit : physics->RaycastAll(at + Vec3(0.0f, 0.5f, 0.0f), Vec3(0.0f, -1.0f, 0.0f),
                                                         kGroundProbeHeight, kAllLayers, QueryTriggers::Ignore)) {
          if (!hit.game_object || hit.game_object->GetTransform().IsChildOf(player->GetTransform())) continue;
          return StateValue(static_cast<double>(at.y - hit.point.y));
        }
        return StateValue(static_cast<double>(kGroundProbeHeight));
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
  AppendShownAdWindows(names);
  return names;
}

}  // namespace mc
