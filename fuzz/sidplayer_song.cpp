// Any bytes as a Sidplayer song, read strictly and with the lenient retry, and as the six
// voices of a song with its stereo file: every voice record is consistent and the
// conversion passes the check and the model conversion without crashing.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/C64/SidplayerConversion.h"
#include "Core/Formats/C64/SidplayerSong.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void checkVoices (const std::vector<tonvik::SidplayerVoice>& voices, std::size_t expected)
{
    if (voices.size() != expected)
        std::abort();
    for (const auto& voice : voices)
    {
        if (voice.readable && voice.problems != 0)
            std::abort();
        for (const auto& note : voice.notes)
            if (note.key > 127 || note.endJiffy < note.startJiffy || ! (note.length >= 0.0))
                std::abort();
    }
    const auto conversion = tonvik::convertSidplayer (voices);
    if (! conversion.project)
        return;
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.mus", "c64", "00", 0, 0 });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    for (const bool lenient : { false, true })
    {
        const auto read = tonvik::readSidplayer (data, size, lenient);
        if (read.error.empty())
            checkVoices (read.voices, 3);
        else if (! read.voices.empty())
            std::abort();
    }

    // The same bytes cut into six slices of any length, as the two files of a stereo song give.
    std::vector<tonvik::SidplayerSlice> slices;
    const auto step = size / 6;
    for (std::size_t v = 0; v < 6; ++v)
        slices.push_back ({ data + v * step, v == 5 ? size - 5 * step : step });
    checkVoices (tonvik::readSidplayerVoices (slices, true), 6);
    tonvik::isFinaleNotationFile (data, size);
    return 0;
}
