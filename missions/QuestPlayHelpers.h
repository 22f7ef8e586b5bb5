// Small helpers of the quest-play sources: the running quest's record, its analytics names, the
// instruction line, the music volume, the filming cameras and the cutscene's interface parts.
#pragma once

#include <string>

#include "core/GameManager.h"

namespace mc {

class QuestData;

namespace quest_play_detail {

inline constexpr float kQuestMusicVolume = 0.07f;  // the music under a running quest

// The record of CurrentQuest; selected from the quest list when the manager has none yet. Null (with a
// log line) when the list has no such entry.
QuestData* QuestRecord(GameManager& gm);

// "Quest" N suffix, N being CurrentQuest + 1.
std::string QuestEventName(const GameManager& gm, const std::string& suffix);
void LogQuestEvent(const GameManager& gm, const std::string& suffix);

// Hides the instruction's object, sets its text and shows it again, so its entry animation replays.
void ReShowInstruction(GameManager& gm, const std::string& text);
// Hides the four filming cameras and gives the form cameras their picture back.
void FilmingCamerasOff(GameManager& gm);
// The audio listeners of the three player cameras.
void SetPlayerListeners(GameManager& gm, bool enabled);
// The interface parts a quest cutscene covers (without the minimap ones, which the callers name).
void ShowCutSceneCoveredParts(GameManager& gm, bool shown);
// Drops every click listener of the quest pop-up's button.
void ClearPopUpButton(GameManager& gm);
void PlayQuestPickupSound();

}  // namespace quest_play_detail
}  // namespace mc
