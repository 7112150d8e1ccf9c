/*
 * Exercises font loading and the choice of a face for a slot or a character. A face is reached by
 * file name, by slot or by code point, and the id that comes back is then looked up with Info or
 * HasGlyph on the same FontLibrary. Failures must leave a readable message, and a face already
 * open must be shared. The tests that expect a face need the Noto files to be found through the
 * default configuration.
 */
#include "platform/text/font_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/text/text_language.h"

namespace tov {
namespace {

TEST(FontLibraryTest, MissingFileGivesMessageAndNoFace) {
  FontLibrary fonts;
  const FaceLoadResult result = fonts.LoadFace("/no/such/dir/NotoSansKlingon-Regular.ttf");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("NotoSansKlingon-Regular.ttf"), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("not found"), std::string::npos) << result.error;
  ASSERT_FALSE(fonts.Errors().empty());
  EXPECT_EQ(fonts.Errors().back(), result.error);
}

TEST(FontLibraryTest, MissingSlotFileNamesTheFileAndSearchedFolders) {
  FontConfig config = FontConfig::Default();
  // The search is narrowed to one made-up folder and the root is cleared, so the message has a
  // known path to name.
  config.searchDirs = {"/tmp/tovarin-no-fonts-here"};
  config.searchRoot.clear();
  config.sources[static_cast<int>(FontSlot::Arabic)].file = "NotoSansArabic-Missing.ttf";
  FontLibrary fonts(config);
  EXPECT_EQ(fonts.FaceForSlot(FontSlot::Arabic), kNoFace);
  ASSERT_EQ(fonts.Errors().size(), 1u);
  EXPECT_NE(fonts.Errors()[0].find("NotoSansArabic-Missing.ttf"), std::string::npos);
  EXPECT_NE(fonts.Errors()[0].find("/tmp/tovarin-no-fonts-here"), std::string::npos);
  // Asking again neither retries nor repeats the message.
  EXPECT_EQ(fonts.FaceForSlot(FontSlot::Arabic), kNoFace);
  EXPECT_EQ(fonts.Errors().size(), 1u);
}

TEST(FontLibraryTest, FileThatIsNotAFontGivesMessage) {
  const auto path = std::filesystem::temp_directory_path() / "tovarin_not_a_font.ttf";
  {
    // The inner block ends the stream's life, so the bytes are flushed and the file is closed
    // before the library reads it.
    std::ofstream out(path, std::ios::binary);
    out << "this is not a font at all, just some bytes to fool the loader";
  }
  FontLibrary fonts;
  const FaceLoadResult result = fonts.LoadFace(path.string());
  // The file can go before the checks, because the result already carries the message they read.
  std::filesystem::remove(path);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("not a font"), std::string::npos) << result.error;
}

TEST(FontLibraryTest, FaceIndexPastTheCollectionGivesMessage) {
  FontLibrary fonts;
  const FaceLoadResult result = fonts.LoadFace("NotoSansCJK-Regular.ttc", 57);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("face 57 does not exist"), std::string::npos) << result.error;
}

TEST(FontLibraryTest, SameFileAndFaceOpenOnce) {
  FontLibrary fonts;
  const FaceLoadResult a = fonts.LoadFace("NotoSans-Regular.ttf");
  const FaceLoadResult b = fonts.LoadFace("NotoSans-Regular.ttf");
  // Two failed loads could also share an id, so success has to be settled before the ids are
  // compared.
  ASSERT_TRUE(a.ok()) << a.error;
  EXPECT_EQ(a.faceId, b.faceId);
  EXPECT_EQ(fonts.FaceCount(), 1);
}

// One row per language: the code to look up, the face index expected inside the collection, and
// the region letters expected in that face's family name.
struct CjkCase {
  const char* code;
  int faceIndex;
  const char* region;
};

TEST(FontLibraryTest, CjkLanguagesTakeTheirFaceOfTheCollection) {
  const CjkCase cases[] = {{"jp", 0, "JP"}, {"kr", 1, "KR"}, {"cn", 2, "SC"}, {"zh-Hant", 3, "TC"}};
  FontLibrary fonts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto language = LanguageFromCode(c.code);
    ASSERT_TRUE(language.has_value());
    // Character and script stay the same in each round, so only the language can change the
    // answer: "kr" must give face 1 and "zh-Hant" face 3.
    const int face = fonts.FaceForCodePoint(U'直', HB_SCRIPT_HAN, *language);
    ASSERT_NE(face, kNoFace);
    EXPECT_EQ(fonts.Info(face).faceIndex, c.faceIndex);
    EXPECT_NE(fonts.Info(face).path.find("NotoSansCJK"), std::string::npos);
    EXPECT_NE(fonts.Info(face).familyName.find(c.region), std::string::npos)
        << fonts.Info(face).familyName;
  }
}

TEST(FontLibraryTest, FallsBackPerCharacterToAFaceThatHasIt) {
  FontLibrary fonts;
  // The Arabic face has no Latin letters, the Latin face no Arabic ones.
  const int latin = fonts.FaceForCodePoint(U'A', HB_SCRIPT_ARABIC, TextLanguage::Arabic);
  const int arabic = fonts.FaceForCodePoint(U'م', HB_SCRIPT_ARABIC, TextLanguage::Arabic);
  // The language given is English, yet a Devanagari letter must still find a face that has it.
  const int devanagari = fonts.FaceForCodePoint(U'क', HB_SCRIPT_DEVANAGARI, TextLanguage::English);
  ASSERT_NE(latin, kNoFace);
  ASSERT_NE(arabic, kNoFace);
  ASSERT_NE(devanagari, kNoFace);
  EXPECT_TRUE(fonts.HasGlyph(latin, U'A'));
  EXPECT_TRUE(fonts.HasGlyph(arabic, U'م'));
  EXPECT_TRUE(fonts.HasGlyph(devanagari, U'क'));
  EXPECT_EQ(fonts.Info(arabic).familyName, "Noto Sans Arabic");
  EXPECT_EQ(fonts.Info(latin).familyName, "Noto Sans");
  EXPECT_EQ(fonts.Info(devanagari).familyName, "Noto Sans Devanagari");
}

TEST(FontLibraryTest, LanguageCodes) {
  // Several codes may share a language: "gm" and "de" are both German, "jp" and "ja" both
  // Japanese. "in" is Hindi while "id" is Indonesian. "ZH_hant" here and "zh-Hant" above show that
  // letter case and the kind of separator do not matter.
  const std::pair<const char*, TextLanguage> known[] = {
      {"en", TextLanguage::English},
      {"fr", TextLanguage::French},
      {"vi", TextLanguage::Vietnamese},
      {"es", TextLanguage::Spanish},
      {"gm", TextLanguage::German},
      {"in", TextLanguage::Hindi},
      {"ita", TextLanguage::Italian},
      {"jp", TextLanguage::Japanese},
      {"kr", TextLanguage::Korean},
      {"ru", TextLanguage::Russian},
      {"tr", TextLanguage::Turkish},
      {"ar", TextLanguage::Arabic},
      {"pt", TextLanguage::Portuguese},
      {"id", TextLanguage::Indonesian},
      {"cn", TextLanguage::SimplifiedChinese},
      {"ZH_hant", TextLanguage::TraditionalChinese},
      {"ja", TextLanguage::Japanese},
      {"de", TextLanguage::German}};
  for (const auto& [code, language] : known) {
    EXPECT_EQ(LanguageFromCode(code), language) << code;
  }
  // An empty code, an unlisted one, a full language name and a single letter all give no value
  // rather than a default language.
  for (const char* unknown : {"", "xx", "english", "e"}) {
    EXPECT_FALSE(LanguageFromCode(unknown).has_value()) << unknown;
  }
}

}  // namespace
}  // namespace tov
