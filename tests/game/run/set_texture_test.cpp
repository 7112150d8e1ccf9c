/*
 * Tests how SetTexture packs a list of pictures into one texture array and hands it to several
 * materials. A stub decoder makes the pictures from their names, so no image files are needed and
 * a layer's red value tells which picture it holds. The tests cover building on the first frame,
 * building on request, and pictures that cannot be used.
 */
#include "game/run/set_texture.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"

namespace tov {
namespace {

// Pictures whose pixels say which one they are: red = n * 10.
struct SetTextureWorld {
  // Must stay above lib, which is initialised from it; members are initialised in the order they
  // are declared.
  World world;
  MaterialLibrary& lib = MaterialLibrary::Of(world);
  SetTextureWorld() {
    lib.SetDecoder([](std::string_view name, render::Image& image, std::string& error) {
      // With start position 0, rfind matches only a name that begins with "pic", so "gone" takes
      // the error path.
      if (name.rfind("pic", 0) != 0) {
        error = "no such picture";
        return false;
      }
      // The last character is the number: "pic2" gives 2 and a red of 20. Only names ending in a
      // digit make sense here.
      const int n = name.back() - '0';
      image.width = image.height = name.size() > 4 ? 16 : 8;  // "picXn": another size
      image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
      for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = static_cast<uint8_t>(n * 10);
        image.pixels[i + 3] = 255;
      }
      return true;
    });
  }
  // Steps one frame before returning, so with applyOnStart the array is already built when the
  // test gets the component.
  SetTexture* Add(std::vector<std::string> textures, bool applyOnStart = true) {
    GameObject* go = world.CreateForBuilding("RunMaterials", nullptr);
    auto* s = go->AddComponent<SetTexture>();
    s->textures = std::move(textures);
    s->materials = {"Run", "Props"};
    s->applyOnStart = applyOnStart;
    world.FinishBuilding(go);
    world.Step(0.02f);
    return s;
  }
  // Gives null both when the material is unknown and when it has no array yet.
  std::shared_ptr<const render::TextureArray> Array(const char* material) {
    const render::Material* m = lib.FindMaterial(material);
    return m ? m->GetTextureArray(render::Shader::PropertyToID("_TextureArray")) : nullptr;
  }
};

// One pixel is enough, because the decoder fills a whole picture with the same red.
int Red(const render::TextureArray& a, int layer) {
  return a.Layer(layer).pixels[0];
}

TEST(SetTexture, OnItsFirstFrameEveryMaterialGetsTheArrayWithPictureNInLayerN) {
  SetTextureWorld w;
  SetTexture* s = w.Add({"pic1", "pic2", "pic3"});
  EXPECT_EQ(s->texArrayHashId, render::Shader::PropertyToID("_TextureArray"));
  const auto run = w.Array("Run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run, w.Array("Props")) << "one array shared by all the materials";
  EXPECT_EQ(run.get(), s->textureArray.get());
  ASSERT_EQ(run->depth(), 3);
  EXPECT_EQ(run->width(), 8);
  for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(Red(*run, layer), (layer + 1) * 10);
  EXPECT_EQ(run->FindLayer("pic2"), 1);
}

TEST(SetTexture, WithoutApplyOnStartNothingIsBuiltUntilAsked) {
  SetTextureWorld w;
  SetTexture* s = w.Add({"pic1"}, false);
  EXPECT_EQ(w.Array("Run"), nullptr);
  s->SetTextures();
  ASSERT_NE(w.Array("Run"), nullptr);
  EXPECT_EQ(Red(*w.Array("Run"), 0), 10);
}

TEST(SetTexture, PicturesThatCannotBeLayersAreFlatAndSaySo) {
  SetTextureWorld w;
  // Has to come before Add, whose frame writes the messages checked at the end.
  Log::ClearMemory();
  // The first is missing: the array takes the first readable picture's size.
  SetTexture* s = w.Add({"gone", "pic2", "picX3"});
  const auto run = w.Array("Run");
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->depth(), 3);
  EXPECT_EQ(run->width(), 8);
  // The decoder gives only multiples of 10, up to 90, so 217 cannot come from a picture. Had
  // "picX3" been accepted, its layer would read 30.
  EXPECT_EQ(Red(*run, 0), 217) << "missing: flat";
  EXPECT_EQ(Red(*run, 1), 20);
  EXPECT_EQ(Red(*run, 2), 217) << "another size: flat";
  EXPECT_EQ(run->FindLayer("picX3"), 2) << "still answers to its name";
  EXPECT_TRUE(Log::Contains("texture \"gone\": no such picture"));
  EXPECT_TRUE(Log::Contains("texture \"picX3\" is 16x16, the array's layers are 8x8"));
  (void)s;
}

}  // namespace
}  // namespace tov
