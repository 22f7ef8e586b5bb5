// Animator: controller binding, parameters, playback requests and state queries.
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

}  // namespace

// The loop index is the enum value of the bone, so bone_names_ can be read directly by HumanBone.
Animator::Animator() {
  for (size_t i = 0; i < bone_names_.size(); ++i) bone_names_[i] = DefaultBoneName(static_cast<HumanBone>(i));
}

// Only stores the controller. Binding waits for OnCreate, when the engine and its log can be
// reached.
Animator::Animator(std::shared_ptr<AnimatorController> controller) : Animator() {
  controller_ = std::move(controller);
}

// system_ is null when the animator never registered, or when the animation system went first and
// cleared it. Otherwise Unregister nulls the entries in both of its lists, so no pass follows a
// pointer to freed memory.
Animator::~Animator() {
  if (system_) system_->Unregister(*this);
}

void Animator::OnCreate() {
  Engine& engine = GetEngine();
  AnimationSystem* system = engine.GetSystem<AnimationSystem>();
  // Installing adds a system, which must not happen while the engine walks its systems, so inside
  // a frame only an existing one is used. Without one the animator still binds below: parameters
  // and direct Update calls work, but no pass steps it.
  if (!system && !engine.InFrame()) system = &AnimationSystem::Install(engine);
  if (system)
    system->Register(*this);
  else
    GetLog().Error("Animator on \"" + Owner().Name() +
                   "\": no AnimationSystem in this engine (install it at start-up); it will not play");
  EnsureBound();
}

void Animator::OnEnable() { EnsureBound(); }

void Animator::OnDisable() {
  // No pass follows while it is off: the parts take the pose they would have had.
  if (pose_skipped_ && !evaluating_) CatchUpPose();
  // This test comes after the catch-up because that needs the binding: once bound_ is false,
  // CatchUpPose returns without posing.
  if (keep_state_on_disable_) return;
  // A hook called from this animator's own pass may disable it while layers_ is being walked. The
  // reset then waits for the end of Evaluate.
  if (evaluating_)
    reset_pending_ = true;
  else
    bound_ = false;  // rebinds (defaults, no exit calls) when next used
}

std::string Animator::Who() const { return "Animator on \"" + Owner().Name() + "\""; }

// The key identifies the problem while the text also names the object. With a controller the
// record of reported keys is kept there, so figures sharing it don't repeat one mistake each;
// without one, each animator keeps its own set.
void Animator::Report(std::string_view key, const std::string& text) const {
  if (controller_) {
    controller_->ReportOnce(GetLog(), key, text);
  } else if (!reported_local_.count(key)) {
    reported_local_.emplace(key);
    GetLog().Error(text);
  }
}

void Animator::ReportNoController() const { Report("no-controller", Who() + " has no controller"); }

// Tested between the stages of a pass, since a behaviour, event or component hook may destroy or
// disable the animator at any of them.
bool Animator::Halted() const { return IsDestroyed() || !IsActiveAndEnabled(); }

// ---- binding --------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // The running pass holds indices and pointers into the current controller, so it must stay in
  // place until the pass ends. A second call in the same pass replaces the first.
  if (evaluating_) {
    pending_controller_ = std::move(controller);
    controller_pending_ = true;
    return;
  }
  controller_ = std::move(controller);
  bound_ = false;
  EnsureBound();
}

void Animator::Rebind() {
  if (evaluating_)
    reset_pending_ = true;
  else
    Bind();
}

// Called before each use of the binding. A version that differs from the bound one means the
// controller changed since, and everything is rebuilt, parameter values included. During a pass it
// does nothing, because Bind would clear the layers being stepped.
void Animator::EnsureBound() {
  if (!controller_ || evaluating_) return;
  if (!bound_ || bound_version_ != controller_->Version()) Bind();
}

// Drops all runtime state and builds it again from the controller. No exit calls are made for open
// states, and without a controller it stops after the clearing, leaving the animator unbound.
void Animator::Bind() {
  // Bones go back to their rest pose before the new binding captures it again.
  for (size_t i = 0; i < bones_.size(); ++i)
    if (GameObject* o = bone_objects_[i].Get(); o && bones_[i].found) {
      o->GetTransform().SetLocalPosition((*bone_rest_)[i].position);
      o->GetTransform().SetLocalRotation((*bone_rest_)[i].rotation);
    }
  bones_.clear();
  bone_objects_.clear();
  bone_rest_.reset();
  bones_bound_ = false;
  pose_skipped_ = false;
  params_.clear();
  layers_.clear();
  behaviours_.clear();
  behaviour_begin_.clear();
  has_behaviours_ = false;
  // Without this, DeltaPosition and Velocity would go on reporting the motion of the previous
  // binding until the next pass.
  delta_position_ = Vec3(0.0f);
  delta_rotation_ = kIdentity;
  bound_ = false;
  if (!controller_) return;

  controller_->Compile(GetLog());
  bound_ = true;
  // Read after Compile, so that the version it leaves behind is the one EnsureBound compares with.
  bound_version_ = controller_->Version();

  const auto& parameters = controller_->Parameters();
  // params_ runs parallel to the controller's parameter list: an index from FindParameter is valid
  // in both.
  params_.Reset(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& p = parameters[i];
    ParamValue& v = params_[i];
    // The value is a union, so only the member of the parameter's type is written. Triggers share
    // b with bools.
    switch (p.type) {
      case AnimatorParameterType::Float: v.f = p.default_float; break;
      case AnimatorParameterType::Int: v.i = p.default_int; break;
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: v.b = p.default_bool; break;
    }
  }

  const auto& layers = controller_->Layers();
  layers_.Reset(layers.size());
  for (size_t l = 0; l < layers.size(); ++l) {
    LayerRuntime& rt = layers_[l];
    // The first layer weighs 1 whatever its definition says, and SetLayerWeight refuses to change
    // it.
    rt.weight = l == 0 ? 1.0f : layers[l].default_weight;
    // A negative index means the layer has no default state: its slot stays empty and isn't
    // prepared.
    rt.current.state = layers[l].default_state_index;
    if (rt.current.state >= 0) PrepareSlot(static_cast<int>(l), rt.current);
    for (const AnimatorState& s : layers[l].states) {
      // Records where this state's behaviours begin, counting states across all layers. States
      // with 2, 0 and 1 behaviours give 0, 2, 2 and, with the closing entry, 3, so state n owns
      // the range from entry n up to entry n + 1. Factories that are empty or return null add
      // nothing and leave the ranges right.
      behaviour_begin_.push_back(static_cast<std::uint32_t>(behaviours_.size()));
      for (const BehaviourFactory& f : s.behaviours)
        if (auto b = f ? f() : nullptr) behaviours_.push_back(std::move(b));
    }
  }
  // The closing entry gives the last state an end, so that no state needs a special case.
  behaviour_begin_.push_back(static_cast<std::uint32_t>(behaviours_.size()));
  has_behaviours_ = !behaviours_.empty();
}

// ---- parameters -----------------------------------------------------------------------------------

int Animator::Param(std::string_view name, AnimatorParameterType wanted, bool trigger_ok) const {
  if (!controller_) {
    ReportNoController();
    return -1;
  }
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    Report(std::string("param:") + std::string(name),
           Who() + ": no parameter \"" + std::string(name) + "\" in controller \"" + controller_->Name() + "\"");
    return -1;
  }
  const AnimatorParameterType type = controller_->Parameters()[static_cast<size_t>(index)].type;
  // GetBool passes trigger_ok to read triggers as well. SetBool doesn't, so a trigger is changed
  // only through SetTrigger and ResetTrigger.
  const bool fits = type == wanted || (trigger_ok && type == AnimatorParameterType::Trigger);
  if (!fits) {
    Report(std::string("type:") + TypeName(wanted) + ":" + std::string(name),
           Who() + ": parameter \"" + std::string(name) + "\" is a " + TypeName(type) + ", not a " + TypeName(wanted));
    return -1;
  }
  // The name is known to the controller, but the values may be unbound or come from a shorter,
  // older parameter list. Returning -1 keeps callers from indexing past params_.
  return static_cast<size_t>(index) < params_.size() && bound_ ? index : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  // Binding comes first, here and in the other setters: Bind fills in the defaults, so a value
  // stored before it would be lost.
  EnsureBound();
  if (int i = Param(name, AnimatorParameterType::Bool, false); i >= 0) params_[static_cast<size_t>(i)].b = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  EnsureBound();
  if (int i = Param(name, AnimatorParameterType::Int, false); i >= 0) params_[static_cast<size_t>(i)].i = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  EnsureBound();
  if (int i = Param(name, AnimatorParameterType::Float, false); i >= 0) {
    params_[static_cast<size_t>(i)].f = value;
    // A direct set ends any damping under way; a later damped call starts from rest instead of
    // with the old speed.
    params_[static_cast<size_t>(i)].velocity = 0.0f;
  }
}

void Animator::SetFloat(std::string_view name, float value, float damp_time, float delta_time) {
  EnsureBound();
  int i = Param(name, AnimatorParameterType::Float, false);
  if (i < 0) return;
  ParamValue& p = params_[static_cast<size_t>(i)];
  // No damping time means a jump to the target. With a positive damping time but a delta_time of
  // zero or less, neither value nor velocity changes, so a paused caller leaves the spring as it
  // was.
  if (damp_time <= 0.0f) {
    p.f = value;
    p.velocity = 0.0f;
  } else if (delta_time > 0.0f) {
    p.f = SmoothDamp(p.f, value, p.velocity, damp_time, delta_time);
  }
}

void Animator::SetTrigger(std::string_view name) {
  EnsureBound();
  if (int i = Param(name, AnimatorParameterType::Trigger, false); i >= 0) params_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  EnsureBound();
  if (int i = Param(name, AnimatorParameterType::Trigger, false); i >= 0) params_[static_cast<size_t>(i)].b = false;
}

// Getters are const and can't bind. When there is no bound value yet they read the default from
// the controller, which is what binding would store; an unknown name reads as false, or as 0 in
// the other two getters.
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Bool, true);
  if (i >= 0) return params_[static_cast<size_t>(i)].b;
  const int d = controller_ ? controller_->FindParameter(name) : -1;
  return d >= 0 && controller_->Parameters()[static_cast<size_t>(d)].default_bool;
}

int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Int, false);
  if (i >= 0) return params_[static_cast<size_t>(i)].i;
  const int d = controller_ ? controller_->FindParameter(name) : -1;
  return d >= 0 ? controller_->Parameters()[static_cast<size_t>(d)].default_int : 0;
}

float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Float, false);
  if (i >= 0) return params_[static_cast<size_t>(i)].f;
  const int d = controller_ ? controller_->FindParameter(name) : -1;
  return d >= 0 ? controller_->Parameters()[static_cast<size_t>(d)].default_float : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- states and requests --------------------------------------------------------------------------

bool Animator::ResolveState(std::string_view name, int layer, int& out_layer, int& out_state) const {
  if (!controller_) {
    ReportNoController();
    return false;
  }
  const auto& layers = controller_->Layers();
  // -1 stands for any layer, so only values below it or past the last layer are errors.
  if (layer >= static_cast<int>(layers.size()) || layer < -1) {
    Report("layer:" + std::to_string(layer), Who() + ": no layer " + std::to_string(layer) + " in controller \"" +
                                                 controller_->Name() + "\"");
    return false;
  }
  // The outputs are written only on a match, so a failed search leaves the caller's values alone.
  auto try_layer = [&](int l, std::string_view state_name) {
    const int s = layers[static_cast<size_t>(l)].FindState(state_name);
    if (s < 0) return false;
    out_layer = l;
    out_state = s;
    return true;
  };
  auto try_all = [&](std::string_view state_name) {
    if (layer >= 0) return try_layer(layer, state_name);
    // Layers are tried in order, so a name used on several of them resolves to the lowest.
    for (int l = 0; l < static_cast<int>(layers.size()); ++l)
      if (try_layer(l, state_name)) return true;
    return false;
  };
  // The whole name is tried before it is split, so a state whose own name contains a dot can still
  // be found.
  if (try_all(name)) return true;
  // "Layer.State"
  if (size_t dot = name.find('.'); dot != std::string_view::npos) {
    // Splits at the first dot: "Base.Attack.Heavy" looks for "Attack.Heavy" on layer "Base". If
    // the caller also gave a layer, the prefix must name that same one.
    const int l = controller_->FindLayer(name.substr(0, dot));
    if (l >= 0 && (layer < 0 || layer == l) && try_layer(l, name.substr(dot + 1))) return true;
  }
  Report("state:" + std::to_string(layer) + ":" + std::string(name),
         Who() + ": no state \"" + std::string(name) + "\"" +
             (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) + " in controller \"" +
             controller_->Name() + "\"");
  return false;
}

void Animator::Play(std::string_view state, int layer, float normalized_time) {
  EnsureBound();
  int l = -1, s = -1;
  // ResolveState checks against the controller, while layers_ belongs to the last binding. The
  // size test covers the two being out of step.
  if (!ResolveState(state, layer, l, s) || static_cast<size_t>(l) >= layers_.size()) return;
  LayerRuntime& rt = layers_[static_cast<size_t>(l)];
  // A layer holds one pending request, so the last Play or CrossFade before the next pass wins.
  // The current state doesn't change until then, and queries made right after the call still show
  // the old one.
  rt.request_kind = RequestKind::Play;
  rt.request = Request{s, normalized_time, 0.0f, false};
}

void Animator::CrossFade(std::string_view state, float normalized_duration, int layer, float normalized_offset) {
  EnsureBound();
  int l = -1, s = -1;
  if (!ResolveState(state, layer, l, s) || static_cast<size_t>(l) >= layers_.size()) return;
  LayerRuntime& rt = layers_[static_cast<size_t>(l)];
  rt.request_kind = RequestKind::Fade;
  // The values stay normalised, marked by the final false, until the pass applies the request. A
  // negative duration becomes 0.
  rt.request = Request{s, normalized_offset, std::max(0.0f, normalized_duration), false};
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixed_offset) {
  EnsureBound();
  int l = -1, s = -1;
  if (!ResolveState(state, layer, l, s) || static_cast<size_t>(l) >= layers_.size()) return;
  LayerRuntime& rt = layers_[static_cast<size_t>(l)];
  rt.request_kind = RequestKind::Fade;
  // As in CrossFade, but the final true marks duration and offset as seconds.
  rt.request = Request{s, fixed_offset, std::max(0.0f, seconds), true};
}

// Names and tag come from the controller's definition, timing from the slot. An empty slot or a
// layer out of range gives the default info, with valid false.
AnimatorStateInfo Animator::Info(int layer, const Slot& slot) const {
  AnimatorStateInfo info;
  if (!controller_ || slot.state < 0 || layer < 0 || static_cast<size_t>(layer) >= controller_->Layers().size())
    return info;
  const AnimatorControllerLayer& def = controller_->Layers()[static_cast<size_t>(layer)];
  const AnimatorState& st = def.states[static_cast<size_t>(slot.state)];
  info.valid = true;
  info.name = st.name;
  info.tag = st.tag;
  info.layer_name = def.name;
  info.normalized_time = slot.time;
  info.length = slot.length;
  info.speed = slot.speed;
  info.speed_multiplier = slot.multiplier;
  info.loop = slot.loop;
  return info;
}

bool AnimatorStateInfo::IsName(std::string_view n) const {
  if (!valid) return false;
  if (n == name) return true;
  // Compares with "Layer.State" without building that string. For "Base" and "Idle" the length
  // must be 4 + 1 + 4 = 9, which also keeps the index of the dot in range.
  return n.size() == layer_name.size() + 1 + name.size() && n.substr(0, layer_name.size()) == layer_name &&
         n[layer_name.size()] == '.' && n.substr(layer_name.size() + 1) == name;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (!bound_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
    // An animator that is not bound yet gives an invalid info silently; only a wrong layer on a
    // bound one is reported.
    if (controller_ && bound_)
      Report("layer:" + std::to_string(layer), Who() + ": no layer " + std::to_string(layer) + " in controller \"" +
                                                   controller_->Name() + "\"");
    return {};
  }
  return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  // IsInTransition also checks the binding and the layer range, so layers_ can be indexed below.
  if (!IsInTransition(layer)) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

AnimatorTransitionInfo Animator::GetTransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!IsInTransition(layer)) return info;
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  info.valid = true;
  info.normalized_time = NextWeight(l);
  info.duration = l.duration;
  info.any_state = l.origin == Origin::AnyState;
  info.from_request = l.origin == Origin::Request;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return bound_ && layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
         layers_[static_cast<size_t>(layer)].in_transition;
}

bool Animator::HasState(int layer, std::string_view state) const {
  // Asks the controller, so it works before binding, and it logs nothing. Only the plain state
  // name matches, not "Layer.State".
  if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= controller_->Layers().size()) return false;
  return controller_->Layers()[static_cast<size_t>(layer)].FindState(state) >= 0;
}

int Animator::LayerCount() const { return controller_ ? static_cast<int>(controller_->Layers().size()) : 0; }

int Animator::GetLayerIndex(std::string_view name) const { return controller_ ? controller_->FindLayer(name) : -1; }

float Animator::GetLayerWeight(int layer) const {
  if (!bound_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0.0f;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  EnsureBound();
  if (layer <= 0 || static_cast<size_t>(layer) >= layers_.size()) return;
  layers_[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

// last_dt_ is 0 until the first pass, which would otherwise divide by zero. A step of 0.1 m in a
// pass of 0.02 s reads as 5 m/s.
Vec3 Animator::Velocity() const { return last_dt_ > 0.0f ? delta_position_ / last_dt_ : Vec3(0.0f); }

Vec3 Animator::AngularVelocity() const {
  if (last_dt_ <= 0.0f) return Vec3(0.0f);
  const Vec3 a = glm::axis(delta_rotation_);
  // The turn of the last pass as axis times angle, over its time: 3 degrees in 0.02 s gives 150
  // degrees per second. Without a turn the angle is 0 and so is the result, whatever the axis.
  return a * (glm::degrees(glm::angle(delta_rotation_)) / last_dt_);
}

// ---- culling ---------------------------------------------------------------------------------------

void Animator::SetCullingMode(AnimatorCullingMode mode) {
  culling_mode_ = mode;
  if (mode == AnimatorCullingMode::AlwaysAnimate) {
    in_view_ = true;
    // RefreshView is no longer called in this mode, so a pose left out earlier has to be made up
    // here.
    if (pose_skipped_ && !evaluating_) CatchUpPose();
    return;
  }
  // An animator stays in the culling list when its mode goes back to AlwaysAnimate, and RenderPass
  // passes over it. The flag prevents a second entry. Without an animation system it stays unset,
  // so a later call can register, and in_view_ keeps its value.
  if (culling_registered_) return;
  if (AnimationSystem* system = GetEngine().GetSystem<AnimationSystem>()) {
    system->RegisterCulling(*this);
    culling_registered_ = true;
  }
}

// Starts from visible and can only be ruled out by a box that no camera shows, so a missing
// renderer, view list or CullGroup means the figure animates. The box is enlarged before the test:
// an extent of 1 counts as 1.35.
void Animator::RefreshView(RenderSystem* render, const std::vector<CameraCullView>* views) {
  bool seen = true;
  Bounds box;
  if (render && views && render->CullGroupBox(Owner(), box)) {
    // A little larger, for the parts a skipped pose may have left beyond the reach of the current one.
    box.extents = box.extents * 1.1f + Vec3(0.25f);
    seen = false;
    std::uint32_t layers = 0;
    bool layers_read = false;  // read only for a camera that draws some layers and has the box in view
    for (const CameraCullView& view : *views) {
      if (!view.frustum.Intersects(box)) continue;
      // A camera that draws all layers needs no layer test. For the others the figure's mask is
      // read once, at the first camera that has the box in view, and kept for the rest.
      if (view.layers != kAllLayers) {
        if (!layers_read) layers = render->CullGroupLayers(Owner());
        layers_read = true;
        if ((view.layers & layers) == 0) continue;
      }
      seen = true;
      break;
    }
  }
  // The next pass reads this flag to decide whether to pose. A figure just come into view had its
  // pose skipped this frame, so it is posed now, before drawing.
  in_view_ = seen;
  if (seen && pose_skipped_ && !Halted()) CatchUpPose();
}

// The pose the skipped passes left out, from the state the last pass reached: the parts, then the IK
// goals the OnIK hooks set in that pass.
void Animator::CatchUpPose() {
  if (evaluating_) return;
  pose_skipped_ = false;
  if (!controller_ || !bound_) return;  // the parts are at rest, as a reset leaves them
  PoseBones();
  const auto& defs = controller_->Layers();
  for (size_t li = 0; li < defs.size() && li < layers_.size(); ++li)
    if (defs[li].ik_pass) {
      // The goals belong to the whole animator, not to a layer, so they are applied once, at the
      // first layer with the IK pass, and the loop ends.
      if (ik_weights_set_) ApplyIK();
      break;
    }
}

// ---- the pass -------------------------------------------------------------------------------------

void Animator::Step(float scaled_dt) {
  Evaluate(update_mode_ == AnimatorUpdateMode::UnscaledTime ? GetTime().UnscaledDeltaTime() : scaled_dt);
}

void Animator::Update(float dt) { Evaluate(dt); }

void Animator::Evaluate(float dt) {
  // A hook that calls Update from inside the pass would step the layers while they are being
  // stepped.
  if (evaluating_) {
    Report("reentrant", Who() + ": Update called from inside its own pass; ignored");
    return;
  }
  if (!controller_ || dt <= 0.0f || Halted()) return;
  EnsureBound();
  evaluating_ = true;
  last_dt_ = dt;
  // The layer steps add their root motion to these two, so they start each pass at zero.
  root_local_ = Vec3(0.0f);
  root_turn_ = 0.0f;
  // evaluating_ blocks rebinding, so the list keeps its size although the steps run user code.
  // That code may halt the animator, after which the remaining layers and stages are left out.
  for (size_t l = 0; l < layers_.size() && !Halted(); ++l) StepLayer(static_cast<int>(l), dt);
  if (!Halted()) {
    // in_view_ comes from the last check before drawing, so it is one frame old here; RefreshView
    // makes up for it.
    if (culling_mode_ == AnimatorCullingMode::AlwaysAnimate || in_view_) {
      PoseBones();
      pose_skipped_ = false;
    } else {
      if (!bones_bound_) BindBones();  // the rest pose is captured before anything moves the parts
      pose_skipped_ = true;
    }
  }
  if (!Halted()) RootMotionStage();
  if (!Halted()) IKStage();
  // Cleared before the deferred changes below, because EnsureBound does nothing while it is set.
  evaluating_ = false;
  if (controller_pending_) {
    controller_pending_ = false;
    controller_ = std::move(pending_controller_);
    // Forces the binding even if the new controller happens to have the same version number as the
    // old one.
    bound_ = false;
    EnsureBound();
  } else if (reset_pending_) {
    reset_pending_ = false;
    // A halted animator is only marked unbound, as OnDisable does outside a pass; it binds again
    // when next used.
    if (Halted()) bound_ = false; else Bind();
  }
}

}  // namespace mc
