// MeeleWeapon: switching the weapon's hitbox with its swing sound.
#include "combat/MeeleWeapon.h"

#include "combat/Hitbox.h"
#include "platform/audio/AudioSource.h"

namespace mc {

void MeeleWeapon::EnableDistableTrigger(bool value) {
  if (Hitbox* box = hitbox.Get()) box->EnableHitbox(value);
  if (!value) return;
  if (AudioSource* source = audio.Get()) source->Play();
}

}  // namespace mc
