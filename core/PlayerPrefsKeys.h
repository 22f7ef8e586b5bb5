// Every preference-store key the game uses, with builders for the numbered ones and a table of types.
#pragma once

#include <string>
#include <string_view>

namespace mc::PlayerPrefsKeys {

// Balances and quest progress.
inline constexpr char kCoins[] = "Coins";
inline constexpr char kXP[] = "XP";
inline constexpr char kCurrentQuest[] = "CurrentQuest";
// Followed by a quest index 0..6; cleared once per run of the app.
inline constexpr char kIsCutScenePlayedPrefix[] = "isCutScenePlayed";

// First-run and tutorial flags (ints, 1 = set).
inline constexpr char kGamePlayFirstRun[] = "GamePlayFirstRun";
inline constexpr char kFirstTimeCutScenePlayed[] = "FirstTimeCutScenePlayed";
inline constexpr char kTutorialPlayed[] = "TutorialPlayed";
inline constexpr char kFirstTimeInitialize[] = "FirstTimeInitialize";
inline constexpr char kCurrentVersion[] = "CurrentVersion";  // string

// Catalogue selections and unlocks; an unlock key is the prefix followed by the item index.
inline constexpr char kSelectedRobot[] = "SelectedRobot";
inline constexpr char kSelectedCar[] = "SelectedCar";
inline constexpr char kSelectedAnimal[] = "SelectedAnimal";
inline constexpr char kRobotUnlockedPrefix[] = "RobotUnlocked";
inline constexpr char kCarUnlockedPrefix[] = "CarUnlocked";
inline constexpr char kAnimalUnlockedPrefix[] = "AnimalUnlocked";

// Secret mode and one-time hints.
inline constexpr char kSecretModeUnlocked[] = "SecretModeUnlocked";
inline constexpr char kATMTutorial[] = "ATMTutorial";
inline constexpr char kEnergyChargerTutorial[] = "EnergyChargerTutorial";
inline constexpr char kHealthStandTutorial[] = "HealthStandTutorial";
inline constexpr char kOpenScrectBtn[] = "OpenScrectBtn";
inline constexpr char kShowToogle[] = "ShowToogle";

// Ads and consent.
inline constexpr char kGameStartAds[] = "GameStartAds";
inline constexpr char kAlternateAd[] = "AlternateAd";
inline constexpr char kTermsShown[] = "TermsShown";
inline constexpr char kUserConsent[] = "userConsent";

// Remote game data: the cached JSON text (a string) and the quest order, one key per position from 1.
inline constexpr char kTavrinConfigData[] = "TavrinConfigData";
inline constexpr char kQuestNumberPrefix[] = "QuestNumber";

inline std::string Numbered(std::string_view prefix, int number) {
  return std::string(prefix) + std::to_string(number);
}
inline std::string IsCutScenePlayed(int quest) { return Numbered(kIsCutScenePlayedPrefix, quest); }
inline std::string QuestNumber(int position) { return Numbered(kQuestNumberPrefix, position); }
inline std::string ItemUnlocked(std::string_view prefix, int index) { return Numbered(prefix, index); }

enum class PrefType { Int, String };

// Every key with its type. A missing int reads 0 and a missing string reads empty; both mean "not set".
struct PrefKeyInfo {
  std::string_view key;
  PrefType type;
  bool numbered;  // the key is a prefix followed by a number
};

inline constexpr PrefKeyInfo kKeyTable[] = {
    {kCoins, PrefType::Int, false},
    {kXP, PrefType::Int, false},
    {kCurrentQuest, PrefType::Int, false},
    {kIsCutScenePlayedPrefix, PrefType::Int, true},
    {kGamePlayFirstRun, PrefType::Int, false},
    {kFirstTimeCutScenePlayed, PrefType::Int, false},
    {kTutorialPlayed, PrefType::Int, false},
    {kFirstTimeInitialize, PrefType::Int, false},
    {kCurrentVersion, PrefType::String, false},
    {kSelectedRobot, PrefType::Int, false},
    {kSelectedCar, PrefType::Int, false},
    {kSelectedAnimal, PrefType::Int, false},
    {kRobotUnlockedPrefix, PrefType::Int, true},
    {kCarUnlockedPrefix, PrefType::Int, true},
    {kAnimalUnlockedPrefix, PrefType::Int, true},
    {kSecretModeUnlocked, PrefType::Int, false},
    {kATMTutorial, PrefType::Int, false},
    {kEnergyChargerTutorial, PrefType::Int, false},
    {kHealthStandTutorial, PrefType::Int, false},
    {kOpenScrectBtn, PrefType::Int, false},
    {kShowToogle, PrefType::Int, false},
    {kGameStartAds, PrefType::Int, false},
    {kAlternateAd, PrefType::Int, false},
    {kTermsShown, PrefType::Int, false},
    {kUserConsent, PrefType::Int, false},
    {kTavrinConfigData, PrefType::String, false},
    {kQuestNumberPrefix, PrefType::Int, true},
};

}  // namespace mc::PlayerPrefsKeys
