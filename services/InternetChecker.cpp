// InternetChecker: the probe request and its verdict.
#include "services/InternetChecker.h"

#include <cstdlib>

#include "platform/net/WebClient.h"
#include "platform/runtime/Engine.h"
#include "services/ServiceInstance.h"

namespace mc {

InternetChecker::InternetChecker() = default;
InternetChecker::~InternetChecker() = default;

void InternetChecker::OnCreate() {
  ClaimServiceInstance(*this, Instance, duplicate_);
}

void InternetChecker::OnEnable() {
  // Disabling and enabling again during a probe does not send a second request. Once the answer is
  // in, the next enable probes afresh and overwrites haveNet.
  if (duplicate_ || probing_) return;
  const Settings& settings = GetEngine().GetSettings();
  const std::string url = settings.GetString("connectivity.probe_url");
  if (url.empty()) {
    GetLog().Info("InternetChecker: no connectivity.probe_url setting; not probing");
    return;
  }
  double timeout = 5.0;
  const std::string text = settings.GetString("connectivity.timeout_s");
  if (!text.empty()) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number above 0 and at most 60: "5s" stops at 's', and "nan" fails
    // the comparison. Both keep the 5 set above.
    if (end != text.c_str() && *end == '\0' && value > 0.0 && value <= 60.0) {
      timeout = value;
    } else {
      GetLog().Warning("connectivity.timeout_s '" + text + "' is not a number of seconds up to 60; using 5");
    }
  }
  if (!client_) client_ = std::make_unique<WebClient>(GetEngine().MainThread());
  // Set before the request goes out, so that the callback is what clears it last.
  probing_ = true;
  client_->Get(url, WebRequestOptions{timeout, timeout, kBodyCap}, [this](const WebResponse& response) {
    // The client is owned here and drops its callbacks when destroyed, so `this` is alive.
    probing_ = false;
    haveNet = response.ok;
    GetLog().Info(std::string("InternetChecker: ") + (haveNet ? "network available" : "no network (") +
                  (haveNet ? "" : response.error + ")"));
  });
}

void InternetChecker::OnDestroy() {
  // Dropping the client drops its callback, which writes to this object.
  client_.reset();
  // A duplicate being destroyed must not clear the reference to the instance in use.
  if (Instance.Get() == this) Instance = {};
}

}  // namespace mc
