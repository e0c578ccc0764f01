#pragma once

#include <string_view>

namespace tonvik
{
/** Whether a clip of a converted session is a stereo clip kept in two mono files, by its name
    and the name (with or without its extension) of the one file it plays. Pro Tools long kept
    a stereo clip's channels in the files "Take.L" and "Take.R", with regions named after the
    clip with the channel's suffix ("Take-01.L", "Take-01.R"); the conversion names such a clip
    without the suffix ("Take-01") and gives it the left file alone. A clip of one channel's
    region keeps that region's name, suffix and all, and is not one. Pure. */
bool isLeftFileOfSplitStereoClip (std::string_view clipName, std::string_view fileName);
} // namespace tonvik
