// Any bytes, gzip-packed or plain XML, go through the Live set conversion, the project check and
// the model conversion without crashing; a conversion either fails with an error and nothing
// else, or gives a project tree whose top level is in schema order.
#include "Core/DawProjectCheck.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/GzipReader.h"
#include "Core/ModelConversion.h"
#include "Core/XmlReader.h"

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

    const auto conversion = tonvik::convertAbleton (*xml.root, "/fuzz/Set Project/Set.als");

    if (! conversion.error.empty())
    {
        if (conversion.project || ! conversion.findings.empty() || ! conversion.devices.empty())
            std::abort();

        return 0;
    }

    if (! conversion.project || conversion.project->name != "Project" || conversion.project->children.empty()
        || conversion.project->children.front().name != "Application")
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);

    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Set.als", "ableton", "00", 0, 0 });

    return 0;
}
