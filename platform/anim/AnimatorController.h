// AnimatorController: shared state-machine data (parameters and layers) that animators play.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorControllerLayer.h"
#include "platform/runtime/Log.h"

namespace mc {

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float default_float = 0.0f;
  int default_int = 0;
  bool default_bool = false;  // bools and triggers
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Built by content once, then shared by every animator that plays it. Names are resolved when the first
// animator binds it (and again after any edit); each content error is logged once.
class AnimatorController {
 public:
  explicit AnimatorController(std::string name);
  static std::shared_ptr<AnimatorController> Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
  }
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  const std::string& Name() const { return name_; }

  AnimatorController& AddFloat(std::string name, float default_value = 0.0f);
  AnimatorController& AddInt(std::string name, int default_value = 0);
  AnimatorController& AddBool(std::string name, bool default_value = false);
  AnimatorController& AddTrigger(std::string name);
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  int FindParameter(std::string_view name) const;  // -1 when unknown

  AnimatorControllerLayer& AddLayer(std::string name, float default_weight = 1.0f);
  std::deque<AnimatorControllerLayer>& Layers() { return layers_; }
  const std::deque<AnimatorControllerLayer>& Layers() const { return layers_; }
  int FindLayer(std::string_view name) const;

  // Resolves names to indices. Does nothing when nothing changed since the last call.
  void Compile(Log& log);
  // Bumped by every structural edit; animators rebind when it changes.
  std::uint64_t Version() const { return version_; }
  void Touch() { ++version_; }

  // Writes text once per key over this controller's life, so a wrong name used by many animators (or
  // every frame) gives one line.
  void ReportOnce(Log& log, std::string_view key, const std::string& text);

  // Compiled tables, valid after Compile.
  struct StateBinding {
    int parameter_x = -1;  // blend-tree parameters
    int parameter_y = -1;
    size_t child_count = 0;
    std::vector<std::vector<int>> track_bones;  // per child clip, per bone track: index into BoneNames()
  };
  const std::vector<std::string>& BoneNames() const { return bone_names_; }
  int LayerStateOffset(int layer) const { return layer_state_offset_[static_cast<size_t>(layer)]; }
  int TotalStates() const { return total_states_; }
  size_t MaxChildren() const { return max_children_; }
  const StateBinding& Binding(int layer, int state) const {
    return bindings_[static_cast<size_t>(LayerStateOffset(layer) + state)];
  }

 private:
  AnimatorController& AddParameter(AnimatorParameter p);
  void CompileLayer(Log& log, int layer_index);
  void CompileTransition(Log& log, const AnimatorControllerLayer& layer, const std::string& from,
                         AnimatorTransition& t);
  int ResolveFloat(Log& log, const std::string& parameter, const std::string& what);
  int BoneIndex(const std::string& bone);

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> parameter_lookup_;
  std::deque<AnimatorControllerLayer> layers_;
  std::uint64_t version_ = 1;
  std::uint64_t compiled_version_ = 0;
  std::unordered_set<std::string, StringHash, std::equal_to<>> reported_;

  std::vector<std::string> bone_names_;
  std::vector<int> layer_state_offset_;
  std::vector<StateBinding> bindings_;
  int total_states_ = 0;
  size_t max_children_ = 1;
};

}  // namespace mc
