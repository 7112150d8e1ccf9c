// Prefabs whose looks were read wrong on screen: the windmill's sails read
// as sails, and the SKIP gate's beam clears the numbers of the pair behind.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/resources.h"

namespace tov {
namespace {

const nlohmann::json* MeshFields(const nlohmann::json& object) {
  if (!object.contains("components")) return nullptr;
  for (const auto& c : object["components"])
    if (c.value("type", "") == "MeshRenderer") return &c["fields"];
  return nullptr;
}

nlohmann::json Prefab(const char* name) {
  std::ifstream file(Resources::ContentRoot() / "prefabs" / (std::string(name) + ".json"));
  return file.good() ? nlohmann::json::parse(file) : nlohmann::json();
}

const nlohmann::json* Child(const nlohmann::json& object, const char* name) {
  if (!object.contains("children")) return nullptr;
  for (const auto& child : object["children"])
    if (child.value("name", "") == name) return &child;
  return nullptr;
}

TEST(PrefabLooks, TheWindmillsSailsAreTwoCrossedSparsTurningTogether) {
  const nlohmann::json windmill = Prefab("Windmill");
  ASSERT_FALSE(windmill.is_null());
  const nlohmann::json* blades = Child(windmill, "Blades");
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

// Seen from the run camera, a SKIP gate as tall as a pair (its beam at 3 m)
// drew its beam through the numbers of the pair standing behind it.
TEST(PrefabLooks, TheSkipGateStandsTallerThanAGatePair) {
  const nlohmann::json gate = Prefab("ActionGate");
  ASSERT_FALSE(gate.is_null());
  for (const char* part : {"Panel", "Frame"}) {
    const nlohmann::json* child = Child(gate, part);
    ASSERT_NE(child, nullptr) << part;
    const float tall = (*child)["transform"]["scale"][1];
    EXPECT_GE(tall, 1.15f) << part;
  }
}

}  // namespace
}  // namespace tov
