// `tovarin analytics tail`: the recorded events read back, damaged lines
// named and skipped, the file never touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The -1 matches none of the exit codes the test expects, so a result that was never filled in
// cannot pass.
struct CommandRun {
  int code = -1;
  std::string out, err;
};

CommandRun Analytics(const std::string& args, const std::filesystem::path& dir) {
  // Both streams are captured in files inside dir, so removing dir at the end of the test removes
  // them too.
  const auto out = dir / "stdout", err = dir / "stderr";
  // The shell sees args as they are, so a caller must quote paths itself; only the program and the
  // capture files are quoted here.
  const std::string cmd = std::string("'") + TOVARIN_EXE + "' analytics " + args + " >'" +
                          out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  CommandRun r;
  // std::system returns a wait status, from which the exit code has to be extracted; -1 marks a
  // shell that did not exit normally.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream o, e;
  o << std::ifstream(out).rdbuf();
  e << std::ifstream(err).rdbuf();
  r.out = o.str();
  r.err = e.str();
  return r;
}

TEST(AnalyticsCommand, TailPrintsTheLastEventsAndNamesBadLines) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("tovarin-analytics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "analytics.jsonl";
  const std::string text =
      R"({"time":"12/24/2026 23:59:58","name":"LEVEL_0_001","parameters":{}})"
      "\n{broken\n"
      R"({"time":"12/24/2026 23:59:59","name":"LEVEL_WIN_001","parameters":{}})"
      "\n"
      R"({"time":"12/25/2026 00:00:01","name":"SHOP","parameters":{"item":"skin_3"}})"
      "\n";
  std::ofstream(file) << text;

  const CommandRun all = Analytics("tail --store '" + file.string() + "'", dir);
  EXPECT_EQ(all.code, 0);
  // Empty parameters print no third column; others follow the name as compact JSON.
  EXPECT_EQ(all.out,
            "12/24/2026 23:59:58\tLEVEL_0_001\n12/24/2026 23:59:59\tLEVEL_WIN_001\n"
            "12/25/2026 00:00:01\tSHOP\t{\"item\":\"skin_3\"}\n");
  EXPECT_NE(all.err.find("analytics.jsonl:2:"), std::string::npos) << all.err;

  const CommandRun two = Analytics("tail --lines 1 --store '" + file.string() + "'", dir);
  EXPECT_EQ(two.out, "12/25/2026 00:00:01\tSHOP\t{\"item\":\"skin_3\"}\n");
  std::stringstream after;
  after << std::ifstream(file).rdbuf();
  EXPECT_EQ(after.str(), text) << "tail only reads";

  // A missing file is a failed run, code 1, and must not be created by looking for it; wrong
  // arguments give code 2 instead.
  const CommandRun missing = Analytics("tail --store '" + (dir / "none.jsonl").string() + "'", dir);
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("no analytics file"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.jsonl"));
  for (const char* bad : {"", "head", "tail --lines 0", "tail extra"})
    EXPECT_EQ(Analytics(bad, dir).code, 2) << bad;
  std::filesystem::remove_all(dir);
}

}  // namespace
