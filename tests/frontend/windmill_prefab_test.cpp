// The windmill's sails read as sails: two crossed spars turning on one hub.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/resources.h"

namespace tov {
namespace {

const nlohmann::json* MeshFields(const nlohmann::json& object) {
  if (!object.contains("components")) return nullptr;
  for (const auto& c : object["components"])
    if (c.value("type", "") == "MeshRenderer") return &c["fields"];
  return nullptr;
}

TEST(WindmillPrefab, ItsSailsAreTwoCrossedSparsTurningTogether) {
  std::ifstream file(Resources::ContentRoot() / "prefabs" / "Windmill.json");
  ASSERT_TRUE(file.good());
  const nlohmann::json windmill = nlohmann::json::parse(file);
  const nlohmann::json* blades = nullptr;
  for (const auto& child : windmill["children"])
    if (child.value("name", "") == "Blades") blades = &child;
  ASSERT_NE(blades, nullptr);
  ASSERT_TRUE(blades->contains("children"));
  const auto& spars = (*blades)["children"];
  ASSERT_EQ(spars.size(), 2u);
  const nlohmann::json* a = MeshFields(spars[0]);
  const nlohmann::json* b = MeshFields(spars[1]);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  // One long across, one long upright: a cross, not a single stick.
  const float ax = (*a)["scale"][0], ay = (*a)["scale"][1];
  const float bx = (*b)["scale"][0], by = (*b)["scale"][1];
  EXPECT_GT(ax, 4.0f * ay);
  EXPECT_GT(by, 4.0f * bx);
}

}  // namespace
}  // namespace tov
