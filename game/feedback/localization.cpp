/*
 * Keeps one shared state with the current vocabulary, a cache of loaded ones and the change
 * listeners, and answers text, font and sprite lookups from it. Start settles the stored code and
 * hands it to SwitchLanguage, which copies a vocabulary out of the cache and then notifies the
 * listeners. Lookups go through Loaded, so one made before any switch brings in English first. The
 * entries Find returns live inside that state, so Get copies the text before handing it out.
 */
#include "game/feedback/localization.h"

#include <algorithm>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"
#include "game/foundation/my_debug.h"

namespace tov {

namespace {

// ShippedLanguageCodes takes its order from these rows and counts on "en" being the first.
// DetectedLanguage can also answer "cn", which has no row here.
constexpr LanguageRow kLanguages[] = {
    {"en", "English"},  {"fr", "French"},     {"vi", "Vietnamese"}, {"es", "Espano"},
    {"gm", "German"},   {"in", "Hindi"},      {"ita", "Italian"},   {"jp", "Japanese"},
    {"kr", "Korean"},   {"ru", "Russian"},    {"tr", "Turkey"},     {"ar", "Arabic"},
    {"pt", "Portugal"}, {"id", "Indonesian"},
};

// Codes are file names: letters, digits, '_' and '-' only, so a stored value
// can never reach outside the vocabulary folder.
bool IsLanguageCode(std::string_view code) {
  return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::string Bracketed(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('[');
  out.append(text);
  out.push_back(']');
  return out;
}

// Reads one "texts" value: a string, or {"text": ..., "font": ...}.
bool ReadEntry(const nlohmann::json& value, LocalizedEntry& entry) {
  if (value.is_string()) {
    entry.Content = value.get<std::string>();
    return true;
  }
  if (!value.is_object()) return false;
  auto text = value.find("text");
  if (text == value.end() || !text->is_string()) return false;
  entry.Content = text->get<std::string>();
  auto font = value.find("font");
  if (font != value.end()) {
    // On this false the entry already holds its Content, so the caller must drop it, as
    // LoadVocabulary does.
    if (!font->is_string()) return false;
    entry.FontName = font->get<std::string>();
  }
  return true;
}

}  // namespace

std::span<const LanguageRow> Localization::Languages() {
  return kLanguages;
}

Localization::Component& Localization::State() {
  static Component state;
  return state;
}

// Only the ends are cut: "/Common/LevelText/" gives "Common/LevelText", and a key of slashes alone
// gives an empty view. The result points into the caller's string and must not outlive it.
std::string_view Localization::TrimKey(std::string_view key) {
  while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  while (!key.empty() && key.back() == '/') key.remove_suffix(1);
  return key;
}

std::optional<Vocabulary> Localization::LoadVocabulary(std::string_view code,
                                                       std::vector<std::string>* problems) {
  const auto error = [problems](std::string message) {
    Log::Error("Localization: " + message);
    if (problems) problems->push_back(std::move(message));
  };
  const auto warning = [problems](std::string message) {
    Log::Warning("Localization: " + message);
    if (problems) problems->push_back(std::move(message));
  };
  const std::string file = std::string(kVocabularyFolder) + "/" + std::string(code) + ".json";
  if (!IsLanguageCode(code)) {
    error(Bracketed(code) + " is not a language code");
    return std::nullopt;
  }
  JsonDocument doc = Resources::LoadJson(file);
  if (!doc) {
    error(doc.error);
    return std::nullopt;
  }
  const nlohmann::json& root = *doc;
  auto texts = root.is_object() ? root.find("texts") : root.end();
  if (!root.is_object() || texts == root.end() || !texts->is_object()) {
    error(file + ": not a vocabulary (a JSON object with a \"texts\" object)");
    return std::nullopt;
  }

  Vocabulary vocabulary;
  vocabulary.code = std::string(code);
  vocabulary.file = file;
  // From here on a fault no longer rejects the file: a bad font or direction is reported and the
  // field keeps its default, empty or left to right.
  if (auto language = root.find("language");
      language != root.end() && (!language->is_string() || *language != code))
    warning(file + ": \"language\" does not read " + Bracketed(code));
  if (auto font = root.find("font"); font != root.end()) {
    if (font->is_string())
      vocabulary.font = font->get<std::string>();
    else
      error(file + ": \"font\" is not a text");
  }
  if (auto direction = root.find("direction"); direction != root.end()) {
    if (direction->is_string() && (*direction == "rtl" || *direction == "ltr"))
      vocabulary.rightToLeft = *direction == "rtl";
    else
      error(file + ": \"direction\" is neither \"ltr\" nor \"rtl\"");
  }
  if (auto sprites = root.find("sprites"); sprites != root.end()) {
    if (!sprites->is_object()) error(file + ": \"sprites\" is not an object");
    for (auto it = sprites->begin(); sprites->is_object() && it != sprites->end(); ++it) {
      if (it->is_string())
        vocabulary.sprites[it.key()] = it->get<std::string>();
      else
        error(file + ": sprite " + Bracketed(it.key()) + " is not a text");
    }
  }
  for (auto it = texts->begin(); it != texts->end(); ++it) {
    LocalizedEntry entry;
    entry.ID = std::string(TrimKey(it.key()));
    if (entry.ID.empty() || !ReadEntry(it.value(), entry)) {
      error(file + ": key " + Bracketed(it.key()) +
            " needs a text, or an object with a \"text\" and an optional \"font\"");
      continue;
    }
    // Different spellings can trim to one ID: "/Common/OkText" and "Common/OkText" meet here.
    if (vocabulary.texts.contains(entry.ID))
      warning(file + ": key " + Bracketed(entry.ID) + " is given twice; the later text is used");
    vocabulary.texts[entry.ID] = std::move(entry);
  }
  return vocabulary;
}

// A failed load is stored as nullopt, so a missing file is read and logged once, not at each
// lookup. Inserting into a map does not move its nodes, so the returned pointer holds until Reset.
const Vocabulary* Localization::Cached(std::string_view code) {
  Component& s = State();
  auto it = s.cache.find(code);
  if (it == s.cache.end()) it = s.cache.emplace(std::string(code), LoadVocabulary(code)).first;
  return it->second ? &*it->second : nullptr;
}

void Localization::SwitchLanguage(std::string_view code) {
  Component& s = State();
  MyDebug::Log([&] { return "Switch language to " + Bracketed(code); });
  const Vocabulary* vocabulary = Cached(code);
  if (!vocabulary) {
    Log::Error("Can not find language " + Bracketed(code));
    if (code != kDefaultLanguage) vocabulary = Cached(kDefaultLanguage);
  }
  // A copy, so SetEntries and SetDefaultFont leave the cached vocabulary as it was read, and the
  // next switch discards their changes. When English does not load either, the vocabulary is empty
  // and lookups answer their default text.
  s.vocabulary = vocabulary ? *vocabulary : Vocabulary{};
  if (s.vocabulary.font.empty())
    Log::Warning("Can not find font for language " + Bracketed(code) + ", use arial");
  // The requested code is kept even when English stands in for it. The loaded flag must be set
  // before the callbacks run: a callback that looks up a text would otherwise enter SwitchLanguage
  // again through Loaded.
  s.current = std::string(code);
  s.loaded = true;
  // A callback may add or remove listeners: call a copy.
  std::vector<std::function<void()>> callbacks;
  // The map is sorted by id, so callbacks run in the order they were added. One removed by an
  // earlier callback still runs in this round.
  for (auto& [id, callback] : s.listeners) callbacks.push_back(callback);
  for (auto& callback : callbacks) callback();
}

// The codes are vocabulary file names, not ISO codes: German is "gm" and Japanese "jp". An empty
// answer makes Start leave the stored language alone.
std::string_view Localization::DetectedLanguage(SystemLanguage deviceLanguage) {
  switch (deviceLanguage) {
    case SystemLanguage::English:
      return "en";
    case SystemLanguage::Vietnamese:
      return "vi";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return "cn";
    case SystemLanguage::Spanish:
      return "es";
    case SystemLanguage::German:
      return "gm";
    case SystemLanguage::Italian:
      return "ita";
    case SystemLanguage::Japanese:
      return "jp";
    case SystemLanguage::Korean:
      return "kr";
    case SystemLanguage::Russian:
      return "ru";
    default:
      return {};
  }
}

void Localization::Start(SystemLanguage deviceLanguage) {
  // The flag is set even when no code was found, so detection runs once and later launches keep
  // what is stored. On a Korean device "kr" is written here and read back below; for Unknown
  // nothing is written, and with nothing stored the switch gets "en".
  if (PlayerPrefs::GetInt(kFirstLangKey, 0) == 0) {
    std::string_view code = DetectedLanguage(deviceLanguage);
    if (!code.empty()) PlayerPrefs::SetString(kLanguageKey, code);
    PlayerPrefs::SetInt(kFirstLangKey, 1);
  }
  SwitchLanguage(PlayerPrefs::GetString(kLanguageKey, kDefaultLanguage));
}

void Localization::Start(const IDeviceInfo& device) {
  UseDevice(device);
  Start(device.Language());
}

void Localization::UseDevice(const IDeviceInfo& device) {
  State().device = device.Language();
}

int Localization::AddLanguageChangedListener(std::function<void()> callback) {
  Component& s = State();
  // Ids count up from 1, so a caller can keep 0 for "not registered", as LanguageDirection does.
  // Adding a callback does not call it.
  const int id = s.nextListener++;
  s.listeners.emplace(id, std::move(callback));
  return id;
}

void Localization::RemoveLanguageChangedListener(int id) {
  State().listeners.erase(id);
}

// The key must be trimmed already, as the stored keys are. Use the returned pointer before the
// next switch or SetEntries, which replace the entries it may point to.
const LocalizedEntry* Localization::Find(Component& s, std::string_view key) {
  if (auto it = s.vocabulary.texts.find(key); it != s.vocabulary.texts.end()) return &it->second;
  const Vocabulary* english = s.current == kDefaultLanguage ? nullptr : Cached(kDefaultLanguage);
  const LocalizedEntry* fallback = nullptr;
  if (english) {
    if (auto it = english->texts.find(key); it != english->texts.end()) fallback = &it->second;
  }
  // The insert succeeds only the first time an id such as "fr:Common/OkText" comes up, so a text
  // looked up every frame logs one line.
  std::string id = s.current + ":" + std::string(key);
  if (s.reportedMissing.insert(id).second)
    Log::Warning("Localization: no text for key " + Bracketed(key) + " in language " +
                 Bracketed(s.current) +
                 (s.vocabulary.file.empty() ? "" : " (" + s.vocabulary.file + ")") +
                 (fallback ? "; showing the English text" : ""));
  return fallback;
}

std::string Localization::Get(std::string_view key, std::string_view defaultText) {
  Component& s = Loaded();
  const LocalizedEntry* entry = Find(s, TrimKey(key));
  if (!entry) return std::string(defaultText);
  std::string text = entry->Content;
  // Only vocabulary text is converted: "A|B" becomes two lines, while a "|" in defaultText stays.
  std::replace(text.begin(), text.end(), '|', '\n');
  return text;
}

std::string Localization::Get(Text* widget, std::string_view key, std::string_view defaultText) {
  Component& s = Loaded();
  if (widget) {
    // Only the current vocabulary is searched, so a text borrowed from English is shown in the
    // current language's default font, not in the font of its English entry.
    auto it = s.vocabulary.texts.find(TrimKey(key));
    bool ownFont = it != s.vocabulary.texts.end() && !it->second.FontName.empty();
    widget->font = ownFont ? it->second.FontName : s.vocabulary.font;
  }
  return Get(key, defaultText);
}

std::string Localization::Sprite(std::string_view name) {
  Component& s = Loaded();
  // Names are matched as given, without trimming and without falling back to English.
  auto it = s.vocabulary.sprites.find(name);
  return it == s.vocabulary.sprites.end() ? std::string() : it->second;
}

// Only the texts change: font, direction and sprites stay, and the listeners are not called. The
// file name is cleared so that missing-key warnings do not name a file these texts did not come
// from.
void Localization::SetEntries(std::map<std::string, std::string, std::less<>> entries) {
  Component& s = State();
  s.vocabulary.texts.clear();
  s.vocabulary.file.clear();
  for (auto& [key, text] : entries) {
    std::string id(TrimKey(key));
    s.vocabulary.texts[id] = LocalizedEntry{id, std::move(text), {}};
  }
  // Without this the next lookup would switch to English and overwrite the entries.
  s.loaded = true;
}

Localization::Component& Localization::Loaded() {
  Component& s = State();
  if (!s.loaded) SwitchLanguage(kDefaultLanguage);
  return s;
}

const std::string& Localization::DefaultFont() {
  return Loaded().vocabulary.font;
}

bool Localization::IsRightToLeft() {
  return Loaded().vocabulary.rightToLeft;
}

void Localization::SetDefaultFont(std::string font) {
  // Loading first matters: a font set on an unloaded state would be overwritten by the English
  // load at the next lookup.
  Loaded().vocabulary.font = std::move(font);
}

void Localization::Reset() {
  State() = Component{};
}

}  // namespace tov
