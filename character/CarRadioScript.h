// CarRadioScript: the car radio. Its buttons step through the clips (wrapping both ways) and play the chosen
// one as car music, showing its name and picture when it has them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Sprite.h"

namespace mc {

class Image;
class Text;


enum class CarRadioBtnType { CHANGEMUSIC = 0, LEFT = 1, RIGHT = 2 };

class CarRadioScript : public Component {
 public:
  bool useImageSwitching = false;
  bool useTextSwitching = true;
  Ref<Text> songText;
  Ref<Image> songImage;
  std::vector<Sprite> songSprites;
  std::vector<std::string> songNames;
  int totalSongs = 0;
  int currentAudioClipIndex = 0;
  Ref<GameObject> musicUIParent;
  std::vector<AudioClipPtr> clipsToPlay;

  void OnStart() override;
  void ButtonClicked(CarRadioBtnType btnType);
  void ButtonClicked(int btnType) { ButtonClicked(static_cast<CarRadioBtnType>(btnType)); }
  void ChangeMusic();
  void NextSong() { ButtonClicked(CarRadioBtnType::RIGHT); }
};

}  // namespace mc
