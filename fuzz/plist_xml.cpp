// Any bytes as a binary property list converted to XML: the converter and the tree reader
// keep the same rules on files this small, so they must agree on what is readable; the XML
// of an accepted list goes on to the Audio Unit code reading as an export would.
#include "Core/Data/BinaryPlist.h"
#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/BinaryPlistXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::string xml = "kept";
    const bool converted = tonvik::binaryPlistToXml (data, size, xml);
    if (! converted && xml != "kept")
        std::abort();
    if (converted && (! xml.starts_with ("<?xml") || ! xml.ends_with ("</plist>\n")))
        std::abort();

    const auto tree = tonvik::readBinaryPlist (data, size);
    if (converted != tree.root.has_value())
        std::abort();

    std::uint32_t type = 0, subtype = 0, manufacturer = 0;
    tonvik::readAuPluginCodes (converted ? xml : std::string (reinterpret_cast<const char*> (data), size), type, subtype,
                               manufacturer);
    return 0;
}
