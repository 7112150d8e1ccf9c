/*
 * Turns a UI list into one vertex array and draws it with a single shader for flat shapes, sprites
 * and glyphs. Build sends each visible item through AddShape or AddText, and both end in AddQuad,
 * which turns the corners and picks the batch. Submit uploads the vertices and issues one draw per
 * batch. Build must come first, and the glyph pages must be uploaded between the two, since laying
 * out text can add glyphs. Item properties travel in the vertices rather than in uniforms, so
 * different items can share a draw.
 */
#include "platform/gl/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/ui/nine_slice.h"
#include "platform/gl/glyph_shading.h"

namespace tov::gl {

namespace {

// Stored in shape.y as floats and rounded back to an int in the fragment shader, whose literals 1
// and 2 must stay equal to these.
constexpr float kModeFlat = 0.0f, kModeSprite = 1.0f, kModeGlyph = 2.0f;

// Positions arrive in pixels with y down. On a 1920 by 1080 screen, (0, 0) maps to (-1, 1) and
// (960, 540) to (0, 0). The attribute locations must match the arrays in Initialize.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
layout(location = 6) in vec4 aClip;
layout(location = 7) in vec4 aExtra;
layout(location = 8) in vec4 aUvBounds;
uniform vec2 uScreen;
out vec2 vPos;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
out vec4 vShape;
out vec4 vFill;
out vec4 vClip;
out vec4 vExtra;
out vec4 vUvBounds;
void main() {
  vPos = aPos;
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  vClip = aClip;
  vExtra = aExtra;
  vUvBounds = aUvBounds;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Shapes use the signed distance d to a rounded rectangle. With half size (50, 20) and radius 8,
// the point (50, 0) gives q = (8, -12) and d = 0, so cover is 0.5 right on the edge. A border
// mixes in where d is above minus its width. Fills compare the pixel with the swept part: a
// clockwise 90 degree sweep from the bottom left at amount 0.5 shows angles 45 to 90. The clip
// test uses the turned screen position, while edges and fills use the unturned local one. Shape
// colours leave multiplied by alpha, as the blend function in Submit expects.
const std::string kFragmentShader = std::string(R"(#version 330 core
in vec2 vPos;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
in vec4 vShape;
in vec4 vFill;
in vec4 vClip;
in vec4 vExtra;
in vec4 vUvBounds;
uniform sampler2D uSprite;
uniform sampler2D uGlyphs;
uniform vec2 uGlyphTexel;
out vec4 oColor;
)") + kGlyphShadingGlsl + R"(
// Angle in degrees of p round pivot, y up, in [0, 360).
float AngleDeg(vec2 p) { return mod(degrees(atan(p.y, p.x)) + 360.0, 360.0); }

bool InsideFill() {
  int method = int(vFill.x + 0.5);
  if (method == 0) return true;
  float amount = vFill.y;
  if (amount >= 1.0) return true;
  if (amount <= 0.0) return false;
  int origin = int(vFill.z + 0.5);
  bool clockwise = vFill.w > 0.5;
  vec2 halfSize = max(vLocal.zw, vec2(0.0001));
  vec2 f = (vLocal.xy / halfSize) * 0.5 + 0.5;  // 0..1 across, y down
  if (method == 1) return origin == 0 ? f.x <= amount : f.x >= 1.0 - amount;
  if (method == 2) return origin == 0 ? 1.0 - f.y <= amount : 1.0 - f.y >= 1.0 - amount;
  // Radial: pivot (in pixels from the centre, y up), the sweep's range of
  // angles [lo, lo + span]; clockwise sweeps start at the top of the range.
  vec2 p = vec2(vLocal.x, -vLocal.y);
  vec2 pivot = vec2(0.0);
  float lo = 0.0, span = 360.0;
  if (method == 3) {
    span = 90.0;
    if (origin == 0) { pivot = vec2(-halfSize.x, -halfSize.y); lo = 0.0; }
    else if (origin == 1) { pivot = vec2(-halfSize.x, halfSize.y); lo = 270.0; }
    else if (origin == 2) { pivot = vec2(halfSize.x, halfSize.y); lo = 180.0; }
    else { pivot = vec2(halfSize.x, -halfSize.y); lo = 90.0; }
  } else if (method == 4) {
    span = 180.0;
    if (origin == 0) { pivot = vec2(0.0, -halfSize.y); lo = 0.0; }
    else if (origin == 1) { pivot = vec2(-halfSize.x, 0.0); lo = 270.0; }
    else if (origin == 2) { pivot = vec2(0.0, halfSize.y); lo = 180.0; }
    else { pivot = vec2(halfSize.x, 0.0); lo = 90.0; }
  } else {
    float start = origin == 0 ? 270.0 : origin == 1 ? 0.0 : origin == 2 ? 90.0 : 180.0;
    lo = clockwise ? start - 360.0 : start;
  }
  float a = AngleDeg(p - pivot);
  float delta = clockwise ? mod(lo + span - a + 720.0, 360.0) : mod(a - lo + 720.0, 360.0);
  return delta <= amount * span;
}

void main() {
  if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x >= vClip.z || vPos.y >= vClip.w) discard;
  int mode = int(vShape.y + 0.5);
  if (mode == 2) {
    vec4 g = ShadeGlyph(uGlyphs, vUv, vUvBounds, uGlyphTexel, vColor, vExtra, vShape.w);
    if (g.a <= 0.002) discard;
    oColor = g;
    return;
  }
  if (!InsideFill()) discard;
  vec2 halfSize = vLocal.zw;
  float r = clamp(vShape.x, 0.0, min(halfSize.x, halfSize.y));
  vec2 q = abs(vLocal.xy) - (halfSize - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float cover = clamp(0.5 - d, 0.0, 1.0);
  vec4 base = vColor;
  if (mode == 1) base *= texture(uSprite, vUv);
  if (vShape.z > 0.0) {
    float inner = clamp(0.5 - (d + vShape.z), 0.0, 1.0);
    base = mix(vExtra, base, inner);
  }
  float alpha = base.a * cover;
  if (alpha <= 0.002) discard;
  oColor = vec4(base.rgb * alpha, alpha);
}
)";

// Items without a clip get a huge rectangle, so the shader needs no separate flag. A rectangle at
// (10, 20) sized 100 by 50 becomes (10, 20, 110, 70), with the right and bottom edges excluded by
// the shader.
glm::vec4 ClipOf(const render::UiItem& item) {
  if (!item.clip) return {-1e9f, -1e9f, 1e9f, 1e9f};
  const render::Rect& c = item.clipRect;
  return {c.x, c.y, c.x + c.width, c.y + c.height};
}

}  // namespace

// The names stay 0 when Initialize did not get past building the program. Otherwise the GL context
// must still be current here.
UiPass::~UiPass() {
  if (vao_ != 0) gl_.DeleteVertexArrays(1, &vao_);
  if (vbo_ != 0) gl_.DeleteBuffers(1, &vbo_);
}

bool UiPass::Initialize(std::string& error) {
  if (!program_.Build(gl_, "ui", kVertexShader, kFragmentShader.c_str(), error)) return false;
  gl_.GenVertexArrays(1, &vao_);
  gl_.GenBuffers(1, &vbo_);
  // VertexAttribPointer records the buffer bound at that moment in the bound vertex array, so both
  // must be bound before the loop.
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // Index i in both arrays is shader location i. A new Vertex field needs an entry in each, a
  // higher loop bound and a matching shader input.
  const size_t offsets[] = {
      offsetof(Vertex, position), offsetof(Vertex, uv),    offsetof(Vertex, color),
      offsetof(Vertex, local),    offsetof(Vertex, shape), offsetof(Vertex, fill),
      offsetof(Vertex, clip),     offsetof(Vertex, extra), offsetof(Vertex, uvBounds)};
  const GLint sizes[] = {2, 2, 4, 4, 4, 4, 4, 4, 4};
  for (GLuint i = 0; i < 9; ++i) {
    gl_.EnableVertexAttribArray(i);
    gl_.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsets[i]));
  }
  gl_.BindVertexArray(0);
  return true;
}

// Appends one rectangle as two triangles. On entry common.local holds the centre in xy and the
// half size in zw; each corner gets its own offset in xy instead.
void UiPass::AddQuad(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& t0,
                     const glm::vec2& t1, const Vertex& common, GLuint sprite, int page) {
  Batch* batch = batches_.empty() ? nullptr : &batches_.back();
  // Sprite 0 and page -1 mean "not used", so a batch can hold one sprite and one glyph page
  // together. A panel, sprite A and text on page 0 share a draw, and a following sprite B opens a
  // new one. Only the last batch is considered, because joining an earlier one would break the
  // list order.
  const bool fits = batch != nullptr &&
                    (sprite == 0 || batch->sprite == 0 || batch->sprite == sprite) &&
                    (page < 0 || batch->page < 0 || batch->page == page);
  if (!fits) {
    batches_.push_back({0, -1, vertices_.size(), 0});
    batch = &batches_.back();
  }
  // Set only when used, so a flat quad does not wipe the texture that earlier quads in the batch
  // need.
  if (sprite != 0) batch->sprite = sprite;
  if (page >= 0) batch->page = page;
  const glm::vec2 centre = glm::vec2(common.local.x, common.local.y);
  auto corner = [&](glm::vec2 p, glm::vec2 t) {
    Vertex v = common;
    // Screen y runs down: a counter-clockwise turn as seen.
    const glm::vec2 d = p - turnCentre_;
    // Rotation 0 has a sine of exactly 0 and keeps p free of rounding. For a quarter turn, with
    // sine 1 and cosine 0, the offset (10, 0) becomes (0, -10), which is straight up on screen.
    v.position = turnSin_ == 0.0f ? p
                                  : turnCentre_ + glm::vec2(d.x * turnCos_ + d.y * turnSin_,
                                                            -d.x * turnSin_ + d.y * turnCos_);
    v.uv = t;
    // Taken from the unturned corner, so rounding, borders and fills turn along with the item.
    v.local = glm::vec4(p - centre, common.local.z, common.local.w);
    return v;
  };
  const Vertex a = corner(p0, t0), b = corner({p1.x, p0.y}, {t1.x, t0.y});
  const Vertex c = corner(p1, t1), d = corner({p0.x, p1.y}, {t0.x, t1.y});
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  batch->count += 6;
}

void UiPass::AddShape(const render::UiItem& item, const glm::vec4& clip,
                      const SpriteStore& sprites) {
  const render::Rect& r = item.rect;
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  // An image without a sprite falls back to a flat rectangle in its own colour.
  const bool textured = item.kind == render::UiItemKind::Image && item.sprite != render::kNoSprite;
  Vertex v{};
  v.color = glm::vec4(glm::vec3(item.color), item.color.a * item.alpha);
  // The quad helper turns the centre into per-corner offsets.
  v.local = glm::vec4(r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width * 0.5f, r.height * 0.5f);
  v.shape =
      glm::vec4(item.cornerRadius, textured ? kModeSprite : kModeFlat, item.borderWidth, 0.0f);
  // The shader compares these enum values as plain numbers, so reordering the enums changes which
  // fill is drawn. Value 0 is unfilled and shows the whole shape.
  v.fill = glm::vec4(static_cast<float>(item.fill), item.fillAmount,
                     static_cast<float>(item.fillOrigin), item.fillClockwise ? 1.0f : 0.0f);
  v.clip = clip;
  v.extra = glm::vec4(glm::vec3(item.borderColor), item.borderColor.a * item.alpha);
  const glm::vec4 uv = item.uvRect;
  const GLuint texture = textured ? sprites.Texture(item.sprite) : 0;
  const glm::vec4 b = item.sliceBorder;
  // One positive border is enough to slice the sprite; flat shapes are not sliced.
  if (!textured || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
    // Image rows are stored top down, so v = 0 is the top of the sprite.
    AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {uv.x, uv.y}, {uv.z, uv.w}, v, texture,
            -1);
    return;
  }
  // Nine cells come from four edges along each axis. All of them share v, whose centre and half
  // size are those of the whole rectangle, so corners, border and fill run across the cells as if
  // they were one quad.
  const NineSliceGrid g = MakeNineSlice({r.x, r.y, r.width, r.height}, b, uv, item.sliceUv);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (g.xs[i + 1] > g.xs[i] && g.ys[j + 1] > g.ys[j])
        AddQuad({g.xs[i], g.ys[j]}, {g.xs[i + 1], g.ys[j + 1]}, {g.us[i], g.vs[j]},
                {g.us[i + 1], g.vs[j + 1]}, v, texture, -1);
}

void UiPass::AddText(const render::UiItem& item, const glm::vec4& clip, TextSource& text,
                     const SpriteStore& sprites,
                     const std::vector<render::SpriteId>& inlineSprites) {
  const render::Rect& r = item.rect;
  const render::TextStyle& st = item.style;
  if (item.text.empty() || st.pixelSize <= 0.0f) return;
  // Both settings apply to the next layout, so they are set for each text, even to an empty font
  // name; otherwise the previous item's choice would carry over.
  text.UseFont(item.font);
  text.UseRightToLeft(st.rightToLeft);
  text.Layout(item.text, st.pixelSize, st.wrap ? r.width : 0.0f, st.align, block_);
  // The block is placed by its alignment box. A block 120 wide in a rectangle 200 wide moves 40
  // right when centred and 80 when right-aligned; one 240 wide moves by -20 and overhangs both
  // sides equally.
  glm::vec2 origin(r.x, r.y);
  if (st.align == render::TextAlign::Center)
    origin.x += (r.width - block_.size.x) * 0.5f;
  else if (st.align == render::TextAlign::Right)
    origin.x += r.width - block_.size.x;
  if (st.verticalAlign == render::TextVerticalAlign::Middle)
    origin.y += (r.height - block_.size.y) * 0.5f;
  else if (st.verticalAlign == render::TextVerticalAlign::Bottom)
    origin.y += r.height - block_.size.y;
  // Rounds to a whole pixel, so a centred block at 10.5 starts at 11 and does not straddle the
  // pixel grid.
  origin = glm::floor(origin + 0.5f);

  const float alpha = item.alpha;
  // The quad may grow only into the empty texels kept round each glyph; going further would sample
  // its neighbours in the atlas. Outline width 3 with padding 2 grows by 2.
  const float grow = st.outlineColor.a > 0.0f ? std::min(st.outlineWidth, padding_) : 0.0f;
  // Emits the whole block once. The shadow pass runs before the text pass, so no glyph's shadow
  // covers a neighbouring letter.
  auto emit = [&](glm::vec2 offset, glm::vec4 fill, glm::vec4 outline, float width, bool shadow) {
    for (const GlyphQuad& g : block_.glyphs) {
      const glm::vec2 p0 = origin + offset + g.min, p1 = origin + offset + g.max;
      // Zeroed fields matter: fill method 0 means no cut, and glyph mode does not read local.
      Vertex v{};
      v.clip = clip;
      v.color = fill * g.tint;
      if (g.kind == GlyphKind::Glyph) {
        if (g.page < 0) continue;
        const glm::vec2 extent = g.max - g.min;
        // Converts growth in pixels to texture units. A glyph 10 pixels wide spanning 0.02 has
        // 0.002 per pixel, so growing by 2 adds 0.004 on each side. An extent of 0 gives 0 instead
        // of a division by zero.
        const glm::vec2 uvPerPixel(extent.x > 0 ? (g.uvMax.x - g.uvMin.x) / extent.x : 0.0f,
                                   extent.y > 0 ? (g.uvMax.y - g.uvMin.y) / extent.y : 0.0f);
        const float e = width > 0.0f ? grow : 0.0f;
        v.shape = glm::vec4(0.0f, kModeGlyph, 0.0f, width);
        v.extra = outline;
        const glm::vec2 t0 = g.uvMin - uvPerPixel * e, t1 = g.uvMax + uvPerPixel * e;
        v.uvBounds = glm::vec4(glm::min(t0, t1), glm::max(t0, t1));
        AddQuad(p0 - e, p1 + e, t0, t1, v, 0, g.page);
        continue;
      }
      v.local = glm::vec4((p0 + p1) * 0.5f, (p1 - p0) * 0.5f);
      if (g.kind == GlyphKind::Solid) {
        v.shape = glm::vec4(0.0f, kModeFlat, 0.0f, 0.0f);
        AddQuad(p0, p1, {0, 0}, {1, 1}, v, 0, -1);
        continue;
      }
      // Inline sprite: drawn in its own colours, only the text's alpha applies.
      const bool known = g.sprite >= 0 && static_cast<size_t>(g.sprite) < inlineSprites.size() &&
                         inlineSprites[static_cast<size_t>(g.sprite)] != render::kNoSprite;
      // An unknown sprite is skipped, but the room the layout gave it stays blank.
      if (!known) continue;
      // The shadow multiplies the sprite by the shadow colour, so a black shadow gives its
      // silhouette.
      v.color = shadow ? fill : glm::vec4(1.0f, 1.0f, 1.0f, fill.a);
      v.shape = glm::vec4(0.0f, kModeSprite, 0.0f, 0.0f);
      AddQuad(p0, p1, {0, 0}, {1, 1}, v,
              sprites.Texture(inlineSprites[static_cast<size_t>(g.sprite)]), -1);
    }
  };
  if (st.shadowColor.a > 0.0f) {
    const glm::vec4 shadow(glm::vec3(st.shadowColor), st.shadowColor.a * alpha);
    // The shadow uses its own colour as the outline, so outlined text casts a shadow of the
    // widened shape.
    emit(st.shadowOffset, shadow, shadow, st.outlineColor.a > 0.0f ? st.outlineWidth : 0.0f, true);
  }
  emit(glm::vec2(0.0f), glm::vec4(glm::vec3(item.color), item.color.a * alpha),
       glm::vec4(glm::vec3(st.outlineColor), st.outlineColor.a * alpha),
       st.outlineColor.a > 0.0f ? st.outlineWidth : 0.0f, false);
}

void UiPass::Build(const render::UiList& ui, TextSource& text, const SpriteStore& sprites,
                   const std::vector<render::SpriteId>& inlineSprites, RenderStats& stats) {
  vertices_.clear();
  batches_.clear();
  padding_ = static_cast<float>(text.GlyphPadding());
  for (const render::UiItem& item : ui.items) {
    // Skipped before layout, so fully transparent text adds no glyphs to the atlas.
    if (item.alpha <= 0.0f) continue;
    const glm::vec4 clip = ClipOf(item);
    // AddQuad reads the turn from these members, so they must be set before either Add call.
    turnCos_ = std::cos(item.rotation);
    turnSin_ = std::sin(item.rotation);
    turnCentre_ = {item.rect.x + item.rect.width * 0.5f, item.rect.y + item.rect.height * 0.5f};
    if (item.kind == render::UiItemKind::Text)
      AddText(item, clip, text, sprites, inlineSprites);
    else
      AddShape(item, clip, sprites);
  }
  stats.uiQuads += static_cast<int>(vertices_.size() / 6);
}

void UiPass::Submit(int width, int height, const GlyphTextures& pages, const SpriteStore& sprites,
                    RenderStats& stats) {
  // Returns before any GL call, leaving the state as it was.
  if (vertices_.empty()) return;

  program_.Use();
  gl_.Uniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  gl_.Uniform1i(program_.Uniform("uSprite"), 0);
  gl_.Uniform1i(program_.Uniform("uGlyphs"), 1);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  // Source factor ONE because the shader has already multiplied colour by alpha; SRC_ALPHA would
  // apply it twice and darken soft edges.
  gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    if (b.count == 0) continue;
    gl_.ActiveTexture(GL_TEXTURE0);
    // Batches without a sprite or a glyph page bind the store's kNoSprite texture, so both
    // samplers have a binding from this pass and not a leftover one.
    gl_.BindTexture(GL_TEXTURE_2D, b.sprite != 0 ? b.sprite : sprites.Texture(render::kNoSprite));
    gl_.ActiveTexture(GL_TEXTURE1);
    const GLuint glyphs = b.page >= 0 ? pages.Texture(b.page) : 0;
    gl_.BindTexture(GL_TEXTURE_2D, glyphs != 0 ? glyphs : sprites.Texture(render::kNoSprite));
    const glm::vec2 texel = b.page >= 0 ? pages.TexelSize(b.page) : glm::vec2(0.0f);
    gl_.Uniform2f(program_.Uniform("uGlyphTexel"), texel.x, texel.y);
    gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
  // Puts back texture unit 0, depth writes and the depth test. Blending stays on and face culling
  // off for whatever is drawn next.
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(0);
  gl_.DepthMask(GL_TRUE);
  gl_.Enable(GL_DEPTH_TEST);
}

}  // namespace tov::gl
