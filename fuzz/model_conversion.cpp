// Any checked tree converts to a project whose findings text is one JSON array, with one
// analysis per clip, whose tracks stand after their parents and whose destinations name
// something else, never crashing.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Data/JsonReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Data/XmlReader.h"
#include "FixedMetadata.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto xml = tonvik::readXml (data, size);

    if (! xml.root)
        return 0;

    const auto checked = tonvik::readDawProject (*xml.root, &fuzzing::fixedMetadata());

    if (! checked.project)
        return 0;

    const auto metadata = checked.metadata ? &*checked.metadata : nullptr;
    const auto project = tonvik::toProjectModel (*checked.project, metadata, { "/fuzz.dawproject", "dawproject", "00", 0, 0 });

    const auto findings = tonvik::readJson (project.importFindings.data(), project.importFindings.size());

    if (! findings.value || findings.value->kind != tonvik::JsonValue::Kind::array)
        std::abort();

    if (project.clipAnalyses.size() != project.clips.size())
        std::abort();

    std::unordered_set<std::string> seen;

    for (const auto& track : project.tracks)
    {
        if (track.parentDawId && ! seen.contains (*track.parentDawId))
            std::abort();

        if (track.destination == track.dawId)
            std::abort();

        seen.insert (track.dawId);
    }

    for (const auto& channel : project.channels)
        if (channel.destination == channel.dawId)
            std::abort();

    return 0;
}
