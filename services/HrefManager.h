// HrefManager: opens the configured page of a link clicked in the rich text on its object.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace mc {

struct HyperLinkDetails {
  std::string hyperlinkName;
  std::string hyperlinkURL;
};

class HrefManager : public Component {
 public:
  std::vector<HyperLinkDetails> hyperLinkDetails;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  // Opens the first entry's URL with this name; an unknown name (or an empty URL) opens nothing.
  void OnHrefClick(const std::string& hrefName);

 private:
  void Subscribe();
  EventHandle handle_{};
  bool subscribed_ = false;
  bool started_ = false;
};

}  // namespace mc
