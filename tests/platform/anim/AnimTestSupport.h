// Helpers for the animation tests: a headless world with the animation system, clips and a recording
// state behaviour.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

// Frames of 1/8 s add up exactly, so normalised times compare exactly in most checks.
class AnimWorld : public HeadlessWorld {
 public:
  explicit AnimWorld(float frame_dt = 0.125f) : HeadlessWorld(frame_dt) { AnimationSystem::Install(engine); }

  Animator& Animate(const std::shared_ptr<AnimatorController>& controller, const std::string& name = "actor") {
    return Create(name).AddComponent<Animator>(controller);
  }
};

inline std::shared_ptr<AnimationClip> Clip(const std::string& name, float length = 1.0f, bool loop = true) {
  return AnimationClip::Create(name, length, loop);
}

// Writes "enter A", "update A@0.25", "exit A"... into a journal.
class Recording : public StateMachineBehaviour {
 public:
  Recording(Journal* journal, std::string label, bool with_time = false)
      : journal_(journal), label_(std::move(label)), with_time_(with_time) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { Note("enter", s); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { Note("update", s); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { Note("exit", s); }

 private:
  void Note(const char* what, const AnimatorStateInfo& s) {
    std::string line = std::string(what) + " " + label_;
    if (with_time_) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "@%.3f", static_cast<double>(s.normalized_time));
      line += buf;
    }
    journal_->Add(line);
  }
  Journal* journal_;
  std::string label_;
  bool with_time_;
};

inline std::string CurrentName(const Animator& a, int layer = 0) {
  return std::string(a.GetCurrentStateInfo(layer).name);
}

}  // namespace mc::test
