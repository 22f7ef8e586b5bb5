// InputHandler: a static pass-through to the input registry's virtual buttons, axes and pointer, for code
// that reads input outside the robot's own controls (the tutorial).
#pragma once

#include <string>

#include "platform/math/Math.h"

namespace mc {

class Engine;

// Every call names the engine whose input it reads: the registry belongs to the engine, and a
// process-wide pointer would outlive engines in tests and between runs.
class InputHandler {
 public:
  InputHandler() = delete;

  static float GetAxis(Engine& engine, const std::string& axisName);
  static bool GetButton(Engine& engine, const std::string& buttonName);
  static bool GetButtonDown(Engine& engine, const std::string& buttonName);
  static bool GetButtonUp(Engine& engine, const std::string& buttonName);
  // Pointer buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(Engine& engine, int buttonId);
  static bool GetMouseButtonDown(Engine& engine, int buttonId);
  static bool GetMouseButtonUp(Engine& engine, int buttonId);
  // The pointer in window pixels (origin top-left, as the registry keeps it); z is 0.
  static Vec3 GetMousePosition(Engine& engine);
};

}  // namespace mc
