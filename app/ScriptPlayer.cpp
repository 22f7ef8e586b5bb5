// Applying script commands between frames.
#include "app/ScriptPlayer.h"

#include <algorithm>

#include "platform/input/DesktopInput.h"
#include "platform/runtime/Clickable.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/QuotedInput.h"

namespace mc {

namespace {
// Run times are sums of float frame steps; a command at 1.0 s must not slip a frame for rounding.
constexpr double kTimeEpsilon = 1e-6;
}

ScriptPlayer::ScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands)
    : engine_(engine), commands_(std::move(commands)) {
  std::stable_sort(commands_.begin(), commands_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
}

bool ScriptPlayer::HasQuit() const {
  return std::any_of(commands_.begin(), commands_.end(),
                     [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Quit; });
}

void ScriptPlayer::ApplyDue(double frame_end_time) {
  while (!quit_ && next_ < commands_.size() && commands_[next_].time <= frame_end_time + kTimeEpsilon)
    Apply(commands_[next_++]);
}

void ScriptPlayer::Apply(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Press: engine_.Input().SetButton(command.name, true); break;
    case Kind::Release: engine_.Input().SetButton(command.name, false); break;
    case Kind::Axis: engine_.Input().SetAxis(command.name, command.value); break;
    case Kind::Key: {
      // Through the keyboard layer when there is one, so the key's bindings (axes, buttons) follow.
      DesktopInput* desktop = engine_.GetSystem<DesktopInput>();
      if (!desktop || !desktop->SimulateKey(command.name, command.down)) engine_.Input().SetKey(command.name, command.down);
      break;
    }
    case Kind::Click: Click(command); break;
    case Kind::Cmd: engine_.Commands().Run(command.name, command.args, engine_.GetLog()); break;
    case Kind::Screenshot: engine_.Screenshot(command.name); break;
    case Kind::Quit:
      engine_.GetLog().Info("Script: quit (line " + std::to_string(command.line) + ")");
      quit_ = true;
      break;
  }
}

void ScriptPlayer::Click(const ScriptCommand& command) {
  const std::string where = " (script line " + std::to_string(command.line) + ")";
  GameObject* object = engine_.FindObject(command.name);
  if (!object) {
    // A hidden button (or one in a hidden group) is not on screen: a player could not press it either.
    if (engine_.FindObject(command.name, true))
      engine_.GetLog().Info("Script: click: " + ShortenInput(command.name) + " is not on screen; nothing happens" + where);
    else
      engine_.GetLog().Error("Script: click: no active object named " + ShortenInput(command.name) + where);
    return;
  }
  for (const auto& component : object->Components()) {
    if (component->IsDestroyed()) continue;
    if (auto* clickable = dynamic_cast<Clickable*>(component.get())) {
      bool accepted = true;
      engine_.SafeCall(*component, "Click", [&] { accepted = clickable->Click(); });
      if (!accepted) engine_.GetLog().Warning("Script: click: " + ShortenInput(command.name) + " refused the click" + where);
      return;
    }
  }
  engine_.GetLog().Error("Script: click: " + ShortenInput(command.name) + " has nothing clickable" + where);
}

}  // namespace mc

