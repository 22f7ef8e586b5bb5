// UiSystem: each frame lays out the active canvases for the screen size, runs the pointer events queued
// since the last frame against them (topmost touch target wins), and builds Dear ImGui draw data for the
// drawing device. Without a device (headless) layout and hit testing work the same; draw data is built
// only when asked for.
//
// All of it happens in the render pass, after late updates, so handlers that a click runs (content
// callbacks) see a frame in progress: destroys and scene loads they ask for are deferred as usual. An
// on-screen button pressed in frame N reads as pressed from frame N+1.
//
// With a drawing device the font atlas is also published as the current Dear ImGui context's fonts (when
// no context exists yet), so the renderer's overlay labels are drawn in the same typeface.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "platform/runtime/Engine.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRect.h"

namespace mc {

class Canvas;
class Graphic;
class PointerHandler;
class RenderDevice;

class UiSystem : public EngineSystem {
 public:
  static constexpr Vec2 kDefaultScreenSize{1280.0f, 720.0f};

  // Reads the settings "ui.font" and "ui.fontBold" (TTF paths) when present.
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // The drawing device, or null. It must outlive the system or be unset first (its font texture is freed).
  void SetDevice(RenderDevice* device);
  RenderDevice* Device() const { return device_; }
  // Screen size in pixels when there is no device; with one, its framebuffer size is used.
  void SetScreenSize(Vec2 pixels) { screen_size_ = pixels; }
  Vec2 ScreenSize() const;

  // Pointer events from devices, run at the next render pass (or DispatchPointerEvents).
  void QueuePointer(const PointerEvent& event) { queue_.push_back(event); }
  std::size_t QueuedPointerEvents() const { return queue_.size(); }
  void DispatchPointerEvents();
  // Pointers currently down, by id.
  bool IsPointerDown(int pointer_id) const;

  // Lays out every active root canvas; rect transforms and texts hold the results.
  void Layout();
  std::uint64_t LayoutPass() const { return pass_; }
  // The topmost touch target at a screen point (after a layout), or null.
  Graphic* Raycast(Vec2 screen);

  // Draw data of the latest layout. BuildDrawData builds it now (it needs the font atlas).
  const ImDrawData& BuildDrawData();
  const ImDrawData& DrawData() const { return draw_data_; }
  // Builds draw data every frame even without a drawing device.
  void SetBuildDrawDataWithoutDevice(bool build) { build_without_device_ = build; }

  DebugOverlay& Overlay() { return overlay_; }
  UiFonts& Fonts() { return fonts_; }
  // Root canvases in draw order, as of the latest layout.
  std::vector<Canvas*> RootCanvases() const;

  // Canvases announce themselves when enabled and disabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  void RenderPass() override;

 private:
  struct Element {
    Ref<Graphic> graphic;
    UiRect rect;
    Affine2 to_screen;
    float alpha = 1.0f;
    bool raycast = false;
  };
  struct CanvasLayout {
    Ref<Canvas> canvas;
    std::vector<Element> elements;
  };
  struct GroupState {
    float alpha = 1.0f;
    bool blocks = true;
  };
  struct Handler {
    Component* component = nullptr;
    PointerHandler* handler = nullptr;
  };
  struct PointerState {
    Ref<Component> component;
    PointerHandler* handler = nullptr;
    Vec2 press_position{0.0f};
    Vec2 last_position{0.0f};
  };

  void LayoutNode(GameObject& object, const UiRect& parent_rect, const Affine2& parent_to_screen, GroupState group,
                  CanvasLayout& out, bool is_root);
  Handler FindHandler(Graphic* hit) const;
  void Dispatch(const PointerEvent& event);
  void EndPointer(int pointer_id, const PointerEvent& event, bool click);
  bool ShouldDraw() const;
  void ShareFontsWithOverlay();
  void UnshareFonts();

  Engine& engine_;
  RenderDevice* device_ = nullptr;
  Vec2 screen_size_ = kDefaultScreenSize;
  UiFonts fonts_;
  DebugOverlay overlay_;

  std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
  std::vector<CanvasLayout> layouts_;  // root canvases in draw order
  std::uint64_t pass_ = 0;
  bool layout_dirty_ = true;

  std::deque<PointerEvent> queue_;
  std::unordered_map<int, PointerState> pointers_;

  std::unique_ptr<ImDrawListSharedData> shared_;
  std::unique_ptr<ImDrawList> list_;
  ImDrawList* list_ptr_ = nullptr;
  ImDrawData draw_data_;
  bool build_without_device_ = false;
  ImGuiContext* imgui_context_ = nullptr;
};

}  // namespace mc
