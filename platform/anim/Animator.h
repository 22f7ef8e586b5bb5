// Animator: the component that plays an AnimatorController on its object: parameters, layers, states,
// transitions, behaviours, clip events, root motion, bones and IK.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/HumanBone.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"

namespace mc {

class AnimationSystem;
class RenderSystem;
struct CameraCullView;

enum class AnimatorUpdateMode : std::uint8_t {
  Normal,        // scaled frame time: paused at time scale 0
  UnscaledTime,  // real frame time
};

// Whether an animator poses its object's parts in a pass where no camera can show them.
enum class AnimatorCullingMode : std::uint8_t {
  AlwaysAnimate,      // every pass writes the pose (the default)
  SkipPoseOffScreen,  // crowd figures: see SetCullingMode
};

struct LookAtWeights {
  float weight = 0.0f;  // overall
  float body = 0.0f;    // share given to the "Spine" bone
  float head = 1.0f;    // share given to the "Head" bone
  float eyes = 0.0f;    // kept for callers; the rigs have no eye bones
  float clamp = 0.5f;   // 0: the head may turn fully round; 1: at most 90 degrees from the body's forward
};

// One animation pass (AnimationSystem, after frame updates and delayed calls) runs, per animator:
//   1. every layer in order: pending Play/CrossFade, time advance, clip events, end of a finished
//      transition (exit), the first transition whose conditions hold (enter), updates of open states;
//   2. bone poses from the clips' bone tracks;
//   3. root motion: OnStateMove of the behaviours, then OnRootMotion of the object's enabled components;
//      the delta is applied to the transform only when none of them overrides OnRootMotion and
//      ApplyRootMotion() is on;
//   4. IK: OnIK(layer) of the object's enabled components for each layer with the IK pass on, then the
//      goals are applied to the bones.
// Play/CrossFade/SetX called anywhere are seen by the next pass. A pass with zero time (time scale 0 in
// the normal update mode, or a disabled animator) is skipped entirely. See platform/anim/README.md for
// the rules on cross-fades, behaviours, events and interruption.
// Aligned to a cache line: the state a pass reads sits in the few lines right after the component's own.
class alignas(64) Animator : public Component {
 public:
  // Play's default time: from the start, unless the state is already playing (then nothing changes).
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  explicit Animator(std::shared_ptr<AnimatorController> controller);
  ~Animator() override;

  // Binds a controller: parameters take their defaults and each layer starts in its default state at the
  // next pass. Inside a pass the change waits for the end of this animator's pass.
  void SetController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
  // Back to the default states and parameter values, without exit calls.
  void Rebind();

  // Parameters by name. An unknown name or a wrong type is logged once (per controller and name).
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  // Moves towards value as a critically damped spring of damp_time seconds, advanced by delta_time.
  void SetFloat(std::string_view name, float value, float damp_time, float delta_time);
  // Stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // States by name ("Idle" or "Base.Idle"); layer -1 is the first layer with that state.
  void Play(std::string_view state, int layer = -1, float normalized_time = kKeepTime);
  // Duration as a fraction of the length of the state being left (at its speed); offset in normalised
  // time of the destination.
  void CrossFade(std::string_view state, float normalized_duration, int layer = -1, float normalized_offset = 0.0f);
  // Duration and offset in seconds.
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float fixed_offset = 0.0f);

  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  AnimatorStateInfo GetNextStateInfo(int layer) const;  // invalid unless in transition
  AnimatorTransitionInfo GetTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, std::string_view state) const;
  int LayerCount() const;
  int GetLayerIndex(std::string_view name) const;  // -1 when unknown
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // the first layer always weighs 1

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode UpdateMode() const { return update_mode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { update_mode_ = mode; }
  // Off (the default): disabling the animator or deactivating its object resets it, as Rebind does.
  bool KeepStateOnDisable() const { return keep_state_on_disable_; }
  void SetKeepStateOnDisable(bool keep) { keep_state_on_disable_ = keep; }

  // SkipPoseOffScreen: while the box of the CullGroup on this object (its parts' reach, as the cameras
  // test it) is outside the view of every camera, or the cameras draw none of its parts' layers, a pass
  // leaves the parts where they are and skips the IK goals; states, parameters, events, behaviours and
  // root motion run as always. Before the frame's drawing, a figure that comes into view gets its full
  // current pose. With no camera, no render system or no CullGroup on the object, it animates always.
  // Only for figures nothing reads the parts of (hit boxes, muzzles, rag-dolls copied from the pose).
  AnimatorCullingMode CullingMode() const { return culling_mode_; }
  void SetCullingMode(AnimatorCullingMode mode);
  // Whether the parts hold an older pose than the state machine's: the figure was out of view.
  bool PoseSkipped() const { return pose_skipped_; }

  // The first behaviour of type T over all states, or null.
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }

  // Root motion of the last pass (base layer only). Readable in OnRootMotion and OnStateMove.
  bool ApplyRootMotion() const { return apply_root_motion_; }
  void SetApplyRootMotion(bool on) { apply_root_motion_ = on; }
  Vec3 DeltaPosition() const { return delta_position_; }  // world space, metres
  Quat DeltaRotation() const { return delta_rotation_; }  // local: rotation = rotation * DeltaRotation()
  Vec3 Velocity() const;                                  // world m/s over the last pass
  Vec3 AngularVelocity() const;                           // local deg/s (about up for clip turn rates)

  // Bones: transforms found by name under the animated object (itself excluded), first match depth first.
  Transform* GetBoneTransform(HumanBone bone);
  Transform* FindBone(std::string_view name);
  void SetBoneName(HumanBone bone, std::string name);
  const std::string& BoneName(HumanBone bone) const;

  // IK goals in world space. Weights go back to 0 at the start of every IK stage, so OnIK sets them each
  // pass; positions and rotations are kept.
  void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].position; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return goals_[Index(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].position_weight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotation_weight; }
  void SetLookAtPosition(const Vec3& position) { look_at_position_ = position; }
  void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);
  Vec3 LookAtPosition() const { return look_at_position_; }
  const LookAtWeights& GetLookAtWeights() const { return look_at_; }

  // One pass with the animation system's frame time (scaled); the unscaled mode reads real frame time.
  void Step(float scaled_dt);
  // One pass of dt seconds now (tools, cutscenes, tests). Ignored when called from inside a pass.
  void Update(float dt);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  // Before the frame is drawn (AnimationSystem): whether a camera may show the figure now, and if so the
  // pose a skipped pass left out. Null views: no camera looks, so the figure animates always.
  void RefreshView(RenderSystem* render, const std::vector<CameraCullView>* views);
  void CatchUpPose();

  // What a pass reads of a slot comes first, with the first blend weights (a single clip's) in the same line.
  struct Slot {
    int state = -1;
    float time = 0.0f;       // normalised, unwrapped
    float prev_time = 0.0f;  // before this pass's advance
    float length = 1.0f;
    float speed = 1.0f;
    float multiplier = 1.0f;
    std::int16_t top_child = -1;
    std::uint8_t child_count = 0;
    bool open = false;  // the visit is open: it gets updates, events and its exit
    bool fresh = false;  // entered since the last advance: the next advance includes its start time
    bool lo_inclusive = false;
    bool loop = false;
    std::array<float, kMaxBlendChildren> weights{};
  };
  static_assert(kMaxBlendChildren <= 127);
  enum class Origin : std::uint8_t { None, Request, AnyState, Current, Next };
  enum class RequestKind : std::uint8_t { None, Play, Fade };
  struct Request {
    int state = -1;
    float time = 0.0f;
    float duration = 0.0f;
    bool fixed = false;
  };
  // A layer's state: a pass outside transitions reads only its first 44 bytes (flags, weight, current slot).
  struct LayerRuntime {
    bool started = false;
    bool in_transition = false;
    Origin origin = Origin::None;
    RequestKind request_kind = RequestKind::None;  // a pending Play/CrossFade, with its details in request
    float weight = 1.0f;
    Slot current;
    Slot next;
    float elapsed = 0.0f;  // seconds of animator time
    float duration = 0.0f;
    int transition_index = -1;
    const AnimatorTransition* transition = nullptr;
    Request request;
  };
  // One value per parameter, read as its type: f for floats, i for ints, b for bools and triggers.
  struct ParamValue {
    union {
      float f = 0.0f;
      int i;
      bool b;
    };
    float velocity = 0.0f;  // damped floats
  };
  // A few elements inside the animator (what most controllers need), more on the heap: a pass reads them
  // beside the animator's other state rather than from blocks of their own.
  template <class T, size_t N>
  class InlineList {
   public:
    InlineList() = default;
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return size_ <= N ? inline_.data() : heap_.get(); }
    const T* data() const { return size_ <= N ? inline_.data() : heap_.get(); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    void clear() { Reset(0); }
    // n elements of their default value.
    void Reset(size_t n) {
      size_ = static_cast<std::uint32_t>(n);
      heap_.reset();
      if (n <= N)
        for (size_t i = 0; i < n; ++i) inline_[i] = T{};
      else
        heap_ = std::make_unique<T[]>(n);
    }

   private:
    std::uint32_t size_ = 0;
    std::array<T, N> inline_{};
    std::unique_ptr<T[]> heap_;  // when more than N
  };
  // What posing reads per bone; the bone's handle is in bone_objects_ (read when the subtree changes shape)
  // and its rest pose in bone_rest_.
  struct BoneBinding {
    Transform* transform = nullptr;  // the bone's, while bones_shape_ holds; null when not found or gone
    bool found = false;
  };
  struct BoneRest {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
  };
  using BoneRestTable = std::vector<BoneRest>;
  // Figures built from one template have the same rest poses: they share one table (kept in the cache by
  // all of them) instead of reading a copy each.
  static std::shared_ptr<const BoneRestTable> ShareRest(BoneRestTable table);
  // The object's components that may still use a hook (their base version of it not yet called: a
  // component found not using it never does again), in list order, picked at a version of the list. A
  // stage offers its hook to these instead of reading every component of the object.
  struct HookPick {
    std::vector<Component*> users;
    std::uint64_t version = ~std::uint64_t{0};
    size_t listed = 0;  // the list's length at the pick: components added later follow in list order
  };
  struct IKGoalState {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    float position_weight = 0.0f;
    float rotation_weight = 0.0f;
  };

  static size_t Index(AvatarIKGoal goal) { return static_cast<size_t>(goal); }

  // Animator.cpp: binding and lookups.
  void Bind();
  void EnsureBound();
  bool Halted() const;
  std::string Who() const;
  void Report(std::string_view key, const std::string& text) const;
  void ReportNoController() const;
  int Param(std::string_view name, AnimatorParameterType wanted, bool trigger_ok) const;
  bool ResolveState(std::string_view name, int layer, int& out_layer, int& out_state) const;
  AnimatorStateInfo Info(int layer, const Slot& slot) const;
  void Evaluate(float dt);

  // AnimatorMachine.cpp: layer stepping, transitions, behaviours, events.
  void StepLayer(int layer, float dt);
  void StartLayer(int layer);
  void ApplyRequest(int layer);
  void PrepareSlot(int layer, Slot& slot);
  void Advance(Slot& slot, float dt);
  void FireEvents(int layer, const Slot& slot);
  void EvaluateTransitions(int layer);
  bool Eligible(const AnimatorTransition& t, const Slot& source) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  struct TransitionSpec {
    int destination = -1;
    bool keep_next = false;  // the next state (not the current one) is the source
    float duration = 0.0f;
    bool fixed = true;
    float offset = 0.0f;
    bool offset_in_seconds = false;
    const AnimatorTransition* transition = nullptr;
    Origin origin = Origin::None;
    int index = -1;
  };
  void StartTransition(int layer, const TransitionSpec& plan);
  bool ExitTimeReached(const Slot& slot, float exit_time) const;
  void CompleteTransition(int layer);
  float NextWeight(const LayerRuntime& l) const;
  void CallEnter(int layer, Slot& slot);
  void CallExit(int layer, Slot& slot);
  void CallUpdate(int layer, const Slot& slot);
  void CallMoves();

  // AnimatorMotion.cpp: root motion and bone poses.
  void AccumulateRootMotion(const LayerRuntime& l);
  void AccumulateSlotMotion(int layer, const Slot& slot, float weight);
  void RootMotionStage();
  void BindBones();
  int DriveBone(Transform& t);
  void PoseBones();
  void PoseSlot(int layer, const Slot& slot, float weight);

  // Calls call(c) for each enabled component that may use the hook, in the order a walk of the object's
  // live list would; false once the animator halted.
  template <class F>
  bool OfferHook(HookPick& pick, Component::Hook hook, F&& call);
  void PickHookUsers(HookPick& pick, Component::Hook hook);
  void PruneHookUsers(HookPick& pick, Component::Hook hook);

  // AnimatorIK.cpp.
  void IKStage();
  void ApplyIK();
  void SolveLimb(Transform& end, const Vec3& target);
  void ApplyLookAt();

  // ---- read or written by every pass, in the lines right after the component's fields ----
  std::shared_ptr<AnimatorController> controller_;
  std::uint64_t bound_version_ = 0;
  float speed_ = 1.0f;
  float last_dt_ = 0.0f;
  Vec3 root_local_{0.0f};
  float root_turn_ = 0.0f;
  AnimatorUpdateMode update_mode_ = AnimatorUpdateMode::Normal;
  AnimatorCullingMode culling_mode_ = AnimatorCullingMode::AlwaysAnimate;
  bool bound_ = false;
  bool evaluating_ = false;
  bool reset_pending_ = false;
  bool controller_pending_ = false;
  bool in_view_ = true;        // at the last check before drawing, or never checked
  bool pose_skipped_ = false;  // a pass since the last pose written left it out
  bool ik_weights_set_ = false;  // a goal or look-at weight was set since the last IK stage's reset
  bool apply_root_motion_ = true;
  bool bones_bound_ = false;
  bool bones_astray_ = false;  // a bone is not under the object (or not checked yet)
  bool has_behaviours_ = false;  // behaviours_ is not empty
  bool keep_state_on_disable_ = false;
  bool culling_registered_ = false;

  InlineList<ParamValue, 8> params_;
  Vec3 delta_position_{0.0f};
  Quat delta_rotation_{1, 0, 0, 0};
  HookPick root_motion_pick_;
  HookPick ik_pick_;  // the first layer has the IK pass unless turned off
  InlineList<LayerRuntime, 1> layers_;

  // ---- read by some passes only ----
  // The subtree shape stamp of the object when the bones' transforms were last checked: a bone leaves the
  // subtree (destroyed or moved away) only by a change of that stamp.
  std::uint64_t bones_shape_ = 0;
  std::vector<BoneBinding> bones_;  // controller bones first, then bones only IK drives
  std::vector<Ref<GameObject>> bone_objects_;  // beside bones_
  std::shared_ptr<const BoneRestTable> bone_rest_;  // beside bones_, never changed once shared
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
  std::vector<std::uint32_t> behaviour_begin_;  // per global state, plus one past the end
  std::array<IKGoalState, 4> goals_{};
  Vec3 look_at_position_{0.0f};
  LookAtWeights look_at_;

  // ---- read rarely ----
  std::shared_ptr<AnimatorController> pending_controller_;
  AnimationSystem* system_ = nullptr;  // where it is registered, until either goes
  mutable std::unordered_set<std::string, StringHash, std::equal_to<>> reported_local_;  // without a controller
  std::unordered_map<std::string, Ref<GameObject>, StringHash, std::equal_to<>> bone_cache_;
  std::array<std::string, static_cast<size_t>(HumanBone::Count)> bone_names_;
};

template <class F>
bool Animator::OfferHook(HookPick& pick, Component::Hook hook, F&& call) {
  bool prune = false;
  auto offer = [&](Component* c) {
    if (c->IsDestroyed() || !c->Enabled()) return true;
    if (c->UsesHook(hook)) call(*c);
    prune = prune || !c->UsesHook(hook);
    return !Halted();
  };
  for (size_t i = 0; i < pick.users.size(); ++i)
    if (!offer(pick.users[i])) return false;
  // The list changes length only with its version: at the pick's version nothing follows the pick, and
  // the list (a line of its own) stays unread.
  if (Owner().ComponentsVersion() != pick.version)
    for (size_t i = pick.listed; i < Owner().Components().size(); ++i)
      if (Component* c = Owner().Components()[i].get(); c != this && !offer(c)) return false;
  if (prune) PruneHookUsers(pick, hook);
  return true;
}

}  // namespace mc
