#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

/** The one translation of stored reason codes into the texts the user reads.

    The library keeps a short code beside every value it could not find or compute; some are
    German internal codes, some English sentences already. Both functions are pure and may be
    called from any thread. */

/** The shown text of a reason code: a fixed text for the known codes (translated), the code
    itself for anything else (an empty code gives an empty text). */
juce::String reasonText (std::string_view code);

/** As reasonText, but nothing for a code without a fixed text. */
std::optional<juce::String> knownReasonText (std::string_view code);

/** As reasonText, for the reason of one named calculation of the clip analysis: a key
    calculation (a name starting with "tonart") and the bare failure code "fehler" get texts
    of their own. */
juce::String analysisReasonText (std::string_view calculationName, std::string_view code);
