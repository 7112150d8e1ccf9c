/*
 * Keeps one GL texture per sprite id, with id n stored at textures_[n - 1] and 0 marking an unused
 * slot. Upload appends, Set writes to a chosen id, and Texture falls back to the white texel that
 * Initialize creates, so Initialize should run before drawing.
 */
#include "platform/gl/sprite_store.h"

namespace tov::gl {

SpriteStore::~SpriteStore() {
  if (white_ != 0) gl_.DeleteTextures(1, &white_);
  // Unused slots hold 0, which GL ignores here.
  for (GLuint t : textures_) gl_.DeleteTextures(1, &t);
}

void SpriteStore::Initialize() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = Create(1, 1, white);
}

GLuint SpriteStore::Create(int width, int height, const uint8_t* rgba) {
  GLuint t = 0;
  gl_.GenTextures(1, &t);
  gl_.BindTexture(GL_TEXTURE_2D, t);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The minification filter reads mipmaps; without them the texture would be incomplete and not
  // sample properly.
  gl_.GenerateMipmap(GL_TEXTURE_2D);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  return t;
}

namespace {
// Guards the upload from reading past the buffer: a 64 x 32 image needs 8192 bytes. Widening
// before multiplying avoids int overflow.
bool Usable(const render::Image& image) {
  return !image.Empty() &&
         image.pixels.size() >= static_cast<size_t>(image.width) * image.height * 4;
}
}  // namespace

render::SpriteId SpriteStore::Upload(const render::Image& image) {
  if (!Usable(image)) return render::kNoSprite;
  textures_.push_back(Create(image.width, image.height, image.pixels.data()));
  // The size after appending is the id, so the first is 1. Gaps left by Set are not reused: after
  // Set(5) on an empty store, this returns 6.
  return static_cast<render::SpriteId>(textures_.size());
}

bool SpriteStore::Set(render::SpriteId id, const render::Image& image) {
  if (id == render::kNoSprite || !Usable(image)) return false;
  if (textures_.size() < id) textures_.resize(id, 0);
  GLuint& slot = textures_[id - 1];
  // Texture names fetched earlier for this id become invalid here.
  if (slot != 0) gl_.DeleteTextures(1, &slot);
  slot = Create(image.width, image.height, image.pixels.data());
  return true;
}

int SpriteStore::Load(SpriteSource& source, float scale) {
  return RegisterSprites(source.Load(scale),
                         [this](SpriteId id, const render::Image& image) { Set(id, image); });
}

GLuint SpriteStore::Texture(render::SpriteId id) const {
  if (id == render::kNoSprite || id > textures_.size() || textures_[id - 1] == 0) return white_;
  return textures_[id - 1];
}

}  // namespace tov::gl
