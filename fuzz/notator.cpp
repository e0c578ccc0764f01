// Any bytes go through both Notator reads of a scan without the disk, as a song and as a
// pattern file: the reader, the conversion, the project check and the model conversion.
// Exactly one of document and reason is set; a conversion without a tree has no findings.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/EarlySequencers/NotatorConversion.h"
#include "Core/Formats/EarlySequencers/NotatorReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void checkAndModel (const tonvik::NotatorConversion& conversion)
{
    if (! conversion.project)
    {
        if (! conversion.findings.empty())
            std::abort();
        return;
    }
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.son", "logic", "00", 0, 0 });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The song magic is forced in a copy, so that short inputs reach the track table too.
    std::vector<std::uint8_t> song (data, data + size);
    if (song.size() >= 6)
    {
        song[0] = 0x3B;
        song[1] = 0x9E;
        song[4] = 0x06;
        song[5] = 0x50;
    }
    const auto read = tonvik::readNotatorSong (song.data(), song.size());
    if (read.song.has_value() == ! read.error.empty())
        std::abort();
    if (read.song)
    {
        if (read.song->patterns.size() != 100)
            std::abort();
        checkAndModel (tonvik::convertNotatorSong (*read.song));
    }

    const auto pattern = tonvik::readNotatorPatternFile (data, size);
    if (pattern.tracks.has_value() == ! pattern.error.empty())
        std::abort();
    if (pattern.tracks)
        checkAndModel (tonvik::convertNotatorPattern (*pattern.tracks));
    return 0;
}
