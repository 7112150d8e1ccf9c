#include "engine/core/clipboard.h"

namespace tov {
namespace {

IClipboard*& Installed() {
  static IClipboard* clipboard = nullptr;
  return clipboard;
}

}  // namespace

RecordingClipboard& Clipboard::StandIn() {
  static RecordingClipboard standIn;
  return standIn;
}

IClipboard& Clipboard::Get() {
  IClipboard* c = Installed();
  return c ? *c : StandIn();
}

void Clipboard::Set(IClipboard* clipboard) {
  Installed() = clipboard;
}

}  // namespace tov
