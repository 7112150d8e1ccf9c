/*
 * Keeps the facts of a crash report ready in fixed global buffers and writes them to a file when
 * the process dies. Install fills in the path and version and hooks the signals and
 * std::terminate; SetLevel and NoteLogLine refresh the rest while the game runs. OnSignal and
 * OnTerminate both end in WriteReport, which reads those buffers and adds a backtrace. That
 * backtrace goes out raw, so names are removed from it only when TakeLeftReport reads the file in
 * a later run. Text that reaches the log buffers is stripped beforehand, because the handler
 * cannot do it.
 */
#include "engine/core/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <vector>

namespace tov {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kPathSize = 4096;
constexpr size_t kLineSize = 240;

// Everything the handler writes, formatted beforehand.
char gPath[kPathSize];
char gVersion[64];
char gLevel[64];
// A ring of log lines. Being global it starts zeroed, and a slot whose first character is null
// counts as empty.
char gLines[CrashReport::kKeptLogLines][kLineSize];
std::atomic<unsigned> gNextLine{0};
std::atomic<bool> gInstalled{false};
volatile sig_atomic_t gWriting = 0;
std::terminate_handler gPreviousTerminate = nullptr;
// Runs parallel to kSignals: entry i holds the earlier action of signal i.
struct sigaction gPrevious[sizeof(kSignals) / sizeof(kSignals[0])];
// The alternate stack: a stack overflow leaves no room on the thread's own.
alignas(16) char gAltStack[64 * 1024];

void Copy(char* out, size_t size, std::string_view text) {
  // Cuts the text to leave room for the terminator: a 240-byte log slot holds at most 239
  // characters.
  const size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

void Put(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    // write may take only part of the text, so the loop goes on from where it stopped. On an error
    // the rest is given up, as there is nowhere to report it.
    const ssize_t n = write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "signal SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "signal SIGBUS (bus error)";
    case SIGFPE:
      return "signal SIGFPE (arithmetic error)";
    case SIGILL:
      return "signal SIGILL (illegal instruction)";
    case SIGABRT:
      return "signal SIGABRT (abort)";
    default:
      return "a fatal signal";
  }
}

// Async-signal-safe from here to the end of the report.
void WriteReport(const char* reason) {
  // The first report wins. A second fault while this one is being written must not start over and
  // truncate the file.
  if (gWriting) return;
  gWriting = 1;
  const int fd = open(gPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  Put(fd, "Tovarin crash report\nversion: ");
  Put(fd, gVersion);
  Put(fd, "\nreason: ");
  Put(fd, reason);
  Put(fd, "\nlevel: ");
  Put(fd, gLevel[0] ? gLevel : "none");
  Put(fd, "\nbacktrace:\n");
  void* frames[64];
  const int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, fd);
  Put(fd, "last log lines:\n");
  // gNextLine counts all lines noted, so its slot is the next to be overwritten and holds the
  // oldest line. After 14 lines, 14 % 12 = 2: printing starts at slot 2 and wraps round to end
  // with the newest in slot 1.
  const unsigned next = gNextLine.load();
  for (int i = 0; i < CrashReport::kKeptLogLines; ++i) {
    const char* line = gLines[(next + static_cast<unsigned>(i)) % CrashReport::kKeptLogLines];
    if (!line[0]) continue;
    Put(fd, line);
    Put(fd, "\n");
  }
  close(fd);
}

void OnSignal(int sig) {
  WriteReport(SignalName(sig));
  // Die of the same signal, so that the exit status (and a core dump) stay.
  signal(sig, SIG_DFL);
  // The signal is blocked while its own handler runs, so this one stays pending and ends the
  // process once the handler returns.
  raise(sig);
}

void OnTerminate() {
  std::string reason = "uncaught exception";
  // Null when terminate was called with no exception in flight; the reason then keeps its plain
  // text.
  if (const std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      reason += std::string(": ") + x.what();
    } catch (...) {
      reason += " (not a std::exception)";
    }
  }
  // Unlike OnSignal this is ordinary code, so it may allocate strings before WriteReport.
  reason = CrashReport::Anonymize(reason);
  for (char& c : reason)
    if (c == '\n') c = ' ';
  WriteReport(reason.c_str());
  signal(SIGABRT, SIG_DFL);  // the abort below is not a second crash
  std::abort();
}

std::vector<std::string> PrivateWords() {
  std::vector<std::string> words;
  // One-letter names are left out: ReplaceAll matches inside words too, and would spoil the whole
  // text.
  for (const char* name : {"USER", "LOGNAME"})
    if (const char* v = std::getenv(name); v && std::strlen(v) >= 2) words.emplace_back(v);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && std::strlen(pw->pw_name) >= 2)
    words.emplace_back(pw->pw_name);
  return words;
}

std::vector<std::string> HomeFolders() {
  std::vector<std::string> homes;
  // A home of "/" is left out, since replacing it would turn every path separator into "~".
  if (const char* v = std::getenv("HOME"); v && std::strlen(v) > 1) homes.emplace_back(v);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && std::strlen(pw->pw_dir) > 1)
    homes.emplace_back(pw->pw_dir);
  // Without its trailing slash "/home/abc/" turns "/home/abc/save" into "~/save" instead of
  // "~save".
  for (std::string& h : homes)
    while (h.size() > 1 && h.back() == '/') h.pop_back();
  return homes;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched word,
  // such as "user" in "<user>", is not matched again. `from` must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

struct PrivateParts {
  std::vector<std::string> homes, words;
  static PrivateParts Now() { return {HomeFolders(), PrivateWords()}; }
  std::string Strip(std::string text) const {
    // Homes go first because they usually contain the user name. Replacing "abc" first would give
    // "/home/<user>/save", in which "/home/abc" is no longer found.
    for (const std::string& home : homes) ReplaceAll(text, home, "~");
    for (const std::string& word : words) ReplaceAll(text, word, "<user>");
    return text;
  }
};

// Looked up once at install: log lines are noted often, and getpwuid reads files.
PrivateParts gPrivate;

}  // namespace

std::string CrashReport::Anonymize(std::string text) {
  return PrivateParts::Now().Strip(std::move(text));
}

bool CrashReport::Install(const std::filesystem::path& folder, std::string_view version) {
  const std::string path = (folder / kFileName).string();
  // Copy would shorten a longer path and so name another file; 4095 characters is the most that
  // fits.
  if (path.size() >= kPathSize) return false;
  Copy(gPath, kPathSize, path);
  Copy(gVersion, sizeof gVersion, version);
  gPrivate = PrivateParts::Now();
  // The first backtrace loads the unwinder (which allocates): do it now, not in the handler.
  void* frames[4];
  backtrace(frames, 4);
  // A repeated call only refreshes the path, version and private names. Hooking again would save
  // our own handlers in gPrevious and lose the earlier ones.
  if (gInstalled.exchange(true)) return true;
  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  gPreviousTerminate = std::set_terminate(OnTerminate);
  return true;
}

// Restores the handlers that Install saved, whatever they were. Without a preceding Install it
// does nothing, as nothing valid is saved.
void CrashReport::Uninstall() {
  if (!gInstalled.exchange(false)) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  std::set_terminate(gPreviousTerminate);
}

void CrashReport::SetLevel(std::string_view level) {
  Copy(gLevel, sizeof gLevel, level);
}

void CrashReport::NoteLogLine(std::string_view line) {
  std::string text = gInstalled ? gPrivate.Strip(std::string(line)) : Anonymize(std::string(line));
  // One note must stay one line in the report.
  for (char& c : text)
    if (c == '\n') c = ' ';
  const unsigned slot = gNextLine.fetch_add(1) % kKeptLogLines;
  gLines[slot][0] = '\0';  // a crash while it is rewritten shows it empty, not half old
  Copy(gLines[slot], kLineSize, text);
}

std::optional<std::string> CrashReport::TakeLeftReport(const std::filesystem::path& folder) {
  const std::filesystem::path raw = folder / kFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(raw, ec)) return std::nullopt;
  std::ifstream in(raw, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = Anonymize(s.str());
  in.close();
  {
    std::ofstream out(folder / kSeenFileName, std::ios::binary | std::ios::trunc);
    out << text;
    // Returning before the removal keeps the only copy when the seen file could not be written.
    if (!out) return text;  // told now; the raw report stays for the next start
  }
  std::filesystem::remove(raw, ec);
  return text;
}

}  // namespace tov
