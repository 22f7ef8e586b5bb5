// CarRadioScript: clip stepping and playback of the car radio.
#include "character/CarRadioScript.h"

#include "frontend/SoundManager.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mc {

// Counts the clips once at start; button presses then move a wrapping index by that count and hand
// over to ChangeMusic, which shows the labels and plays the clip.
void CarRadioScript::OnStart() { totalSongs = static_cast<int>(clipsToPlay.size()); }

void CarRadioScript::ButtonClicked(CarRadioBtnType btnType) {
  if (totalSongs <= 0) {
    // Nothing to step through: stepping would divide by zero and playing would read past the list.
    GetLog().Warning("CarRadioScript: the radio has no clips to play");
    return;
  }
  switch (btnType) {
    case CarRadioBtnType::CHANGEMUSIC:
    case CarRadioBtnType::RIGHT: currentAudioClipIndex = (currentAudioClipIndex + 1) % totalSongs; break;
    // Adding totalSongs first keeps the dividend from going negative: with 3 clips, index 0 gives
    // (0 + 3 - 1) % 3 = 2, the last clip.
    case CarRadioBtnType::LEFT: currentAudioClipIndex = (currentAudioClipIndex + totalSongs - 1) % totalSongs; break;
    default: break;
  }
  ChangeMusic();
}

void CarRadioScript::ChangeMusic() {
  // Checks against the list itself, not totalSongs, because this method is public and can run
  // without ButtonClicked's guard.
  const int count = static_cast<int>(clipsToPlay.size());
  if (count == 0 || currentAudioClipIndex < 0 || currentAudioClipIndex >= count) {
    GetLog().Warning("CarRadioScript: no clip " + std::to_string(currentAudioClipIndex) + " to play");
    return;
  }
  const size_t index = static_cast<size_t>(currentAudioClipIndex);
  // Names and sprites may be fewer than the clips; past their end the previous label stays.
  if (useTextSwitching && index < songNames.size())
    if (Text* text = songText.Get()) text->SetText(songNames[index]);
  if (useImageSwitching && index < songSprites.size())
    if (Image* image = songImage.Get()) image->SetSprite(songSprites[index]);
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayCarMusic(clipsToPlay[index]);
}

}  // namespace mc
