#pragma once
#include <hb.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_language.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace tov {

// The faces the game knows by role. Each slot names a file (and a face inside
// a collection); a slot is opened the first time a text needs it.
enum class FontSlot {
  Sans,  // Latin (with Vietnamese), Cyrillic, Greek
  Arabic,
  Devanagari,
  Thai,
  CjkJapanese,
  CjkKorean,
  CjkSimplifiedChinese,
  CjkTraditionalChinese,
  Symbols,
  Symbols2,
};
inline constexpr int kFontSlotCount = 10;

inline constexpr int kNoFace = -1;

struct FontSource {
  std::string file;  // bare file name (searched for) or an absolute path
  int faceIndex = 0;
};

struct FontConfig {
  // Searched in order for bare file names; then, if `searchRoot` is not empty,
  // everything below it.
  std::vector<std::string> searchDirs;
  std::string searchRoot;
  std::array<FontSource, kFontSlotCount> sources;

  // The Debian Noto fonts (fonts-noto-core, fonts-noto-ui-core, fonts-noto-cjk).
  static FontConfig Default();
};

struct FontFaceInfo {
  std::string path;
  int faceIndex = 0;
  std::string familyName;
  int unitsPerEm = 1000;
  // Vertical metrics as fractions of the em; descender is positive below the baseline.
  float ascender = 0.8f;
  float descender = 0.2f;
  float lineGap = 0.0f;
};

struct FaceLoadResult {
  int faceId = kNoFace;
  std::string error;  // empty on success

  bool ok() const { return faceId != kNoFace; }
};

// Owns FreeType and HarfBuzz handles of every opened face. Never throws: a face
// that cannot be opened records a message in Errors() (and the engine log) and
// reads as kNoFace, for which the layout draws boxes.
class FontLibrary {
 public:
  explicit FontLibrary(FontConfig config = FontConfig::Default());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Opens a face of a font file (0 for a plain font file). Opening the same
  // file and face twice gives the same id.
  FaceLoadResult LoadFace(std::string_view path, int faceIndex = 0);

  // The face of a slot, opened on first use; kNoFace when its file is missing.
  int FaceForSlot(FontSlot slot);

  // The face that should draw `codePoint` of the (already resolved) script in a
  // text of `language`: the script's own font when it has the character, else
  // the first face of the fallback chain that has it, else the first face that
  // opens at all (its missing-glyph shape is drawn), else kNoFace.
  int FaceForCodePoint(char32_t codePoint, hb_script_t script, TextLanguage language);

  // The face whose metrics set the line height of an empty line, or of a line
  // of sprites only, in this language.
  int PrimaryFace(TextLanguage language);

  bool HasGlyph(int faceId, char32_t codePoint) const;

  int FaceCount() const { return static_cast<int>(faces_.size()); }
  const FontFaceInfo& Info(int faceId) const;
  hb_font_t* HarfBuzzFont(int faceId) const;
  FT_Face FreeTypeFace(int faceId) const;
  FT_Library FreeTypeLibrary() const { return library_; }

  // Every problem met so far, oldest first, each reported once.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  struct Face;
  struct Blob;

  std::string ResolvePath(const std::string& file, std::string& error);
  void RecordError(std::string message);
  static FontSlot PrimarySlot(TextLanguage language);
  static FontSlot CjkSlot(TextLanguage language);
  static FontSlot ScriptSlot(hb_script_t script, TextLanguage language);

  FontConfig config_;
  FT_Library library_ = nullptr;
  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::string, std::unique_ptr<Blob>> blobs_;
  std::array<int, kFontSlotCount> slotFaces_{};
  std::array<bool, kFontSlotCount> slotTried_{};
  std::vector<std::string> errors_;
  std::vector<std::string> rootIndex_;  // every file below searchRoot, built on demand
  bool rootIndexed_ = false;
};

}  // namespace tov
