/*
 * Keeps decoded clips in a map under their names and loads absent ones from the content folder.
 * Load wraps LoadResult, which tries Find, checks the name, has PathOf pick a file, lets
 * AudioDecoders decode it and hands the clip to Register. One mutex guards the map and the root
 * and is taken inside the small methods; LoadResult holds none itself, since calling Find or
 * Register with the std::mutex already held would deadlock.
 */
#include "engine/audio/audio_clip_library.h"

#include <filesystem>

#include "engine/audio/audio_decoders.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace tov {

AudioClipLibrary& AudioClipLibrary::Get() {
  static AudioClipLibrary lib;
  return lib;
}

void AudioClipLibrary::SetContentRoot(std::string root) {
  std::lock_guard lock(mutex_);
  root_ = std::move(root);
}

std::string AudioClipLibrary::contentRoot() const {
  std::lock_guard lock(mutex_);
  return root_.empty() ? Resources::ContentRoot().string() : root_;
}

// Goes through contentRoot(), which takes the lock, so callers must not hold mutex_. With only
// shot.wav on disk, "shot" misses shot.ogg and yields shot.wav.
std::string AudioClipLibrary::PathOf(std::string_view name) const {
  const std::filesystem::path dir = std::filesystem::path(contentRoot()) / "sounds";
  for (const char* ext : kExtensions) {
    const std::filesystem::path p = dir / (std::string(name) + "." + ext);
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return (dir / (std::string(name) + "." + kExtensions[0])).string();
}

void AudioClipLibrary::Register(AudioClipPtr clip) {
  if (!clip) return;
  std::lock_guard lock(mutex_);
  clips_[clip->name()] = std::move(clip);
}

AudioClipPtr AudioClipLibrary::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

AudioClipPtr AudioClipLibrary::Load(std::string_view name, std::string* error) {
  AudioClipLoadResult r = LoadResult(name);
  if (!r.clip && error) *error = r.error;
  return r.clip;
}

AudioClipLoadResult AudioClipLibrary::LoadResult(std::string_view name) {
  AudioClipLoadResult r;
  if ((r.clip = Find(name))) return r;
  // Checked after Find, so a clip registered under such a name is still found. Subfolders such as
  // "ui/click" pass; the ".." test is a plain substring test, so "a..b" is refused too.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    r.error = "audio clip name '" + std::string(name) + "' is not a name inside content/sounds";
    return r;
  }
  r = AudioDecoders::LoadFile(PathOf(name), std::string(name));
  // A failed load is not remembered: the next call for this name tries the file again.
  if (!r.clip) {
    r.error = "audio clip '" + std::string(name) + "': " + r.error;
    return r;
  }
  Register(r.clip);
  return r;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [n, c] : clips_) out.push_back(n);
  return out;
}

void AudioClipLibrary::Clear() {
  std::lock_guard lock(mutex_);
  clips_.clear();
}

}  // namespace tov
