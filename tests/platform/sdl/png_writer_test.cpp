#include "platform/sdl/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace tov {
namespace {

std::string TempPath(const char* name) {
  return (std::filesystem::path(::testing::TempDir()) / name).string();
}

TEST(PngWriter, WritesPixelsThatReadBackTheSame) {
  render::Image image;
  image.width = 3;
  image.height = 2;
  for (int i = 0; i < 6; ++i) {
    const uint8_t px[4] = {static_cast<uint8_t>(i * 40), static_cast<uint8_t>(255 - i * 40),
                           static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i % 2 ? 255 : 128)};
    image.pixels.insert(image.pixels.end(), px, px + 4);
  }
  const std::string path = TempPath("png_writer_round_trip.png");
  std::string error;
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* back = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 24), image.pixels);
  stbi_image_free(back);
}

TEST(PngWriter, ExplainsWhyItCannotWrite) {
  render::Image image;
  std::string error;
  EXPECT_FALSE(sdl::WritePng(TempPath("empty.png"), image, error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;

  image.width = image.height = 4;
  image.pixels.resize(8);
  EXPECT_FALSE(sdl::WritePng(TempPath("short.png"), image, error));
  EXPECT_NE(error.find("needs 64"), std::string::npos) << error;

  image.pixels.assign(64, 0);
  EXPECT_FALSE(sdl::WritePng("/nonexistent-folder/x.png", image, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace tov
