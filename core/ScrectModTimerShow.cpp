// ScrectModTimerShow: shows the badge on showing; on closing it behaves as the hiding screen does.
#include "core/ScrectModTimerShow.h"

#include "core/GlobalTimer.h"

namespace mc {

void ScrectModTimerShow::OnEnable() {
  if (GlobalTimer* timer = GlobalTimer::Instance.Get()) timer->ShowBadge(true);
}

void ScrectModTimerShow::OnDisable() {
  if (GlobalTimer* timer = GlobalTimer::Instance.Get()) timer->RestoreBadgeAfterScreen();
}

}  // namespace mc
