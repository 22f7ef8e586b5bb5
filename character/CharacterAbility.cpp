// CharacterAbility: the default initialisation.
#include "character/CharacterAbility.h"

#include "character/RobotController.h"

namespace mc {

void CharacterAbility::InitAbility(RobotController& controller) { playerController = RefOf(controller); }

}  // namespace mc
