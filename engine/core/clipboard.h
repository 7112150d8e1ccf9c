#pragma once
#include <string>
#include <vector>

namespace tov {

// The system clipboard, for the texts the player shares (a download link).
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // False when the text could not be placed on the clipboard.
  virtual bool SetText(const std::string& text) = 0;
};

// Keeps what it was given; the stand-in until a backend is installed, and
// the tests' clipboard.
class RecordingClipboard : public IClipboard {
 public:
  bool SetText(const std::string& text) override {
    texts_.push_back(text);
    return true;
  }
  const std::vector<std::string>& Texts() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  std::vector<std::string> texts_;
};

class Clipboard {
 public:
  static IClipboard& Get();
  // Not owned; nullptr goes back to the recording stand-in.
  static void Set(IClipboard* clipboard);
  // The stand-in itself (what was "copied" while no backend was installed).
  static RecordingClipboard& StandIn();
};

}  // namespace tov
