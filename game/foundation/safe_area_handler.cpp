/*
 * Reads the safe area once in Start and rewrites only the vertical offsets of the object's
 * rectangle, leaving left and right as they were.
 */
#include "game/foundation/safe_area_handler.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"

namespace tov {

void SafeAreaHandler::Start() {
  rect = Screen::safeArea();
  std::ostringstream line;
  line << "SAFE AREA: (" << rect.width << ", " << rect.height << ") ";
  Log::Info(line.str(), gameObject()->name);
  RectTransform* rt = EnsureRectTransform(gameObject());
  rt->SetOffsetMin({rt->offsetMin().x, 0.0f});
  // With a screen height of 2400, a safe height of 2200 and y at 100, the band above is 100 and
  // top becomes -50.
  const float top = -0.5f * (static_cast<float>(Screen::height()) - rect.height - rect.y);
  rt->SetOffsetMax({rt->offsetMax().x, top});
  min = rt->offsetMin();
  max = rt->offsetMax();
}

TOV_REGISTER_COMPONENT(SafeAreaHandler)

}  // namespace tov
