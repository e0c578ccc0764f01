#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The words of a name, lower-cased in ASCII. A word is a run of ASCII letters, digits and
    bytes of 128 and above; it also ends where digits and non-digits meet and where an
    upper-case letter follows a lower-case one ("OpenHH" gives "open", "hh"; "Kick808" gives
    "kick", "808"). Never gives an empty word. */
std::vector<std::string> wordsOf (std::string_view text);
} // namespace tonvik
