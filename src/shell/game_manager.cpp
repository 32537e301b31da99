/*
 * Hands out the one record that the world keeps for this type.
 */
#include "shell/game_manager.h"

#include "platform/world.h"

namespace pw {

GameManager& GameManager::Instance(World& world) { return world.State<GameManager>(); }

}  // namespace pw
