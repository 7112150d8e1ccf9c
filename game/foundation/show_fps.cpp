/*
 * Looks the text up once in Start and rewrites it on each Update; a smoothed frame time of 0.02
 * seconds shows 50.
 */
#include "game/foundation/show_fps.h"

#include <sstream>

#include "engine/core/world.h"

namespace tov {

void showFPS::Start() {
  m_text.Reset(GetComponent<Text>());
}

void showFPS::Update() {
  Text* text = m_text.get();
  if (!text) return;
  std::ostringstream out;
  out << "FPS: " << 1.0f / Time::smoothDeltaTime();
  text->SetText(out.str());
}

TOV_REGISTER_COMPONENT(showFPS)

}  // namespace tov
