#pragma once

#include "Core/Music/Clip.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <optional>
#include <string>

/** How the export reads the project model. */
namespace tonvikExport
{
/** The finite number of a present text; absent for an absent or unreadable one. */
inline std::optional<double> numberOf (const std::optional<std::string>& text)
{
    if (! text.has_value())
        return std::nullopt;
    return tonvik::readFiniteDouble (*text);
}

/** True exactly when the text is present and is "beats". */
inline bool isBeats (const std::optional<std::string>& unit)
{
    return unit.has_value() && *unit == "beats";
}

/** An absent text gives the fallback; a present one is true exactly for "1" and "true". */
inline bool textBool (const std::optional<std::string>& text, bool fallback)
{
    if (! text.has_value())
        return fallback;
    return *text == "1" || *text == "true";
}

/** True when the clip itself (not its inner clips) holds an audio content. */
inline bool hasAudioContent (const tonvik::Clip& clip)
{
    return std::any_of (clip.contents.begin(), clip.contents.end(),
                        [] (const tonvik::Content& c) { return c.kind == tonvik::ContentKind::audio; });
}
} // namespace tonvikExport
