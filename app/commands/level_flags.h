#pragma once
// --level and --level-file, as every command that plays or shows a level reads them.
#include <string>

#include "app/arg_parser.h"
#include "game/foundation/game_mode.h"

namespace tov::app {

// --level FAMILY/N (Mode0/12) or N alone (a level of Mode0); false with a
// one-line message naming what is wrong.
bool ReadLevelFlag(const ArgParser& p, GameMode& mode, int& level, std::string& error);
// --level-file PATH: empty when not given, else it must be a file (not a folder).
bool ReadLevelFileFlag(const ArgParser& p, std::string& path, std::string& error);

}  // namespace tov::app
