/*
 * Converts between UTF-8 bytes and code points. Decoding picks a length and a smallest allowed
 * value from the lead byte, gathers the continuation bytes and replaces whatever fails the checks.
 * Encoding applies the same surrogate and range limits, then picks one to four bytes by value.
 */
#include "platform/text/utf8.h"

namespace tov {

namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

DecodedText DecodeUtf8(std::string_view text) {
  DecodedText out;
  // The byte count is an upper bound, since a code point uses up at least one byte.
  out.codePoints.reserve(text.size());
  out.byteOffsets.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t cp = kReplacementCharacter;
    // Stays 1 unless a whole sequence is accepted, so after a bad lead the next byte is decoded
    // afresh: E2 82 41 gives U+FFFD, U+FFFD, 'A'.
    std::size_t length = 1;
    std::size_t expected = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      // C0 80 gathers the value 0, which is below the two-byte minimum of 0x80 and so is refused.
      expected = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      expected = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      expected = 4, cp = lead & 0x07, minimum = 0x10000;
    }
    if (expected > 0) {
      // Tested before the loop so that a sequence cut off by the end of the text is not read past
      // it.
      bool ok = i + expected <= text.size();
      for (std::size_t k = 1; ok && k < expected; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        ok = IsContinuation(c);
        cp = (cp << 6) | (c & 0x3F);
      }
      // Overlong forms, surrogates and values past U+10FFFF are not text.
      if (ok && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        length = expected;
      } else {
        cp = kReplacementCharacter;
      }
    } else if (lead >= 0x80) {
      cp = kReplacementCharacter;
    }
    out.codePoints.push_back(cp);
    out.byteOffsets.push_back(static_cast<std::uint32_t>(i));
    i += length;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace tov
