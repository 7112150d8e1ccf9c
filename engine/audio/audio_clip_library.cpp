#include "engine/audio/audio_clip_library.h"

#include <filesystem>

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

std::string AudioClipLibrary::PathOf(std::string_view name) const {
  return (std::filesystem::path(contentRoot()) / "sounds" / (std::string(name) + ".wav")).string();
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
  if (AudioClipPtr c = Find(name)) return c;
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    if (error)
      *error = "audio clip name '" + std::string(name) + "' is not a name inside content/sounds";
    return nullptr;
  }
  const std::string path = PathOf(name);
  AudioClipLoadResult r = AudioClip::LoadWav(path, std::string(name));
  if (!r.clip) {
    if (error) *error = "audio clip '" + std::string(name) + "': " + r.error;
    return nullptr;
  }
  Register(r.clip);
  return r.clip;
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
