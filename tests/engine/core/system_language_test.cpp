/*
 * Checks how locale strings become a language and a language code, how language names convert
 * back, and which environment setting decides the locale of messages. The tests are tables of
 * inputs and expected results with no state between rows, so a new rule mostly needs a new row.
 * MessagesLocale takes its settings as arguments, which lets the precedence be tested without
 * touching the process environment.
 */
#include "engine/core/system_language.h"

#include <gtest/gtest.h>

namespace tov {
namespace {

TEST(SystemLanguage, LocalesMapToLanguageAndCode) {
  struct Case {
    const char* locale;
    SystemLanguage language;
    const char* code;
  };
  // Case, encoding and modifier do not matter, and '-' separates as well as '_'. For Chinese the
  // script outranks the region: zh_HK is Traditional but zh-Hans-HK is Simplified, and a bare zh
  // stays undecided. A language without an enumerator keeps its code, as nl and fil do, while C,
  // POSIX and malformed names give an empty one. The older code in is reported as id.
  const Case cases[] = {
      {"en_US.UTF-8", SystemLanguage::English, "en"},
      {"fr_CA", SystemLanguage::French, "fr"},
      {"vi_VN.UTF-8", SystemLanguage::Vietnamese, "vi"},
      {"es_419", SystemLanguage::Spanish, "es"},
      {"de_DE@euro", SystemLanguage::German, "de"},
      {"hi_IN", SystemLanguage::Hindi, "hi"},
      {"it_IT.ISO-8859-1", SystemLanguage::Italian, "it"},
      {"ja_JP.eucJP", SystemLanguage::Japanese, "ja"},
      {"ko_KR", SystemLanguage::Korean, "ko"},
      {"ru_RU.KOI8-R", SystemLanguage::Russian, "ru"},
      {"tr_TR", SystemLanguage::Turkish, "tr"},
      {"ar_EG", SystemLanguage::Arabic, "ar"},
      {"pt_BR", SystemLanguage::Portuguese, "pt"},
      {"pt-PT", SystemLanguage::Portuguese, "pt"},
      {"id_ID", SystemLanguage::Indonesian, "id"},
      {"in_ID", SystemLanguage::Indonesian, "id"},
      {"zh_CN.GB2312", SystemLanguage::ChineseSimplified, "zh"},
      {"zh_SG", SystemLanguage::ChineseSimplified, "zh"},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "zh"},
      {"zh_HK", SystemLanguage::ChineseTraditional, "zh"},
      {"zh-Hant", SystemLanguage::ChineseTraditional, "zh"},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified, "zh"},
      {"zh", SystemLanguage::Chinese, "zh"},
      {"EN_gb", SystemLanguage::English, "en"},
      {"nl_NL.UTF-8", SystemLanguage::Unknown, "nl"},
      {"fil_PH", SystemLanguage::Unknown, "fil"},
      {"C", SystemLanguage::Unknown, ""},
      {"C.UTF-8", SystemLanguage::Unknown, ""},
      {"POSIX", SystemLanguage::Unknown, ""},
      {"", SystemLanguage::Unknown, ""},
      {"e", SystemLanguage::Unknown, ""},
      {"english", SystemLanguage::Unknown, ""},
      {"12_34", SystemLanguage::Unknown, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << "'" << c.locale << "'";
    EXPECT_EQ(LanguageCodeOfLocale(c.locale), c.code) << "'" << c.locale << "'";
  }
}

TEST(SystemLanguage, NamesRoundTrip) {
  // Relies on Unknown being the last enumerator and on values without gaps from 0; a language
  // added after Unknown would escape the test.
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    auto language = static_cast<SystemLanguage>(i);
    EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language);
  }
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::Vietnamese), "Vietnamese");
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  // Names match by exact case, and a miss gives an empty optional, not Unknown.
  EXPECT_FALSE(SystemLanguageFromName("vietnamese").has_value());
}

TEST(SystemLanguage, MessagesLocalePrecedence) {
  // A null pointer stands for an unset variable; an empty string is passed over in the same way.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* languageList;
    const char* expected;
  };
  // The first non-empty value of lcAll, lcMessages and lang wins. The list then replaces it with
  // its first non-empty entry, so ":ko:" gives ko, but only when that value is a real locale: with
  // C.UTF-8, POSIX or nothing set, the list is ignored.
  const Case cases[] = {
      {"vi_VN", "fr_FR", "de_DE", nullptr, "vi_VN"},
      {nullptr, "fr_FR", "de_DE", nullptr, "fr_FR"},
      {"", "", "de_DE", nullptr, "de_DE"},
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "en_US.UTF-8", "ja:en", "ja"},
      {nullptr, nullptr, "en_US.UTF-8", ":ko:", "ko"},
      {nullptr, nullptr, "en_US.UTF-8", "", "en_US.UTF-8"},
      {nullptr, nullptr, "C.UTF-8", "ja", "C.UTF-8"},
      {"POSIX", nullptr, nullptr, "ja", "POSIX"},
      {nullptr, nullptr, nullptr, "ja", ""},
  };
  for (const Case& c : cases) {
    // Null pointers are printed as "-" because streaming a null char pointer is undefined
    // behaviour.
    EXPECT_EQ(MessagesLocale(c.lcAll, c.lcMessages, c.lang, c.languageList), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-") << " " << (c.languageList ? c.languageList : "-");
  }
}

}  // namespace
}  // namespace tov
