// The words of the seven quests and the agents' voices: what each agent says, what the HUD asks of the
// player, and the synthesised blips that stand in for speech.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace mc {

struct QuestStory {
  std::string title;
  int agent = 0;  // CharacterNumber
  int type = 1;   // QuestData::QuestType
  int kills = 0;  // NumberOfEnemies
  int wave = 0;   // EnemyWaveNumber
  std::vector<std::string> dialogs;
  std::string description;       // on the call screen while the next call is awaited
  std::string startInstruction;  // on accepting
  std::string startText;         // with the marker
  std::string reachMessage;      // when the fight starts
  std::string collectibleMessage{}, returnMessage{}, itemName{}, endMessage{};  // collect quests only
  std::string videoText;
  bool agentCutScene = false;
  bool enemiesCutScene = false;
};

// In chain order.
const std::vector<QuestStory>& QuestStories();

struct QuestAgentLook {
  std::string name;
  float voice = 1.0f;  // pitch of the agent's blips
  float body[3], head[3], accent[3];
};
const std::vector<QuestAgentLook>& QuestAgentLooks();

// A line of speech as a run of short pitched blips, one per syllable or so, in the agent's voice. The same
// line and voice give the same clip, made once per process.
AudioClipPtr QuestVoiceLine(const std::string& line, float voice);

}  // namespace mc
