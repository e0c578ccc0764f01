#pragma once

#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/KeyName.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The keys whose scale the notes fit, as a mask: bit n (key number n, see keyBit) when at
    most 5 % of the sounding ticks lie outside the key's scale, bit 24 + n when none do.
    Drum-channel notes are left out. Reasons: "fehler" (a pitch outside 0 to 127, a negative
    duration, a channel outside 0 to 15 or absent, a total above 2^53 - 1), "ungeeignet"
    (drum names, or only drum-channel notes), "keine_noten". The names are read where the
    caller keeps them (see nameRefs for a list of them). */
Value<std::uint64_t> keyFits (const std::vector<UsedNote>& notes, NameRefs names);

/** Whether at most 5 % of the notes' sounding ticks, drum channel included, lie outside the
    scale of the key text. False for a text that is no key text and for notes that do not
    sound; notes with a pitch outside 0 to 127 are skipped. */
bool fitsSongKey (const std::vector<UsedNote>& notes, std::string_view keyText);

/** The key texts joined by ", " in list order; the stored form of a list of keys. */
std::string encodeKeyFits (const std::vector<KeyName>& keys);

/** The list encodeKeyFits wrote, or nothing when any part is not a key text (an empty part
    or a comma without its blank included). The empty text is the empty list. */
std::optional<std::vector<KeyName>> decodeKeyFits (std::string_view text);

/** The 24-bit mask of the keys in the list. */
std::uint64_t keyFitsBits (const std::vector<KeyName>& keys) noexcept;
} // namespace tonvik
