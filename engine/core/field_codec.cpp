/*
 * Builds the number texts and error messages that the codec templates return when data does not
 * fit, and writes an object reference as the object's name. An empty string stands for success, so
 * RangeError's result can be returned directly as the result of a field read.
 */
#include "engine/core/field_codec.h"

#include <charconv>

namespace tov {

namespace codec_detail {

// to_chars writes no terminating zero, so the string is cut at r.ptr. The shortest form of a
// double takes at most 24 characters, which fits the buffer.
std::string NumberText(double v) {
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string OutOfRange(const nlohmann::json& j, const std::string& lo, const std::string& hi) {
  std::string out = "the number ";
  out += j.dump();
  out += " is out of range (";
  out += lo;
  out += " to ";
  out += hi;
  out += ")";
  return out;
}

std::string At(int index, const std::string& what) {
  std::string out = "[";
  out += std::to_string(index);
  out += "]: ";
  out += what;
  return out;
}

std::string At(const char* key, const std::string& what) {
  std::string out = key;
  out += ": ";
  out += what;
  return out;
}

std::string EnumList(const std::vector<std::pair<const char*, int64_t>>& names) {
  std::string out;
  for (auto& [name, value] : names) {
    if (!out.empty()) out += ", ";
    out += name;
    out += " (";
    out += std::to_string(value);
    out += ")";
  }
  return out;
}

std::string UnknownEnum(const nlohmann::json& j, const std::string& known) {
  std::string out = j.is_string() ? "unknown enumerator " : "unknown value ";
  out += j.dump();
  out += "; known: ";
  out += known;
  return out;
}

// NaN fails both comparisons and so gets a message. An infinite bound is left out of the text: -1
// checked against 0 and infinity gives "must be 0 or more, got -1".
std::string RangeError(double v, double lo, double hi) {
  if (v >= lo && v <= hi) return {};
  std::string want = std::isinf(hi)   ? NumberText(lo) + " or more"
                     : std::isinf(lo) ? NumberText(hi) + " or less"
                                      : "from " + NumberText(lo) + " to " + NumberText(hi);
  return "must be " + want + ", got " + NumberText(v);
}

}  // namespace codec_detail

nlohmann::json FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v) {
  return v ? nlohmann::json(v->name) : nlohmann::json();
}

}  // namespace tov
