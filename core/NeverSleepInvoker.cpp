// NeverSleepInvoker: sets the screen sleep timeout to never before its first frame.
#include "core/NeverSleepInvoker.h"

#include "platform/runtime/Engine.h"

namespace mc {

void NeverSleepInvoker::OnStart() { GetEngine().Device().SetSleepTimeout(DeviceSettings::kNeverSleep); }

}  // namespace mc
