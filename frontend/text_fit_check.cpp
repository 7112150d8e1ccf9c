/*
 * Finds interface texts that are too big for their boxes, or that contain characters no font has,
 * across several languages. CheckTextFit examines one world as it stands: it traces each shown
 * text back to its vocabulary key through the English wording, tries every language in the same
 * widget, and puts the widget back. The world must therefore be showing English, or no keys are
 * found. CheckGameTextFit opens a new session for each drive screen, runs that check and merges
 * the reports without repeats. Describe turns one finding into a line of text.
 */
#include "frontend/text_fit_check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontend/drive_screens.h"
#include "frontend/drive_session.h"
#include "frontend/game_app.h"
#include "platform/text/text_system.h"
#include "platform/text/ui_text_measure.h"

namespace tov::frontend {
namespace {

// Half a canvas unit of slack, as the shrink-to-fit allows.
constexpr float kSlack = 0.5f;

// Vocabulary entries mark line breaks with '|'. Both the lookup by English text and the trial
// texts go through here, so they agree on the form.
std::string Shown(const LocalizedEntry& e) {
  std::string s = e.Content;
  std::replace(s.begin(), s.end(), '|', '\n');
  return s;
}

std::string PathOf(const Transform* t) {
  std::string path = t->gameObject()->name;
  for (const Transform* p = t->parent(); p; p = p->parent())
    path = p->gameObject()->name + "/" + path;
  return path;
}

// The key whose English text the shown text is, and what follows it (a
// space and a number); false for texts that are no vocabulary text.
bool FindKey(const std::string& shown, const std::map<std::string, std::string>& byText,
             std::string& key, std::string& suffix) {
  // The whole text is tried first, so an entry that itself ends in a number is not split.
  if (auto it = byText.find(shown); it != byText.end()) {
    key = it->second;
    suffix.clear();
    return true;
  }
  // For "Level 12" with an entry "Level", the key is that entry's and the suffix is " 12", space
  // included, ready to be put after a translation.
  const size_t space = shown.rfind(' ');
  if (space == std::string::npos || space + 1 == shown.size()) return false;
  const std::string tail = shown.substr(space + 1);
  if (!std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  auto it = byText.find(shown.substr(0, space));
  if (it == byText.end()) return false;
  key = it->second;
  suffix = shown.substr(space);
  return true;
}

// Its width is set by a layout group that sizes it to its text.
bool SizedByItsGroup(const Text& t) {
  const Transform* parent = t.transform()->parent();
  if (!parent) return false;
  // Such a widget widens with its text, so comparing the text with its present width would say
  // nothing.
  for (const auto* g : parent->gameObject()->GetComponents<HorizontalLayoutGroup>())
    if (g->enabled() && g->childControlWidth) return true;
  return false;
}

void CollectTexts(Transform* t, std::vector<Text*>& out) {
  for (Text* text : t->gameObject()->GetComponents<Text>()) out.push_back(text);
  for (Transform* c : t->children()) CollectTexts(c, out);
}

}  // namespace

TextFitReport CheckTextFit(World& world, const std::map<std::string, Vocabulary>& vocabularies,
                           TextSystem& textSystem) {
  TextFitReport report;
  const auto english = vocabularies.find(std::string(Localization::kDefaultLanguage));
  // Without the English texts nothing can be traced to a key, so the report stays empty.
  if (english == vocabularies.end()) return report;
  std::map<std::string, std::string> byText;  // English text → key
  // When two keys share the same English text, emplace keeps the first, and that key's
  // translations are the ones tried.
  for (const auto& [key, entry] : english->second.texts) byText.emplace(Shown(entry), key);

  std::vector<Text*> texts;
  for (const auto& scene : world.scenes())
    for (GameObject* root : world.RootObjects(scene.get()))
      if (root) CollectTexts(root->transform(), texts);

  // The measure belongs to the Text class, not to one widget, and is cleared after the loop. An
  // early return added in between would leave it set.
  Text::SetMeasure(UiTextMeasure(textSystem));
  for (Text* widget : texts) {
    std::string key, suffix;
    if (widget->canvas() == nullptr || SizedByItsGroup(*widget) ||
        !FindKey(widget->text, byText, key, suffix))
      continue;
    ++report.texts;
    report.checked.push_back(PathOf(widget->transform()) + " " + key + suffix);
    // The loop below overwrites both fields in the live widget, so they are saved here and
    // restored after the last language.
    const std::string keptText = widget->text, keptFont = widget->font;
    // Taken once, before any trial text goes in, so that all languages are held against the same
    // box.
    const glm::vec2 box = widget->rectTransform()->size();
    for (const auto& [code, vocabulary] : vocabularies) {
      auto entry = vocabulary.texts.find(key);
      // A key the language lacks is tried with its English text. at() cannot fail, because the key
      // came from the English entries.
      const LocalizedEntry& e =
          entry != vocabulary.texts.end() ? entry->second : english->second.texts.at(key);
      widget->text = Shown(e) + suffix;
      widget->font = e.FontName.empty() ? vocabulary.font : e.FontName;
      const float size = widget->fittedFontSize();
      // A wrap width of 0 stands for text that does not wrap.
      const TextLayout layout =
          LayoutUiText(textSystem, *widget, widget->wrap ? box.x : 0.0f, size);
      const int boxes = static_cast<int>(
          std::count_if(layout.quads.begin(), layout.quads.end(),
                        [](const TextQuad& q) { return q.kind == QuadKind::Box; }));
      const bool lines = layout.lines.size() > 1;
      const bool wide = layout.width > box.x + kSlack;
      // Height counts only from two lines up; a single line taller than its box is not reported.
      const bool tall = lines && layout.height > box.y + kSlack;
      if (wide || tall || boxes > 0) {
        TextFitOverflow o;
        o.key = key;
        o.language = code;
        o.object = PathOf(widget->transform());
        o.text = widget->text;
        // Width takes precedence when both are exceeded. A finding made only for missing
        // characters also records the width, which Describe uses to tell the cases apart.
        o.height = !wide && tall;
        o.needed = o.height ? layout.height : layout.width;
        o.available = o.height ? box.y : box.x;
        o.fontSize = size;
        o.missingGlyphs = boxes;
        report.overflows.push_back(std::move(o));
      }
    }
    widget->text = keptText;
    widget->font = keptFont;
  }
  Text::SetMeasure(nullptr);
  return report;
}

// A false return can leave `report` with findings from the screens already done, but with its text
// count still 0.
bool CheckGameTextFit(const std::vector<std::string>& codes, glm::ivec2 size, TextFitReport& report,
                      std::string& error) {
  // English is the reference even when it is not checked itself.
  std::map<std::string, Vocabulary> vocabularies;
  std::vector<std::string> wanted = codes;
  wanted.emplace_back(Localization::kDefaultLanguage);
  for (const std::string& code : wanted) {
    // Skips codes given twice, and English when the caller has asked for it too.
    if (vocabularies.contains(code)) continue;
    std::optional<Vocabulary> v = Localization::LoadVocabulary(code);
    if (!v) {
      error = "no vocabulary for '" + code + "'";
      return false;
    }
    vocabularies.emplace(code, std::move(*v));
  }
  // Every screen of the screenshot list, so that the texts a panel writes
  // when it opens are laid out too; a text seen on several screens counts once.
  TextSystem text;
  std::set<std::string> seenTexts, seenOverflows;
  report = TextFitReport{};
  for (const DriveScreen& screen : DriveScreens()) {
    DriveSessionOptions options;
    options.size = size;
    // A fixed time keeps texts that depend on the clock the same from run to run.
    options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
    options.prepareStore = screen.prepareStore;
    // Created anew for each screen, so that what one screen opened or changed does not carry over
    // to the next.
    DriveSession session;
    if (!session.Open(std::move(options), error)) return false;
    if (!ReachDriveScreen(screen, session.runner(), error)) {
      error = "screen " + screen.name + ": " + error;
      return false;
    }
    TextFitReport one = CheckTextFit(session.app().world(), vocabularies, text);
    for (const std::string& t : one.checked) seenTexts.insert(t);
    for (TextFitOverflow& o : one.overflows) {
      // English may be present only as the reference; its findings are dropped unless the caller
      // asked for it.
      const bool checkedLanguage = std::find(codes.begin(), codes.end(), o.language) != codes.end();
      // insert reports whether the combination is new, so the same text in the same object is
      // listed once however many screens show it.
      if (checkedLanguage && seenOverflows.insert(o.language + o.key + o.object + o.text).second)
        report.overflows.push_back(std::move(o));
    }
  }
  report.texts = static_cast<int>(seenTexts.size());
  report.checked.assign(seenTexts.begin(), seenTexts.end());
  return true;
}

std::string Describe(const TextFitOverflow& o) {
  // Rounded for reading only, so a small excess can print as two equal numbers: 100.3 needed and
  // 99.6 available both show as 100.
  const auto units = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  std::string line = o.language + " " + o.key + ": ";
  // Missing characters are named only when the size fits; otherwise the line speaks of the size
  // alone.
  if (o.missingGlyphs > 0 && o.needed <= o.available)
    line += std::to_string(o.missingGlyphs) + " character(s) no font has";
  else
    line += "needs " + units(o.needed) + (o.height ? " high" : " wide") + ", has " +
            units(o.available) + " at size " + units(o.fontSize);
  return line + " (" + o.object + ")";
}

}  // namespace tov::frontend
