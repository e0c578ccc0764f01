// Any bytes as an ".xpa" archive read as the scan reads it without the disk: the archive, the
// conversion with answers for the sample paths that differ by path (found with a header, found
// without one, missing), the project check and the model conversion. The same bytes also go in
// whole as the project file, the list, a sequence and a program of a folder project, so the
// XML readers see them without a zip around them.
#include "Core/DawProjectCheck.h"
#include "Core/Formats/Mpc/MpcArchive.h"
#include "Core/Formats/Mpc/MpcConvert.h"
#include "Core/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
tonvik::SampleFile answer (const std::string& path)
{
    switch (path.size() % 3)
    {
        case 0: return { true, tonvik::AudioHeader { "wav", "pcm", 48000 + path.size(), 2, 48000, 16 } };
        case 1: return { true, std::nullopt };
        default: return {};
    }
}

void convertAndCheck (const tonvik::MpcInput& input)
{
    const auto conversion = tonvik::convertMpc (input, answer);
    if (! conversion.project || ! conversion.error.empty())
        std::abort();
    for (const auto& sample : conversion.instrumentSamples)
        if (sample.keyLow.has_value() != sample.keyHigh.has_value() || (sample.keyLow && *sample.keyLow > *sample.keyHigh))
            std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.xpa", "mpc", "00", 0, 0 });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto archive = tonvik::readMpcArchive (data, size, "/fuzz");
    if (archive.input.has_value() == ! archive.error.empty())
        std::abort();
    if (archive.input)
        convertAndCheck (*archive.input);

    const auto project = tonvik::readMpcProject (data, size);
    if (project.file.has_value() == ! project.error.empty())
        std::abort();
    const auto list = tonvik::readMpcSequencesAndSongs (data, size);
    if (list.file.has_value() == ! list.error.empty())
        std::abort();
    tonvik::MpcInput input;
    input.project = project.file.value_or (tonvik::MpcProjectFile {});
    input.list = list.file.value_or (tonvik::MpcSequencesAndSongs {});
    input.sequences[1].assign (data, data + size);
    input.programs["Kit.xpm"].assign (data, data + size);
    input.folder = "/fuzz";
    convertAndCheck (input);
    return 0;
}
