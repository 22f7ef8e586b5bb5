// HrefManager: link clicks of the rich text on the same object, mapped to configured pages.
#include "services/HrefManager.h"

#include "platform/ui/Text.h"
#include "services/GameLinks.h"

namespace mc {

// Reached from both OnStart and OnEnable, so the flag prevents a second handler, which would open
// a page twice per click. Without a Text the flag stays false and a later enable tries again.
void HrefManager::Subscribe() {
  if (subscribed_) return;
  if (Text* text = GetComponent<Text>()) {
    handle_ = text->OnLinkClicked.Add([this](const std::string& name) { OnHrefClick(name); });
    subscribed_ = true;
  }
}

void HrefManager::OnStart() {
  started_ = true;
  Subscribe();
}

void HrefManager::OnEnable() {
  // An enable before OnStart is skipped, since OnStart subscribes itself.
  if (started_) Subscribe();
}

void HrefManager::OnDisable() {
  if (!subscribed_) return;
  if (Text* text = GetComponent<Text>()) text->OnLinkClicked.Remove(handle_);
  subscribed_ = false;
}

void HrefManager::OnHrefClick(const std::string& hrefName) {
  GetLog().Info("Click on the " + hrefName);
  for (const HyperLinkDetails& link : hyperLinkDetails) {
    // The first entry with the name decides, even when its URL is empty; later duplicates are not
    // tried.
    if (link.hyperlinkName != hrefName) continue;
    if (link.hyperlinkURL.empty()) {
      GetLog().Info("No address is configured for the link " + hrefName);
      return;
    }
    GameLinks::Open(link.hyperlinkURL, GetLog());
    return;
  }
}

}  // namespace mc
