// The seven quests of Ironhaven and the agents who hand them out.
#include "content/missions/QuestStory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/audio/AudioSynth.h"

namespace mc {

// Holds the quest chain's words and the agents' looks as two fixed tables, and turns a spoken line
// into a clip of blips. A story's agent number is a position in the looks table, whose voice value
// sets the pitch when QuestVoiceLine is given one of the story's dialogs. Each table is built on
// the first call and then returned by const reference, so references into it stay good while the
// program runs. Positions carry meaning: the chain expects seven stories, with the boss fight at
// index 6.
const std::vector<QuestStory>& QuestStories() {
  // Each description is read while the next call is awaited, so it announces the following quest:
  // the first one, Vale's, speaks of the archive, where the second quest's Juno works. Reordering
  // stories means rewriting these lines. The type 2 stories fill in the item, collect, return and
  // end texts, while type 1 stories leave them empty. Kills are a whole multiple of the wave in
  // every entry, for example 6 in waves of 3, which makes two full waves.
  static const std::vector<QuestStory> stories = {
      {
          .title = "Crossing Cleanup",
          .agent = 0,
          .type = 1,
          .kills = 4,
          .wave = 2,
          .dialogs = {"Pilot, this is Commander Vale. Welcome to Ironhaven.",
                      "Armed soldiers have taken a crossing. Traffic is stuck and people are scared.",
                      "Get there and clear them out. Four of them, two at a time. Go!"},
          .description = "Vale says the archive needs a hand. Stand by for the call.",
          .startInstruction = "Vale marked the crossing on your map",
          .startText = "Reach the quest marker",
          .reachMessage = "Defeat the soldiers!",
          .videoText = "Commander Vale: clear the crossing",
          .agentCutScene = true,
      },
      {
          .title = "The Courier Case",
          .agent = 1,
          .type = 2,
          .kills = 4,
          .wave = 2,
          .dialogs = {"Juno here, from the city archive.",
                      "Our courier was ambushed by soldiers. They took a sealed data case.",
                      "Beat them, grab the case, and bring it to my contact."},
          .description = "The power grid is failing in the north. Boris will call.",
          .startInstruction = "Find the soldiers who robbed the courier",
          .startText = "Reach the quest marker",
          .reachMessage = "Take down the robbers!",
          .collectibleMessage = "They dropped the data case. Pick it up!",
          .returnMessage = "Deliver the case to Juno's contact",
          .itemName = "Sealed Data Case",
          .endMessage = "The case is safe and sealed. The archive owes you one, pilot.",
          .videoText = "Juno: recover the data case",
          .enemiesCutScene = true,
      },
      {
          .title = "Substation Raid",
          .agent = 2,
          .type = 1,
          .kills = 6,
          .wave = 3,
          .dialogs = {"Boris, power grid. The lights in the north quarter are flickering.",
                      "Raiders are draining a substation. Six of them, in waves of three.",
                      "Smash them before the whole grid goes dark."},
          .description = "Dr. Sato is calling about a break-in. Stand by.",
          .startInstruction = "Boris marked the substation",
          .startText = "Reach the quest marker",
          .reachMessage = "Stop the raiders!",
          .videoText = "Boris: save the power grid",
      },
      {
          .title = "Stolen Core",
          .agent = 3,
          .type = 2,
          .kills = 6,
          .wave = 3,
          .dialogs = {"Doctor Sato speaking. Someone broke into my lab.",
                      "They took a miniature reactor core. In the wrong hands it is a bomb.",
                      "Take it back from them and hand it to my assistant."},
          .description = "Marshal Reyes reports a blockade on the bridge road.",
          .startInstruction = "Track down the thieves",
          .startText = "Reach the quest marker",
          .reachMessage = "Defeat the thieves!",
          .collectibleMessage = "The reactor core is on the ground. Grab it!",
          .returnMessage = "Bring the core to Sato's assistant",
          .itemName = "Mini Reactor Core",
          .endMessage = "Careful, it is still warm. Thank you, the lab is safe again.",
          .videoText = "Doctor Sato: recover the reactor core",
          .agentCutScene = true,
      },
      {
          .title = "Bridge Blockade",
          .agent = 4,
          .type = 1,
          .kills = 6,
          .wave = 3,
          .dialogs = {"Marshal Reyes. The bridge road is blocked.",
                      "An armed squad dug in across the road, and more keep coming.",
                      "Break the blockade and open the road."},
          .description = "Kit found something strange. Expect an odd call.",
          .startInstruction = "Reyes marked the blockade",
          .startText = "Reach the quest marker",
          .reachMessage = "Break the blockade!",
          .videoText = "Marshal Reyes: open the bridge road",
          .enemiesCutScene = true,
      },
      {
          .title = "Black Box",
          .agent = 5,
          .type = 2,
          .kills = 4,
          .wave = 2,
          .dialogs = {"Kit here. Don't ask how I got this line.",
                      "A cargo drone crashed, and soldiers are guarding its black box.",
                      "It holds the flight plans of the machine behind all this. Bring it to my friend."},
          .description = "Vale has one last job. The biggest one.",
          .startInstruction = "Find the crashed drone",
          .startText = "Reach the quest marker",
          .reachMessage = "Defeat the guards!",
          .collectibleMessage = "The black box fell clear. Pick it up!",
          .returnMessage = "Take the black box to Kit's friend",
          .itemName = "Drone Black Box",
          .endMessage = "Got it. Now we know where the big one sleeps.",
          .videoText = "Kit: recover the black box",
      },
      {
          .title = "The Iron Tyrant",
          .agent = 0,
          .type = 1,
          // Against soldiers while the scene has no boss; the boss itself counts as one kill.
          .kills = 6,
          .wave = 3,
          .dialogs = {"Vale again. Everything you stopped leads back to one machine.",
                      "The Iron Tyrant is awake, and it is coming for the city.",
                      "This is it, pilot. Bring it down."},
          .description = "Ironhaven is safe. For now.",
          .startInstruction = "Vale marked the Tyrant's lair",
          .startText = "Reach the quest marker",
          .reachMessage = "Defeat the Iron Tyrant!",
          .videoText = "Commander Vale: the final battle",
      },
  };
  return stories;
}

// The order must match the agent numbers used in the stories: 0 is Vale, who has both the first
// and the last quest, so six looks serve seven quests. A new agent belongs at the end, since
// inserting one earlier would shift the face and voice of those after it.
const std::vector<QuestAgentLook>& QuestAgentLooks() {
  // Each row gives the name, the voice factor, then the body, head and accent colours as red,
  // green and blue from 0 to 1.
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
  // Entries are never removed, so memory grows with the number of different lines spoken, not with
  // how often they are played.
  static std::map<std::pair<std::string, int>, AudioClipPtr> made;
  // The voice is keyed in whole hundredths, which avoids comparing floats: 0.85 becomes 85. Voices
  // closer than that can share a key, as 1.149 and 1.151 both give 115, and the clip made first
  // then serves both.
  const auto key = std::make_pair(line, static_cast<int>(std::lround(voice * 100.0f)));
  if (auto it = made.find(key); it != made.end()) return it->second;

  // A blip per three letters, up to about three seconds; the letters steer a gentle pitch contour.
  constexpr float kBlip = 0.085f;
  // Blip and gap together last 0.115 s, so the longest line of 26 blips comes to 2.99 s.
  constexpr float kGap = 0.03f;
  // At three characters a blip this covers the first 78 characters. Anything later is neither
  // voiced nor hashed, so it cannot change the sound.
  constexpr std::size_t kMostBlips = 26;
  // The middle of the agent's range: Boris at 0.75 gets 127.5 and Kit at 1.5 gets 255.
  const float base = 170.0f * voice;
  std::vector<Note> notes;
  // Carried from blip to blip without a reset, so each pitch depends on all the text so far. The
  // same three letters can sound different later in a line, yet a given line comes out the same on
  // each run.
  unsigned hash = 2166136261u;
  // The limit is doubled because each pass adds two notes, the blip and its gap. An empty line
  // skips the loop and hands the synth an empty list.
  for (std::size_t i = 0; i < line.size() && notes.size() < 2 * kMostBlips; i += 3) {
    // The min keeps the last group inside the text: a line of 10 characters ends with a group of
    // one. The cast to unsigned char makes bytes above 127 hash alike whether or not plain char is
    // signed. Overflow in the multiplication wraps, as unsigned arithmetic does.
    for (std::size_t j = i; j < std::min(line.size(), i + 3); ++j) hash = (hash ^ static_cast<unsigned char>(line[j])) * 16777619u;
    // Only the first character of a group decides. "Get there" splits into "Get", " th" and "ere",
    // which gives a blip, a pause and a blip; a space in the middle of a group is passed over.
    const bool pause = line[i] == ' ' || line[i] == ',' || line[i] == '.';
    // The remainder is 0 to 6, so the pitch moves in seven even steps.
    const float lift = static_cast<float>(hash % 7u) / 6.0f;  // 0..1
    // The factor runs from 0.85 to 1.25, so a base of 255 spans 216.75 to 318.75. A pause has
    // pitch 0 but keeps the blip's length, so the rhythm runs on.
    notes.push_back(Note{pause ? 0.0f : base * (0.85f + 0.4f * lift), kBlip, 0.35f});
    notes.push_back(Note{0.0f, kGap, 0.0f});
  }
  AudioSynth synth;
  const Envelope envelope{0.01f, 0.02f, 0.7f, 0.03f};
  auto clip = std::make_shared<const AudioClip>(synth.Sequence("QuestVoice", Waveform::Triangle, notes, envelope));
  // Stored only after the clip is complete. The map and the caller share ownership, and the clip
  // is const because later callers receive the same one.
  made.emplace(key, clip);
  return clip;
}

}  // namespace mc
