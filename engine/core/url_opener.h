#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

inline constexpr size_t kMaxUrlLength = 8192;

// Why `url` may not be opened, or nullopt when it may. Only absolute http and
// https URLs with a host pass; control characters, spaces and non-ASCII bytes
// (which must be percent-encoded) are refused.
std::optional<std::string> CheckUrl(std::string_view url);

// Opens web pages (the store page, the maker's social page) outside the game.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Checks the URL, then hands it to the backend. False, with a warning in the
  // log, when the URL is refused or the backend cannot start.
  bool Open(std::string_view url);

 protected:
  virtual bool Launch(const std::string& url) = 0;
};

// Runs `program url` (xdg-open by default) as its own detached process: fork and
// execvp with the URL as one argument, never through a shell. The game does
// not wait for the browser.
class DesktopUrlOpener : public IUrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

 protected:
  bool Launch(const std::string& url) override;

 private:
  std::string program_;
};

// Keeps the URLs it was asked to open; for tests.
class RecordingUrlOpener : public IUrlOpener {
 public:
  const std::vector<std::string>& Opened() const { return opened_; }
  void Clear() { opened_.clear(); }
  // While failing, accepted URLs are recorded but Open answers false, as when
  // no browser can be started.
  void SetFailing(bool failing) { failing_ = failing; }

 protected:
  bool Launch(const std::string& url) override;

 private:
  std::vector<std::string> opened_;
  bool failing_ = false;
};

}  // namespace tov
