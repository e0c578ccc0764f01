// Any bytes as a Renoise song: a zip archive goes through the reader and the byte form of the
// conversion, plain XML straight into a song, so the fuzzer reaches the song's structure.
// Every song converts to a project whose head is in place, with one element per device, that
// the check and the model conversion take without crashing, and has one plugin state per device.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Renoise/RenoiseConversion.h"
#include "Core/Formats/Renoise/RenoisePluginStates.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Data/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void checkConverted (const tonvik::RenoiseConversion& conversion, bool withNodes)
{
    if (! conversion.project || ! conversion.error.empty() || conversion.project->children.size() < 3
        || conversion.project->children.front().name != "Application")
        std::abort();
    if (withNodes ? conversion.deviceNodes.size() != conversion.devices.size() : ! conversion.deviceNodes.empty())
        std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.xrns", "renoise", "00", 0, 0 });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size >= 2 && data[0] == 'P' && data[1] == 'K')
    {
        const auto read = tonvik::readRenoiseSong (data, size);
        const auto conversion = tonvik::convertRenoise (data, size);
        if (read.song.has_value() != conversion.project.has_value() || read.song.has_value() == ! read.error.empty())
            std::abort();
        if (read.song)
            checkConverted (conversion, false);
        // A song gives one plugin state per device; anything else gives none.
        const auto states = tonvik::readRenoisePluginStates (data, size);
        if (read.song ? states.size() != conversion.devices.size() : ! states.empty())
            std::abort();
        return 0;
    }

    auto xml = tonvik::readXml (data, size);
    if (! xml.root)
        return 0;
    tonvik::RenoiseSong song;
    song.docVersion = static_cast<std::int32_t> (size % 80);
    song.root = std::move (*xml.root);
    song.duplicateLinesAffectTime = tonvik::duplicateRenoiseLinesAffectTime (song.root, song.docVersion);
    tonvik::removeRenoiseDuplicateLines (song.root);
    if (tonvik::removeRenoiseDuplicateLines (song.root) != 0)
        std::abort();
    song.sampleDataEntries = { "SampleData/Instrument00 (a)/Sample00 (b).wav", "SampleData/Instrument01/Sample01 x" };
    checkConverted (tonvik::convertRenoise (song), true);
    return 0;
}
