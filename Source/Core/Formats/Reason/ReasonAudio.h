#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/*  Recordings kept inside a Reason song, each a stream of the block container numbered 2 and
    up. Stream layout: the signature 05 13 A9 97 BC 01 03 00, four zero bytes, the channel count
    (1 byte, 1 or 2), the sample rate (4 bytes), then from byte 1024 the samples as 32-bit
    floats, frames of 4 × channels bytes, given out as they stand. */
namespace tonvik
{
namespace reason
{
/** The recordings of the state entry (16 or 34) by stream number; a stream whose head does not
    match is not a recording. When a number stands twice, the later stream counts. */
std::map<std::uint32_t, ReasonAudioStream> readAudioStreams (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset);
} // namespace reason

/** The reference text that names embedded stream `number` in a converted tree: "audio/", the
    number with at least two digits, a blank, the name without its audio extension and with
    "/", ":" and "\" as "_" ("Recording" when empty), and ".wav". */
std::string reasonAudioPath (std::uint32_t number, const std::string& name);

/** The stream number a reference text names (2 or more), or nothing. */
std::optional<std::uint32_t> reasonAudioStream (const std::string& text);

/** The recording `number` of the newest saved state as a complete 32-bit float WAV file, the
    samples copied unchanged; nothing when the song holds no such recording. */
std::optional<std::vector<std::uint8_t>> reasonAudioWav (const std::uint8_t* bytes, std::size_t length, std::uint32_t number);
} // namespace tonvik
