// AnimBehaviour: the horse motor with its action state, sounds, jump flag, stomp volume and run flag.
#pragma once

#include "character/MoterBehaviour.h"
#include "platform/audio/AudioClip.h"

namespace mc {

class GameObject;

class AnimBehaviour : public MoterBehaviour {
 public:
  bool IsAction = false;
  AudioClipPtr JumpSound;
  AudioClipPtr AttackSound;
  bool JumpBool = false;
  Ref<GameObject> Smashollider;  // the damage volume of a stomp
  bool isrunning = false;
};

}  // namespace mc
