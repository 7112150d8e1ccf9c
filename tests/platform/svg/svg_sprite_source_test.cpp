/*
 * Checks how SVG files become sprites, first with the shipped UI art and then with small files
 * written for the purpose. The shipped pictures must load at two scales without placeholders and
 * carry slice borders where they are meant to stretch. The BrokenSvg tests write faulty files into
 * a temporary folder and expect a magenta placeholder plus an error line for each, while good
 * neighbours still load. The log is shared by the whole process, so tests clear it before the step
 * whose messages they search.
 */
#include "platform/svg/svg_sprite_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "engine/ui/sprite_table.h"

namespace tov {
namespace {

std::filesystem::path UiFolder() {
  return Resources::ContentRoot() / "ui";
}

// Pixels are four bytes each with alpha last, so the loop starts at byte 3 and steps by 4. One
// opaque pixel in a 2 by 2 image gives 0.25; an empty image gives 0 without dividing by its zero
// area.
float OpaqueShare(const render::Image& image) {
  size_t opaque = 0;
  for (size_t i = 3; i < image.pixels.size(); i += 4) opaque += image.pixels[i] > 128;
  return image.Empty()
             ? 0.0f
             : static_cast<float>(opaque) / (static_cast<float>(image.width) * image.height);
}

// What the screens around the run draw with; a renamed or lost file fails here.
const char* const kExpected[] = {
    "coin",        "gem",           "hint",         "heart",      "lock",  "gift",  "wheel",
    "gear",        "play",          "pause",        "retry",      "skip",  "home",  "no_ads",
    "medal_gold",  "medal_silver",  "medal_bronze", "star",       "close", "panel", "button_green",
    "button_blue", "button_orange", "button_red",   "button_grey"};

TEST(SvgSpriteSource, EveryPictureUnderContentUiLoadsAtTheSizeAsked) {
  Log::ClearMemory();
  svg::SvgSpriteSource source(UiFolder());
  // Scale changes the pixel count while size stays in unscaled units, so both scales go through
  // the same checks.
  for (float scale : {1.0f, 1.5f}) {
    const std::vector<SpriteArt> art = source.Load(scale);
    std::set<std::string> names;
    for (const SpriteArt& a : art) {
      SCOPED_TRACE(a.name);
      names.insert(a.name);
      EXPECT_FALSE(a.placeholder);
      ASSERT_GT(a.size.x, 0.0f);
      ASSERT_GT(a.size.y, 0.0f);
      // Halves round away from zero: a width of 25 at scale 1.5 is 37.5 and must give 38 pixels.
      EXPECT_EQ(a.pixels.width, static_cast<int>(std::lround(a.size.x * scale)));
      EXPECT_EQ(a.pixels.height, static_cast<int>(std::lround(a.size.y * scale)));
      // A picture, not an empty canvas nor a filled box.
      const float share = OpaqueShare(a.pixels);
      EXPECT_GT(share, 0.25f);
      EXPECT_LT(share, 0.95f);
    }
    // Only presence is required, so new art can be added without touching the list.
    for (const char* name : kExpected) EXPECT_TRUE(names.count(name)) << name;
  }
  EXPECT_FALSE(Log::Contains("UI art")) << "a picture under content/ui did not load";
}

TEST(SvgSpriteSource, FramesAndButtonsCarryTheirSliceBorders) {
  svg::SvgSpriteSource source(UiFolder());
  for (const SpriteArt& a : source.Load(1.0f)) {
    const bool frame =
        a.name == "panel" || a.name == "shop_slot" || a.name.rfind("button_", 0) == 0;
    if (!frame) {
      EXPECT_EQ(a.border, glm::vec4(0.0f)) << a.name;
      continue;
    }
    SCOPED_TRACE(a.name);
    // The border holds left, top, right and bottom in that order, which is why x pairs with z
    // against the width and y with w against the height.
    EXPECT_GT(a.border.x, 0.0f);
    EXPECT_GT(a.border.w, 0.0f);
    // A middle is left to stretch both ways.
    EXPECT_LT(a.border.x + a.border.z, a.size.x);
    EXPECT_LT(a.border.y + a.border.w, a.size.y);
  }
}

// Gives each test an empty temporary folder of its own and a cleared log. The test's name is part
// of the folder's name, so tests running at the same time in separate processes do not delete each
// other's files.
class BrokenSvg : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tovarin-svg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left under the same name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Log::ClearMemory();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned. It does not create folders; a subfolder in name has to exist already.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::filesystem::path dir_;
};

TEST_F(BrokenSvg, GivesAVisiblePlaceholderAndALogLineNamingTheFile) {
  const struct {
    const char* file;
    const char* content;  // null: the file does not exist
    const char* because;
    glm::vec2 size;  // of the placeholder
  } cases[] = {
      {"missing.svg", nullptr, "not found", {64, 64}},
      {"text.svg", "this is not a picture", "not readable SVG", {64, 64}},
      {"cut.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect",
       "not readable SVG",
       {64, 64}},
      {"sizeless.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>",
       "neither a width",
       {64, 64}},
      {"huge.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90000\" height=\"10\"><rect width=\"5\" "
       "height=\"5\"/></svg>",
       "outside 1 to 4096",
       {64, 64}},
      {"badslice.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" data-slice=\"4 x 4\">"
       "<rect width=\"40\" height=\"40\"/></svg>",
       "not four numbers",
       {64, 64}},
      {"wideslice.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" data-slice=\"30 4 30 "
       "4\">"
       "<rect width=\"40\" height=\"30\"/></svg>",
       "larger than the picture",
       {40, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path p = c.content ? Write(c.file, c.content) : dir_ / c.file;
    // Cleared for each row, so a line logged for an earlier file cannot satisfy this one.
    Log::ClearMemory();
    const SpriteArt art = svg::LoadSvgSprite(p, "broken", 2.0f);
    EXPECT_TRUE(art.placeholder);
    EXPECT_EQ(art.name, "broken");
    EXPECT_EQ(art.size, c.size);
    // The placeholder follows the scale of 2 like real art: 64 becomes 128, and 40 by 30 becomes
    // 80 by 60.
    ASSERT_EQ(art.pixels.width, static_cast<int>(c.size.x * 2));
    ASSERT_EQ(art.pixels.height, static_cast<int>(c.size.y * 2));
    // Loud magenta where a picture should be.
    const uint8_t* corner = art.pixels.At(0, 0);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 255);
    EXPECT_EQ(corner[3], 255);
    // A single line has to be an error and hold both the path and the reason; spread over two
    // lines they do not count.
    bool named = false;
    for (const LogLine& line : Log::Lines())
      named |= line.severity == LogSeverity::Error &&
               line.text.find(p.string()) != std::string::npos &&
               line.text.find(c.because) != std::string::npos;
    EXPECT_TRUE(named) << "expected an error naming " << p << " and \"" << c.because << "\"";
  }
}

TEST_F(BrokenSvg, AFolderWithABadFileStillLoadsTheRestSortedByName) {
  const char* good =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
      "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>";
  Write("b_good.svg", good);
  Write("a_bad.svg", "<svg");
  Write("notes.txt", "not art");
  std::filesystem::create_directories(dir_ / "icons");
  Write("icons/c_good.svg", good);
  const std::vector<SpriteArt> art = svg::SvgSpriteSource(dir_).Load(1.0f);
  // The text file is skipped, while the bad picture keeps its place as a placeholder.
  ASSERT_EQ(art.size(), 3u);
  EXPECT_EQ(art[0].name, "a_bad");
  EXPECT_TRUE(art[0].placeholder);
  EXPECT_EQ(art[1].name, "b_good");
  // A sprite's name is its path below the folder without the extension, so pictures in subfolders
  // carry the subfolder's name.
  EXPECT_EQ(art[2].name, "icons/c_good");
  for (int i : {1, 2}) {
    EXPECT_FALSE(art[i].placeholder);
    EXPECT_EQ(art[i].size, glm::vec2(20, 10));
    EXPECT_EQ(art[i].pixels.At(10, 5)[0], 255);
    EXPECT_EQ(art[i].pixels.At(10, 5)[3], 255);
  }
  EXPECT_TRUE(Log::Contains("a_bad.svg"));
  // A folder that is not there is a log line, not a crash.
  Log::ClearMemory();
  EXPECT_TRUE(svg::SvgSpriteSource(dir_ / "nowhere").Load(1.0f).empty());
  EXPECT_TRUE(Log::Contains("nowhere"));
}

}  // namespace
}  // namespace tov
