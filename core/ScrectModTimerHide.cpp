// ScrectModTimerHide: hides the badge on showing, brings it back on closing.
#include "core/ScrectModTimerHide.h"

#include "core/GlobalTimer.h"

namespace mc {

void ScrectModTimerHide::OnEnable() {
  if (GlobalTimer* timer = GlobalTimer::Instance.Get()) timer->ShowBadge(false);
}

void ScrectModTimerHide::OnDisable() {
  if (GlobalTimer* timer = GlobalTimer::Instance.Get()) timer->RestoreBadgeAfterScreen();
}

}  // namespace mc
