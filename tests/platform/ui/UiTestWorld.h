// A headless world with a UI system and one canvas of 1280×720 units at one pixel per unit, and helpers
// that build rects and send pointer events in canvas coordinates.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

class UiTestWorld {
 public:
  static constexpr Vec2 kScreen{1280.0f, 720.0f};

  UiTestWorld() : ui(world.engine.AddSystem<UiSystem>(world.engine)) {
    ui.SetScreenSize(kScreen);
    canvas_object.AddComponent<RectTransform>();
    canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  }

  // A rect whose bottom-left corner sits at pos (y up) inside its parent's rect, size w×h.
  GameObject& Rect(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    GameObject& o = world.engine.CreateObject(name, parent ? parent : &canvas_object.GetTransform());
    RectTransform& r = o.AddComponent<RectTransform>();
    r.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    r.SetPivot(Vec2(0.0f));
    r.SetAnchoredPosition(pos);
    r.SetSizeDelta(size);
    return o;
  }

  // Canvas units (bottom-left origin, y up) to screen pixels (top-left origin, y down) for this canvas.
  static Vec2 Screen(Vec2 canvas_point) { return Vec2(canvas_point.x, kScreen.y - canvas_point.y); }

  void Pointer(int id, PointerPhase phase, Vec2 canvas_point) {
    ui.QueuePointer(PointerEvent{id, phase, Screen(canvas_point)});
  }
  // Down and up at one point, run in the next frame.
  void Tap(Vec2 canvas_point, int id = 0) {
    Pointer(id, PointerPhase::Down, canvas_point);
    Pointer(id, PointerPhase::Up, canvas_point);
    world.Step();
  }

  HeadlessWorld world;
  UiSystem& ui;
  GameObject& canvas_object = world.Create("Canvas");
  Canvas& canvas = canvas_object.AddComponent<Canvas>();
};

}  // namespace mc::test
