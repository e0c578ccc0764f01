#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/*  An audio region is an audio file block ("lFuA") naming a file in the package's "Audio Files"
    folder, an audio region block ("gRuA") cutting a span out of it, both with object number
    (4 * region index) << 16, and an 80-byte event in the arrangement sequence.

    Audio file block, raw offsets, T the first place of "EVAW" at or after 36: 44 u16 the file
    name's length in UTF-16 code units, 46 the name; T - 318 the folder name, 220 bytes; T - 50
    u32 file size; T the file type reversed ("EVAW", "FFIA", "ffac"); T + 12 u32 frames; T + 20
    u32 sample rate; T + 24 u16 channels; T + 26 u16 bits per sample.

    Audio region block, raw offsets: 42 u32 start in frames; 58 u32 length in frames; 110 the
    region name (u16 length, bytes, pad byte); 86 bytes after the name the 16-byte region id.

    The audio region event (LogicEventLayout.h) gets the four bytes at raw 10 of the track's
    object as its track and 4 * index as its file's object index.
    The song block holds the sample rate at payload 223 (0 for 44100 Hz, 22 for 48000 Hz) and in
    the u16 at 286 and 288 (0xE970 and 0xF8AC). */
namespace tonvik
{
struct LogicAudioRegionInput
{
    /** 1-based audio track number. */
    std::int32_t trackNumber = 0;

    /** Quarter notes from the project start. */
    double start = 0;
    double end = 0;

    /** Seconds in the audio file. */
    double sourceStart = 0;
    double sourceEnd = 0;

    /** Name or path of the file as placed in the package. */
    std::string fileName;

    /** "WAV", "AIFF" or "CAF". */
    std::string container;

    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0;
    bool muted = false;

    bool operator== (const LogicAudioRegionInput&) const = default;
};

struct LogicAudioRegionResult
{
    std::int32_t written = 0;
    std::int32_t failed = 0;

    /** One per failed input in input order; one for all when the prototype is incomplete or the
        sample rate cannot be set. */
    std::vector<std::string> reasons;

    bool operator== (const LogicAudioRegionResult&) const = default;
};

/** The object number (4 * index) << 16 passes 32 bits from this region index on. */
inline constexpr std::int32_t logicAudioRegionLimit = 16384;

/** Puts the input's file name and facts into an audio file block; on failure ("audio region
    file format is missing") the block stays as it was. */
bool patchLogicAudioFileRef (LogicBlock& block, const LogicAudioRegionInput& input, std::string& error);

/** Names an audio region block (raw form) after the file, without folder and extension, and
    gives the raw offset of its id. True when the block reaches 16 bytes beyond that offset. */
bool patchLogicAudioRegionName (std::vector<std::uint8_t>& bytes, std::string_view path, std::size_t& idOffset);

/** Writes each usable input as an audio region on its audio track and sets the project's sample
    rate, taken from the first usable input. Each input succeeds or fails on its own. */
LogicAudioRegionResult fillLogicAudioRegions (LogicFile& file, const LogicFile& prototype, const std::vector<LogicAudioRegionInput>& inputs);
} // namespace tonvik

namespace tonvik::logic
{
/** Whether the input can be written at the project rate; `reason` gets the first failing check. */
bool usableAudioRegion (const LogicAudioRegionInput& input, std::uint32_t projectRate, std::string& reason);

/** The 16-byte id of the audio region at a region index. */
LogicId audioRegionId (std::int32_t index);
} // namespace tonvik::logic
