/*
 * Builds the typed reads of a store on the one virtual lookup, Find, and turns values into text. A
 * typed getter takes a copy of the entry from Find and compares the alternative it holds with the
 * wanted type, so a missing key and a key of another type end in the same default.
 */
#include "engine/store/key_value_store.h"

#include <charconv>

namespace tov {

StoreValueType TypeOf(const StoreValue& value) {
  // The case numbers are positions in the StoreValue variant, so reordering its alternatives would
  // change the types reported here.
  switch (value.index()) {
    case 0:
      return StoreValueType::Int;
    case 1:
      return StoreValueType::Float;
    default:
      return StoreValueType::String;
  }
}

const char* StoreValueTypeName(StoreValueType type) {
  switch (type) {
    case StoreValueType::Int:
      return "int";
    case StoreValueType::Float:
      return "float";
    case StoreValueType::String:
      return "string";
  }
  return "string";
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t def) const {
  auto value = Find(key);
  if (value && std::holds_alternative<int32_t>(*value)) return std::get<int32_t>(*value);
  return def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  auto value = Find(key);
  if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
  return def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  auto value = Find(key);
  if (value && std::holds_alternative<std::string>(*value)) {
    return std::get<std::string>(std::move(*value));
  }
  return std::string(def);
}

std::string StoreValueToText(const StoreValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  char buffer[64];
  std::to_chars_result r;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    r = std::to_chars(buffer, buffer + sizeof buffer, *i);
  } else {
    // Without a precision, to_chars gives the shortest text that reads back to the same float:
    // 0.1f becomes 0.1.
    r = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
  }
  return std::string(buffer, r.ptr);
}

}  // namespace tov
