#include "engine/render/material_library.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

render::Image Filled(int w, int h, uint8_t v) {
  render::Image i;
  i.width = w;
  i.height = h;
  // Four bytes per pixel, so 8 by 8 takes 256 bytes. The cast comes first so that the product is
  // computed in size_t.
  i.pixels.assign(static_cast<size_t>(w) * h * 4, v);
  return i;
}

TEST(MaterialLibrary, AMissingOrBrokenPictureIsDrawnFlatWithOneLineNamingIt) {
  World world;
  MaterialLibrary& lib = MaterialLibrary::Of(world);
  EXPECT_EQ(&MaterialLibrary::Of(world), &lib) << "one library per world";
  int calls = 0;
  lib.SetDecoder([&](std::string_view name, render::Image& image, std::string& error) {
    ++calls;
    if (name == "good") {
      image = Filled(8, 8, 90);
      return true;
    }
    if (name == "short") {  // claims success but delivers too few pixels
      image = Filled(8, 8, 90);
      // Leaves 10 bytes of the 256 that the width and height promise.
      image.pixels.resize(10);
      return true;
    }
    error = "no picture content/textures/" + std::string(name) + ".svg";
    return false;
  });
  // The log's memory is reached through static calls, so earlier lines must go before the counts
  // below can be exact.
  Log::ClearMemory();
  const auto good = lib.Texture("good");
  EXPECT_FALSE(good->fallback);
  EXPECT_EQ(good->width(), 8);
  for (const char* name : {"gone", "short"}) {
    SCOPED_TRACE(name);
    const auto flat = lib.Texture(name);
    EXPECT_TRUE(flat->fallback);
    EXPECT_GT(flat->width(), 0);
    EXPECT_EQ(flat->image.pixels[0], 217) << "light grey leaves the surface its colour";
    EXPECT_EQ(Log::Count(std::string("texture \"") + name + "\""), 1u);
  }
  EXPECT_TRUE(Log::Contains("no picture content/textures/gone.svg; the surface is drawn flat"));
  // Asking again must neither decode nor log, even for a name that failed. The three calls are one
  // each for good, gone and short.
  lib.Texture("gone");
  lib.Texture("good");
  EXPECT_EQ(calls, 3) << "each picture is read once";
  EXPECT_EQ(Log::Count("texture \"gone\""), 1u);
}

TEST(MaterialLibrary, TextureArraysTakeOnlyLayersOfTheirOwnSize) {
  render::TextureArray a(8, 8, 2, render::TextureFormat::RGBA32);
  render::Texture2D t;
  t.name = "good";
  t.image = Filled(8, 8, 40);
  // A successful copy must change the version; its new value is left open.
  const uint64_t before = a.version();
  EXPECT_TRUE(a.CopyLayer(1, t));
  EXPECT_NE(a.version(), before);
  EXPECT_EQ(a.Layer(1).pixels[5], 40);
  EXPECT_EQ(a.FindLayer("good"), 1);
  EXPECT_EQ(a.FindLayer(""), -1);
  render::Texture2D big;
  big.image = Filled(16, 8, 1);
  EXPECT_FALSE(a.CopyLayer(0, big));
  // With two layers, 2 is the first index past the end.
  EXPECT_FALSE(a.CopyLayer(2, t));
  EXPECT_FALSE(a.CopyLayer(-1, t));
  // Layer 0 still holds its initial fill after the refused copy of the 16 by 8 picture.
  EXPECT_EQ(a.Layer(0).pixels[5], 255) << "left as it was";

  EXPECT_EQ(render::Shader::PropertyToID("_TextureArray"),
            render::Shader::PropertyToID("_TextureArray"));
  EXPECT_NE(render::Shader::PropertyToID("_TextureArray"), render::Shader::PropertyToID("_Other"));
  // Zero must not be handed out as the id of a named property.
  EXPECT_NE(render::Shader::PropertyToID("_TextureArray"), 0);
}

}  // namespace
}  // namespace tov
