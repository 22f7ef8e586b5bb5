// The UI frame: canvas layout, pointer dispatch and draw data.
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include <imgui_internal.h>

#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"

namespace mc {

// A frame turns the canvases into flat lists of elements, feeds pointer events through them and
// then draws them. Layout writes those lists in draw order with each element's rect, transform and
// inherited alpha; BuildDrawData reads them forwards, while Raycast reads them backwards so that
// what is drawn last is hit first. Adding or removing a canvas, presses and releases mark the
// layout dirty, and the next Raycast redoes it before testing. A pressed pointer keeps its handler
// by id from Down until Up or Cancel.
UiSystem::UiSystem(Engine& engine)
    : engine_(engine), fonts_(engine.GetLog()), shared_(std::make_unique<ImDrawListSharedData>()) {
  const Settings& settings = engine.GetSettings();
  fonts_.SetPaths(settings.GetString("ui.font", UiFonts::kDefaultRegular),
                  settings.GetString("ui.fontBold", UiFonts::kDefaultBold));
  // The list keeps a pointer to the shared data, so shared_ is declared before it and destroyed
  // after it.
  list_ = std::make_unique<ImDrawList>(shared_.get());
  list_ptr_ = list_.get();
  // Canvases enabled before the system existed.
  for (Canvas* canvas : engine.FindAll<Canvas>())
    if (canvas->Enabled()) AddCanvas(*canvas);
}

UiSystem::~UiSystem() {
  // The context uses the atlas inside fonts_, so it has to go while that member is still alive.
  UnshareFonts();
  if (device_) fonts_.Release(*device_);
}

void UiSystem::SetDevice(RenderDevice* device) {
  if (device_ == device) return;
  UnshareFonts();
  // The texture belongs to the old device and must be freed before device_ is replaced; the next
  // BuildDrawData uploads to the new one.
  if (device_) fonts_.Release(*device_);
  device_ = device;
}

void UiSystem::ShareFontsWithOverlay() {
  // A context that already exists, ours or not, is left as it is. Otherwise the new one becomes
  // current, which the GetIO calls below rely on.
  if (imgui_context_ || ImGui::GetCurrentContext()) return;
  imgui_context_ = ImGui::CreateContext(&fonts_.SharedAtlas());
  // The context only lends the atlas; it runs no frames and must write no files.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().LogFilename = nullptr;
}

void UiSystem::UnshareFonts() {
  if (!imgui_context_) return;
  ImGui::DestroyContext(imgui_context_);  // a shared atlas stays with its owner
  imgui_context_ = nullptr;
}

Vec2 UiSystem::ScreenSize() const { return device_ ? device_->FramebufferSize() : screen_size_; }

void UiSystem::AddCanvas(Canvas& canvas) {
  // Removing first prevents duplicates and moves a canvas that is added again to the end, which
  // decides its place among equal sort orders.
  RemoveCanvas(canvas);
  canvases_.push_back(canvas.RefTo(&canvas));
  layout_dirty_ = true;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  // Expired references are swept out along with the given canvas.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
  layout_dirty_ = true;
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (const CanvasLayout& layout : layouts_)
    if (Canvas* c = layout.canvas.Get()) out.push_back(c);
  return out;
}

// ---- layout ----------------------------------------------------------------------------------------

namespace {

bool HasCanvasAbove(const Canvas& canvas) {
  // The walk starts at the parent, so a canvas does not count itself. A nested canvas is laid out
  // as part of the root above it.
  for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
    for (Canvas* c : t->Owner().GetComponents<Canvas>())
      if (c->Enabled()) return true;
  return false;
}

}  // namespace

void UiSystem::Layout() {
  // Pass 0 means no layout has run yet, which Raycast checks.
  ++pass_;
  // Cleared before the walk, so a change flagged during it still leads to another layout.
  layout_dirty_ = false;
  const Vec2 screen = ScreenSize();

  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.Get();
    if (c && c->IsActiveAndEnabled() && !HasCanvasAbove(*c)) roots.push_back(c);
  }
  // Stable, so canvases with equal sort order stay in the order they were enabled.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });

  layouts_.resize(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    Canvas& canvas = *roots[i];
    CanvasLayout& layout = layouts_[i];
    layout.canvas = canvas.RefTo(&canvas);
    layout.elements.clear();
    const float scale = canvas.ScaleFactorFor(screen);
    const Vec2 size = screen / scale;
    canvas.SetLayoutResult(scale, size);
    // The canvas fills the screen with its pivot at the centre; canvas space is y up, the screen y down.
    const UiRect rect{-size * 0.5f, size * 0.5f};
    // With a 1280x720 screen and scale 2 the canvas is 640x360, and its corner (320, 180) maps to
    // (1280, 0), the top right of the screen.
    const Affine2 to_screen{{scale, 0.0f}, {0.0f, -scale}, screen * 0.5f};
    LayoutNode(canvas.Owner(), rect, to_screen, GroupState{}, layout, true);
  }
}

// Depth first: an object's graphics are appended before its children's, so children draw over
// their parent. The group state is passed by value, so it reaches descendants but not siblings.
void UiSystem::LayoutNode(GameObject& object, const UiRect& parent_rect, const Affine2& parent_to_screen,
                          GroupState group, CanvasLayout& out, bool is_root) {
  if (!object.ActiveInHierarchy()) return;
  UiRect rect = parent_rect;
  Affine2 to_screen = parent_to_screen;
  RectTransform* rect_transform = object.GetComponent<RectTransform>();
  // A root keeps the full-screen rect, and an object without a RectTransform hands its parent's
  // rect on unchanged.
  if (!is_root && rect_transform) {
    Affine2 to_parent;
    rect_transform->Place(parent_rect, rect, to_parent);
    to_screen = parent_to_screen * to_parent;
  }
  if (rect_transform) rect_transform->SetLayout(rect, to_screen, pass_);

  for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    // Dropping the inherited state must come before this group's own values are applied. Alphas
    // multiply, so 0.5 inside 0.5 gives 0.25, and once a group stops blocking, everything below it
    // does too unless a group ignores its parents.
    if (g->IgnoreParentGroups()) group = GroupState{};
    group.alpha *= g->Alpha();
    group.blocks = group.blocks && g->BlocksRaycasts();
  }

  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->Enabled()) continue;
    if (auto* text = dynamic_cast<Text*>(g)) text->Layout(fonts_, rect, to_screen);
    out.elements.push_back(Element{g->RefTo(g), rect, to_screen, group.alpha, g->RaycastTarget() && group.blocks});
  }

  // A copy: layout runs no hooks, but the list is the object's own.
  const std::vector<Transform*> children = object.GetTransform().Children();
  for (Transform* child : children) LayoutNode(child->Owner(), rect, to_screen, group, out, false);
}

Graphic* UiSystem::Raycast(Vec2 screen) {
  if (layout_dirty_ || pass_ == 0) Layout();
  for (auto layout = layouts_.rbegin(); layout != layouts_.rend(); ++layout) {
    for (auto e = layout->elements.rbegin(); e != layout->elements.rend(); ++e) {
      if (!e->raycast) continue;
      Graphic* g = e->graphic.Get();
      // Handlers run between layouts may have hidden it since.
      if (!g || !g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
      Affine2 inverse;
      // A transform that cannot be inverted, such as one with zero scale, has no local point to
      // test.
      if (!e->to_screen.Invert(inverse)) continue;
      if (g->HitTest(e->rect, inverse.Apply(screen))) return g;
    }
  }
  return nullptr;
}

// ---- pointers --------------------------------------------------------------------------------------

UiSystem::Handler UiSystem::FindHandler(Graphic* hit) const {
  if (!hit) return {};
  // Climbs from the graphic to its ancestors and takes the nearest willing handler, so a press on
  // a label inside a button reaches the button.
  for (const Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
    const GameObject& o = t->Owner();
    if (!o.ActiveInHierarchy()) continue;
    for (const auto& c : o.Components()) {
      if (c->IsDestroyed() || !c->Enabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->HandlesPointer()) return Handler{c.get(), h};
    }
  }
  return {};
}

bool UiSystem::IsPointerDown(int pointer_id) const { return pointers_.count(pointer_id) != 0; }

void UiSystem::DispatchPointerEvents() {
  // Handlers may queue more (a control that lets go of a pointer); those run in this pass too.
  while (!queue_.empty()) {
    const PointerEvent event = queue_.front();
    // Removed before it is dispatched, so a handler that calls DispatchPointerEvents itself does
    // not run the same event again.
    queue_.pop_front();
    Dispatch(event);
  }
}

void UiSystem::Dispatch(const PointerEvent& event) {
  const int id = event.pointer_id;
  switch (event.phase) {
    case PointerPhase::Down: {
      // A second down without an up (a lost event): the first press ends without a click.
      if (pointers_.count(id)) EndPointer(id, event, false);
      Graphic* hit = Raycast(event.position);
      const Handler h = FindHandler(hit);
      PointerState state;
      state.press_position = state.last_position = event.position;
      if (h.component) {
        state.component = h.component->RefTo(h.component);
        // This raw pointer is used only after the component reference beside it has been found
        // alive.
        state.handler = h.handler;
      }
      // Stored even when no handler was found, so a press on empty space also counts as down. It
      // is stored before the call, so the handler already sees its pointer as held.
      pointers_[id] = state;
      if (h.component) {
        PointerEventData data{id, event.position, Vec2(0.0f), event.position, hit};
        engine_.SafeCall(*h.component, "OnPointerDown", [&] { h.handler->OnPointerDown(data); });
      }
      layout_dirty_ = true;
      break;
    }
    case PointerPhase::Move: {
      auto it = pointers_.find(id);
      if (it == pointers_.end()) break;  // hovering: nothing in the UI reacts to it
      PointerState& state = it->second;
      const Vec2 delta = event.position - state.last_position;
      state.last_position = event.position;
      // A control hidden or disabled while held gets no drags (its disable hook let go already).
      if (Component* c = state.component.Get(); c && c->IsActiveAndEnabled()) {
        PointerEventData data{id, event.position, delta, state.press_position, nullptr};
        // Copied out of the map entry, which can be erased while the handler runs.
        PointerHandler* handler = state.handler;
        engine_.SafeCall(*c, "OnDrag", [&] { handler->OnDrag(data); });
      }
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (pointers_.count(id)) EndPointer(id, event, event.phase == PointerPhase::Up);
      break;
  }
}

void UiSystem::EndPointer(int pointer_id, const PointerEvent& event, bool click) {
  // The state is copied and erased first, so inside OnPointerUp the pointer already reads as
  // released.
  const PointerState state = pointers_[pointer_id];
  pointers_.erase(pointer_id);
  // Makes the Raycast below take in whatever OnPointerUp changes.
  layout_dirty_ = true;
  Component* c = state.component.Get();
  if (!c) return;
  PointerEventData data{pointer_id, event.position, event.position - state.last_position, state.press_position,
                        nullptr};
  engine_.SafeCall(*c, "OnPointerUp", [&] { state.handler->OnPointerUp(data); });
  // Checked again because OnPointerUp may have destroyed the component.
  if (!click || !state.component) return;
  // A click needs the release over the same control, which must still be there and usable.
  Graphic* hit = Raycast(event.position);
  // Components are compared, not graphics: pressing a button's icon and releasing on its label is
  // still a click.
  if (FindHandler(hit).component != c) return;
  data.hit = hit;
  engine_.SafeCall(*c, "OnPointerClick", [&] { state.handler->OnPointerClick(data); });
  layout_dirty_ = true;  // the click may have shown or hidden things
}

// ---- drawing ---------------------------------------------------------------------------------------

bool UiSystem::ShouldDraw() const { return build_without_device_ || (device_ && !device_->IsNull()); }

const ImDrawData& UiSystem::BuildDrawData() {
  fonts_.EnsureBuilt();
  if (device_ && !device_->IsNull()) {
    // The upload sets the atlas texture id, so it has to precede the PushTextureID below.
    fonts_.Upload(*device_);
    ShareFontsWithOverlay();
  }
  const Vec2 screen = ScreenSize();

  ImDrawListSharedData& shared = *shared_;
  // An ImGui context would normally fill in this shared data; this list belongs to none, so it is
  // set by hand for each build.
  shared.TexUvWhitePixel = fonts_.WhitePixelUv();
  shared.TexUvLines = fonts_.LineUvs();
  shared.Font = const_cast<ImFont*>(fonts_.Font(false));
  shared.FontSize = shared.Font->FontSize;
  shared.CurveTessellationTol = 1.25f;
  shared.SetCircleTessellationMaxError(0.30f);
  shared.ClipRectFullscreen = ImVec4(0.0f, 0.0f, screen.x, screen.y);
  // Vertex offsets let one list pass 64k vertices with 16-bit indices.
  shared.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex |
                        ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;

  ImDrawList& list = *list_;
  list._ResetForNewFrame();
  list.PushTextureID(fonts_.TextureId());
  list.PushClipRectFullScreen();
  UiPainter painter(list, fonts_);
  for (CanvasLayout& layout : layouts_) {
    if (!layout.canvas) continue;
    for (Element& e : layout.elements)
      if (Graphic* g = e.graphic.Get(); g && g->IsActiveAndEnabled())
        engine_.SafeCall(*g, "Draw", [&] { g->Draw(painter, e.rect, e.to_screen, e.alpha); });
  }
  // Drawn last, so it lies over every canvas.
  if (overlay_.Visible()) overlay_.Draw(painter, overlay_.Line(engine_));
  list.PopClipRect();
  list.PopTextureID();
  // Drops a trailing empty command, so a frame that drew nothing reports zero lists below.
  list._PopUnusedDrawCmd();

  draw_data_.Clear();
  draw_data_.Valid = true;
  draw_data_.CmdListsCount = list.CmdBuffer.Size > 0 ? 1 : 0;
  // ImGui expects an array of list pointers, and this member serves as an array of one. The data
  // refers to the live list, so the next build overwrites it.
  draw_data_.CmdLists = &list_ptr_;
  draw_data_.TotalVtxCount = list.VtxBuffer.Size;
  draw_data_.TotalIdxCount = list.IdxBuffer.Size;
  draw_data_.DisplayPos = ImVec2(0.0f, 0.0f);
  draw_data_.DisplaySize = ImVec2(screen.x, screen.y);
  draw_data_.FramebufferScale = ImVec2(1.0f, 1.0f);
  return draw_data_;
}

void UiSystem::RenderPass() {
  overlay_.Sample(engine_.GetTime().UnscaledDeltaTime());
  if (engine_.Input().GetKeyDown(DebugOverlay::kToggleKey)) overlay_.Toggle();
  // Events are tested against this frame's positions, so layout comes before dispatch.
  Layout();
  if (!queue_.empty()) {
    DispatchPointerEvents();
    // Handles and sliders moved by the events are drawn where they are now.
    Layout();
  }
  if (!ShouldDraw()) return;
  const ImDrawData& data = BuildDrawData();
  // Draw data can also be built on request without a device, in which case nothing is submitted.
  if (device_ && !device_->IsNull()) device_->DrawUi(data);
}

}  // namespace mc
