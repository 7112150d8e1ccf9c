/*
 * Builds the sound catalogue from a JSON file and hands out clips from it. Load reads the
 * identifier rows first, then the four pools, and passes each clip entry through LoadClip. A bad
 * entry is noted in the result and the load goes on; only a document that cannot be read or is not
 * an object ends it early. GetClip and Pick later read the finished lists, and both may return
 * null.
 */
#include "game/feedback/sound_prefab.h"

#include "engine/audio/audio_clip_library.h"
#include "engine/core/random.h"
#include "engine/scene/resources.h"

namespace tov {
namespace {

// Loads a clip by name; a failure leaves a null clip and a message. A format
// this program cannot decode (a test program without the platform layer) is
// reported once for the whole catalogue, not per clip.
AudioClipPtr LoadClip(const nlohmann::json& entry, const std::string& where, SoundPrefab& out,
                      bool& noDecoderReported) {
  if (!entry.is_string() || entry.get<std::string>().empty()) {
    out.errors.push_back(where + ": the clip must be a name of a file in content/sounds");
    return nullptr;
  }
  AudioClipLoadResult r = AudioClipLibrary::Get().LoadResult(entry.get<std::string>());
  if (r.clip) return r.clip;
  if (r.noDecoder) {
    if (!noDecoderReported) out.notes.push_back(r.error + "; the catalogue plays silently");
    noDecoderReported = true;
  } else {
    out.errors.push_back(where + ": " + r.error);
  }
  return nullptr;
}

bool SfxFromName(const std::string& text, SFX& out) {
  // The match is exact, capitals included, and out is left unchanged when nothing matches.
  for (const auto& [value, name] : EnumNames<SFX>::List())
    if (text == name) {
      out = value;
      return true;
    }
  return false;
}

}  // namespace

SoundPrefab SoundPrefab::Load(const std::string& path) {
  SoundPrefab out;
  JsonDocument doc = Resources::LoadJson(path);
  if (!doc) {
    out.errors.push_back(doc.error.empty() ? path + ": cannot read the catalogue" : doc.error);
    return out;
  }
  const nlohmann::json& j = *doc;
  bool noDecoderReported = false;
  if (!j.is_object()) {
    out.errors.push_back(doc.file + ": the catalogue must be a JSON object");
    return out;
  }
  if (auto it = j.find("clips"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& row = (*it)[i];
      const std::string where = doc.file + ": clips[" + std::to_string(i) + "]";
      SFX name{};
      // The order of the checks matters: the row's type and the key's presence must be known
      // before row["name"] is read, since indexing a const JSON object needs an existing key.
      if (!row.is_object() || !row.contains("name") || !row["name"].is_string() ||
          !SfxFromName(row["name"].get<std::string>(), name)) {
        out.errors.push_back(where + ": \"name\" " +
                             (row.is_object() && row.contains("name") ? row["name"].dump()
                                                                      : std::string("(missing)")) +
                             " is not one of the sound identifiers");
        continue;
      }
      Sound s;
      s.name = name;
      // A missing "clip" becomes a JSON null, which LoadClip reports. The row is kept even with a
      // null clip, so it counts in empty() and can override an earlier row.
      s.clip = LoadClip(row.value("clip", nlohmann::json()), where, out, noDecoderReported);
      out.clips.push_back(std::move(s));
    }
  } else {
    out.errors.push_back(doc.file + ": \"clips\" must be a list of rows");
  }
  const std::pair<const char*, std::vector<AudioClipPtr>*> pools[] = {{"coinClips", &out.coinClips},
                                                                      {"winClips", &out.winClips},
                                                                      {"loseClips", &out.loseClips},
                                                                      {"dieClips", &out.dieClips}};
  for (auto [key, pool] : pools) {
    auto it = j.find(key);
    // A pool may be left out without an error, unlike "clips".
    if (it == j.end()) continue;
    if (!it->is_array()) {
      out.errors.push_back(doc.file + ": \"" + key + "\" must be a list of clip names");
      continue;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string where = doc.file + ": " + key + "[" + std::to_string(i) + "]";
      // A pool keeps only clips that loaded, so a pick never lands on silence.
      if (AudioClipPtr c = LoadClip((*it)[i], where, out, noDecoderReported))
        pool->push_back(std::move(c));
    }
  }
  return out;
}

AudioClipPtr SoundPrefab::GetClip(SFX name) const {
  AudioClipPtr found;
  // The walk does not stop at the first match, so later rows win: if the second of two "clap" rows
  // failed to load, the result is null.
  for (const Sound& s : clips)
    if (s.name == name) found = s.clip;
  return found;
}

AudioClipPtr SoundPrefab::Pick(const std::vector<AudioClipPtr>& pool) {
  // An empty pool has no index to draw; with three clips the index is 0, 1 or 2.
  if (pool.empty()) return nullptr;
  return pool[static_cast<size_t>(Random::Global().NextInt(static_cast<int>(pool.size())))];
}

}  // namespace tov
