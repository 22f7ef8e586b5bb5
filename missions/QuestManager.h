// QuestManager: the alternative pick-up of a call: the agent's cutscene, then the quest marker, then the
// city's sound and drones back. Also the quest analytics and the form's filming camera switch.
#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Sequence.h"

namespace mc {

class QuestManager : public Component {
 public:
  static constexpr float kMarkerWait = 11.0f;  // seconds from the marker to the sound coming back

  inline static Ref<QuestManager> Instance;

  void OnCreate() override;
  void OnDestroy() override;

  void PickCall();
  // Logs "Quest", the quest's number (CurrentQuest + 1) and the argument, joined.
  void LogQuestEvent(const std::string& CurrentString);
  // Shows or hides the current form's filming camera.
  void enableDisablePLayerMirrorCamera(bool val);

 private:
  Sequence AfterCallPick();
  SequenceHandle after_pick_;
};

}  // namespace mc
