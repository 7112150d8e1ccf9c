#include "game/scenes/canvas_fit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace tov {
namespace {

// Whatever the window's shape, the reference canvas fits inside it whole:
// the scale is the smaller of the two sides' ratios, and it follows a resize.
TEST(CanvasFit, TheReferenceLayoutFitsEveryScreenShapeAndFollowsAResize) {
  World world;
  GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<CanvasFit>();
  canvas->AddComponent<Canvas>();
  for (const glm::ivec2 size :
       {glm::ivec2(1080, 1920), glm::ivec2(1080, 2400), glm::ivec2(1440, 1920),
        glm::ivec2(1920, 1080), glm::ivec2(540, 960), glm::ivec2(2400, 800)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    world.GetSystem<ScreenState>()->SetResolution(size.x, size.y);
    world.Step(0.02f);
    const float expected = std::min(size.x / 1080.0f, size.y / 1920.0f);
    EXPECT_NEAR(scaler->ComputeScaleFactor(size.x, size.y), expected, 1e-4f);
  }
}

}  // namespace
}  // namespace tov
