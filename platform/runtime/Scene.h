// Scene: one loaded level addressed by build index; scene builders fill it with objects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mc {

class Engine;
class GameObject;
class Transform;

class Scene {
 public:
  Scene(Engine& engine, int index, std::string name) : engine_(engine), index_(index), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int Index() const { return index_; }
  const std::string& Name() const { return name_; }
  // Live: activated and running. A scene being built is not live, so nothing in it runs a hook yet.
  bool IsLive() const { return live_; }
  Engine& GetEngine() const { return engine_; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class Engine;
  Engine& engine_;
  int index_;
  std::string name_;
  bool live_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a scene load: 0 to 0.9 while building, 1 once the scene is active.
class SceneLoad {
 public:
  int Index() const { return index_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  bool AllowActivation() const { return allow_activation_; }
  void SetAllowActivation(bool allow) { allow_activation_ = allow; }

 private:
  friend class Engine;
  int index_ = -1;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  bool allow_activation_ = true;
  bool built_ = false;
  std::int64_t built_frame_ = -1;
  Scene* staged_ = nullptr;
};

}  // namespace mc
