// tovarin content check [--content DIR]
#include <cstdio>

#include "app/arg_parser.h"
#include "app/command.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/economy/catalogue_check.h"

namespace tov::app {
namespace {

int RunContent(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("content", "DIR", "content folder to check (default: the game's content)")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("content", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin content check [options]\n\n"
        "Checks the economy catalogues under the content folder (wheel segments, daily\n"
        "gifts, skins and coin shop, notification texts). Each problem is printed as one\n"
        "line naming the file, the entry and the field; one summary line per catalogue\n"
        "follows. The exit code is 1 when there is any problem.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError("content", "missing action (check)");
  // The last word is the one named, so "check extra" complains about "extra" and not about the
  // valid action.
  if (pos[0] != "check" || pos.size() > 1)
    return UsageError("content", "unknown action '" + pos.back() + "' (check)");
  // Has to come before the loop, which builds each catalogue's path from the content root.
  if (p.Has("content")) Resources::SetContentRoot(p.Get("content"));

  // Silences the log only; the problem lines below are written to stderr directly.
  Log::EnableStderr(false);
  size_t problems = 0;
  // Every catalogue is checked even after one has problems, so a single run reports them all.
  for (const CatalogueCheck& c : CatalogueChecks()) {
    const std::filesystem::path file = Resources::ContentRoot() / c.relativePath;
    // One string per problem, so an empty result means the catalogue passed and the size is its
    // problem count.
    const std::vector<std::string> lines = c.check(file);
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    problems += lines.size();
    // Summaries go to stdout and problems to stderr, so either can be redirected alone. The
    // temporary string lives until printf returns, which keeps its c_str() valid.
    std::printf("%-14s %s: %s\n", c.name.c_str(), c.relativePath.generic_string().c_str(),
                lines.empty() ? "ok" : (std::to_string(lines.size()) + " problem(s)").c_str());
  }
  return problems == 0 ? 0 : 1;
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({"content", "check the economy catalogues (content check)", RunContent});
  return true;
}();

}  // namespace
}  // namespace tov::app
