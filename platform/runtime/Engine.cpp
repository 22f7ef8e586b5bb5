// The frame loop, object lifecycle, destruction and scene loading.
#include "platform/runtime/Engine.h"

#include "platform/runtime/QuotedInput.h"

#include <algorithm>

namespace mc {

Engine::Engine(EngineOptions options) : options_(options), random_(options.seed), scheduler_(*this) {
  scenes_.push_back(std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad"));
  persistent_scene_ = scenes_.back().get();
  persistent_scene_->live_ = true;
  // Until the first load, objects go to an empty untitled scene.
  scenes_.push_back(std::make_unique<Scene>(*this, -1, ""));
  active_scene_ = scenes_.back().get();
  active_scene_->live_ = true;
}

Engine::~Engine() {
  // Components see their disable and destroy hooks, as on quitting; systems go last.
  for (auto& o : objects_)
    if (!o->IsDestroyed() && !o->GetTransform().Parent()) DestroyNow(*o);
  objects_.clear();
  systems_.clear();
}

void Engine::ReportHookException(Component& c, const char* hook, const char* what) {
  log_.Error(std::string("Exception in ") + hook + " of " + c.Owner().Name() + ": " + what);
}

template <class F>
void Engine::Dispatch(int index, const char* name, F&& call) {
  HookList& list = hook_lists_[index];
  // Components made during the pass wait for their start, so only those older than the pass are visited.
  const std::uint64_t last = next_order_;
  ++list.walking;
  size_t i = 0;
  while (i < list.entries.size()) {
    const HookEntry entry = list.entries[i];
    if (entry.order >= last) break;
    // A listed component is started, enabled, on an active object and not paused: it leaves the list the
    // moment any of that changes, so its owner is not read to find out.
    Component* c = entry.component;
    if (!c || !c->UsesHook(list.hook)) {
      ++i;
      continue;
    }
    const std::uint64_t inserts = list.inserts;
    SafeCall(*c, name, [&] { call(*c); });
    // The base hook marks itself unused on its first call: that component never comes back to this list.
    if (!c->UsesHook(list.hook)) LeaveHookList(*c, index);
    if (list.inserts == inserts) {
      ++i;
    } else {
      // A hook enabled an older component: carry on after this one, so it is visited if it comes later.
      i = static_cast<size_t>(
          std::upper_bound(list.entries.begin(), list.entries.end(), entry.order,
                           [](std::uint64_t order, const HookEntry& e) { return order < e.order; }) -
          list.entries.begin());
    }
  }
  if (--list.walking == 0 && list.left > 0) {
    std::erase_if(list.entries, [](const HookEntry& e) { return !e.component; });
    list.left = 0;
  }
}

void Engine::JoinHookLists(Component& c) {
  for (int index = 0; index < kHookListCount; ++index) {
    HookList& list = hook_lists_[index];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << index);
    if ((c.hook_lists_in_ & bit) || !c.UsesHook(list.hook) || c.HookPaused(list.hook)) continue;
    c.hook_lists_in_ |= bit;
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), c.order_,
                               [](const HookEntry& e, std::uint64_t order) { return e.order < order; });
    if (it != list.entries.end() && it->order == c.order_) {
      it->component = &c;  // its own empty slot, not yet gone
      --list.left;
    } else if (it == list.entries.end()) {
      list.entries.push_back({c.order_, &c});  // the usual case: a new component, the youngest
    } else {
      list.entries.insert(it, {c.order_, &c});
      ++list.inserts;
    }
  }
}

void Engine::LeaveHookList(Component& c, int index) {
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << index);
  if (!(c.hook_lists_in_ & bit)) return;
  c.hook_lists_in_ &= static_cast<std::uint8_t>(~bit);
  HookList& list = hook_lists_[index];
  auto it = std::lower_bound(list.entries.begin(), list.entries.end(), c.order_,
                             [](const HookEntry& e, std::uint64_t order) { return e.order < order; });
  if (it == list.entries.end() || it->component != &c) return;
  it->component = nullptr;
  ++list.left;
  // Outside a pass the slot can go at once; a pass walking the list keeps its places until it ends.
  if (list.walking == 0 && list.left > 64 && list.left * 4 > list.entries.size()) {
    std::erase_if(list.entries, [](const HookEntry& e) { return !e.component; });
    list.left = 0;
  }
}

void Engine::LeaveHookLists(Component& c) {
  for (int index = 0; index < kHookListCount; ++index) LeaveHookList(c, index);
}

void Engine::HookPauseChanged(Component& c) {
  for (int index = 0; index < kHookListCount; ++index)
    if (c.HookPaused(hook_lists_[index].hook)) LeaveHookList(c, index);
  // Back only where the component would be listed anyway: enabled on an active object, and started.
  if (c.enable_sent_ && c.started_ && !c.IsDestroyed()) JoinHookLists(c);
}

void Engine::Tick(float frame_dt) {
  in_frame_ = true;
  float dt = std::clamp(frame_dt, 0.0f, Time::kMaxFrameDelta);
  time_.frame_count_++;
  time_.unscaled_delta_ = dt;
  time_.delta_ = dt * time_.time_scale_;
  time_.unscaled_time_ += dt;
  time_.game_time_ += time_.delta_;
  log_.SetStamp(time_.unscaled_time_, time_.frame_count_);

  main_thread_.Drain();
  input_.BeginFrame();
  RunStarts();

  // 1. Fixed physics steps up to the frame's game time; none while the time scale is 0.
  while (time_.fixed_time_ + time_.fixed_delta_ <= time_.game_time_ + Time::kEpsilon) {
    time_.fixed_time_ += time_.fixed_delta_;
    time_.in_physics_step_ = true;
    RunStarts();
    Dispatch(kListPhysicsStep, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
    for (auto& s : systems_) s->PhysicsStep(time_.fixed_delta_);
    time_.in_physics_step_ = false;
  }

  // 2. Frame updates.
  RunStarts();
  Dispatch(kListUpdate, "OnUpdate", [](Component& c) { c.OnUpdate(); });

  // 3. Delayed calls, then timed sequences.
  scheduler_.RunDueCalls();
  scheduler_.RunDueSequences();

  // 4. Animation: state machines, behaviours, clip events, root motion, IK.
  for (auto& s : systems_) s->AnimationPass(time_.delta_);

  // 5. Late updates.
  Dispatch(kListLateUpdate, "OnLateUpdate", [](Component& c) { c.OnLateUpdate(); });

  // 6. UI, overlay and rendering.
  for (auto& s : systems_) s->RenderPass();

  // 7. End of frame.
  scheduler_.RunEndOfFrameSequences();
  for (auto& s : systems_) s->EndOfFrame();
  // Writes that failed (a full disk) are saved once space returns, even if nothing else is written.
  prefs_.RetryFailedWrites(time_.unscaled_time_);
  RunDestroys();
  ProcessSceneLoads();
  RunDestroys();
  Compact();
  in_frame_ = false;
}

bool Engine::Screenshot(const std::string& png_path) {
  for (auto& s : systems_)
    if (s->Screenshot(png_path)) return true;
  log_.Warning("No screenshot: nothing is drawn in this run (" + ShortenInput(png_path, 200) + ")");
  return false;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  return CreateObjectIn(parent ? parent->Owner().GetScene() : *active_scene_, std::move(name), parent);
}

GameObject& Engine::CreateObjectIn(Scene& scene, std::string name, Transform* parent) {
  return NewObject(scene, std::move(name), parent, false);
}

GameObject& Engine::NewObject(Scene& scene, std::string name, Transform* parent, bool limbo) {
  objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
  GameObject& o = *objects_.back();
  o.limbo_ = limbo;
  if (parent)
    o.GetTransform().SetParent(parent, false);
  else
    RefreshActive(o);
  return o;
}

GameObject& Engine::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  GameObject& root = NewObject(parent ? parent->Owner().GetScene() : *active_scene_, t.name, parent, true);
  if (t.build) {
    try {
      t.build(root);
    } catch (const std::exception& e) {
      log_.Error("Exception while building template " + t.name + ": " + e.what());
    }
  }
  root.GetTransform().SetPositionAndRotation(position, rotation);
  root.limbo_ = false;
  RefreshActive(root);
  return root;
}

GameObject& Engine::Instantiate(const Template& t, Transform* parent) {
  Vec3 p = parent ? parent->Position() : Vec3(0.0f);
  Quat q = parent ? parent->Rotation() : kIdentity;
  return Instantiate(t, p, q, parent);
}

void Engine::Register(Component& c) {
  c.engine_slot_ = components_.size();
  c.order_ = next_order_++;
  components_.push_back(&c);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->IsDestroyed() && o->active_in_hierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->IsDestroyed() && o->active_in_hierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

GameObject* Engine::FindObject(std::string_view name, bool include_inactive) const {
  for (auto& o : objects_)
    if (!o->IsDestroyed() && (include_inactive || o->active_in_hierarchy_) && o->name_ == name) return o.get();
  return nullptr;
}

std::size_t Engine::ObjectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsDestroyed(); }));
}

std::size_t Engine::ComponentCount() const {
  return static_cast<size_t>(std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

// ---- activation ------------------------------------------------------------------------------

void Engine::SetActive(GameObject& o, bool active) {
  if (o.active_self_ == active || o.IsDestroyed()) return;
  o.active_self_ = active;
  RefreshActive(o);
}

void Engine::RefreshActive(GameObject& o) {
  bool should = !o.IsDestroyed() && o.active_self_ && o.ParentAllowsActive();
  if (should == o.active_in_hierarchy_) return;
  if (should)
    Activate(o);
  else
    Deactivate(o);
}

void Engine::Activate(GameObject& o) {
  o.active_in_hierarchy_ = true;
  for (size_t i = 0; i < o.components_.size(); ++i) {  // hooks may add components
    Component& c = *o.components_[i];
    if (c.IsDestroyed()) continue;
    if (!c.created_) {
      c.created_ = true;
      SafeCall(c, "OnCreate", [&] { c.OnCreate(); });
      if (!o.active_in_hierarchy_) return;  // the hook switched its object off again
    }
    if (c.enabled_ && !c.IsDestroyed()) EnableComponent(c);
    if (!o.active_in_hierarchy_) return;
  }
  for (auto& s : systems_) s->ObjectActivationChanged(o, true);
  if (!o.active_in_hierarchy_) return;
  std::vector<Transform*> children = o.GetTransform().Children();
  for (Transform* child : children) RefreshActive(child->Owner());
}

void Engine::Deactivate(GameObject& o) {
  o.active_in_hierarchy_ = false;
  scheduler_.StopAllOn(o);
  for (size_t i = 0; i < o.components_.size(); ++i) DisableComponent(*o.components_[i]);
  for (auto& s : systems_) s->ObjectActivationChanged(o, false);
  std::vector<Transform*> children = o.GetTransform().Children();
  for (Transform* child : children) RefreshActive(child->Owner());
}

void Engine::EnableComponent(Component& c) {
  if (c.enable_sent_) return;
  c.enable_sent_ = true;
  SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
  if (c.enable_sent_ && !c.started_) QueueStart(c);
  if (c.enable_sent_ && c.started_) JoinHookLists(c);
}

void Engine::DisableComponent(Component& c) {
  if (!c.enable_sent_) return;
  c.enable_sent_ = false;
  LeaveHookLists(c);
  SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::QueueStart(Component& c) {
  if (c.start_pending_ || c.started_) return;
  c.start_pending_ = true;
  pending_starts_.push_back(c.RefTo(&c));
}

void Engine::RunStarts() {
  for (size_t i = 0; i < pending_starts_.size(); ++i) {  // starts may queue more starts
    Component* c = pending_starts_[i].Get();
    if (!c) continue;
    c->start_pending_ = false;
    if (c->started_ || !c->IsActiveAndEnabled()) continue;  // queued again on its next enable
    c->started_ = true;
    if (c->enable_sent_) JoinHookLists(*c);
    SafeCall(*c, "OnStart", [&] { c->OnStart(); });
  }
  pending_starts_.clear();
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::Destroy(GameObject& object, float delay) {
  if (object.IsDestroyed()) return;
  if (delay > 0.0f) {
    timed_destroys_.push_back({time_.game_time_ + delay, object.GetRef()});
    return;
  }
  if (!in_frame_) {
    DestroyNow(object);
    return;
  }
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  pending_destroys_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.IsDestroyed()) return;
  if (!in_frame_) {
    DestroyComponentNow(component);
    return;
  }
  pending_component_destroys_.push_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Engine::DestroyNow(GameObject& o) {
  if (o.IsDestroyed()) return;
  // Disable hooks for the whole tree first, then destroy hooks, as on unloading.
  if (o.active_in_hierarchy_) {
    o.active_self_ = false;
    Deactivate(o);
  }
  std::vector<Transform*> children = o.GetTransform().Children();
  for (Transform* child : children) DestroyNow(child->Owner());
  for (auto& c : o.components_) DestroyComponentNow(*c);
  for (auto& s : systems_) s->ObjectDestroyed(o);
  o.GetTransform().Detach();
  o.life_.reset();
  needs_compaction_ = true;
  ++destroyed_objects_;
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.IsDestroyed()) return;
  DisableComponent(c);
  scheduler_.StopAll(c);
  if (c.created_) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
  scheduler_.Cancel(c, MethodKey{});
  c.life_.reset();
  if (c.engine_slot_ < components_.size() && components_[c.engine_slot_] == &c) {
    components_[c.engine_slot_] = nullptr;
    compact_first_slot_ = std::min(compact_first_slot_, c.engine_slot_);
    ++free_component_slots_;
  }
  compact_owners_.push_back(c.owner_);
  needs_compaction_ = true;
}

void Engine::RunDestroys() {
  double now = time_.game_time_;
  for (size_t i = 0; i < timed_destroys_.size();) {
    if (timed_destroys_[i].due <= now + Time::kEpsilon) {
      if (GameObject* o = timed_destroys_[i].object.Get()) {
        o->destroy_pending_ = true;
        pending_destroys_.push_back(o);
      }
      timed_destroys_.erase(timed_destroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Destroy hooks may destroy more; the lists are re-read until empty.
  while (!pending_destroys_.empty() || !pending_component_destroys_.empty()) {
    auto components = std::move(pending_component_destroys_);
    pending_component_destroys_.clear();
    for (Component* c : components) DestroyComponentNow(*c);
    auto objects = std::move(pending_destroys_);
    pending_destroys_.clear();
    for (GameObject* o : objects) DestroyNow(*o);
  }
}

void Engine::Compact() {
  if (!needs_compaction_) return;
  needs_compaction_ = false;
  // Only what changed is visited: walking every object and component each time something is destroyed
  // costs as much as the whole scene, most frames of a fight.
  for (GameObject* o : compact_owners_)
    if (!o->IsDestroyed()) {
      std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
      ++o->components_version_;
    }
  compact_owners_.clear();
  // The engine-wide lists keep their empty places until they make up an eighth of the list: closing them
  // walks (and re-numbers) everything behind the first, a cache miss per entry in a crowd, and a fight
  // destroys something nearly every frame.
  if (destroyed_objects_ > 0 && destroyed_objects_ * 8 >= objects_.size()) {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
    destroyed_objects_ = 0;
  }
  if (compact_first_slot_ < components_.size() && free_component_slots_ * 8 >= components_.size()) {
    const auto from = components_.begin() + static_cast<std::ptrdiff_t>(compact_first_slot_);
    components_.erase(std::remove(from, components_.end(), nullptr), components_.end());
    for (size_t i = compact_first_slot_; i < components_.size(); ++i) components_[i]->engine_slot_ = i;
    compact_first_slot_ = static_cast<size_t>(-1);
    free_component_slots_ = 0;
  }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.GetTransform().Parent()) {
    log_.Warning("DontDestroyOnLoad only works for root objects: " + object.Name());
    return;
  }
  object.SetSceneRecursive(*persistent_scene_);
}

// ---- scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
  builders_[index] = SceneRecord{std::move(name), std::move(builder)};
}

std::string Engine::SceneName(int index) const {
  auto it = builders_.find(index);
  return it == builders_.end() ? std::string() : it->second.name;
}

void Engine::LoadScene(int index) {
  auto load = LoadSceneAsync(index);
  if (!load || load->failed_) return;
  load->built_frame_ = -2;  // a plain load activates in the frame it was asked for
  if (!in_frame_) {
    ProcessSceneLoads();
    Compact();
  }
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(int index) {
  auto load = std::make_shared<SceneLoad>();
  load->index_ = index;
  if (!HasScene(index)) {
    log_.Error("Scene index " + std::to_string(index) + " is not registered");
    load->failed_ = true;
    load->done_ = true;
    return load;
  }
  loads_.push_back(load);
  return load;
}

bool Engine::BuildScene(SceneLoad& load) {
  const SceneRecord& record = builders_.at(load.index_);
  scenes_.push_back(std::make_unique<Scene>(*this, load.index_, record.name));
  Scene& scene = *scenes_.back();
  load.staged_ = &scene;
  if (record.builder) {
    try {
      record.builder(scene);
    } catch (const std::exception& e) {
      log_.Error("Exception while building scene " + record.name + ": " + e.what());
    }
  }
  load.built_ = true;
  load.built_frame_ = load.built_frame_ == -2 ? -2 : time_.frame_count_;
  load.progress_ = 0.9f;
  return true;
}

void Engine::UnloadScene(Scene& scene) {
  for (auto& s : systems_) s->SceneUnloading(scene);
  std::vector<GameObject*> roots = scene.RootObjects();
  // Every object hears its disable hook before any destroy hook runs.
  for (GameObject* o : roots)
    if (o->active_in_hierarchy_) {
      o->active_self_ = false;
      Deactivate(*o);
    }
  for (GameObject* o : roots) DestroyNow(*o);
  scene.live_ = false;
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

void Engine::ActivateScene(SceneLoad& load) {
  Scene& scene = *load.staged_;
  if (active_scene_) UnloadScene(*active_scene_);
  active_scene_ = &scene;
  scene.live_ = true;
  for (GameObject* o : scene.RootObjects()) RefreshActive(*o);
  load.progress_ = 1.0f;
  load.done_ = true;
  log_.Info("Scene loaded: " + std::to_string(scene.Index()) + " " + scene.Name());
  SceneLoaded.Raise(scene);
}

void Engine::ProcessSceneLoads() {
  while (!loads_.empty()) {
    auto load = loads_.front();
    if (!load->built_) BuildScene(*load);
    bool plain = load->built_frame_ == -2;
    // An asynchronous load shows its progress for at least one frame before it activates.
    if (!plain && (!load->allow_activation_ || load->built_frame_ == time_.frame_count_)) return;
    loads_.pop_front();
    ActivateScene(*load);
  }
}

}  // namespace mc
