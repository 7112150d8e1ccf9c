#pragma once
// Does every text of the UI fit its box in every language? The game's
// screens are built once (in English); every text whose words are a
// vocabulary text (optionally followed by a number, "Level 12") is laid out
// with each language's text and font in its own rectangle, shrunk as far
// as its shrink-to-fit allows, and each one that still overflows is
// reported with the width (or, for texts on several lines, the height) it
// needs against what it has. Texts sized by their layout group are left
// out: their box grows with them.
//
// The screens are those of `tovarin screenshot --screen`, each reached as a
// player would, so texts a panel writes when it opens are checked as well.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "game/feedback/localization.h"

namespace tov {
class TextSystem;
class World;
}  // namespace tov

namespace tov::frontend {

struct TextFitOverflow {
  std::string key;                        // "Common/PlayText"
  std::string language;                   // "gm"
  std::string object;                     // the text's path in the scene
  std::string text;                       // as laid out
  bool height = false;                    // the height overflows (several lines), else the width
  float needed = 0.0f, available = 0.0f;  // canvas units
  float fontSize = 0.0f;                  // as drawn (after shrinking)
  int missingGlyphs = 0;                  // characters no font has (boxes)
};

struct TextFitReport {
  int texts = 0;                     // localized texts found on the screens
  std::vector<std::string> checked;  // "path key": each of them
  std::vector<TextFitOverflow> overflows;
};

// Checks the texts of `world`'s UI against the vocabularies (code →
// vocabulary; English must be among them) with `text` measuring.
TextFitReport CheckTextFit(World& world, const std::map<std::string, Vocabulary>& vocabularies,
                           TextSystem& text);

// Opens the game headless at `size` on each screen of the screenshot list
// (DriveScreens) and checks it against the shipped vocabularies of `codes`;
// false with `error` when the game cannot open or a screen is not reached.
bool CheckGameTextFit(const std::vector<std::string>& codes, glm::ivec2 size, TextFitReport& report,
                      std::string& error);

// "gm Common/PlayText: needs 312 wide, has 280 (Canvas/Home/PlayButton/Label)".
std::string Describe(const TextFitOverflow& o);

}  // namespace tov::frontend
