#pragma once

#include "Core/Formats/Reason/ReasonConversion.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/*  The song properties stand as plain text in front of the body, also where the body itself is
    stored encrypted: the version that saved the song, and its tempo, time signature and length. */
namespace tonvik
{
using ReasonProperties = std::vector<std::pair<std::string, std::string>>;

/** The value of the first property with this name; null when there is none. */
const std::string* reasonProperty (const ReasonProperties& properties, std::string_view name);

/** A song known only by its properties, because its body is stored encrypted: the application
    "Reason" with PROGRAMVERSION, the start tempo (SONGTEMPO, thousandths of a BPM) and time
    signature (SONGSIGNATURE, as "4/4"), each left out when missing or unusable, no tracks; the
    finding that the content stayed unread, whose detail is the length (SONGLENGTHMS) as minutes
    and seconds, or empty, then one finding each for a tempo or time signature left out. Never
    fails. */
ReasonConversion convertReasonProperties (const ReasonProperties& properties);

/** Milliseconds as minutes, two-digit seconds and, when not whole, the thousandths without
    trailing zeros: 361500 gives "6:01.5". */
std::string minutesAndSeconds (std::uint64_t milliseconds);
} // namespace tonvik
