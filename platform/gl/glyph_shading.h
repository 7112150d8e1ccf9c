#pragma once

namespace tov::gl {

// GLSL shared by the label and UI shaders: coverage of a glyph with an
// optional outline grown by sampling the atlas round the texel. Samples stay
// inside the glyph's own rectangle `bounds` (u0, v0, u1, v1) so neighbours in
// the atlas never show through.
inline constexpr const char* kGlyphShadingGlsl = R"(
float GlyphSample(sampler2D atlas, vec2 uv, vec4 bounds) {
  if (uv.x < bounds.x || uv.y < bounds.y || uv.x > bounds.z || uv.y > bounds.w) return 0.0;
  return texture(atlas, uv).r;
}

vec4 ShadeGlyph(sampler2D atlas, vec2 uv, vec4 bounds, vec2 texel, vec4 fill, vec4 outline,
                float width) {
  float a = GlyphSample(atlas, uv, bounds);
  float o = a;
  if (width > 0.0 && outline.a > 0.0) {
    for (int i = 0; i < 12; ++i) {
      float ang = float(i) * 0.5235988;
      vec2 d = vec2(cos(ang), sin(ang)) * texel * width;
      o = max(o, GlyphSample(atlas, uv + d, bounds));
      o = max(o, GlyphSample(atlas, uv + d * 0.5, bounds));
    }
    float alpha = max(a * fill.a, o * outline.a);
    vec3 rgb = mix(outline.rgb, fill.rgb, a);
    return vec4(rgb * alpha, alpha);
  }
  float alpha = a * fill.a;
  return vec4(fill.rgb * alpha, alpha);
}
)";

}  // namespace tov::gl
