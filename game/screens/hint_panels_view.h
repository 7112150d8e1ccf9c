#pragma once
// The object trees of the hint panel and the out-of-hints panel, built from
// code in the look of the general panels (panel_views.h): a dimmed
// background, the cream frame with a light bulb on its top edge, a title, the
// hint (a text or a picture) or the offer, and the buttons. Both start
// inactive, as the panel manager expects, and are made for building: the
// caller's FinishBuilding of an ancestor, or of the panel itself, wakes them.
#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "game/screens/hint_panel.h"
#include "game/screens/over_hint_panel.h"
#include "game/screens/panel_views.h"

namespace tov {

class World;

// Canvas units of the reference resolution (1080 × 1920).
struct HintPanelLayout {
  static constexpr glm::vec2 kFrameSize{960.0f, 800.0f};
  static constexpr float kBulbSize = 200.0f;  // sits on the frame's top edge
  static constexpr glm::vec2 kPictureBox{720.0f, 380.0f};
  static constexpr glm::vec2 kOfferButton{520.0f, 150.0f};
};

// Title "Tip", the hint's text or picture in the middle, an OK button that
// closes it.
HintPanel* BuildHintPanel(World& world, Transform* parent, const PanelLook& look = {});
// Title "Need some help?", the note that a video shows the hint, a close button in the corner
// and the offer: a hint for a video.
OverHintPanel* BuildOverHintPanel(World& world, Transform* parent, const PanelLook& look = {});

}  // namespace tov
