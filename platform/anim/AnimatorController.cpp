// Controller data: parameters, layers, and the name resolution that turns them into indices.
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace mc {

namespace {

// Collects parameters and layers by name, then checks and resolves them together. Add calls append
// and bump version_; Compile compares it with compiled_version_ and, when they differ, lays out
// one flat binding table for all layers before walking each layer's states, transitions and
// conditions. A parameter or destination name that cannot be resolved becomes -1 and is logged
// through ReportOnce, so compiling goes on past bad content. The resulting indices hold only for
// the version they were compiled from.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot:
      return type == AnimatorParameterType::Bool;
    default:
      return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
  }
}

}  // namespace



AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddParameter(AnimatorParameter p) {
  // A duplicate keeps the first definition; Compile reports it.
  if (!parameter_lookup_.count(p.name)) parameter_lookup_.emplace(p.name, static_cast<int>(parameters_.size()));
  // A duplicate is appended too, so an index in the lookup stays equal to a position in
  // parameters_. The lookup comes first because this move takes p.name away.
  parameters_.push_back(std::move(p));
  Touch();
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float v) {
  return AddParameter({std::move(name), AnimatorParameterType::Float, v, 0, false});
}
AnimatorController& AnimatorController::AddInt(std::string name, int v) {
  return AddParameter({std::move(name), AnimatorParameterType::Int, 0.0f, v, false});
}
AnimatorController& AnimatorController::AddBool(std::string name, bool v) {
  return AddParameter({std::move(name), AnimatorParameterType::Bool, 0.0f, 0, v});
}
AnimatorController& AnimatorController::AddTrigger(std::string name) {
  return AddParameter({std::move(name), AnimatorParameterType::Trigger, 0.0f, 0, false});
}

int AnimatorController::FindParameter(std::string_view name) const {
  auto it = parameter_lookup_.find(name);
  return it == parameter_lookup_.end() ? -1 : it->second;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name, float default_weight) {
  // The first layer gets weight 1 whatever the caller passes: AddLayer("Base", 0.3f) on an empty
  // controller stores 1.0. The deque keeps the returned reference valid when further layers are
  // appended.
  layers_.emplace_back(this, std::move(name), layers_.empty() ? 1.0f : default_weight);
  if (layers_.size() == 1) layers_.back().ik_pass = true;
  Touch();
  return layers_.back();
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::ReportOnce(Log& log, std::string_view key, const std::string& text) {
  // Compile does not clear reported_, so a mistake that survives an edit is not logged again.
  if (reported_.count(key)) return;
  reported_.emplace(key);
  log.Error(text);
}

// Gives each distinct bone name one index in order of first use, so clips sharing a bone share its
// index. Tracks Hips, Spine in one clip and Spine, Head in the next give 0, 1 and 1, 2. Compile
// clears the list, so indices from an earlier compile must not be kept.
int AnimatorController::BoneIndex(const std::string& bone) {
  auto it = std::find(bone_names_.begin(), bone_names_.end(), bone);
  if (it != bone_names_.end()) return static_cast<int>(it - bone_names_.begin());
  bone_names_.push_back(bone);
  return static_cast<int>(bone_names_.size() - 1);
}

// An Int is rejected, not converted. Both failures return -1, which callers store as the index.
int AnimatorController::ResolveFloat(Log& log, const std::string& parameter, const std::string& what) {
  const int index = FindParameter(parameter);
  const std::string prefix = "Animator controller \"" + name_ + "\": " + what;
  if (index < 0) {
    const std::string text = prefix + " uses unknown parameter \"" + parameter + "\"";
    ReportOnce(log, text, text);
    return -1;
  }
  if (parameters_[static_cast<size_t>(index)].type != AnimatorParameterType::Float) {
    const std::string text = prefix + " needs a float, but \"" + parameter + "\" is a " +
                             TypeName(parameters_[static_cast<size_t>(index)].type);
    ReportOnce(log, text, text);
    return -1;
  }
  return index;
}

void AnimatorController::Compile(Log& log) {
  if (compiled_version_ == version_) return;
  // Marked as done before the work and whatever errors turn up, so bad content is not compiled
  // again until the next Touch.
  compiled_version_ = version_;
  const std::string prefix = "Animator controller \"" + name_ + "\": ";

  // FindParameter gives the first definition's index, so a later twin fails the comparison: with
  // one name at 0 and 2, entry 2 is reported and entry 0 is not.
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (FindParameter(parameters_[i].name) != static_cast<int>(i)) {
      const std::string text = prefix + "parameter \"" + parameters_[i].name + "\" is defined twice";
      ReportOnce(log, text, text);
    }

  bone_names_.clear();
  bindings_.clear();
  layer_state_offset_.clear();
  total_states_ = 0;
  max_children_ = 1;
  // Offsets must be complete before CompileLayer writes to bindings_. Layers of 3 and 2 states get
  // offsets 0 and 3 with a total of 5, so state 1 of layer 1 uses slot 4.
  for (size_t l = 0; l < layers_.size(); ++l) {
    layer_state_offset_.push_back(total_states_);
    total_states_ += static_cast<int>(layers_[l].states.size());
  }
  // The table was cleared above, so its slots start afresh with both parameters at -1. It is not
  // resized again during the layer loop, which keeps CompileLayer's binding reference valid.
  bindings_.resize(static_cast<size_t>(total_states_));
  for (size_t l = 0; l < layers_.size(); ++l) CompileLayer(log, static_cast<int>(l));
}

void AnimatorController::CompileLayer(Log& log, int layer_index) {
  AnimatorControllerLayer& layer = layers_[static_cast<size_t>(layer_index)];
  const std::string prefix = "Animator controller \"" + name_ + "\", layer \"" + layer.name + "\": ";

  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.FindState(layer.states[i].name) != static_cast<int>(i)) {
      const std::string text = prefix + "state \"" + layer.states[i].name + "\" is defined twice";
      ReportOnce(log, text, text);
    }

  // State 0 stands in when no default is named, and also when the named one is unknown; -1 means
  // the layer has no states.
  layer.default_state_index = layer.states.empty() ? -1 : 0;
  if (!layer.default_state.empty()) {
    const int found = layer.FindState(layer.default_state);
    if (found >= 0) {
      layer.default_state_index = found;
    } else {
      const std::string text = prefix + "unknown default state \"" + layer.default_state + "\"";
      ReportOnce(log, text, text);
    }
  }

  for (AnimatorTransition& t : layer.any_state_transitions) CompileTransition(log, layer, "any state", t);

  for (size_t s = 0; s < layer.states.size(); ++s) {
    AnimatorState& state = layer.states[s];
    const std::string where = "layer \"" + layer.name + "\", state \"" + state.name + "\"";
    for (AnimatorTransition& t : state.transitions) CompileTransition(log, layer, "\"" + state.name + "\"", t);
    state.speed_parameter_index =
        state.speed_parameter.empty() ? -1 : ResolveFloat(log, state.speed_parameter, where + " speed");

    StateBinding& binding = bindings_[static_cast<size_t>(layer_state_offset_[static_cast<size_t>(layer_index)]) + s];
    std::vector<const AnimationClip*> clips;
    // A tree wins over a clip when both are set; with neither, clips stays empty and child_count
    // is 0.
    if (state.motion.tree) {
      const BlendTree& tree = *state.motion.tree;
      binding.parameter_x = ResolveFloat(log, tree.ParameterX(), where + " blend tree");
      if (tree.Type() == BlendTreeType::Freeform2D)
        binding.parameter_y = ResolveFloat(log, tree.ParameterY(), where + " blend tree");
      if (tree.DroppedChildren() > 0) {
        const std::string text = "Animator controller \"" + name_ + "\": " + where + " has a blend tree with more than " +
                                 std::to_string(kMaxBlendChildren) + " children; the rest are ignored";
        ReportOnce(log, text, text);
      }
      if (tree.ChildCount() == 0) {
        const std::string text = "Animator controller \"" + name_ + "\": " + where + " has an empty blend tree";
        ReportOnce(log, text, text);
      }
      // Null clips are kept so that position c still matches the tree's child c; the loop below
      // leaves their track lists empty.
      for (const BlendTreeChild& c : tree.Children()) clips.push_back(c.clip.get());
    } else if (state.motion.clip) {
      clips.push_back(state.motion.clip.get());
    }
    binding.child_count = clips.size();
    max_children_ = std::max(max_children_, clips.size());
    binding.track_bones.resize(clips.size());
    for (size_t c = 0; c < clips.size(); ++c) {
      if (!clips[c]) continue;
      for (const BoneTrack& track : clips[c]->BoneTracks()) binding.track_bones[c].push_back(BoneIndex(track.bone));
    }
  }
}

void AnimatorController::CompileTransition(Log& log, const AnimatorControllerLayer& layer, const std::string& from,
                                           AnimatorTransition& t) {
  const std::string prefix = "Animator controller \"" + name_ + "\", layer \"" + layer.name +
                             "\": transition from " + from + " to \"" + t.destination + "\"";
  t.destination_index = layer.FindState(t.destination);
  if (t.destination_index < 0) {
    const std::string text = prefix + " leads to an unknown state";
    ReportOnce(log, text, text);
  }
  if (t.conditions.empty() && !t.has_exit_time) {
    const std::string text = prefix + " has neither conditions nor an exit time; it is never taken";
    ReportOnce(log, text, text);
    t.destination_index = -1;
  }
  // Runs even after a bad destination, so one compile reports the condition errors as well.
  for (AnimatorCondition& c : t.conditions) {
    c.parameter_index = FindParameter(c.parameter);
    if (c.parameter_index < 0) {
      const std::string text = prefix + " uses unknown parameter \"" + c.parameter + "\"";
      ReportOnce(log, text, text);
      continue;
    }
    c.parameter_type = parameters_[static_cast<size_t>(c.parameter_index)].type;
    if (!ModeFits(c.mode, c.parameter_type)) {
      const std::string text = prefix + " tests the " + TypeName(c.parameter_type) + " \"" + c.parameter +
                               "\" in a way that does not fit its type";
      ReportOnce(log, text, text);
      // A misfit ends as -1 just like an unknown name, for example If on a Float or IfNot on a
      // Trigger.
      c.parameter_index = -1;
    }
  }
}

}  // namespace mc
