// MapPointer: one marker per scene; the win sparkle shows for two seconds.
#include "city/MapPointer.h"

#include "platform/runtime/Engine.h"

namespace mc {

void MapPointer::OnCreate() {
  if (Instance) {
    GetEngine().Destroy(Owner());
    return;
  }
  Instance = RefTo(this);
}

void MapPointer::OnDestroy() {
  if (Instance.Get() == this) Instance = {};
}

void MapPointer::WinParticle() {
  if (GameObject* p = winParticle.Get()) p->SetActive(true);
  Invoke(&MapPointer::Hide, 2.0f);
}

void MapPointer::Hide() {
  if (GameObject* p = winParticle.Get()) p->SetActive(false);
}

}  // namespace mc
