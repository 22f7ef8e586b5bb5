// Engine: owns every runtime subsystem, the scene objects and the frame loop.
#pragma once

#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/input/InputRegistry.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/DeviceSettings.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Registries.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/storage/PrefStore.h"

namespace mc {

// A subsystem that takes part in the frame (physics, animation, rendering). Called in registration order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PhysicsStep(float /*fixed_dt*/) {}  // simulate one step, then deliver its contacts
  virtual void AnimationPass(float /*dt*/) {}
  virtual void RenderPass() {}
  virtual void EndOfFrame() {}
  virtual void ObjectDestroyed(GameObject& /*object*/) {}
  // An object became active or inactive in the hierarchy (after its own hooks ran).
  virtual void ObjectActivationChanged(GameObject& /*object*/, bool /*active*/) {}
  // An object moved to another layer; systems that keep a copy of the layer (culling, contact filters)
  // update it here.
  virtual void ObjectLayerChanged(GameObject& /*object*/) {}
  // The object was moved under another parent (or to the top), with its subtree.
  virtual void ObjectParentChanged(GameObject& /*object*/) {}
  virtual void SceneUnloading(Scene& /*scene*/) {}
  // Writes the last rendered frame to a PNG; false when this system draws nothing.
  virtual bool Screenshot(const std::string& /*png_path*/) { return false; }
};

struct EngineOptions {
  std::uint32_t seed = 1;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of frame_dt real seconds (clamped to Time::kMaxFrameDelta).
  void Tick(float frame_dt);
  bool InFrame() const { return in_frame_; }
  bool Headless() const { return options_.headless; }

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  void SetTimeScale(float scale) { time_.SetTimeScale(scale); }
  Log& GetLog() { return log_; }
  Random& GetRandom() { return random_; }
  InputRegistry& Input() { return input_; }
  Scheduler& GetScheduler() { return scheduler_; }
  MainThreadQueue& MainThread() { return main_thread_; }
  LayerRegistry& Layers() { return layers_; }
  CommandRegistry& Commands() { return commands_; }
  StateRegistry& State() { return state_; }
  Settings& GetSettings() { return settings_; }
  DeviceSettings& Device() { return device_; }
  // The preference store; memory only until the app opens its file.
  PrefStore& Prefs() { return prefs_; }

  template <class T, class... A>
  T& AddSystem(A&&... args) {
    auto system = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Objects. Without a scene they go to the active scene.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  GameObject& CreateObjectIn(Scene& scene, std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
  // Destroyed at the end of this frame, or after delay seconds of game time.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component);
  // Destroyed at once; memory is kept until the end of the frame so callers mid-iteration stay safe.
  void DestroyImmediate(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  // Lookups over the loaded scenes, in creation order; inactive objects only when asked for.
  template <class T>
  T* FindFirst(bool include_inactive = false) const {
    for (Component* c : components_)
      if (c && (include_inactive || c->Owner().ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool include_inactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && (include_inactive || c->Owner().ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  GameObject* FindObject(std::string_view name, bool include_inactive = false) const;
  std::size_t ObjectCount() const;
  std::size_t ComponentCount() const;

  // Scenes by build index.
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  bool HasScene(int index) const { return builders_.count(index) != 0; }
  std::string SceneName(int index) const;
  // Completes at the end of the frame, or at once when called between frames.
  void LoadScene(int index);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  Scene* ActiveScene() const { return active_scene_; }
  Scene& PersistentScene() { return *persistent_scene_; }
  Event<Scene&> SceneLoaded;  // after the new scene's creation and enable hooks, before its first frame
  // Raised by the analytics service for every event it logs, so traces and tests can see them.
  Event<const std::string&> AnalyticsLogged;
  // Asks the systems for a screenshot; false (and a log line) when nothing is drawn.
  bool Screenshot(const std::string& png_path);

  // Runs a hook, logging an exception that escapes it with the hook and object name.
  template <class F>
  void SafeCall(Component& c, const char* hook, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportHookException(c, hook, e.what());
    } catch (...) {
      ReportHookException(c, hook, "unknown exception");
    }
  }
  // Calls f on every live component of an active object, enabled or not (contacts, animation events).
  template <class F>
  void SendToComponents(GameObject& object, const char* hook, F&& f) {
    if (!object.ActiveInHierarchy()) return;
    auto& list = object.Components();
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i].get();
      if (!c->IsDestroyed()) SafeCall(*c, hook, [&] { f(*c); });
      if (!object.ActiveInHierarchy()) return;
    }
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;
  friend class Transform;

  struct SceneRecord {
    std::string name;
    SceneBuilder builder;
  };
  struct TimedDestroy {
    double due;
    Ref<GameObject> object;
  };

  GameObject& NewObject(Scene& scene, std::string name, Transform* parent, bool limbo);
  void ReportHookException(Component& c, const char* hook, const char* what);
  void Register(Component& c);
  void SetActive(GameObject& o, bool active);
  void RefreshActive(GameObject& o);
  void Activate(GameObject& o);
  void Deactivate(GameObject& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void RunStarts();
  // The components a per-frame hook visits: started, enabled, on an active object and using the hook, in
  // creation order. Components join and leave as that changes, so a pass never walks the whole scene (most
  // components use no per-frame hook, and at crowd sizes reading each one costs a cache miss).
  struct HookEntry {
    std::uint64_t order;
    Component* component;  // null once it left; the slot goes when no pass is walking the list
  };
  struct HookList {
    Component::Hook hook;
    std::vector<HookEntry> entries;
    std::uint64_t inserts = 0;  // a pass re-finds its place after an insertion
    size_t left = 0;            // empty slots waiting to go
    int walking = 0;
  };
  enum { kListPhysicsStep, kListUpdate, kListLateUpdate, kHookListCount };
  void JoinHookLists(Component& c);
  void LeaveHookLists(Component& c);
  void LeaveHookList(Component& c, int list);
  void HookPauseChanged(Component& c);
  template <class F>
  void Dispatch(int list, const char* name, F&& call);
  void DestroyNow(GameObject& o);
  void DestroyComponentNow(Component& c);
  void RunDestroys();
  void ProcessSceneLoads();
  bool BuildScene(SceneLoad& load);
  void ActivateScene(SceneLoad& load);
  void UnloadScene(Scene& scene);
  void Compact();

  EngineOptions options_;
  Log log_;
  Time time_;
  Random random_;
  InputRegistry input_;
  Scheduler scheduler_;
  MainThreadQueue main_thread_;
  LayerRegistry layers_;
  CommandRegistry commands_;
  StateRegistry state_;
  Settings settings_;
  DeviceSettings device_{options_.headless};
  PrefStore prefs_{log_};
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; freed at compaction
  std::vector<Component*> components_;                // creation order; null once destroyed
  std::uint64_t next_order_ = 1;
  HookList hook_lists_[kHookListCount] = {{Component::kHookPhysicsStep, {}},
                                          {Component::kHookUpdate, {}},
                                          {Component::kHookLateUpdate, {}}};
  std::vector<Ref<Component>> pending_starts_;
  std::vector<GameObject*> pending_destroys_;
  std::vector<Component*> pending_component_destroys_;
  std::vector<TimedDestroy> timed_destroys_;
  bool needs_compaction_ = false;
  // What the next compaction has to look at: objects that lost components, how many objects went, and the
  // first freed slot of components_ (a frame's destroys are mostly of things made late) and how many.
  std::vector<GameObject*> compact_owners_;
  size_t destroyed_objects_ = 0;
  size_t compact_first_slot_ = static_cast<size_t>(-1);
  size_t free_component_slots_ = 0;

  std::map<int, SceneRecord> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* persistent_scene_ = nullptr;
  std::deque<std::shared_ptr<SceneLoad>> loads_;
  bool in_frame_ = false;
};

}  // namespace mc
