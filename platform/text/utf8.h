#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

// Code points of a UTF-8 string with the byte offset each one starts at.
// Malformed bytes decode to U+FFFD one byte at a time, so every byte of the
// input belongs to exactly one code point and offsets stay monotonic.
struct DecodedText {
  std::vector<char32_t> codePoints;
  std::vector<std::uint32_t> byteOffsets;  // one per code point
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

DecodedText DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace tov
