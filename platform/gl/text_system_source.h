#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/text_source.h"
#include "platform/text/text_system.h"

namespace tov::gl {

// Draws text with the FreeType/HarfBuzz text system: shaped, wrapped, with
// colour and size tags, inline sprites and boxes for characters no font has.
// Layouts are cached until the atlas is cleared.
class TextSystemSource : public TextSource {
 public:
  explicit TextSystemSource(TextSystem& text) : text_(text) {}

  // The language of texts without a font name of their own.
  void SetLanguage(TextLanguage language);
  // A font name of the vocabularies selects its language (LanguageOfFont).
  void UseFont(std::string_view font) override;
  void UseRightToLeft(bool rightToLeft) override { rightToLeft_ = rightToLeft; }
  void Layout(std::string_view utf8, float pixelSize, float wrapWidth, render::TextAlign align,
              TextBlock& out) override;
  int PageCount() const override;
  AtlasPage Page(int index) override;
  int GlyphPadding() const override;

  // The last layout problem (missing fonts, undrawable glyphs), empty if none.
  const std::string& LastError() const { return lastError_; }

 private:
  static constexpr size_t kMaxCachedLayouts = 1024;
  struct PageVersion {
    uint64_t version = 0;
    int dirtyY0 = 0, dirtyY1 = 0;
  };

  TextSystem& text_;
  TextLanguage language_ = TextLanguage::English;      // of the next layout
  bool rightToLeft_ = false;                           // of the next layout
  TextLanguage baseLanguage_ = TextLanguage::English;  // for texts without a font
  std::unordered_map<std::string, TextBlock> cache_;
  int cacheGeneration_ = -1;
  std::vector<PageVersion> versions_;
  int pageGeneration_ = 0;
  std::string lastError_;
  std::string key_;
};

}  // namespace tov::gl
