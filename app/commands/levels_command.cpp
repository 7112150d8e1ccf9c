// tovarin levels check [DIR] [--complete] [--content DIR]
#include <cstdio>
#include <filesystem>

#include "app/arg_parser.h"
#include "app/command.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/sim/level_checker.h"

namespace tov::app {
namespace {

// Exit codes: 2 for bad arguments or a folder without level files, 1 when the checker reports
// errors, 0 otherwise, warnings included.
int RunLevels(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("content", "DIR",
           "content folder the levels' prefabs come from (default: the game's content)")
      .Switch("complete", "every family folder must hold all the levels the catalogue counts")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("levels", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin levels check [DIR] [options]\n\n"
        "Validates every level file below DIR (default: the content's levels folder): the scene\n"
        "data loads with known components, fields and references, the map layout (a template\n"
        "holding \"Dynamic\" and a static part), and the pieces' references and values: the\n"
        "rules the game and 'tovarin sim' apply too. Each problem is printed as one line with\n"
        "file, object and field; warnings start with [warning]. The exit code is 1 when there\n"
        "is an error.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError("levels", "missing action (check)");
  if (pos[0] != "check") return UsageError("levels", "unknown action '" + pos[0] + "' (check)");
  // The action counts as one of the two words allowed, so the message subtracts it: "check a b"
  // has three words and reports "got 2".
  if (pos.size() > 2)
    return UsageError("levels",
                      "check takes one folder or file, got " + std::to_string(pos.size() - 1));
  // Must come before the default folder is worked out on the next line, since that is built from
  // the content root.
  if (p.Has("content")) Resources::SetContentRoot(p.Get("content"));
  // A given path is used as it stands, relative to the working directory and not to the content
  // root.
  const std::filesystem::path dir = pos.size() == 2
                                        ? std::filesystem::path(pos[1])
                                        : Resources::ContentRoot() / Resources::kResourceFolder;
  // Turns off the log's own stderr output; the report collected below is printed instead, each
  // finding once.
  Log::EnableStderr(false);
  const sim::LevelCheckReport report = sim::LevelChecker::CheckPath(dir, p.Has("complete"));
  // An empty or wrong folder would otherwise pass with "no problems".
  if (report.files == 0 && report.ok())
    return UsageError("levels", "no level files in " + dir.string() +
                                    " (family folders Mode0 .. Mode3 of \"Level N.json\")");
  // Findings go to stderr and the closing summary to stdout, so a script can keep the two apart.
  for (const std::string& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
  // As `tovarin sim` prints the warnings of the level it plays.
  for (const std::string& w : report.warnings) std::fprintf(stderr, "[warning] %s\n", w.c_str());
  // Only errors decide the exit code. Warnings have been printed by now but do not fail the check.
  if (!report.ok()) {
    // The second number counts errors, not files with errors, so one bad file can add several.
    std::printf("%d level file(s) checked in %s: %zu problem(s)\n", report.files,
                dir.string().c_str(), report.errors.size());
    return 1;
  }
  // With two warnings the line ends in "no problems, 2 warning(s)". The temporary string behind
  // c_str() lives until printf has returned.
  std::printf("%d level file(s) checked in %s: no problems%s\n", report.files, dir.string().c_str(),
              report.warnings.empty()
                  ? ""
                  : (", " + std::to_string(report.warnings.size()) + " warning(s)").c_str());
  return 0;
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({"levels", "check the level files (levels check [DIR])", RunLevels});
  return true;
}();

}  // namespace
}  // namespace tov::app
