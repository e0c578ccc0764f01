// Any bytes go through the FL Studio read of a scan without the disk: the event stream, the
// conversion with a sample lookup that finds every other path, the project check, the model
// conversion and the creation date. A conversion either fails with its reason and nothing else,
// or gives a project tree whose top level is in schema order.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FlStudio/FlCreatedDate.h"
#include "Core/Formats/FlStudio/FlStudioConversion.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readFlStudio (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;

    // Answers differ by path, so found, missing and unreadable files all occur.
    const tonvik::SampleLookup lookup = [] (const std::string& path)
    {
        const auto hash = std::hash<std::string> {} (path);
        tonvik::SampleFile file;
        file.exists = hash % 2 == 0;
        if (file.exists && hash % 3 != 0)
            file.header = tonvik::AudioHeader { "wav", "pcm", hash % 5 == 0 ? 0u : 44100u, 2, 44100, 16 };
        return file;
    };
    const tonvik::flstudio::PlaceholderRoots roots { { "%FLStudioData%", "/fuzz/FL/Data" }, { "%FLStudioFactoryData%", "/fuzz/FL" } };
    const auto conversion = tonvik::convertFlStudio (*read.document, data, size, "/fuzz/Project", lookup, roots);

    if (! conversion.error.empty())
    {
        if (conversion.project || ! conversion.findings.empty() || ! conversion.devices.empty() || ! conversion.missing.empty()
            || ! conversion.instrumentSamples.empty())
            std::abort();
        return 0;
    }

    if (! conversion.project || conversion.project->name != "Project" || conversion.project->children.empty()
        || conversion.project->children.front().name != "Application")
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Project/Song.flp", "flstudio", "00", 0, 0 });

    tonvik::flCreatedDate (*read.document, data, size, 1700000000);
    return 0;
}
