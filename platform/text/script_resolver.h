#pragma once
#include <hb.h>

#include <cstddef>
#include <vector>

#include "platform/text/text_language.h"

namespace tov {

// The script of every code point, with the neutral ones (spaces, digits,
// punctuation, combining marks) taking the script of the text around them:
// marks and neutrals join the script before them; leading neutrals join the
// first script after them; a text of neutrals only takes the language's script.
std::vector<hb_script_t> ResolveScripts(const char32_t* text, std::size_t length,
                                        TextLanguage language);

hb_script_t LanguageScript(TextLanguage language);

}  // namespace tov
