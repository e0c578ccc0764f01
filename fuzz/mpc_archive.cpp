// Any bytes as an ".xpa" archive read as the scan reads it without the disk: the archive, the
// conversion with answers for the sample paths that differ by path (found with a header, found
// without one, missing), the project check and the model conversion. The same bytes also go in
// whole as the project file, the list, a sequence and a program of a folder project, so the
// XML readers see them without a zip around them.
#include "Core/Formats/Mpc/MpcArchive.h"
#include "Core/Formats/Mpc/MpcConvert.h"
#include "MpcSteps.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void convertAndCheck (const tonvik::MpcInput& input)
{
    fuzzing::checkMpcConversion (tonvik::convertMpc (input, fuzzing::mpcSampleAnswer), "/fuzz/Song.xpa");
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
