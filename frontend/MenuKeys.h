// MenuKeys: the desktop keys of the front-end screens. Left and Right browse, Return takes the screen's main
// action and Escape or Backspace closes a dialog or goes back, by pressing the shown button of that name.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace mc {

class MenuKeys : public Component {
 public:
  // Each list is tried in order; the first shown, usable button of the name is pressed.
  std::vector<std::string> PreviousButtons{"PreviousButton"};
  std::vector<std::string> NextButtons{"NextButton"};
  std::vector<std::string> ConfirmButtons{"OkButton",    "WatchButton",  "NoCashOkButton", "AcceptButton",
                                          "SelectButton", "BuyButton",    "StoryModeButton", "PlayButton",
                                          "TapToContinueButton", "NoAdBackButton"};
  std::vector<std::string> BackButtons{"CloseButton", "NoCashOkButton", "OkButton", "BackButton"};

  void OnUpdate() override;
  // Presses the first shown button of the list; false when none is shown.
  bool Press(const std::vector<std::string>& names);
};

}  // namespace mc
