// Any bytes, gzip-packed or plain XML, go through the Live set conversion, the resolution of its
// samples against files made up from its own references, the project check and the model
// conversion without crashing; a conversion either fails with an error and nothing else, or gives
// a project tree whose top level is in schema order and whose clips are where its references say.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/Formats/Ableton/Samples/ResolvedSamples.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Data/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Plain XML lets the fuzzer reach the set's structure; gzip is what real sets are.
    const bool packed = size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
    const auto unpacked = packed ? tonvik::unpackGzip (data, size) : tonvik::GzipContent {};

    if (packed && ! unpacked.bytes)
        return 0;

    const auto xml = packed ? tonvik::readXml (unpacked.bytes->data(), unpacked.bytes->size()) : tonvik::readXml (data, size);

    if (! xml.root)
        return 0;

    auto conversion = tonvik::convertAbleton (*xml.root, "/fuzz/Set Project/Set.als");

    if (! conversion.error.empty())
    {
        if (conversion.project || ! conversion.findings.empty() || ! conversion.devices.empty())
            std::abort();

        return 0;
    }

    if (! conversion.project || conversion.project->name != "Project" || conversion.project->children.empty()
        || conversion.project->children.front().name != "Application")
        std::abort();

    // Every file a reference names exists with the size it stores, so the found paths are taken.
    std::vector<tonvik::SampleFileEntry> files;
    for (const auto* references : { &conversion.samples, &conversion.instrumentSampleRefs })
    {
        for (const auto& reference : *references)
        {
            const auto wanted = tonvik::abletonWantedSize (reference);
            const auto size = wanted.empty() || wanted.size() > 18 ? 0 : std::strtoll (wanted.c_str(), nullptr, 10);
            for (const auto* path : { &reference.originalPath, &reference.windowsPath, &reference.pathHint })
                if (*path)
                    files.push_back ({ **path, size });
            if (reference.relativePath)
                files.push_back ({ reference.projectRoot + "/" + *reference.relativePath, size });
        }
    }

    const tonvik::AbletonLibraries libraries { "/fuzz/User Library", "/fuzz/Core Library" };
    auto resolutions = tonvik::resolveAbletonSamples (conversion.samples, files, libraries);
    auto instrumentResolutions = tonvik::resolveAbletonSamples (conversion.instrumentSampleRefs, files, libraries);

    if (resolutions.size() != conversion.samples.size() || instrumentResolutions.size() != conversion.instrumentSampleRefs.size())
        std::abort();

    for (auto& resolution : resolutions)
        if (resolution.state == "zu_pruefen")
            resolution.header = tonvik::AudioHeader { "wav", "pcm", size % 3 == 0 ? 0u : 44100u, 2, size % 5 == 0 ? 0u : 44100u, 16 };

    std::vector<tonvik::SampleRef> rows;

    // A fresh conversion's references always lead to their clips.
    if (! tonvik::applyAbletonSamples (conversion.samples, resolutions, *conversion.project, conversion.findings, rows).empty())
        std::abort();

    tonvik::abletonInstrumentRows (conversion.instrumentSampleRefs, instrumentResolutions, rows);

    const auto checked = tonvik::readDawProject (*conversion.project);

    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Set.als", "ableton", "00", 0, 0 });

    return 0;
}
