#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"
#include "Core/Formats/Maschine/MaschinePatterns.h"
#include "Core/Formats/Maschine/MaschineValues.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tonvik::maschine
{
struct SoundRead
{
    std::map<std::int64_t, MaschineSound> sounds;
    /** Position of each sound's head. */
    std::map<std::int64_t, std::uint64_t> soundStarts;
    /** (head, next sound's head or the payload's end). */
    std::map<std::int64_t, std::pair<std::uint64_t, std::uint64_t>> soundSpans;
    std::map<std::int64_t, MaschineAudioSample> audioSamples;
    /** The distance between a sound's name number and its reference that most names share. */
    std::optional<std::int64_t> nameOffset;
};

/** Every sound a pattern slot names; throws Unreadable "header of a sound not unique". */
SoundRead readSounds (Bytes bytes, int archiveVersion, const std::vector<PatternRead>& patterns,
                      std::optional<std::int64_t> audioSampleClass);

/** The class of the audio module's sample objects, when it can be told. */
std::optional<std::int64_t> audioSampleClass (Bytes bytes);

/** Whether a text names a sample file: a folder separator and an audio extension. */
bool isPath (std::string_view text);
} // namespace tonvik::maschine
