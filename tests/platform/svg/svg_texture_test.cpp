/*
 * Loads each shipped surface texture and checks its size and average brightness, then asks for
 * pictures that cannot be loaded and compares the whole error text.
 */
#include "platform/svg/svg_texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

TEST(SvgTexture, ShippedPicturesLoadAndBrokenOnesSayWhatIsWrong) {
  std::string error;
  // Nothing is filtered by extension, so any stray entry in this folder fails the test.
  for (const auto& entry : fs::directory_iterator(Resources::ContentRoot() / "textures")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    render::Image image;
    ASSERT_TRUE(svg::LoadSvgTexture(entry.path().parent_path(), name, image, error)) << error;
    EXPECT_EQ(image.width, 128);
    EXPECT_EQ(image.height, 128);
    // Detail pictures: light grey (217) on average in every channel, so a
    // surface keeps its setting's colour and brightness.
    for (int channel = 0; channel < 3; ++channel) {
      // Averages one channel by visiting every fourth byte; the mean has to lie between 205 and
      // 229.
      double sum = 0;
      for (size_t i = static_cast<size_t>(channel); i < image.pixels.size(); i += 4)
        sum += image.pixels[i];
      EXPECT_NEAR(sum / static_cast<double>(image.pixels.size() / 4), 217.0, 12.0) << channel;
    }
  }

  const fs::path dir =
      fs::temp_directory_path() / ("tovarin-svg-texture-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "broken.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='8'";
  Log::EnableStderr(false);
  struct Case {
    const char* name;
    std::string says;
  };
  // The last name would lead out of dir, and is refused as a name instead of being reported as
  // absent.
  const Case cases[] = {
      {"absent", "no picture " + (dir / "absent.svg").string()},
      {"broken", (dir / "broken.svg").string() + " is not a readable SVG picture"},
      {"../escape", "not a texture name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render::Image none;
    // Checks in this loop do not abort the test, so stderr logging is switched back on even after
    // a failure.
    EXPECT_FALSE(svg::LoadSvgTexture(dir, c.name, none, error));
    EXPECT_EQ(error, c.says);
    EXPECT_TRUE(none.Empty());
  }
  Log::EnableStderr(true);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tov
