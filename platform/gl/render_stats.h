#pragma once
#include <cstdint>

namespace tov::gl {

// What the last frame cost the GPU side.
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;    // drawn after layer and view culling
  int culledInstances = 0;  // skipped: hidden layer or outside the view
  int64_t triangles = 0;
  int particles = 0;
  int shadows = 0;
  int labelGlyphs = 0;
  int uiQuads = 0;
  int textureUploads = 0;  // texture arrays sent to the GPU this frame
};

}  // namespace tov::gl
