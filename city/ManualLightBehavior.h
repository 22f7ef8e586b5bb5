// ManualLightBehavior: a light that flashes on demand: Play switches it on and its intensity follows a curve
// over GraphScaleX seconds, then it goes dark again.
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Light;

class ManualLightBehavior : public Component {
 public:
  AnimationCurve LightCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  float GraphScaleX = 1.0f;  // seconds the flash lasts
  float GraphScaleY = 1.0f;  // the curve's value per unit of intensity
  Ref<Light> light;          // found on the object when not wired

  void OnCreate() override;
  void OnUpdate() override;
  void Play();
  bool IsPlaying() const { return playing_; }

 private:
  float elapsed_ = 0.0f;
  bool playing_ = false;
};

}  // namespace mc
