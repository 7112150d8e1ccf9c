/*
 * Checks a URL and starts a separate program to show it. Open runs CheckUrl first and calls the
 * virtual Launch only when no problem came back. The desktop backend forks twice and learns
 * through a close-on-exec pipe whether the program started, while the recording backend just
 * stores the string. Each check returns a phrase that completes the log sentence in Open, or
 * nullopt on success.
 */
#include "engine/core/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace tov {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsHex(char c) {
  return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
}

bool IsHostChar(char c) {
  return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
}

// At most five digits get as far as the sum, so it cannot overflow an int before the limit is
// applied: "70000" has a valid length but fails the test against 65535.
std::optional<std::string> CheckPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return "has an invalid port";
  int value = 0;
  for (char c : port) {
    if (!IsDigit(c)) return "has an invalid port";
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return "has an invalid port";
  return std::nullopt;
}

std::optional<std::string> CheckAuthority(std::string_view authority) {
  // Host and port follow the last '@', so "a@host:80" gives the host "host" and the port "80".
  size_t at = authority.rfind('@');
  std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
  std::string_view host = hostPort;
  std::string_view port;
  bool hasPort = false;
  // An IPv6 address contains colons itself, so the port is looked for only after the ']':
  // "[::1]:80" gives the host "::1" and the port "80".
  if (!hostPort.empty() && hostPort.front() == '[') {
    size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return "has an unclosed '[' in its host";
    host = hostPort.substr(1, close - 1);
    for (char c : host) {
      if (!IsHex(c) && c != ':' && c != '.') return "has an invalid address in '[...]'";
    }
    std::string_view after = hostPort.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return "has text after ']' in its host";
      port = after.substr(1);
      hasPort = true;
    }
  } else {
    size_t colon = hostPort.find(':');
    if (colon != std::string_view::npos) {
      host = hostPort.substr(0, colon);
      port = hostPort.substr(colon + 1);
      hasPort = true;
    }
    for (char c : host) {
      if (!IsHostChar(c)) return std::string("has the character '") + c + "' in its host";
    }
  }
  if (host.empty()) return "has no host";
  // A colon with nothing after it still sets hasPort, so "host:" is refused for its empty port.
  if (hasPort) return CheckPort(port);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckUrl(std::string_view url) {
  if (url.empty()) return "is empty";
  if (url.size() > kMaxUrlLength)
    return "is longer than " + std::to_string(kMaxUrlLength) + " bytes";
  for (char c : url) {
    // Plain char may be signed; without the cast a byte from 0x80 up could be negative and be
    // reported as a control character.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "contains a control character";
    if (byte == ' ') return "contains a space";
    if (byte >= 0x80) return "contains a non-ASCII byte (it must be percent-encoded)";
  }
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "has no scheme";
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += Lower(c);
  if (scheme != "http" && scheme != "https") {
    return "has the scheme '" + scheme + "'; only http and https are opened";
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "lacks '//' after the scheme";
  rest = rest.substr(2);
  // Without any of these three characters find_first_of gives npos, and substr then takes the
  // whole rest as the authority.
  return CheckAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool IUrlOpener::Open(std::string_view url) {
  if (auto problem = CheckUrl(url)) {
    // Control characters would garble the log line; the reason names them.
    std::string shown;
    for (char c : url.substr(0, 200)) {
      auto byte = static_cast<unsigned char>(c);
      shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    Log::Warning("URL '" + shown + "' not opened: it " + *problem);
    return false;
  }
  return Launch(std::string(url));
}

bool DesktopUrlOpener::Launch(const std::string& url) {
  // Everything the children use is prepared before fork.
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};

  // The pipe closes on a successful exec; otherwise it carries the errno.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Log::Warning("URL not opened: cannot create a pipe (" + std::string(std::strerror(errno)) +
                 ")");
    return false;
  }
  pid_t child = fork();
  if (child < 0) {
    // Saved at once, because the close calls may overwrite errno.
    int err = errno;
    close(report[0]);
    close(report[1]);
    Log::Warning("URL not opened: cannot fork (" + std::string(std::strerror(err)) + ")");
    return false;
  }
  if (child == 0) {
    // A second fork leaves the opener orphaned, so the game never has to reap it.
    pid_t grandchild = fork();
    if (grandchild != 0) {
      if (grandchild < 0) {
        int err = errno;
        (void)!write(report[1], &err, sizeof err);
      }
      // _exit skips the atexit handlers and stdio buffers copied from the game, which must not run
      // or be flushed a second time.
      _exit(0);
    }
    setsid();
    sigset_t none;
    // A blocked signal mask and ignored signals survive exec, so both are reset for the new
    // program.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &deflt, nullptr);
    execvp(argv[0], argv);
    int err = errno;
    (void)!write(report[1], &err, sizeof err);
    _exit(127);
  }
  // The parent's own write end must be closed, or the read below would never see the end of the
  // pipe.
  close(report[1]);
  int status = 0;
  // Reaps the first child, which exits right after its fork; an interrupted wait is repeated.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t got;
  while ((got = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // After a successful exec the read returns 0 bytes; a whole int means that the second fork or
  // the exec failed.
  if (got == static_cast<ssize_t>(sizeof err)) {
    Log::Warning("URL not opened: cannot run '" + program_ + "' (" + std::strerror(err) + ")");
    return false;
  }
  return true;
}

bool RecordingUrlOpener::Launch(const std::string& url) {
  opened_.push_back(url);
  return !failing_;
}

}  // namespace tov
