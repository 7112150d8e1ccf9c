#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system_language.h"

namespace tov {

class Text;

// One text of a vocabulary: the key, the text and an optional font that
// overrides the language's default font for this text.
struct LocalizedEntry {
  std::string ID;
  std::string Content;
  std::string FontName;
};

// One language's vocabulary, read from content/vocabularies/<code>.json
// (format in docs/localization.md). Keys are stored without surrounding "/".
struct Vocabulary {
  std::string code;
  std::string file;          // content path, for messages
  std::string font;          // the language's default font; empty: the font library's default
  bool rightToLeft = false;  // "direction": "rtl": the UI reads right to left
  std::map<std::string, LocalizedEntry, std::less<>> texts;
  std::map<std::string, std::string, std::less<>> sprites;
};

// A language of the language panel: its code and the name on its row.
struct LanguageRow {
  std::string_view code;
  std::string_view name;
};

class IDeviceInfo;

// Text lookup by localization key ("/Common/LevelText") in the current
// language. Leading and trailing "/" of a key are ignored; a key the current
// language has no text for shows the English text, and a key English lacks
// too answers the caller's default text; "|" in an entry is a line break.
// The current language is the stored "Language" (default "en"); the first
// lookup before any switch loads English.
class Localization {
 public:
  static constexpr std::string_view kLanguageKey = "Language";
  static constexpr std::string_view kFirstLangKey = "FirstLang";
  static constexpr std::string_view kDefaultLanguage = "en";
  static constexpr std::string_view kVocabularyFolder = "vocabularies";

  // The fourteen languages in the order of the language panel's rows.
  static std::span<const LanguageRow> Languages();

  static std::string Get(std::string_view key, std::string_view defaultText = {});
  // As Get, after setting the widget's font to the text's font (the entry's
  // own font, else the current language's default font).
  static std::string Get(Text* widget, std::string_view key, std::string_view defaultText = {});

  // The component's creation: at the first launch (stored "FirstLang" 0)
  // picks the stored language from the device's, then sets "FirstLang" to 1;
  // then switches to the stored language.
  static void Start(SystemLanguage deviceLanguage);
  // UseDevice, then Start with the device's language.
  static void Start(const IDeviceInfo& device);
  // Keeps the device's language for the language panel's own first-launch
  // detection (DeviceLanguage()).
  static void UseDevice(const IDeviceInfo& device);
  // The device language given to UseDevice; Unknown before it.
  static SystemLanguage DeviceLanguage() { return State().device; }
  // The language code the first-run detection picks for a device language;
  // empty when the device's language selects none.
  static std::string_view DetectedLanguage(SystemLanguage deviceLanguage);

  // Loads the language's texts (once per language) and default font, then
  // calls every registered callback. A language whose vocabulary is missing
  // or unreadable is logged and shows the English texts.
  static void SwitchLanguage(std::string_view code);
  static const std::string& CurrentLanguage() { return State().current; }

  // The callback runs after every switch; the id removes it again.
  static int AddLanguageChangedListener(std::function<void()> callback);
  static void RemoveLanguageChangedListener(int id);

  // The current language's sprite by name ("flag"); empty when it has none.
  static std::string Sprite(std::string_view name);

  // Reads content/vocabularies/<code>.json. Every fault is logged naming the
  // file (and the key), and added to `problems` when given; bad entries are
  // skipped; nullopt when the file is missing or is not a vocabulary at all.
  static std::optional<Vocabulary> LoadVocabulary(std::string_view code,
                                                  std::vector<std::string>* problems = nullptr);

  // Replaces the current language's entries (key without surrounding "/").
  static void SetEntries(std::map<std::string, std::string, std::less<>> entries);
  // The current language's default font name (empty: the font library's
  // default, as for a Text without a font).
  static const std::string& DefaultFont();
  // The current language reads right to left (its vocabulary says so).
  static bool IsRightToLeft();
  static void SetDefaultFont(std::string font);

  // Forgets the loaded vocabularies, the current language and the callbacks (tests).
  static void Reset();

 private:
  struct Component {
    bool loaded = false;
    std::string current;
    Vocabulary vocabulary;
    std::map<std::string, std::optional<Vocabulary>, std::less<>> cache;
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;
    std::set<std::string, std::less<>> reportedMissing;  // "code:key", logged once
    SystemLanguage device = SystemLanguage::Unknown;
  };
  static Component& State();
  // State() after switching to English if no language was loaded yet.
  static Component& Loaded();
  static const Vocabulary* Cached(std::string_view code);
  static std::string_view TrimKey(std::string_view key);
  // The entry of the current language for a trimmed key, else English's
  // (logged once per key and language), else null.
  static const LocalizedEntry* Find(Component& s, std::string_view key);
};

}  // namespace tov
