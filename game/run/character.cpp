#include "game/run/character.h"

namespace tov {

TOV_REGISTER_COMPONENT(Character)

}  // namespace tov
