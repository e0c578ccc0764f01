#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonvikExport
{
/** What a Logic package's Alternatives/000/MetaData.plist states about its project. */
struct LogicMetaFacts
{
    /** Beats per minute at the project start. */
    double tempo = 120;

    std::int32_t numerator = 4;
    std::int32_t denominator = 4;

    /** One of the 24 key texts; C major when empty. */
    std::string key;

    /** Hertz. */
    std::int32_t sampleRate = 44100;

    /** Tracks of the package's track list, stacks included. */
    std::int32_t tracks = 0;

    /** File names inside "Media/Audio Files", each once, in the order placed. */
    std::vector<std::string> audioFiles;
};

/** The MetaData.plist of a package holding `facts`: a binary property list of the keys and
    value kinds Logic writes there. */
std::vector<std::uint8_t> logicMetaData (const LogicMetaFacts& facts);
} // namespace tonvikExport
