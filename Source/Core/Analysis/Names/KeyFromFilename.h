#pragma once

#include "Core/Music/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The 29 lower-case words that, as a whole token of a file name, mark a drum hit or a noise
    ("kick", "bd", "snare", ... "drums"). */
const std::vector<std::string>& filenameNoiseWords();

/** The key a sample's file name states ("Pad_F#m_120.wav" is F# minor), as a key text with
    origin filename. Flat spellings come out under their sharp names. Reasons: "fehler" (no
    file name), "schlagzeug_oder_geraeusch" (a drum or noise word), "nicht_im_namen",
    "mehrere_werte" (different keys in one name). Both "/" and "\" separate folders. */
Value<std::string> keyFromFilename (std::string_view name);
} // namespace tonvik
