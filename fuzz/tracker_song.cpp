// Any bytes as a tracker module: a module that loads converts to a project whose samples each
// name a sample of the song, that the check and the model conversion take, and every sample
// with a rate comes out as a WAV file whose RIFF length is its own.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Tracker/TrackerConversion.h"
#include "Core/Formats/Tracker/TrackerSampleWav.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readTrackerSong (data, size);
    if (! read.song)
    {
        if (read.error.empty() || (read.notTracker && ! read.findings.empty()))
            std::abort();
        return 0;
    }

    const auto& song = *read.song;
    if (song.playedRows.size() > tonvik::maxTrackerPlayedRows || song.channelNames.size() != song.channelCount)
        std::abort();

    const auto conversion = tonvik::convertTracker (song);
    if (! conversion.project)
        std::abort();
    for (const auto& sample : conversion.instrumentSamples)
        if (! tonvik::trackerSampleSlot (sample.path))
            std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/song.mod", "tracker", "00", 0, 0 });

    for (const auto& sample : song.samples)
    {
        const auto wav = tonvik::trackerSampleWav (data, size, static_cast<std::int32_t> (sample.number));
        if (wav.has_value() != (static_cast<std::int32_t> (sample.rate) > 0))
            std::abort();
        if (wav && (wav->size() < 44 || (wav->at (4) | (wav->at (5) << 8) | (wav->at (6) << 16) | (static_cast<std::size_t> (wav->at (7)) << 24)) != wav->size() - 8))
            std::abort();
    }
    return 0;
}
