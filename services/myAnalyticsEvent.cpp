// myAnalyticsEvent: forwards a content-bound event name to the analytics logger.
#include "services/myAnalyticsEvent.h"

#include "services/FbAnalytics.h"

namespace mc {

void myAnalyticsEvent::myEvent(const std::string& name) {
  if (FbAnalytics* analytics = FbAnalytics::Instance.Get()) analytics->LogEvent(name);
}

}  // namespace mc
