// SprintAddOnVariant: the comic-strip blur follows the "Run" button.
#include "character/SprintAddOnVariant.h"

#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void SprintAddOnVariant::OnUpdate() {
  GameObject* strip = BlurryComicStrip.Get();
  if (!strip) return;
  const bool held = GetEngine().Input().GetButton("Run");
  if (strip->ActiveSelf() != held) strip->SetActive(held);
}

}  // namespace mc
