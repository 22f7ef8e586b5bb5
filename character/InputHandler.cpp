// InputHandler: forwards each query to the engine's input registry unchanged.
#include "character/InputHandler.h"

#include "platform/runtime/Engine.h"

namespace mc {

// Answers each query from the input registry of the engine passed in, so it keeps no state of its
// own. Names and button numbers go through untouched; only the pointer position changes shape,
// from two components to three.
float InputHandler::GetAxis(Engine& engine, const std::string& axisName) { return engine.Input().GetAxis(axisName); }

bool InputHandler::GetButton(Engine& engine, const std::string& buttonName) {
  return engine.Input().GetButton(buttonName);
}

bool InputHandler::GetButtonDown(Engine& engine, const std::string& buttonName) {
  return engine.Input().GetButtonDown(buttonName);
}

bool InputHandler::GetButtonUp(Engine& engine, const std::string& buttonName) {
  return engine.Input().GetButtonUp(buttonName);
}

bool InputHandler::GetMouseButton(Engine& engine, int buttonId) { return engine.Input().GetMouseButton(buttonId); }

bool InputHandler::GetMouseButtonDown(Engine& engine, int buttonId) {
  return engine.Input().GetMouseButtonDown(buttonId);
}

bool InputHandler::GetMouseButtonUp(Engine& engine, int buttonId) {
  return engine.Input().GetMouseButtonUp(buttonId);
}

Vec3 InputHandler::GetMousePosition(Engine& engine) {
  const Vec2 p = engine.Input().MousePosition();
  // The registry's pointer has just x and y, so z is filled with a constant.
  return {p.x, p.y, 0.0f};
}

}  // namespace mc
