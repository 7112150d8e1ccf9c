/*
 * Checks how Resources turns a short path into a file below the content root, which paths it
 * refuses, where the root comes from and how long a prefab stays cached. ContentRootScope selects
 * the root for a test, either the shared test data or a folder filled by TempContent. A
 * TempContent has to be declared before the scope that points at it.
 */
#include <source_dir.h>
#include "engine/scene/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "tests/engine/scene/scene_test_support.h"

namespace tov::scene_test {
namespace {

namespace fs = std::filesystem;

// A content folder on disk that lives as long as the object. The path depends just on the process
// id, so two of these alive at once would share a folder and wipe each other's files; keep to one
// at a time.
class TempContent {
 public:
  TempContent()
      : dir_(fs::temp_directory_path() / ("tovarin-resources-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~TempContent() { fs::remove_all(dir_); }
  // Creates the folders on the way and replaces an existing file. The stream is a temporary and
  // closes at the end of the statement, so the text can be read as soon as this returns.
  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative) << text;
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

TEST(Resources, LoadMapsAResourcePathToTheLevelsFolder) {
  ContentRootScope content;
  JsonDocument doc = Resources::Load("Mode0/Level 1");
  ASSERT_TRUE(doc) << doc.error;
  EXPECT_EQ(doc.file, "levels/Mode0/Level 1.json");
  EXPECT_EQ((*doc)["name"], "Level");
  EXPECT_TRUE(Resources::Exists("Mode0/Level 1"));
  EXPECT_TRUE(Resources::Exists("Mode0/../Mode0/Level 1"));  // stays inside: fine

  EXPECT_FALSE(Resources::Exists("Mode0/Level 2"));
  JsonDocument missing = Resources::Load("Mode0/Level 2");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("levels/Mode0/Level 2.json: no such file"), std::string::npos)
      << missing.error;
}

TEST(Resources, PathsThatLeaveTheContentFolderAreRejected) {
  // secret.json exists one folder above the content root, so only the rule can refuse it.
  ContentRootScope content;
  ASSERT_TRUE(fs::exists(DataDir() / "secret.json"));
  struct Case {
    std::string path;
    std::string why;
  };
  // The second path goes down one folder and up two, ending at the same file as the first, so
  // checking just the start of a path would not be enough.
  const std::vector<Case> cases = {
      {"../secret.json", "leaves the content folder"},
      {"prefabs/../../secret.json", "leaves the content folder"},
      {(DataDir() / "secret.json").string(), "is absolute"},
      {"..\\secret.json", "uses '\\'"},
      {"", "empty"},
  };
  for (const Case& c : cases) {
    JsonDocument doc = Resources::LoadJson(c.path);
    EXPECT_FALSE(doc) << c.path;
    EXPECT_NE(doc.error.find(c.why), std::string::npos) << c.path << ": " << doc.error;
  }
  // These paths start inside the levels folder and get their extension added, so they need one
  // more step up: levels/../../secret is one folder above the root.
  const std::vector<std::string> resourcePaths = {"../../secret", "Mode0/../../../secret",
                                                  (DataDir() / "secret").string()};
  for (const std::string& p : resourcePaths) {
    EXPECT_FALSE(Resources::Exists(p)) << p;
    JsonDocument doc = Resources::Load(p);
    EXPECT_FALSE(doc) << p;
    EXPECT_TRUE(doc.error.find("leaves the content folder") != std::string::npos ||
                doc.error.find("is absolute") != std::string::npos)
        << doc.error;
    EXPECT_FALSE(Resources::LoadPrefab(p)) << p;
  }
}

// Clears a variable for the test and puts the old value back afterwards.
class EnvScope {
 public:
  // The value is copied because the pointer from getenv may not survive later changes to the
  // environment. The name is kept as a bare pointer, so pass a literal.
  explicit EnvScope(const char* name) : name_(name) {
    if (const char* v = getenv(name)) old_ = v;
    unsetenv(name);
  }
  // The optional separates a variable that was unset from one that was set to nothing.
  ~EnvScope() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Resources, ContentRootComesFromSetterThenEnvironmentThenSourceTree) {
  // An empty path drops the root that was set by hand; otherwise it would hide the two sources
  // tested next.
  Resources::SetContentRoot({});
  EnvScope env("TOVARIN_CONTENT"), envDir("TOVARIN_CONTENT_DIR");
  EXPECT_EQ(Resources::ContentRoot(), fs::path(TOVARIN_SOURCE_DIR) / "content");
  setenv("TOVARIN_CONTENT", (DataDir() / "content").c_str(), 1);
  EXPECT_EQ(Resources::ContentRoot(), DataDir() / "content");
  EXPECT_TRUE(Resources::Exists("Mode0/Level 1"));
  {
    // The variable is still set here, so this shows that the setter comes first.
    ContentRootScope other(DataDir());
    EXPECT_EQ(Resources::ContentRoot(), DataDir());
    EXPECT_FALSE(Resources::Exists("Mode0/Level 1"));
  }
}

TEST(Resources, PrefabsAreParsedOnceUntilTheCacheIsCleared) {
  TempContent temp;
  temp.Write("prefabs/Thing.json", R"({ "name": "One" })");
  ContentRootScope content(temp.dir());
  JsonDocument a = Resources::LoadPrefab("Thing");
  ASSERT_TRUE(a) << a.error;
  EXPECT_EQ(a.file, "prefabs/Thing.json");
  temp.Write("prefabs/Thing.json", R"({ "name": "Two" })");
  JsonDocument b = Resources::LoadPrefab("Thing");
  // The file now says Two, but the second load must still give what the first one read.
  EXPECT_EQ(a.data, b.data);
  Resources::ClearCache();
  JsonDocument c = Resources::LoadPrefab("Thing");
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)["name"], "Two");
}

TEST(Resources, SyntaxErrorsGiveFileLineAndColumn) {
  TempContent temp;
  temp.Write("levels/Mode1/Level 3.json",
             "{\n  \"name\": \"L\",\n  \"children\": [ { \"name\": } ]\n}\n");
  ContentRootScope content(temp.dir());
  JsonDocument doc = Resources::Load("Mode1/Level 3");
  EXPECT_FALSE(doc);
  EXPECT_EQ(doc.error.rfind("levels/Mode1/Level 3.json:3:27: syntax error", 0), 0u) << doc.error;
}

}  // namespace
}  // namespace tov::scene_test
