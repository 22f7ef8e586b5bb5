// Animator: stepping one layer's state machine: requests, time, events, transitions and behaviour calls.
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {
// A huge step on a tiny looping clip fires each event at most this many extra times in one pass.
constexpr int kMaxLoopsPerPass = 100;
}  // namespace

// Refreshes what the slot derives from its state and the current parameter values. Time, fresh and
// open are left alone, so it can run on a slot that is already playing; slot.state must be a valid
// index.
void Animator::PrepareSlot(int layer, Slot& slot) {
  const AnimatorControllerLayer& def = controller_->Layers()[static_cast<size_t>(layer)];
  const AnimatorState& st = def.states[static_cast<size_t>(slot.state)];
  const AnimatorController::StateBinding& binding = controller_->Binding(layer, slot.state);
  auto float_param = [&](int index, float fallback) {
    return index >= 0 && static_cast<size_t>(index) < params_.size() ? params_[static_cast<size_t>(index)].f
                                                                     : fallback;
  };
  slot.multiplier = float_param(st.speed_parameter_index, 1.0f);
  slot.speed = st.speed * slot.multiplier;
  if (st.motion.tree && st.motion.tree->ChildCount() > 0) {
    const BlendTree& tree = *st.motion.tree;
    const size_t n = tree.ChildCount();
    tree.Weights(float_param(binding.parameter_x, 0.0f), float_param(binding.parameter_y, 0.0f), slot.weights.data());
    float length = 0.0f;
    float best = -1.0f;
    slot.loop = false;
    for (size_t i = 0; i < n; ++i) {
      const AnimationClip* clip = tree.Children()[i].clip.get();
      const float w = slot.weights[i];
      // The blend's length is the weighted sum of its children's, a child without a clip counting
      // as 1: weights 0.25 and 0.75 on clips of length 1 and 2 give 0.25 + 1.5 = 1.75.
      length += w * (clip ? clip->Length() : 1.0f);
      // On equal weights the earlier child stays. FireEvents takes its events from this child
      // alone.
      if (w > best) best = w, slot.top_child = static_cast<std::int16_t>(i);
      if (clip && clip->Loop()) slot.loop = true;
    }
    slot.length = std::max(0.001f, length);
    slot.child_count = static_cast<std::uint8_t>(n);
  } else if (st.motion.clip) {
    slot.weights[0] = 1.0f;
    slot.length = st.motion.clip->Length();
    slot.loop = st.motion.clip->Loop();
    slot.top_child = 0;
    slot.child_count = 1;
  } else {
    // A state without motion still runs, at length 1, so exit times can be reached. A top_child of
    // -1 silences FireEvents, and a child_count of 0 leaves the motion and pose loops nothing to
    // do.
    slot.length = 1.0f;
    slot.loop = false;
    slot.top_child = -1;
    slot.child_count = 0;
  }
}

// Slot time is normalised, 1 being one run through the motion, and is not wrapped, so its whole
// part counts the loops: dt 0.1 at speed 2 and length 0.5 adds 0.4. Events, exit times and root
// motion then work on the span from prev_time to time. PrepareSlot must have set speed and length.
void Animator::Advance(Slot& slot, float dt) {
  slot.prev_time = slot.time;
  // The first span of a visit includes its lower end, so an event right at the entry time is hit.
  // Later spans leave it out, because the span before already covered that point.
  slot.lo_inclusive = slot.fresh;
  slot.fresh = false;
  slot.time += dt * slot.speed / slot.length;
}

float Animator::NextWeight(const LayerRuntime& l) const {
  if (!l.in_transition) return 0.0f;
  return l.duration > 0.0f ? Clamp01(l.elapsed / l.duration) : 1.0f;
}

// Halted() is asked again between phases, since behaviours and clip events may have run in the one
// before; if it answers yes, the rest of the step is skipped.
void Animator::StepLayer(int layer, float dt) {
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  if (l.current.state < 0) return;  // a layer without states
  if (!l.started) {
    StartLayer(layer);
    if (Halted()) return;
  }
  if (l.request_kind != RequestKind::None) {
    ApplyRequest(layer);
    if (Halted()) return;
  }

  // Parameters may have changed since the last pass, and Advance needs the fresh speed and length.
  PrepareSlot(layer, l.current);
  if (l.in_transition) PrepareSlot(layer, l.next);
  const float adt = dt * speed_;
  Advance(l.current, adt);
  if (l.in_transition) {
    Advance(l.next, adt);
    // The absolute value lets a fade progress under a negative speed_ too: dt 0.02 at speed_ -1
    // adds 0.02.
    l.elapsed += std::fabs(adt);
  }
  // Taken here, while both slots still hold the span just advanced; completing or starting a
  // transition further down replaces them.
  if (layer == 0) AccumulateRootMotion(l);

  // An upper layer at weight 0 keeps its time, transitions and behaviour calls but fires no clip
  // events.
  if (layer == 0 || l.weight > 0.0f) {
    // A slot is open from CallEnter until its visit is closed. The source of a self transition is
    // closed early: it still fades out but gets no more events or updates.
    if (l.current.open) {
      FireEvents(layer, l.current);
      if (Halted()) return;
    }
    if (l.in_transition && l.next.open) {
      FireEvents(layer, l.next);
      if (Halted()) return;
    }
  }
  // Completing before evaluating lets the state just arrived at, now the current one, start a
  // transition of its own in the same pass.
  if (l.in_transition && l.elapsed >= l.duration) {
    CompleteTransition(layer);
    if (Halted()) return;
  }
  EvaluateTransitions(layer);
  if (Halted()) return;
  // Updates come last, so a state entered in this pass gets its first OnStateUpdate now, and one
  // that was exited gets none.
  if (l.current.open) {
    CallUpdate(layer, l.current);
    if (Halted()) return;
  }
  if (l.in_transition && l.next.open) CallUpdate(layer, l.next);
}

void Animator::StartLayer(int layer) {
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  l.started = true;
  l.current.time = l.current.prev_time = 0.0f;
  l.current.fresh = true;
  PrepareSlot(layer, l.current);
  CallEnter(layer, l.current);
}

void Animator::ApplyRequest(int layer) {
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  const Request r = l.request;
  const RequestKind kind = l.request_kind;
  // Cleared before any callback runs, so that a request stored by a behaviour during this call
  // waits for the next step instead of being wiped.
  l.request = Request{};
  l.request_kind = RequestKind::None;
  if (kind == RequestKind::Fade) {
    TransitionSpec plan;
    plan.destination = r.state;
    plan.keep_next = l.in_transition && NextWeight(l) > 0.5f;
    plan.duration = r.duration;
    plan.fixed = r.fixed;
    plan.offset = r.time;
    plan.offset_in_seconds = r.fixed;
    plan.origin = Origin::Request;
    StartTransition(layer, plan);
    return;
  }

  // Minus infinity means that no start time was asked for: a state already playing keeps its time,
  // and another one starts at 0.
  const bool keep_time = std::isinf(r.time) && r.time < 0.0f;
  if (keep_time && l.current.state == r.state) {
    if (l.in_transition) {
      Slot dropped = l.next;
      l.next.state = -1;
      l.next.open = false;
      l.in_transition = false;
      l.transition = nullptr;
      l.origin = Origin::None;
      if (dropped.open) CallExit(layer, dropped);
    }
    return;
  }
  if (keep_time && l.in_transition && l.next.state == r.state) {
    CompleteTransition(layer);
    return;
  }
  // A hard switch: the copies keep the old slots for their exit calls while the layer is rebuilt
  // around the new state. Callbacks run after that, exits first and the enter last.
  Slot old_current = l.current;
  Slot old_next = l.next;
  const bool was_in_transition = l.in_transition;
  l.in_transition = false;
  l.transition = nullptr;
  l.origin = Origin::None;
  l.next.state = -1;
  l.next.open = false;
  l.current.state = r.state;
  l.current.time = l.current.prev_time = keep_time ? 0.0f : r.time;
  l.current.fresh = true;
  l.current.open = false;
  PrepareSlot(layer, l.current);
  if (old_current.open) CallExit(layer, old_current);
  if (was_in_transition && old_next.open) CallExit(layer, old_next);
  CallEnter(layer, l.current);
}

// Serves both requests and controller transitions: it settles the layer's fields first and makes
// the callbacks after. A layer blends two slots at most, so interrupting a transition drops one of
// its states at once.
void Animator::StartTransition(int layer, const TransitionSpec& plan) {
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  const bool had_transition = l.in_transition;
  Slot dropped;
  if (had_transition) dropped = plan.keep_next ? l.current : l.next;
  const Slot source = plan.keep_next ? l.next : l.current;

  // Normalised durations are measured in the source state's own time.
  float seconds = plan.duration;
  if (!plan.fixed) {
    const float rate = std::fabs(source.speed * speed_);
    // With speed_ 1, a duration of 0.25 on a source of length 2 gives 0.5 at speed 1 and 0.25 at
    // speed 2. A rate near zero is replaced by 1 to keep the result finite.
    seconds = plan.duration * source.length / (rate > 1e-4f ? rate : 1.0f);
  }

  l.current = source;
  // Re-entering the source (a self transition) closes its visit first; the old pose still fades out.
  const bool close_source = plan.destination == source.state && source.open;
  // Marked closed so that CompleteTransition does not exit the same visit a second time.
  if (close_source) l.current.open = false;

  l.next.state = plan.destination;
  l.next.open = false;
  PrepareSlot(layer, l.next);
  const float offset = plan.offset_in_seconds ? plan.offset / l.next.length : plan.offset;
  l.next.time = l.next.prev_time = offset;
  l.next.fresh = true;
  l.in_transition = true;
  l.elapsed = 0.0f;
  l.duration = seconds;
  l.transition = plan.transition;
  l.origin = plan.origin;
  l.transition_index = plan.index;
  // Done before the callbacks, so a trigger that a behaviour sets again stays set for a later
  // transition.
  if (plan.transition) ConsumeTriggers(*plan.transition);

  if (had_transition && dropped.open) CallExit(layer, dropped);
  if (close_source) {
    Slot closing = source;
    CallExit(layer, closing);
  }
  // The source normally stays open until CompleteTransition exits it. Without a duration that
  // follows at once, but still after the destination's enter.
  CallEnter(layer, l.next);
  if (seconds <= 0.0f) CompleteTransition(layer);
}

void Animator::CompleteTransition(int layer) {
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  Slot left = l.current;
  l.current = l.next;
  l.next.state = -1;
  l.next.open = false;
  l.in_transition = false;
  l.transition = nullptr;
  l.origin = Origin::None;
  l.transition_index = -1;
  if (left.open) CallExit(layer, left);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameter_index < 0 || static_cast<size_t>(c.parameter_index) >= params_.size()) return false;
    const ParamValue& p = params_[static_cast<size_t>(c.parameter_index)];
    float value = 0.0f;
    switch (c.parameter_type) {
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger:
        // If asks for true and any other mode for false; the continue then moves on to the next
        // condition, past the numeric comparison.
        if ((c.mode == AnimatorConditionMode::If) != p.b) return false;
        continue;
      case AnimatorParameterType::Int:
        value = static_cast<float>(p.i);
        break;
      case AnimatorParameterType::Float:
        value = p.f;
        break;
    }
    const float threshold = c.parameter_type == AnimatorParameterType::Int ? std::round(c.threshold) : c.threshold;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::Greater: ok = value > threshold; break;
      case AnimatorConditionMode::Less: ok = value < threshold; break;
      case AnimatorConditionMode::Equals: ok = value == threshold; break;
      case AnimatorConditionMode::NotEqual: ok = value != threshold; break;
      default: ok = false; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (c.parameter_type == AnimatorParameterType::Trigger && c.parameter_index >= 0 &&
        static_cast<size_t>(c.parameter_index) < params_.size())
      params_[static_cast<size_t>(c.parameter_index)].b = false;
}

bool Animator::ExitTimeReached(const Slot& slot, float exit_time) const {
  if (slot.loop && exit_time < 1.0f) {
    // Once per loop: some n >= 0 with n + exit_time inside this pass's span.
    const float a = slot.prev_time;
    const float b = slot.time;
    if (b < a || (b == a && !slot.lo_inclusive)) return false;
    // Finds the smallest whole n that puts n + exit_time in the span. From 2.8 to 3.1 with exit
    // time 0.9, floor(1.9) + 1 is 2 and 2.9 lies inside; from 3.1 to 3.4 it is 3, and 3.9 does
    // not. On a first span ceil admits the lower end itself.
    float first = slot.lo_inclusive ? std::ceil(a - exit_time) : std::floor(a - exit_time) + 1.0f;
    if (first < 0.0f) first = 0.0f;
    return first + exit_time <= b;
  }
  return slot.time >= exit_time;
}

bool Animator::Eligible(const AnimatorTransition& t, const Slot& source) const {
  if (t.destination_index < 0) return false;
  if (t.has_exit_time && !ExitTimeReached(source, t.exit_time)) return false;
  return ConditionsHold(t);
}

void Animator::EvaluateTransitions(int layer) {
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  const AnimatorControllerLayer& def = controller_->Layers()[static_cast<size_t>(layer)];
  auto start = [&](const AnimatorTransition& t, bool keep_next, Origin origin, int index) {
    TransitionSpec plan;
    plan.destination = t.destination_index;
    plan.keep_next = keep_next;
    plan.duration = t.duration;
    plan.fixed = t.has_fixed_duration;
    plan.offset = t.offset;
    // The layer keeps this pointer, and try_current recognises the running transition by its
    // address, so the controller's lists must stay in place while it runs.
    plan.transition = &t;
    plan.origin = origin;
    plan.index = index;
    StartTransition(layer, plan);
  };

  // Any-state transitions first, also during a transition; never towards a state already playing unless
  // the transition allows restarting it.
  for (size_t i = 0; i < def.any_state_transitions.size(); ++i) {
    const AnimatorTransition& t = def.any_state_transitions[i];
    if (l.in_transition) {
      // During a transition both playing states are ruled out as destinations, whatever
      // can_transition_to_self says.
      if (t.destination_index == l.current.state || t.destination_index == l.next.state) continue;
    } else if (t.destination_index == l.current.state && !t.can_transition_to_self) {
      continue;
    }
    if (!Eligible(t, l.current)) continue;
    start(t, l.in_transition && NextWeight(l) > 0.5f, Origin::AnyState, static_cast<int>(i));
    return;
  }

  if (!l.in_transition) {
    const auto& list = def.states[static_cast<size_t>(l.current.state)].transitions;
    for (size_t i = 0; i < list.size(); ++i)
      if (Eligible(list[i], l.current)) {
        start(list[i], false, Origin::Current, static_cast<int>(i));
        return;
      }
    return;
  }

  if (!l.transition) return;  // Play/CrossFade fades are not interrupted by transitions
  const AnimatorTransition& active = *l.transition;
  // A running transition that came from the any-state list is not found in this one, so
  // ordered_interruption then cuts nothing off and the whole list is tried.
  auto try_current = [&]() {
    const auto& list = def.states[static_cast<size_t>(l.current.state)].transitions;
    for (size_t i = 0; i < list.size(); ++i) {
      const AnimatorTransition& t = list[i];
      if (&t == &active) {
        if (active.ordered_interruption) break;  // only those listed before it
        continue;
      }
      if (t.destination_index == l.next.state) continue;
      if (Eligible(t, l.current)) {
        start(t, false, Origin::Current, static_cast<int>(i));
        return true;
      }
    }
    return false;
  };
  auto try_next = [&]() {
    const auto& list = def.states[static_cast<size_t>(l.next.state)].transitions;
    for (size_t i = 0; i < list.size(); ++i) {
      const AnimatorTransition& t = list[i];
      if (t.destination_index == l.next.state) continue;
      if (Eligible(t, l.next)) {
        start(t, true, Origin::Current, static_cast<int>(i));
        return true;
      }
    }
    return false;
  };
  switch (active.interruption) {
    case InterruptionSource::None: break;
    case InterruptionSource::Current: try_current(); break;
    case InterruptionSource::Next: try_next(); break;
    case InterruptionSource::CurrentThenNext:
      // The second search is skipped after a start, because StartTransition has already moved the
      // slots.
      if (!try_current()) try_next();
      break;
    case InterruptionSource::NextThenCurrent:
      if (!try_next()) try_current();
      break;
  }
}

// ---- behaviours and events ------------------------------------------------------------------------

void Animator::CallEnter(int layer, Slot& slot) {
  // Set even without behaviours, because StepLayer decides by it whether to fire clip events.
  slot.open = true;
  if (!has_behaviours_) return;  // most figures have none: their state tables stay unread
  // Behaviours lie in one flat list and behaviour_begin_ holds where each state's run starts, with
  // the end as an extra last entry: {0, 2, 2, 3} gives state 0 the behaviours 0 and 1, state 1
  // none and state 2 the behaviour 2.
  const size_t g = static_cast<size_t>(controller_->LayerStateOffset(layer) + slot.state);
  if (g + 1 >= behaviour_begin_.size() || behaviour_begin_[g] == behaviour_begin_[g + 1]) return;
  const AnimatorStateInfo info = Info(layer, slot);
  for (std::uint32_t k = behaviour_begin_[g]; k < behaviour_begin_[g + 1]; ++k)
    GetEngine().SafeCall(*this, "OnStateEnter", [&] { behaviours_[k]->OnStateEnter(*this, info, layer); });
}

void Animator::CallExit(int layer, Slot& slot) {
  // Callers hand in a copy of the slot that left, so this does not close the slot in the layer;
  // they clear or replace that one themselves.
  slot.open = false;
  if (!has_behaviours_) return;
  const size_t g = static_cast<size_t>(controller_->LayerStateOffset(layer) + slot.state);
  if (g + 1 >= behaviour_begin_.size() || behaviour_begin_[g] == behaviour_begin_[g + 1]) return;
  const AnimatorStateInfo info = Info(layer, slot);
  for (std::uint32_t k = behaviour_begin_[g]; k < behaviour_begin_[g + 1]; ++k)
    GetEngine().SafeCall(*this, "OnStateExit", [&] { behaviours_[k]->OnStateExit(*this, info, layer); });
}

void Animator::CallUpdate(int layer, const Slot& slot) {
  if (!has_behaviours_) return;
  const size_t g = static_cast<size_t>(controller_->LayerStateOffset(layer) + slot.state);
  if (g + 1 >= behaviour_begin_.size() || behaviour_begin_[g] == behaviour_begin_[g + 1]) return;
  const AnimatorStateInfo info = Info(layer, slot);
  for (std::uint32_t k = behaviour_begin_[g]; k < behaviour_begin_[g + 1]; ++k)
    GetEngine().SafeCall(*this, "OnStateUpdate", [&] { behaviours_[k]->OnStateUpdate(*this, info, layer); });
}

void Animator::CallMoves() {
  if (!has_behaviours_) return;  // most figures have none: their state tables stay unread
  for (size_t li = 0; li < layers_.size(); ++li) {
    const int layer = static_cast<int>(li);
    const LayerRuntime& l = layers_[li];
    for (const Slot* slot : {&l.current, &l.next}) {
      if (slot->state < 0 || !slot->open || (slot == &l.next && !l.in_transition)) continue;
      const size_t g = static_cast<size_t>(controller_->LayerStateOffset(layer) + slot->state);
      if (g + 1 >= behaviour_begin_.size()) continue;
      if (behaviour_begin_[g] == behaviour_begin_[g + 1]) continue;
      const AnimatorStateInfo info = Info(layer, *slot);
      for (std::uint32_t k = behaviour_begin_[g]; k < behaviour_begin_[g + 1]; ++k)
        GetEngine().SafeCall(*this, "OnStateMove", [&] { behaviours_[k]->OnStateMove(*this, info, layer); });
      if (Halted()) return;
    }
  }
}

void Animator::FireEvents(int layer, const Slot& slot) {
  if (slot.top_child < 0) return;
  const AnimatorState& st = controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(slot.state)];
  const AnimationClip* clip = st.motion.tree ? st.motion.tree->Children()[static_cast<size_t>(slot.top_child)].clip.get()
                                             : st.motion.clip.get();
  if (!clip || clip->Events().empty()) return;
  const float a = slot.prev_time;
  const float b = slot.time;
  if (b < a || (b == a && !slot.lo_inclusive)) return;  // events do not fire backwards
  const bool inclusive = slot.lo_inclusive;
  // Spans are open below and closed above, so an event on the border of two passes fires in the
  // first and not again in the second.
  auto inside = [&](float x) { return (x > a || (inclusive && x >= a)) && x <= b; };
  // For a clip that does not loop both bounds stay 0 and one round is tried. For a looping clip
  // going from 1.8 to 2.1 rounds 1 and 2 are tried: an event at 0.9 hits at 1.9 and one at 0.05 at
  // 2.05.
  float first_loop = 0.0f;
  float last_loop = 0.0f;
  if (clip->Loop()) {
    first_loop = std::max(0.0f, std::floor(a));
    last_loop = std::floor(b);
    if (last_loop - first_loop > static_cast<float>(kMaxLoopsPerPass))
      first_loop = last_loop - static_cast<float>(kMaxLoopsPerPass);
  }
  for (float n = first_loop; n <= last_loop; n += 1.0f) {
    for (size_t i = 0; i < clip->Events().size(); ++i) {
      const float x = n + clip->Events()[i].time;
      if (!inside(x)) continue;
      // The copied pointer keeps the function alive while it runs, even if the callback changes
      // the clip's events.
      std::shared_ptr<const ClipEventFn> fn = clip->Events()[i].fn;
      if (fn && *fn) GetEngine().SafeCall(*this, "clip event", [&] { (*fn)(Owner()); });
      if (Halted()) return;
    }
  }
}

}  // namespace mc
