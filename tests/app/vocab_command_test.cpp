// tovarin vocab check, run as a translator would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

struct VocabRun {
  // Stays -1 when the pipe cannot be opened, and is also -1 when the program ends by a signal, so
  // neither passes for an exit code.
  int code = -1;
  std::string out;  // stdout and stderr, in order
};

// The shell splits args as written, so callers quote paths themselves.
VocabRun Vocab(const std::string& args) {
  const std::string command = std::string("'") + TOVARIN_EXE + "' vocab " + args + " 2>&1";
  VocabRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads until the end of the output before pclose, so the program is not cut off or blocked on a
  // full pipe.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(VocabCommand, TheShippedVocabulariesAreComplete) {
  const VocabRun run = Vocab("check");
  EXPECT_EQ(run.code, 0) << run.out;
  // The newline in the pattern means a line counts only if it ends in "complete".
  EXPECT_EQ(Count(run.out, "texts, complete\n"), 15) << run.out;
  for (const char* code : {"en ", "ar ", "jp ", "cn "})
    EXPECT_NE(run.out.find(code), std::string::npos) << code;
}

TEST(VocabCommand, GapsAndBrokenFilesAreNamedAndFailTheCheck) {
  std::random_device rd;
  const fs::path content = fs::temp_directory_path() / ("tovarin-vocab-" + std::to_string(rd()));
  fs::create_directories(content / "vocabularies");
  const auto write = [&](const char* name, const char* text) {
    std::ofstream(content / "vocabularies" / name) << text;
  };
  // Even the English file lacks Pause/Resume and is reported for it below, so the required keys
  // are not simply those of en.json.
  write("en.json", R"({"texts": {"Common/OkText": "OK", "Common/LevelText": "Level|one"}})");
  // One text is empty and the other has lost the | that the English one has, giving two different
  // complaints about one file.
  write("fr.json", R"({"texts": {"Common/OkText": "", "Common/LevelText": "Niveau"}})");
  write("vi.json", R"({"texts": {"Common/OkText": "OK")");  // cut short

  // No zz.json was written, which gives the "no such file" case.
  const VocabRun run = Vocab("check en fr vi zz --content '" + content.string() + "'");
  EXPECT_EQ(run.code, 1) << run.out;
  for (const char* line : {
           "vocabularies/fr.json: key [Common/OkText] is empty",
           "vocabularies/fr.json: key [Common/LevelText] keeps none where English has |",
           "vocabularies/fr.json: key [Pause/Resume] is missing",
           "vocabularies/vi.json:1:",
           "vocabularies/zz.json: no such file",
           "vocabularies/en.json: key [Pause/Resume] is missing",
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  // The empty OkText still counts as a text, hence 2.
  EXPECT_NE(run.out.find("fr      2 texts, "), std::string::npos) << run.out;
  fs::remove_all(content);
}

// The single newline checks that a usage error stays one line, with no help text after it.
TEST(VocabCommand, BadArgumentsGiveOneLineAndExitCodeTwo) {
  for (const char* args : {"", "fix", "check --frob"}) {
    const VocabRun run = Vocab(args);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_EQ(Count(run.out, "\n"), 1) << run.out;
    EXPECT_EQ(run.out.rfind("tovarin vocab: ", 0), 0u) << run.out;
  }
}

TEST(VocabCommand, FitLaysEveryScreenTextOutAndRefusesABadSize) {
  const VocabRun run = Vocab("check gm ar --fit");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("overflow(s) in 2 language(s)"), std::string::npos) << run.out;
  // The leading space matters: without it "10 overflow(s)" would match as well.
  EXPECT_NE(run.out.find(" 0 overflow(s)"), std::string::npos) << run.out;
  const VocabRun bad = Vocab("check --fit --size 12");
  EXPECT_EQ(bad.code, 2) << bad.out;
  EXPECT_NE(bad.out.find("tovarin vocab:"), std::string::npos) << bad.out;
}

}  // namespace
