#pragma once
// Runs the tovarin program as a user would, from the command-line tests.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace tov::cli {

struct Output {
  int code = -1;
  std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A new empty folder under the temporary folder.
inline std::filesystem::path Scratch() {
  std::random_device rd;
  auto p = std::filesystem::temp_directory_path() / ("tovarin-cli-test-" + std::to_string(rd()));
  std::filesystem::create_directories(p);
  return p;
}

// Runs `tovarin <args>` (args are passed through the shell as written).
// `drawsWithGl`: the run opens the renderer (screenshots, shots). Mesa's
// software GL driver keeps a few allocations alive past exit from code it
// loads itself, which LeakSanitizer cannot attribute, so such runs go
// without the leak check (address and undefined-behaviour checks stay on),
// as the front end's own test programs do.
// `env` goes before the program, e.g. "env -u DISPLAY"; `program` is
// another program built with tovarin (a content tool).
inline Output Tovarin(const std::string& args, bool drawsWithGl = false,
                      const std::string& env = "", const std::string& program = TOVARIN_EXE) {
  static const std::filesystem::path dir = Scratch();
  const auto out = dir / "out.txt", err = dir / "err.txt";
  const std::string asan = drawsWithGl ? "ASAN_OPTIONS=detect_leaks=0 " : "";
  const std::string cmd = asan + env + (env.empty() ? "" : " ") + "'" + program + "' " + args +
                          " >'" + out.string() + "' 2>'" + err.string() + "'";
  Output o;
  const int status = std::system(cmd.c_str());
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = ReadAll(out);
  o.err = ReadAll(err);
  return o;
}

inline int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

inline std::string Quote(const std::filesystem::path& p) {
  std::string quoted(1, '\'');
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

}  // namespace tov::cli
