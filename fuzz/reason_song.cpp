// Any bytes as a Reason song read as a scan reads it: the song, its conversion, the check and
// the model conversion of the tree, each sample's header from the song's recordings, and every
// recording given out as WAV, or the tree of an encrypted song's properties. A read names
// exactly one of document and error; a conversion without a tree holds nothing else; devices
// and their places pair up; a recording's WAV is as long as its header says and never longer
// than the song.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Reason/ReasonConversion.h"
#include "Core/Formats/Reason/ReasonProperties.h"
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readReason (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();

    // The WAV reading works on the bytes alone, whether or not the song reads.
    for (std::uint32_t number = 2; number < 6; ++number)
    {
        const auto wav = tonvik::reasonAudioWav (data, size, number);
        if (wav && (wav->size() < 44 || wav->size() > size + 44))
            std::abort();
    }
    if (! read.document)
    {
        // An encrypted song's properties always make a tree of their own, with its one note.
        if (! read.properties.empty())
        {
            const auto known = tonvik::convertReasonProperties (read.properties);
            if (! known.project || known.findings.size() != 1 || ! known.error.empty())
                std::abort();
            const auto checked = tonvik::readDawProject (*known.project);
            if (checked.project)
                tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.reason", "reason", "00", 0, 0 });
        }
        return 0;
    }
    const auto& document = *read.document;
    if (document.chunks.empty() || document.chunks[0].end != document.chunks.size())
        std::abort();

    for (const auto& [number, stream] : document.audioStreams)
    {
        const auto wav = tonvik::reasonAudioWav (data, size, number);
        if (! wav || wav->size() != 44 + stream.frames * stream.channels * 4)
            std::abort();
    }

    const auto conversion = tonvik::convertReason (document);
    if (conversion.devices.size() != conversion.devicePlaces.size())
        std::abort();
    if (! conversion.project)
    {
        if (conversion.error.empty() || ! conversion.findings.empty() || ! conversion.devices.empty())
            std::abort();
        return 0;
    }
    for (const auto place : conversion.devicePlaces)
        if (place >= document.chunks.size() || ! document.is (place, "DEVI"))
            std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.reason", "reason", "00", 0, 0 });
    return 0;
}
