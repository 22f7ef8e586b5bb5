// InternetChecker: one persistent connectivity probe; a GET of a configured address when enabled.
#pragma once

#include <memory>

#include "platform/runtime/Component.h"

namespace mc {

class WebClient;

// Settings: "connectivity.probe_url" (empty, the default: no request is made and haveNet stays false) and
// "connectivity.timeout_s" (default 5). Only a 2xx answer within the timeout and a 4 KB body means a network.
class InternetChecker : public Component {
 public:
  static constexpr std::size_t kBodyCap = 4 * 1024;
  inline static Ref<InternetChecker> Instance;

  bool haveNet = false;

  InternetChecker();
  ~InternetChecker() override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  bool Probing() const { return probing_; }

 private:
  std::unique_ptr<WebClient> client_;
  bool duplicate_ = false;
  bool probing_ = false;
};

}  // namespace mc
