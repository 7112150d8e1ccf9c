/*
 * Reads the --level and --level-file arguments from an already parsed ArgParser and checks them
 * before a command uses them. Failures come back as false with a message in the caller's string.
 */
#include "app/commands/level_flags.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "game/sim/level_range.h"

namespace tov::app {

bool ReadLevelFlag(const ArgParser& p, GameMode& mode, int& level, std::string& error) {
  std::string text = p.Get("level");
  // all_of is true for an empty range, hence the separate empty test. The unsigned char parameter
  // matters because isdigit is undefined for negative values.
  const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isdigit(c) != 0;
  });
  // "12" becomes "Mode0/12", so a single parser handles both forms.
  if (number) text = std::string(GameModeName(GameMode::Mode0)) + "/" + text;
  return sim::ParseLevelId(text, mode, level, error);
}

bool ReadLevelFileFlag(const ArgParser& p, std::string& path, std::string& error) {
  path = p.Get("level-file");
  if (!p.Has("level-file")) return true;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file can set ec as well; it is let through to the clearer message below.
  if (ec && status.type() != std::filesystem::file_type::not_found) {
    error = "--level-file: cannot read '" + path + "': " + ec.message();
    return false;
  }
  if (status.type() == std::filesystem::file_type::not_found) {
    error = "--level-file: no such file '" + path + "'";
    return false;
  }
  if (status.type() == std::filesystem::file_type::directory) {
    error = "--level-file: '" + path + "' is a folder, not a level file";
    return false;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    error = "--level-file: '" + path + "' is not a regular file";
    return false;
  }
  return true;
}

}  // namespace tov::app
