// tovarin vocab check [CODE...] [--content DIR]
#include <cstdio>

#include "app/arg_parser.h"
#include "app/command.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/feedback/localization_check.h"

namespace tov::app {
namespace {

int RunVocab(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("content", "DIR", "content folder holding vocabularies/ (default: the game's content)")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("vocab", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin vocab check [CODE...] [options]\n\n"
        "Checks the vocabularies (content/vocabularies/<code>.json) of the given language\n"
        "codes, by default every shipped one (en fr vi es gm in ita jp kr ru tr ar pt id cn).\n"
        "Every key of the English vocabulary and of the key catalogue must have a text that\n"
        "is not empty and keeps English's \"|\" line breaks, {0}-style placeholders and tags.\n"
        "Each problem is printed as one line naming the file and key; one summary line per\n"
        "language follows. The exit code is 1 when there is any problem.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError("vocab", "missing action (check)");
  if (pos[0] != "check") return UsageError("vocab", "unknown action '" + pos[0] + "' (check)");
  std::vector<std::string> codes(pos.begin() + 1, pos.end());
  if (codes.empty()) codes = ShippedLanguageCodes();
  if (p.Has("content")) Resources::SetContentRoot(p.Get("content"));

  Log::EnableStderr(false);
  size_t problems = 0;
  const std::vector<VocabularyReport> reports = CheckVocabularies(codes);
  for (const VocabularyReport& r : reports) {
    for (const std::string& line : r.problems) std::fprintf(stderr, "%s\n", line.c_str());
    problems += r.problems.size();
  }
  for (const VocabularyReport& r : reports) {
    if (r.ok())
      std::printf("%-4s %4d texts, complete\n", r.code.c_str(), r.texts);
    else
      std::printf("%-4s %4d texts, %zu problem(s)\n", r.code.c_str(), r.texts, r.problems.size());
  }
  return problems == 0 ? 0 : 1;
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand(
      {"vocab", "check the vocabularies of every language (vocab check [CODE...])", RunVocab});
  return true;
}();

}  // namespace
}  // namespace tov::app
