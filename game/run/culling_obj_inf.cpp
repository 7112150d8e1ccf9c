/*
 * Registers the component; its layer-storing code is inline in the header.
 */
#include "game/run/culling_obj_inf.h"

namespace tov {

TOV_REGISTER_COMPONENT(CullingObjInf)

}  // namespace tov
