// The stored skins read against the catalogue: damaged entries read as the
// starting skin and say so; a choice is kept across a restart; crowd
// members are dressed in the worn skin.
#include "game/economy/skin_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

// The store and the log are reached through static calls and outlive a test. Both are emptied
// first, so a message logged by an earlier test cannot satisfy a later Contains.
struct SkinStateTest : ::testing::Test {
  SkinStateTest() {
    PlayerPrefs::UseFreshMemoryStore();
    Log::ClearMemory();
  }
  ~SkinStateTest() override { PlayerPrefs::UseFreshMemoryStore(); }
  // Expected colours are read from the shipped catalogue, so recolouring a skin breaks nothing
  // here. The restart test does need an entry with id 4.
  const ItemList& list = ItemList::Shipped();
};

TEST_F(SkinStateTest, AFreshStoreWearsTheStartingSkin) {
  EXPECT_EQ(SkinState::Selected(0), 0);
  EXPECT_EQ(SkinState::AdsWatched(3), 0);
  EXPECT_EQ(SkinState::Worn().color, list.skinList[0].look.color);
  // A missing key is the normal state of a new player and is not reported, unlike the damaged
  // values in the next test.
  EXPECT_FALSE(Log::Contains("Skin0"));
}

TEST_F(SkinStateTest, ADamagedStoredSkinReadsAsTheStartingSkinAndSaysWhy) {
  struct Case {
    const char* what;
    void (*store)();
    const char* logged;
  };
  // The cases go from wrong type to wrong id to missing ownership. Skin 2 is refused because
  // nothing in the fresh store unlocks it.
  const Case cases[] = {
      {"text instead of a number", [] { PlayerPrefs::SetString("Skin0", "garbage"); },
       "stored \"Skin0\" holds a string"},
      {"a float", [] { PlayerPrefs::SetFloat("Skin0", 2.5f); }, "stored \"Skin0\" holds a float"},
      {"no such skin", [] { PlayerPrefs::SetInt("Skin0", 999); }, "names no skin of the catalogue"},
      {"a negative id", [] { PlayerPrefs::SetInt("Skin0", -4); }, "names no skin of the catalogue"},
      {"a skin not owned", [] { PlayerPrefs::SetInt("Skin0", 2); },
       "names a skin that is not owned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::UseFreshMemoryStore();
    Log::ClearMemory();
    c.store();
    // The complaint is logged when the value is read, not when it is stored, so the log is checked
    // after the reads.
    EXPECT_EQ(SkinState::Selected(0), 0);
    EXPECT_EQ(SkinState::Worn().color, list.skinList[0].look.color);
    EXPECT_TRUE(Log::Contains(c.logged));
  }
  // A damaged advertisement count reads as none watched.
  PlayerPrefs::SetString("SkinAds3", "x");
  EXPECT_EQ(SkinState::AdsWatched(3), 0);
  PlayerPrefs::SetInt("SkinAds3", -2);
  EXPECT_EQ(SkinState::AdsWatched(3), 0);
  // Counting starts from the repaired value: -2 reads as 0, so the result is 1 and not -1.
  EXPECT_EQ(SkinState::CountAd(3), 1);
}

TEST_F(SkinStateTest, TheChosenSkinSurvivesARestartOfTheStore) {
  // The process id in the name keeps test runs at the same time from sharing one database file.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tovarin_skin_restart_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "prefs.db").string();
  PlayerPrefs::SetStore(OpenStore(file));
  // The skin has to be unlocked, or Selected would read it as not owned and fall back to skin 0.
  PrefInfo::SetUnlocked(4, true, 0);
  SkinState::Select(4, 0);
  SkinState::CountAd(5);
  PlayerPrefs::SetStore(OpenStore(file));  // the game starts again on the same file
  EXPECT_EQ(SkinState::Selected(0), 4);
  EXPECT_EQ(SkinState::AdsWatched(5), 1);
  EXPECT_EQ(SkinState::Worn().color, list.skinList[4].look.color);
  // Puts another store in place before the folder is deleted, so the current store does not point
  // at a removed file.
  PlayerPrefs::UseFreshMemoryStore();
  std::filesystem::remove_all(dir);
}

TEST_F(SkinStateTest, DressingColoursEveryHeroModelOfAMemberAndNothingElse) {
  World world;
  GameObject* member = world.CreateGameObject("Member");
  GameObject* model = world.CreateGameObject("Model", member->transform());
  auto* body = model->AddComponent<MeshRenderer>();
  body->mesh = render::MeshKind::Hero;
  auto* gun = world.CreateGameObject("Gun", model->transform())->AddComponent<MeshRenderer>();
  gun->mesh = render::MeshKind::Cube;
  gun->color = {0.1f, 0.1f, 0.1f, 1.0f};
  model->SetActive(false);  // a pooled member waits inactive
  const SkinLook look{{0.9f, 0.2f, 0.1f, 1.0f}, 0.25f};
  // The model is an inactive child, so the search has to include inactive objects. The gun hangs
  // below the model and keeps its colour, because the mesh kind decides and not the place in the
  // tree.
  SkinState::Dress(*member, look);
  EXPECT_EQ(body->color, look.color);
  EXPECT_EQ(body->emission, 0.25f);
  EXPECT_EQ(gun->color, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
}

}  // namespace
}  // namespace tov
