/*
 * Picks a decode function by file extension and runs it on the whole file read into memory. One
 * process-wide table, built on first use with WAV already in it, backs both Register and Find; its
 * keys are lower case, so both pass the extension through Lower. LoadFile goes from path to
 * extension to decoder to bytes, and runs the decoder after Find has let go of the table's lock.
 */
#include "engine/audio/audio_decoders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace tov {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, AudioDecodeFn, std::less<>> decoders;
  Registry() {
    decoders["wav"] = [](const std::vector<unsigned char>& bytes, std::string name,
                         const std::string& source) {
      return AudioClip::DecodeWav(bytes, std::move(name), source);
    };
  }
};

Registry& Decoders() {
  static Registry r;
  return r;
}

// The lambda takes unsigned char because std::tolower is undefined for the negative values a
// signed char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

AudioClipLoadResult Failure(std::string error, bool noDecoder = false) {
  AudioClipLoadResult r;
  r.error = std::move(error);
  r.noDecoder = noDecoder;
  return r;
}

}  // namespace

void AudioDecoders::Register(std::string extension, AudioDecodeFn decode) {
  Registry& r = Decoders();
  std::lock_guard lock(r.mutex);
  r.decoders[Lower(std::move(extension))] = std::move(decode);
}

const AudioDecodeFn* AudioDecoders::Find(std::string_view extension) {
  Registry& r = Decoders();
  std::lock_guard lock(r.mutex);
  auto it = r.decoders.find(Lower(std::string(extension)));
  // Entries are never erased, so the pointer stays valid.
  return it == r.decoders.end() ? nullptr : &it->second;
}

AudioClipLoadResult AudioDecoders::LoadFile(const std::string& path, std::string name) {
  const std::filesystem::path p(path);
  std::string ext = p.extension().string();
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  std::error_code ec;
  // Tested before the decoder lookup, so an absent file of an unknown format is reported as
  // absent, with noDecoder left false.
  if (!std::filesystem::is_regular_file(p, ec))
    return Failure(path + ": cannot open the file (no such file)");
  const AudioDecodeFn* decode = Find(ext);
  if (!decode)
    return Failure(path + ": this program has no decoder for ." + Lower(ext) + " sound files",
                   true);
  std::ifstream in(p, std::ios::binary);
  if (!in) return Failure(path + ": cannot open the file");
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // An unnamed clip takes the file's stem: "a/shot.wav" becomes "shot".
  if (name.empty()) name = p.stem().string();
  return (*decode)(bytes, std::move(name), path);
}

}  // namespace tov
