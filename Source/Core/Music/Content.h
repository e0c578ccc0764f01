#pragma once

#include "Core/Data/SharedList.h"
#include "Core/Music/ModelEnums.h"
#include "Core/Music/Note.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One warp marker: a position on the clip's timeline tied to a position in the audio. */
struct ContentWarp
{
    std::string time;
    std::string contentTime;

    bool operator== (const ContentWarp&) const = default;
};

/** One content of a clip: notes or one audio file. */
struct Content
{
    ContentKind kind = ContentKind::notes;
    std::optional<std::string> dawId;

    /** Notes contents only. */
    SharedList<Note> notes;

    /** Audio contents only: the audio file as the reader resolved it. */
    std::string audioPath;

    /** "true" when the file lies outside the project; otherwise it counts as embedded. */
    std::optional<std::string> audioExternal;

    /** Seconds. */
    std::optional<std::string> audioDuration;
    std::optional<std::string> audioChannels;
    std::optional<std::string> audioSampleRate;

    /** The source's stretch algorithm name. */
    std::optional<std::string> audioAlgorithm;

    std::vector<ContentWarp> warps;
    std::optional<std::string> warpTimeUnit;
    std::optional<std::string> warpContentTimeUnit;

    bool operator== (const Content&) const = default;
};

/** The id of an audio content its clip keeps without playing it: the right file of a stereo
    clip kept in two mono files, which the clip lists among its samples while it plays its left
    file alone. */
inline constexpr std::string_view keptFileContentId = "stereo_right_file";

/** Whether the clip plays the content, which every content but a kept file is. */
inline bool playsContent (const Content& content)
{
    return content.dawId != keptFileContentId;
}
} // namespace tonvik
