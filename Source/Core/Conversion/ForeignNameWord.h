#pragma once

#include <string>
#include <string_view>

namespace tonvik
{
/** The word of a song or folder name that marks the song as not the user's own (a remake, a
    sample pack, a template, a test): the first whole word, lower-cased, that is one of the
    marker words, or "new project" for the word "new" followed by "project"; empty when
    there is none. Words are those of wordsOf, so "NewProject" is two words. */
std::string foreignNameWord (std::string_view text);
} // namespace tonvik
