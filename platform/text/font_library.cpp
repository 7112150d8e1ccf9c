/*
 * Finds font files, opens their faces in both FreeType and HarfBuzz, and picks a face for a
 * character. Requests by slot or code point go through FaceForSlot, which calls LoadFace once per
 * slot; LoadFace resolves the path, reuses an open face or file, and appends to faces_. A face id
 * is an index into faces_, which only grows until destruction, so ids stay valid for the library's
 * lifetime. Failures pass through RecordError and come back as kNoFace.
 */
#include "platform/text/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace tov {

// The bytes of one font file, shared by the faces opened from it. The FreeType faces point
// straight into them, so a blob must outlive its faces.
struct FontLibrary::Blob {
  hb_blob_t* blob = nullptr;
  ~Blob() { hb_blob_destroy(blob); }
};

// One opened face, with its HarfBuzz and FreeType handles over the same bytes. The destructor
// copes with a half-built face, since LoadFace drops one when FreeType refuses the file.
struct FontLibrary::Face {
  FontFaceInfo info;
  hb_font_t* hbFont = nullptr;
  FT_Face ftFace = nullptr;
  ~Face() {
    hb_font_destroy(hbFont);
    if (ftFace != nullptr) FT_Done_Face(ftFace);
  }
};

FontConfig FontConfig::Default() {
  FontConfig config;
  config.searchDirs = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};
  config.searchRoot = "/usr/share/fonts";
  // One collection file serves four slots through face indices 0 to 3, and LoadFace keeps a single
  // blob for it.
  const char* cjk = "NotoSansCJK-Regular.ttc";
  config.sources[static_cast<int>(FontSlot::Sans)] = {"NotoSans-Regular.ttf", 0};
  config.sources[static_cast<int>(FontSlot::Arabic)] = {"NotoSansArabic-Regular.ttf", 0};
  config.sources[static_cast<int>(FontSlot::Devanagari)] = {"NotoSansDevanagari-Regular.ttf", 0};
  config.sources[static_cast<int>(FontSlot::Thai)] = {"NotoSansThai-Regular.ttf", 0};
  config.sources[static_cast<int>(FontSlot::CjkJapanese)] = {cjk, 0};
  config.sources[static_cast<int>(FontSlot::CjkKorean)] = {cjk, 1};
  config.sources[static_cast<int>(FontSlot::CjkSimplifiedChinese)] = {cjk, 2};
  config.sources[static_cast<int>(FontSlot::CjkTraditionalChinese)] = {cjk, 3};
  config.sources[static_cast<int>(FontSlot::Symbols)] = {"NotoSansSymbols-Regular.ttf", 0};
  config.sources[static_cast<int>(FontSlot::Symbols2)] = {"NotoSansSymbols2-Regular.ttf", 0};
  return config;
}

FontLibrary::FontLibrary(FontConfig config) : config_(std::move(config)) {
  // Must be filled explicitly: a zeroed array would read as face id 0, which is a valid id.
  slotFaces_.fill(kNoFace);
  slotTried_.fill(false);
  if (const FT_Error error = FT_Init_FreeType(&library_); error != 0) {
    // A null library is the mark LoadFace tests, so every later load fails with a message instead
    // of reaching FreeType.
    library_ = nullptr;
    RecordError("FreeType failed to start (error " + std::to_string(error) +
                "); text will be drawn as boxes");
  }
}

FontLibrary::~FontLibrary() {
  faces_.clear();  // faces first: they reference the blobs and the library
  blobs_.clear();
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

// A message already known is neither logged nor stored again, so text that keeps asking for a
// missing font does not flood the log.
void FontLibrary::RecordError(std::string message) {
  for (const auto& known : errors_) {
    if (known == message) return;
  }
  Log::Error(message);
  errors_.push_back(std::move(message));
}

// Returns an empty string on failure with the reason in `error`; for a bare name the reason lists
// the places searched.
std::string FontLibrary::ResolvePath(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path asGiven(file);
  // A name with any directory part is taken as it stands and never searched for; a relative one is
  // resolved against the working directory.
  if (asGiven.is_absolute() || asGiven.has_parent_path()) {
    if (fs::is_regular_file(asGiven, ec)) return file;
    error = "font file not found: " + file;
    return {};
  }
  std::string searched;
  for (const auto& dir : config_.searchDirs) {
    const fs::path candidate = fs::path(dir) / asGiven;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
    searched += (searched.empty() ? "" : ", ") + dir;
  }
  if (!config_.searchRoot.empty()) {
    if (!rootIndexed_) {
      // Set before the walk, so the tree is scanned at most once even when that fails. Files added
      // later are not noticed.
      rootIndexed_ = true;
      for (auto it = fs::recursive_directory_iterator(
               config_.searchRoot, fs::directory_options::skip_permission_denied, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) rootIndex_.push_back(it->path().string());
      }
    }
    for (const auto& path : rootIndex_) {
      // With several files of the same name, the first one the walk met wins.
      if (fs::path(path).filename() == asGiven) return path;
    }
    searched += (searched.empty() ? "" : ", ") + config_.searchRoot + " (and below)";
  }
  error = "font file not found: " + file + " (searched " +
          (searched.empty() ? "nowhere" : searched) + ")";
  return {};
}

// Each failure is both returned in the result and recorded; a face enters faces_ only once it is
// complete.
FaceLoadResult FontLibrary::LoadFace(std::string_view pathView, int faceIndex) {
  const std::string requested(pathView);
  FaceLoadResult result;
  if (library_ == nullptr) {
    result.error = "cannot open font " + requested + ": FreeType is not available";
    RecordError(result.error);
    return result;
  }
  if (faceIndex < 0) {
    result.error = "cannot open font " + requested + ": face index " + std::to_string(faceIndex) +
                   " is negative";
    RecordError(result.error);
    return result;
  }
  std::string error;
  const std::string path = ResolvePath(requested, error);
  if (path.empty()) {
    result.error = error;
    RecordError(result.error);
    return result;
  }
  // Compares the resolved path, so a bare name and the full path it resolves to share one id.
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->info.path == path && faces_[i]->info.faceIndex == faceIndex) {
      result.faceId = static_cast<int>(i);
      return result;
    }
  }

  // Creates an empty entry when the path is new, which is why a failed read has to erase it again
  // below; a later call can then retry the file.
  auto& blob = blobs_[path];
  if (!blob) {
    blob = std::make_unique<Blob>();
    blob->blob = hb_blob_create_from_file_or_fail(path.c_str());
  }
  if (blob->blob == nullptr) {
    blobs_.erase(path);
    result.error = "cannot read font file " + path;
    RecordError(result.error);
    return result;
  }
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob->blob, &length);

  auto face = std::make_unique<Face>();
  // FreeType does not copy this memory, so the blob kept in blobs_ has to stay alive as long as
  // the face.
  FT_Error ftError = FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(data),
                                        static_cast<FT_Long>(length), faceIndex, &face->ftFace);
  if (ftError != 0) {
    face->ftFace = nullptr;
    FT_Face probe = nullptr;
    long faceCount = 0;
    // Index -1 asks FreeType only for the number of faces, which separates a wrong index from a
    // file that is no font at all.
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(data),
                           static_cast<FT_Long>(length), -1, &probe) == 0) {
      faceCount = probe->num_faces;
      FT_Done_Face(probe);
    }
    if (faceCount > 0) {
      result.error = "font file " + path + " has " + std::to_string(faceCount) + " face(s); face " +
                     std::to_string(faceIndex) + " does not exist";
    } else {
      // FreeType returns null here unless it was built with error strings, hence the numeric
      // fallback.
      const char* reason = FT_Error_String(ftError);
      result.error = "font file " + path + " is not a font FreeType can read (" +
                     (reason != nullptr ? reason : "error " + std::to_string(ftError)) + ")";
    }
    RecordError(result.error);
    return result;
  }

  hb_face_t* hbFace = hb_face_create(blob->blob, static_cast<unsigned>(faceIndex));
  face->hbFont = hb_font_create(hbFace);
  // Drops only the local reference; the font holds its own on the face, and the face on the blob.
  hb_face_destroy(hbFace);
  const int upem = static_cast<int>(hb_face_get_upem(hb_font_get_face(face->hbFont)));
  // With the scale equal to the units per em, HarfBuzz reports metrics and advances in font units.
  hb_font_set_scale(face->hbFont, upem, upem);

  face->info.path = path;
  face->info.faceIndex = faceIndex;
  face->info.familyName = face->ftFace->family_name != nullptr ? face->ftFace->family_name : "";
  face->info.unitsPerEm = upem > 0 ? upem : 1000;
  hb_font_extents_t extents{};
  const float em = static_cast<float>(face->info.unitsPerEm);
  // Without usable extents the defaults of FontFaceInfo stay in place. At 1000 units per em, an
  // ascender of 900 and a descender of -250 become 0.9 and 0.25, the sign being flipped.
  if (hb_font_get_h_extents(face->hbFont, &extents) && extents.ascender > extents.descender) {
    face->info.ascender = static_cast<float>(extents.ascender) / em;
    face->info.descender = static_cast<float>(-extents.descender) / em;
    face->info.lineGap = static_cast<float>(extents.line_gap) / em;
  }

  faces_.push_back(std::move(face));
  result.faceId = static_cast<int>(faces_.size()) - 1;
  return result;
}

// A slot is tried once, whether or not it opens, so a missing file costs no repeated search. An
// empty file name leaves the slot at kNoFace without an error.
int FontLibrary::FaceForSlot(FontSlot slot) {
  const auto i = static_cast<std::size_t>(slot);
  if (!slotTried_[i]) {
    slotTried_[i] = true;
    const FontSource& source = config_.sources[i];
    if (!source.file.empty()) slotFaces_[i] = LoadFace(source.file, source.faceIndex).faceId;
  }
  return slotFaces_[i];
}

// Languages other than Korean and the two Chinese ones get the Japanese face, so Han characters
// in, say, a Hindi text have a definite choice.
FontSlot FontLibrary::CjkSlot(TextLanguage language) {
  switch (language) {
    case TextLanguage::Korean:
      return FontSlot::CjkKorean;
    case TextLanguage::SimplifiedChinese:
      return FontSlot::CjkSimplifiedChinese;
    case TextLanguage::TraditionalChinese:
      return FontSlot::CjkTraditionalChinese;
    default:
      return FontSlot::CjkJapanese;
  }
}

FontSlot FontLibrary::PrimarySlot(TextLanguage language) {
  switch (language) {
    case TextLanguage::Arabic:
      return FontSlot::Arabic;
    case TextLanguage::Hindi:
      return FontSlot::Devanagari;
    case TextLanguage::Japanese:
    case TextLanguage::Korean:
    case TextLanguage::SimplifiedChinese:
    case TextLanguage::TraditionalChinese:
      return CjkSlot(language);
    default:
      return FontSlot::Sans;
  }
}

FontSlot FontLibrary::ScriptSlot(hb_script_t script, TextLanguage language) {
  switch (script) {
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_GREEK:
      return FontSlot::Sans;
    case HB_SCRIPT_ARABIC:
      return FontSlot::Arabic;
    case HB_SCRIPT_DEVANAGARI:
      return FontSlot::Devanagari;
    case HB_SCRIPT_THAI:
      return FontSlot::Thai;
    case HB_SCRIPT_HANGUL:
      // Hangul inside Chinese or Japanese text stays in that language's face, so a mixed line
      // keeps one font; elsewhere it takes the Korean face.
      return language == TextLanguage::SimplifiedChinese ||
                     language == TextLanguage::TraditionalChinese ||
                     language == TextLanguage::Japanese
                 ? CjkSlot(language)
                 : FontSlot::CjkKorean;
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
      return CjkSlot(language);
    default:
      // Scripts without a slot of their own start from the language's main face and rely on the
      // fallback chain.
      return PrimarySlot(language);
  }
}

// Falls back to Sans when the language's own font is missing, and gives kNoFace only when that
// fails too.
int FontLibrary::PrimaryFace(TextLanguage language) {
  int face = FaceForSlot(PrimarySlot(language));
  if (face == kNoFace) face = FaceForSlot(FontSlot::Sans);
  return face;
}

int FontLibrary::FaceForCodePoint(char32_t codePoint, hb_script_t script, TextLanguage language) {
  // Order is preference. Slots may repeat, as Sans does three times for Latin text in a
  // Latin-script language, which costs only a cached lookup and another glyph test.
  const FontSlot chain[] = {ScriptSlot(script, language),
                            PrimarySlot(language),
                            FontSlot::Sans,
                            CjkSlot(language),
                            FontSlot::Arabic,
                            FontSlot::Devanagari,
                            FontSlot::Thai,
                            FontSlot::Symbols,
                            FontSlot::Symbols2,
                            FontSlot::CjkJapanese,
                            FontSlot::CjkKorean,
                            FontSlot::CjkSimplifiedChinese,
                            FontSlot::CjkTraditionalChinese};
  int firstOpen = kNoFace;
  for (const FontSlot slot : chain) {
    // Opens fonts lazily along the chain: a character found early leaves the later files
    // untouched, while one that no font has opens them all.
    const int face = FaceForSlot(slot);
    if (face == kNoFace) continue;
    if (firstOpen == kNoFace) firstOpen = face;
    if (HasGlyph(face, codePoint)) return face;
  }
  return firstOpen;
}

bool FontLibrary::HasGlyph(int faceId, char32_t codePoint) const {
  if (faceId < 0 || faceId >= FaceCount()) return false;
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the missing-glyph shape, so it does not count as having the character.
  return hb_font_get_nominal_glyph(faces_[static_cast<std::size_t>(faceId)]->hbFont, codePoint,
                                   &glyph) &&
         glyph != 0;
}

const FontFaceInfo& FontLibrary::Info(int faceId) const {
  // Unknown ids, kNoFace included, get this default record, so callers always receive a valid
  // reference.
  static const FontFaceInfo kNone{};
  if (faceId < 0 || faceId >= FaceCount()) return kNone;
  // Faces are held by pointer, so this reference survives later growth of faces_.
  return faces_[static_cast<std::size_t>(faceId)]->info;
}

// The handle stays owned by the library and must not be destroyed by the caller; an unknown id
// gives null.
hb_font_t* FontLibrary::HarfBuzzFont(int faceId) const {
  if (faceId < 0 || faceId >= FaceCount()) return nullptr;
  return faces_[static_cast<std::size_t>(faceId)]->hbFont;
}

// Borrowed in the same way. The face is one shared object, so a size set on it by one user is seen
// by the others.
FT_Face FontLibrary::FreeTypeFace(int faceId) const {
  if (faceId < 0 || faceId >= FaceCount()) return nullptr;
  return faces_[static_cast<std::size_t>(faceId)]->ftFace;
}

}  // namespace tov
