// A vocabulary file (content/vocabularies/<code>.json) as the game reads it
// when it switches language: the input is the English vocabulary of a
// scratch content folder.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/feedback/localization.h"

namespace {

std::filesystem::path ContentRoot() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("tovarin-fuzz-vocabulary-" + std::to_string(getpid()));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::create_directories(ContentRoot() / tov::Localization::kVocabularyFolder);
  tov::Resources::SetContentRoot(ContentRoot());
  tov::Log::EnableStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(ContentRoot() / tov::Localization::kVocabularyFolder / "en.json",
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tov::Log::ClearMemory();  // every bad entry is logged; keep one input's lines only
  tov::Localization::Reset();
  const std::optional<tov::Vocabulary> read = tov::Localization::LoadVocabulary("en");
  tov::Localization::SwitchLanguage("en");
  if (!read) return 0;
  // Every entry read answers its key, written with or without the
  // surrounding "/", with its own text ("|" a line break); every sprite
  // answers its name.
  for (const auto& [key, entry] : read->texts) {
    std::string expected = entry.Content;
    std::replace(expected.begin(), expected.end(), '|', '\n');
    if (tov::Localization::Get(key, "\x01missing") != expected) __builtin_trap();
    if (tov::Localization::Get("/" + key + "/", "\x01missing") != expected) __builtin_trap();
  }
  for (const auto& [name, sprite] : read->sprites)
    if (tov::Localization::Sprite(name) != sprite) __builtin_trap();
  if (tov::Localization::DefaultFont() != read->font) __builtin_trap();
  return 0;
}
