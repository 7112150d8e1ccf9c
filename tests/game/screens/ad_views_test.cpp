// The house advertisement's views: the tag that marks the card and the banner
// as an advertisement speaks the player's language.
#include "game/screens/ad_views.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"
#include "game/feedback/localization_check.h"

namespace tov {
namespace {

// The text of the view's one tag, wherever the view places it.
std::string TagOf(const Component* view) {
  std::string tag = "(no tag)";
  for (const Text* text : view->gameObject()->GetComponentsInChildren<Text>(true))
    if (text->transform()->parent()->gameObject()->name == "AdTag") tag = text->text;
  return tag;
}

TEST(AdViews, TheAdvertisementTagIsInTheCurrentLanguage) {
  Resources::SetContentRoot({});
  PlayerPrefs::UseFreshMemoryStore();
  for (const std::string& code : ShippedLanguageCodes()) {
    SCOPED_TRACE(code);
    Localization::Reset();
    Localization::SwitchLanguage(code);
    const std::optional<Vocabulary> vocabulary = Localization::LoadVocabulary(code);
    ASSERT_TRUE(vocabulary);
    const auto own = vocabulary->texts.find("Ads/Tag");
    ASSERT_NE(own, vocabulary->texts.end()) << "the language has a tag of its own";
    if (code != "en") {
      EXPECT_NE(own->second.Content, "AD");
    }

    World world;
    Transform* root = world.CreateGameObject("Canvas")->AddComponent<RectTransform>()->transform();
    EXPECT_EQ(TagOf(BuildAdCardPanel(world, root)), own->second.Content);
    EXPECT_EQ(TagOf(BuildAdBanner(world, root)), own->second.Content);
  }
  Localization::Reset();
  PlayerPrefs::UseFreshMemoryStore();
}

}  // namespace
}  // namespace tov
