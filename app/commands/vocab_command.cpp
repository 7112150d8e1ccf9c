// tovarin vocab check [CODE...] [--content DIR]
#include <cstdio>

#include "app/arg_parser.h"
#include "app/command.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "frontend/text_fit_check.h"
#include "game/feedback/localization_check.h"
#include "platform/sdl/size_arg.h"

namespace tov::app {
namespace {

// Returns 2 for bad usage, 1 when a check finds a problem or the fit check can't run, and 0
// otherwise. Only the first positional argument names the action; the rest are language codes.
int RunVocab(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("content", "DIR", "content folder holding vocabularies/ (default: the game's content)")
      .Switch("fit", "also lay out every text of the screens in each language and report overflows")
      .Option("size", "WxH", "screen size of the --fit check (default: 1080x1920)")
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
        "language follows. With --fit, the game is played headless to each screen of\n"
        "screenshot --screen, and every text there that shows a vocabulary text is laid\n"
        "out with each language's text\n"
        "and font in its own box (shrunk as far as its shrink-to-fit allows); each one\n"
        "that overflows is printed with the width (or height) it needs and has.\n"
        "The exit code is 1 when there is any problem.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError("vocab", "missing action (check)");
  if (pos[0] != "check") return UsageError("vocab", "unknown action '" + pos[0] + "' (check)");
  // `vocab check en fr` leaves {en, fr} here, while a bare `vocab check` leaves an empty list,
  // which the next line fills.
  std::vector<std::string> codes(pos.begin() + 1, pos.end());
  if (codes.empty()) codes = ShippedLanguageCodes();
  // Must come before the checks, so that they run against the chosen folder.
  if (p.Has("content")) Resources::SetContentRoot(p.Get("content"));

  // main turned the log on; with it off, stderr carries just the problem lines, which are written
  // with fprintf directly.
  Log::EnableStderr(false);
  size_t problems = 0;
  const std::vector<VocabularyReport> reports = CheckVocabularies(codes);
  // Problem lines go to stderr in one pass and summaries to stdout in a second, so the summaries
  // stay together and can be piped on their own.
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
  if (p.Has("fit")) {
    glm::ivec2 size{1080, 1920};
    std::string sizeError;
    // --size is read only under --fit. A malformed size returns 2 here, after the vocabulary
    // report is already printed.
    if (p.Has("size") && !sdl::ParseSizeArg(p.Get("size"), size, sizeError))
      return UsageError("vocab", sizeError);
    frontend::TextFitReport fit;
    std::string error;
    if (!frontend::CheckGameTextFit(codes, size, fit, error)) {
      std::fprintf(stderr, "tovarin vocab: %s\n", error.c_str());
      return 1;
    }
    for (const frontend::TextFitOverflow& o : fit.overflows)
      std::fprintf(stderr, "%s\n", frontend::Describe(o).c_str());
    std::printf("fit  %4d texts on the screens, %zu overflow(s) in %zu language(s)\n", fit.texts,
                fit.overflows.size(), codes.size());
    // Overflows join the same total, so complete vocabularies with two overflows still exit with
    // 1.
    problems += fit.overflows.size();
  }
  // The count itself is no use as an exit code: POSIX keeps its low 8 bits, and 256 problems would
  // read as success.
  return problems == 0 ? 0 : 1;
}

// Initialising this constant is what registers the command, before main runs. Nothing reads the
// value, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand(
      {"vocab", "check the vocabularies of every language (vocab check [CODE...])", RunVocab});
  return true;
}();

}  // namespace
}  // namespace tov::app
