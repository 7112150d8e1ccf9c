#pragma once
// Passes that shade every pixel of the target (the sky, its backdrop, the edge
// smoothing) draw one triangle that covers it, from an empty vertex array: the
// vertex shader makes the corners from gl_VertexID.
#include "platform/gl/gl_api.h"
#include "platform/gl/render_stats.h"

namespace tov::gl {

// Draws it with blending and culling off and the depth buffer left unwritten;
// the caller has set the program and the depth test.
inline void DrawFullScreenTriangle(const GlApi& gl, GLuint emptyVao, RenderStats& stats) {
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.BindVertexArray(emptyVao);
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  gl.BindVertexArray(0);
  gl.DepthMask(GL_TRUE);
}

}  // namespace tov::gl
