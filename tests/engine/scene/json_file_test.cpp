/*
 * Reads a good, a malformed and a missing file from a temporary folder and checks the data or the
 * error that comes back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/json_document.h"

namespace tov {
namespace {

TEST(ReadJsonFile, ReadsAFileAndNamesItWhenItCannot) {
  // The process id keeps test runs at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tovarin_json_file_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.json").string(), bad = (dir / "bad.json").string();
  std::ofstream(good) << R"({"name": "Level 3"})";
  std::ofstream(bad) << "{\n  \"name\": }";

  const JsonDocument read = ReadJsonFile(good);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ((*read)["name"], "Level 3");
  EXPECT_EQ(read.file, good);

  const JsonDocument broken = ReadJsonFile(bad);
  EXPECT_FALSE(broken);
  // A result of 0 means the error starts with the path and line.
  EXPECT_EQ(broken.error.rfind(bad + ":2:", 0), 0u) << broken.error;

  const JsonDocument missing = ReadJsonFile((dir / "missing.json").string());
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.file, (dir / "missing.json").string());
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tov
