// Logic project data through the Logic read of a scan without the disk: the reader, the
// conversion, the audio step with answers that differ by reference (found, found without a
// usable header, none), the project check, the model
// conversion and the plug-in states. The input is read as it is when byte 0 is even or when it
// is project data itself (the real bundles' seeds); otherwise it is laid by XOR over the
// export's region template (which holds regions, notes and audio files) at the place bytes 1 to
// 4 name, and byte 5 says whether the file is cut behind it. The raw input also goes through the
// reader of an alternative's metadata, which the seeds' property lists reach, and, where it is
// an archived song, through the readers of both song layouts.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Logic/LogicAudio.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicMetaData.h"
#include "Core/Formats/Logic/LogicOlderSong.h"
#include "Core/Formats/Logic/LogicPluginStates.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "Core/Conversion/ModelConversion.h"

#include "LogicTemplateData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
std::vector<std::uint8_t> projectData (const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint8_t magic[] { 0x23, 0x47, 0xC0, 0xAB };
    if (size < 6 || (data[0] & 1) == 0 || std::equal (magic, magic + 4, data))
        return { data, data + size };
    const auto* text = TonvikBinary::LogicProjectDataAudio_bin;
    std::vector<std::uint8_t> bytes (text, text + TonvikBinary::LogicProjectDataAudio_binSize);
    const auto at = (data[1] | (data[2] << 8) | (data[3] << 16) | (static_cast<std::size_t> (data[4]) << 24)) % bytes.size();
    for (std::size_t k = 6; k < size; ++k)
        bytes[(at + k - 6) % bytes.size()] ^= data[k];
    if (data[5] & 1)
        bytes.resize (std::min (bytes.size(), at + size - 6));
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tonvik::logic::readMetaData (data, size);
    const auto bytes = projectData (data, size);
    auto read = tonvik::logic::read (bytes.data(), bytes.size());
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    tonvik::logic::readLogicPluginStates (bytes.data(), bytes.size());
    if (! read.document)
    {
        // A bundle's root "projectData" among the seeds holds an archived song, of either layout.
        const auto song = tonvik::logic::readArchivedSong (data, size);
        if (! song.error.empty())
            return 0;
        read = tonvik::logic::read (song.bytes.data(), song.bytes.size());
        if (! read.document)
            read = tonvik::logic::readOlderSong (song.bytes.data(), song.bytes.size());
        if (read.document.has_value() == ! read.error.empty())
            std::abort();
        if (! read.document)
            return 0;
    }

    auto conversion = tonvik::logic::convert (*read.document, "Logic Pro", "11", "/fuzz/Song.logicx");
    if (! conversion.project)
        std::abort();
    std::vector<tonvik::logic::AudioResolution> resolutions;
    for (std::size_t i = 0; i < conversion.audio.size(); ++i)
    {
        tonvik::logic::AudioResolution resolution;
        if (i % 3 == 0)
            resolution = { "/fuzz/" + std::to_string (i) + ".wav", tonvik::AudioHeader { "wav", "pcm", 48000 + i, 2, 44100, 16 } };
        else if (i % 3 == 1)
            resolution = { "/fuzz/empty.wav", conversion.audio[i].header };
        resolutions.push_back (std::move (resolution));
    }
    if (! tonvik::logic::applyAudio (conversion.audio, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.logicx", "logic", "00", 0, 0 });
    return 0;
}
