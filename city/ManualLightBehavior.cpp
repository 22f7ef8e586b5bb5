// ManualLightBehavior: the flash.
#include "city/ManualLightBehavior.h"

#include "platform/render/Light.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

namespace mc {

// Play lights the lamp and restarts the clock, even in mid-flash; OnUpdate then sets the intensity
// until the time runs out.
void ManualLightBehavior::OnCreate() {
  if (!light)
    if (Light* l = GetComponent<Light>()) light = RefOf(*l);
}

void ManualLightBehavior::Play() {
  Light* l = light.Get();
  if (!l) return;
  l->SetEnabled(true);
  elapsed_ = 0.0f;
  playing_ = true;
}

void ManualLightBehavior::OnUpdate() {
  if (!playing_) return;
  Light* l = light.Get();
  if (!l) {
    playing_ = false;
    return;
  }
  elapsed_ += GetTime().DeltaTime();
  if (elapsed_ > GraphScaleX) {
    playing_ = false;
    l->SetIntensity(0.0f);
    l->SetEnabled(false);
    return;
  }
  const float y = GraphScaleY != 0.0f ? GraphScaleY : 1.0f;
  // With the default curve, GraphScaleX 2 and GraphScaleY 0.5, 0.5 s in reads the curve at 0.25,
  // and 0.75 / 0.5 gives 1.5.
  l->SetIntensity(LightCurve.Evaluate(GraphScaleX > 0.0f ? elapsed_ / GraphScaleX : 1.0f) / y);
}

}  // namespace mc
