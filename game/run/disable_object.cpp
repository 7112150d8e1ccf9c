/*
 * Registers the component that lets level callbacks switch its object off.
 */
#include "game/run/disable_object.h"

namespace tov {

TOV_REGISTER_COMPONENT(DisableObject)

}  // namespace tov
