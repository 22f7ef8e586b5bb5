// The seven quests of Ironhaven and the agents who hand them out.
#include "content/missions/QuestStory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/audio/AudioSynth.h"

namespace mc {

const std::vector<QuestStory>& QuestStories() {
  static const std::vector<QuestStory> stories = [] {
    std::vector<QuestStory> s(7);
    s[0].title = "Crossing Cleanup";
    s[0].agent = 0;
    s[0].type = 1;
    s[0].kills = 4;
    s[0].wave = 2;
    s[0].dialogs = {"Pilot, this is Commander Vale. Welcome to Ironhaven.",
                    "Armed soldiers have taken a crossing. Traffic is stuck and people are scared.",
                    "Get there and clear them out. Four of them, two at a time. Go!"};
    s[0].description = "Vale says the archive needs a hand. Stand by for the call.";
    s[0].startInstruction = "Vale marked the crossing on your map";
    s[0].startText = "Reach the quest marker";
    s[0].reachMessage = "Defeat the soldiers!";
    s[0].videoText = "Commander Vale: clear the crossing";
    s[0].agentCutScene = true;

    s[1].title = "The Courier Case";
    s[1].agent = 1;
    s[1].type = 2;
    s[1].kills = 4;
    s[1].wave = 2;
    s[1].dialogs = {"Juno here, from the city archive.",
                    "Our courier was ambushed by soldiers. They took a sealed data case.",
                    "Beat them, grab the case, and bring it to my contact."};
    s[1].description = "The power grid is failing in the north. Boris will call.";
    s[1].startInstruction = "Find the soldiers who robbed the courier";
    s[1].startText = "Reach the quest marker";
    s[1].reachMessage = "Take down the robbers!";
    s[1].collectibleMessage = "They dropped the data case. Pick it up!";
    s[1].returnMessage = "Deliver the case to Juno's contact";
    s[1].itemName = "Sealed Data Case";
    s[1].endMessage = "The case is safe and sealed. The archive owes you one, pilot.";
    s[1].videoText = "Juno: recover the data case";
    s[1].enemiesCutScene = true;

    s[2].title = "Substation Raid";
    s[2].agent = 2;
    s[2].type = 1;
    s[2].kills = 6;
    s[2].wave = 3;
    s[2].dialogs = {"Boris, power grid. The lights in the north quarter are flickering.",
                    "Raiders are draining a substation. Six of them, in waves of three.",
                    "Smash them before the whole grid goes dark."};
    s[2].description = "Dr. Sato is calling about a break-in. Stand by.";
    s[2].startInstruction = "Boris marked the substation";
    s[2].startText = "Reach the quest marker";
    s[2].reachMessage = "Stop the raiders!";
    s[2].videoText = "Boris: save the power grid";

    s[3].title = "Stolen Core";
    s[3].agent = 3;
    s[3].type = 2;
    s[3].kills = 6;
    s[3].wave = 3;
    s[3].dialogs = {"Doctor Sato speaking. Someone broke into my lab.",
                    "They took a miniature reactor core. In the wrong hands it is a bomb.",
                    "Take it back from them and hand it to my assistant."};
    s[3].description = "Marshal Reyes reports a blockade on the bridge road.";
    s[3].startInstruction = "Track down the thieves";
    s[3].startText = "Reach the quest marker";
    s[3].reachMessage = "Defeat the thieves!";
    s[3].collectibleMessage = "The reactor core is on the ground. Grab it!";
    s[3].returnMessage = "Bring the core to Sato's assistant";
    s[3].itemName = "Mini Reactor Core";
    s[3].endMessage = "Careful, it is still warm. Thank you, the lab is safe again.";
    s[3].videoText = "Doctor Sato: recover the reactor core";
    s[3].agentCutScene = true;

    s[4].title = "Bridge Blockade";
    s[4].agent = 4;
    s[4].type = 1;
    s[4].kills = 6;
    s[4].wave = 3;
    s[4].dialogs = {"Marshal Reyes. The bridge road is blocked.",
                    "An armed squad dug in across the road, and more keep coming.",
                    "Break the blockade and open the road."};
    s[4].description = "Kit found something strange. Expect an odd call.";
    s[4].startInstruction = "Reyes marked the blockade";
    s[4].startText = "Reach the quest marker";
    s[4].reachMessage = "Break the blockade!";
    s[4].videoText = "Marshal Reyes: open the bridge road";
    s[4].enemiesCutScene = true;

    s[5].title = "Black Box";
    s[5].agent = 5;
    s[5].type = 2;
    s[5].kills = 4;
    s[5].wave = 2;
    s[5].dialogs = {"Kit here. Don't ask how I got this line.",
                    "A cargo drone crashed, and soldiers are guarding its black box.",
                    "It holds the flight plans of the machine behind all this. Bring it to my friend."};
    s[5].description = "Vale has one last job. The biggest one.";
    s[5].startInstruction = "Find the crashed drone";
    s[5].startText = "Reach the quest marker";
    s[5].reachMessage = "Defeat the guards!";
    s[5].collectibleMessage = "The black box fell clear. Pick it up!";
    s[5].returnMessage = "Take the black box to Kit's friend";
    s[5].itemName = "Drone Black Box";
    s[5].endMessage = "Got it. Now we know where the big one sleeps.";
    s[5].videoText = "Kit: recover the black box";

    s[6].title = "The Iron Tyrant";
    s[6].agent = 0;
    s[6].type = 1;
    // Against soldiers while the scene has no boss; the boss itself counts as one kill.
    s[6].kills = 6;
    s[6].wave = 3;
    s[6].dialogs = {"Vale again. Everything you stopped leads back to one machine.",
                    "The Iron Tyrant is awake, and it is coming for the city.",
                    "This is it, pilot. Bring it down."};
    s[6].description = "Ironhaven is safe. For now.";
    s[6].startInstruction = "Vale marked the Tyrant's lair";
    s[6].startText = "Reach the quest marker";
    s[6].reachMessage = "Defeat the Iron Tyrant!";
    s[6].videoText = "Commander Vale: the final battle";
    return s;
  }();
  return stories;
}

const std::vector<QuestAgentLook>& QuestAgentLooks() {
  static const std::vector<QuestAgentLook> looks = {
      {"Vale", 0.85f, {0.18f, 0.28f, 0.55f}, {0.85f, 0.68f, 0.55f}, {0.9f, 0.8f, 0.2f}},
      {"Juno", 1.35f, {0.2f, 0.6f, 0.35f}, {0.6f, 0.42f, 0.32f}, {0.95f, 0.95f, 0.95f}},
      {"Boris", 0.75f, {0.9f, 0.5f, 0.1f}, {0.9f, 0.72f, 0.6f}, {0.95f, 0.85f, 0.1f}},
      {"Sato", 1.15f, {0.92f, 0.92f, 0.95f}, {0.88f, 0.74f, 0.6f}, {0.2f, 0.6f, 0.9f}},
      {"Reyes", 0.95f, {0.65f, 0.12f, 0.12f}, {0.5f, 0.35f, 0.25f}, {0.15f, 0.15f, 0.18f}},
      {"Kit", 1.5f, {0.45f, 0.2f, 0.6f}, {0.92f, 0.78f, 0.66f}, {0.1f, 0.95f, 0.7f}},
  };
  return looks;
}

AudioClipPtr QuestVoiceLine(const std::string& line, float voice) {
  static std::map<std::pair<std::string, int>, AudioClipPtr> made;
  const auto key = std::make_pair(line, static_cast<int>(std::lround(voice * 100.0f)));
  if (auto it = made.find(key); it != made.end()) return it->second;

  // A blip per three letters, up to about three seconds; the letters steer a gentle pitch contour.
  constexpr float kBlip = 0.085f;
  constexpr float kGap = 0.03f;
  constexpr std::size_t kMostBlips = 26;
  const float base = 170.0f * voice;
  std::vector<Note> notes;
  unsigned hash = 2166136261u;
  for (std::size_t i = 0; i < line.size() && notes.size() < 2 * kMostBlips; i += 3) {
    for (std::size_t j = i; j < std::min(line.size(), i + 3); ++j) hash = (hash ^ static_cast<unsigned char>(line[j])) * 16777619u;
    const bool pause = line[i] == ' ' || line[i] == ',' || line[i] == '.';
    const float lift = static_cast<float>(hash % 7u) / 6.0f;  // 0..1
    notes.push_back(Note{pause ? 0.0f : base * (0.85f + 0.4f * lift), kBlip, 0.35f});
    notes.push_back(Note{0.0f, kGap, 0.0f});
  }
  AudioSynth synth;
  const Envelope envelope{0.01f, 0.02f, 0.7f, 0.03f};
  auto clip = std::make_shared<const AudioClip>(synth.Sequence("QuestVoice", Waveform::Triangle, notes, envelope));
  made.emplace(key, clip);
  return clip;
}

}  // namespace mc
