/*
 * Maps content names to files under the content root, then reads and parses them into documents.
 * Load, Exists and LoadPrefab put their folder and the .json ending on the name through
 * JoinChecked, while LoadJson takes the path as it is; all of them pass NormalizePath before the
 * disk is touched. The root override and the prefab cache are shared by the whole process behind
 * one mutex. Failures come back as documents with an error text.
 */
#include "engine/scene/resources.h"
#include <source_dir.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace tov {
namespace {

// The mutex guards both other fields. It is not recursive, so ContentRoot, which locks it, must
// not be called while it is held.
struct State {
  std::mutex mutex;
  std::filesystem::path rootOverride;
  std::map<std::string, JsonDocument> prefabCache;  // by full file path
};

// Built on first use, so it is ready even for calls made during static initialisation.
State& GetState() {
  static State s;
  return s;
}

// The length test comes first because size() - 5 would wrap round on a shorter name. The match is
// case-sensitive: "a.JSON" becomes "a.JSON.json".
std::string WithJsonExtension(std::string_view path) {
  std::string p(path);
  if (p.size() < 5 || p.compare(p.size() - 5, 5, ".json") != 0) p += ".json";
  return p;
}

// folder + "/" + path, normalised; messages name the path as the caller gave it.
bool JoinChecked(std::string_view folder, std::string_view path, std::string& relative,
                 std::string& error) {
  if (path.empty()) {
    error = "empty content path";
    return false;
  }
  // Must be tested before joining: "levels" + "/" + "/x" would normalise to "levels/x.json" and
  // hide the leading slash.
  if (path.front() == '/' || path.front() == '\\') {
    error = "content path \"" + std::string(path) +
            "\" is absolute; give it relative to the content folder";
    return false;
  }
  // The limit is the content folder, not `folder`: "../tuning/a" under "levels" becomes
  // "tuning/a.json".
  if (Resources::NormalizePath(std::string(folder) + "/" + WithJsonExtension(path), relative,
                               error))
    return true;
  // Checks the path again on its own so that the message quotes what the caller wrote, without the
  // added folder and ending.
  std::string ignored;
  if (!Resources::NormalizePath(path, ignored, error)) return false;
  error = "content path \"" + std::string(path) + "\" leaves the content folder";
  return false;
}

JsonDocument ReadAndParse(const std::string& relative) {
  std::filesystem::path full = Resources::ContentRoot() / relative;
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as no such file.
  if (!std::filesystem::is_regular_file(full, ec))
    return JsonDocument::Failure(relative, relative + ": no such file in the content folder " +
                                               Resources::ContentRoot().string());
  std::ifstream in(full, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // An empty file passes this test, because the failed insertion marks text and not in; the parser
  // then reports it.
  if (!in || in.bad()) return JsonDocument::Failure(relative, relative + ": cannot be read");
  return ParseJsonText(text.str(), relative);
}

}  // namespace

std::filesystem::path Resources::ContentRoot() {
  {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (!s.rootOverride.empty()) return s.rootOverride;
  }
  // A variable set to an empty string counts as unset, and the first of the two wins.
  for (const char* var : {"TOVARIN_CONTENT", "TOVARIN_CONTENT_DIR"})
    if (const char* env = std::getenv(var); env && *env) return env;
  return std::filesystem::path(TOVARIN_SOURCE_DIR) / "content";
}

void Resources::SetContentRoot(std::filesystem::path root) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.rootOverride = std::move(root);
  s.prefabCache.clear();
}

// Works on the text alone. Writes normalized only on success and error only on failure.
bool Resources::NormalizePath(std::string_view path, std::string& normalized, std::string& error) {
  auto fail = [&](std::string why) {
    error = "content path \"" + std::string(path) + "\" " + why;
    return false;
  };
  if (path.empty()) return fail("is empty");
  if (path.find('\0') != std::string_view::npos) return fail("contains a NUL character");
  if (path.find('\\') != std::string_view::npos)
    return fail("uses '\\'; separate folders with '/'");
  if (path.front() == '/') return fail("is absolute; give it relative to the content folder");
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // Checked at every step, so "a/../../b" fails at its second ".." even though a name follows.
      if (parts.empty()) return fail("leaves the content folder");
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // Reached by paths such as "." or "a/..", whose parts cancel out.
  if (parts.empty()) return fail("names no file");
  // The parts are views into path, so normalized must not be the string that path refers to.
  normalized.clear();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) normalized += '/';
    normalized += parts[i];
  }
  return true;
}

// No extension is added here; the caller gives the full file name.
JsonDocument Resources::LoadJson(std::string_view path) {
  std::string relative, error;
  if (!NormalizePath(path, relative, error)) return JsonDocument::Failure(std::string(path), error);
  return ReadAndParse(relative);
}

// Only joins the text: neither "." nor ".." is resolved, and nothing is checked.
std::string Resources::ResourceFile(std::string_view path) {
  return std::string(kResourceFolder) + "/" + WithJsonExtension(path);
}

std::string Resources::PrefabFile(std::string_view name) {
  return std::string(kPrefabFolder) + "/" + WithJsonExtension(name);
}

JsonDocument Resources::Load(std::string_view path) {
  std::string relative, error;
  if (!JoinChecked(kResourceFolder, path, relative, error))
    return JsonDocument::Failure(std::string(path), error);
  return ReadAndParse(relative);
}

// True says only that the file is there, not that it parses.
bool Resources::Exists(std::string_view path) {
  std::string relative, error;
  if (!JoinChecked(kResourceFolder, path, relative, error)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(ContentRoot() / relative, ec);
}

JsonDocument Resources::LoadPrefab(std::string_view name) {
  std::string relative, error;
  if (!JoinChecked(kPrefabFolder, name, relative, error))
    return JsonDocument::Failure(std::string(name), error);
  // Keyed after normalising, so "Gate", "./Gate" and "Gate.json" share one entry.
  std::string key = (ContentRoot() / relative).string();
  State& s = GetState();
  {
    std::lock_guard lock(s.mutex);
    if (auto it = s.prefabCache.find(key); it != s.prefabCache.end()) return it->second;
  }
  // Read without the lock, as ReadAndParse takes it through ContentRoot. Two threads may therefore
  // both parse the same prefab; the later one replaces the entry, and each returns its own
  // document.
  JsonDocument doc = ReadAndParse(relative);
  // Failures are not kept: the file may be fixed or added while the game runs.
  if (doc) {
    std::lock_guard lock(s.mutex);
    s.prefabCache[key] = doc;
  }
  return doc;
}

// Documents already handed out stay valid, since they share ownership of their data.
void Resources::ClearCache() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.prefabCache.clear();
}

}  // namespace tov
