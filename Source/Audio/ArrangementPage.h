#pragma once

#include "Core/Analysis/UsedExpressions.h"
#include "Core/Analysis/UsedNote.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/** The project page's arrangement as playback reads it: what the page's arrangement input
    is built from. The project page model fills it from its lanes, its playable arrangement
    clips and its sounding notes; the two functions answer from the model's own note lists,
    so nothing is copied before a clip is asked for. Message thread only. */
namespace tonvikAudio
{
/** One lane of the arrangement, in lane order. */
struct ArrangementPageLane
{
    std::string name;

    /** The track or an enclosing folder track is muted in the project file. */
    bool mutedInProject = false;

    /** Index of the nearest enclosing folder's lane, -1 for a top-level track. */
    std::int32_t parentLane = -1;
};

/** One arrangement clip the page lets playback play, in the page's clip order. */
struct ArrangementPagePlayClip
{
    /** Index into the lanes. */
    std::int32_t lane = 0;
    std::int64_t clipId = 0;
    std::optional<std::string> name;

    /** The stored start and its unit ("beats" or "seconds"). */
    std::optional<std::string> time;
    std::optional<std::string> timeUnit;

    /** The stored enable text is "0" or "false". */
    bool disabled = false;
};

struct ArrangementPage
{
    std::vector<ArrangementPageLane> lanes;
    std::vector<ArrangementPagePlayClip> playClips;

    /** True with the clip's sounding notes and its length in ticks when the page holds them;
        false, writing nothing, for a clip it does not know. Unset: knows no clip. */
    std::function<bool (std::int64_t clipId, std::vector<tonvik::UsedNote>& notes, std::int64_t& lengthTicks)> playbackNotes;

    /** The clip's sounding notes with their note expressions, and its curves, when stored.
        Unset: none. */
    std::function<std::optional<tonvik::UsedExpressions> (std::int64_t clipId)> playbackExpressions;
};
} // namespace tonvikAudio
