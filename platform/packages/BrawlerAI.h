// BrawlerAI: the brawler template package's enemy AI: a melee fighter that runs at its target and strikes.
// The game only switches it on; its chase and attacks are those of the NPC behaviour package's AI, set
// aggressive and brave toward its target.
#pragma once

#include "platform/packages/NpcBehaviour.h"

namespace mc {

class BrawlerAI : public NpcBehaviour {};

}  // namespace mc
