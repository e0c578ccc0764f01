// Any bytes as the files a plugin is listed from: the VST3 module information, an Audio Unit's
// property list and a Linux VST2 library. A binary list that converts to XML must list the
// same components in both forms, every class read must carry a well-formed id, and a library's
// exports must agree whichever names are asked for.
#include "Core/PluginStates/AudioUnitComponents.h"
#include "Core/PluginStates/BinaryPlistXml.h"
#include "Core/PluginStates/ElfExports.h"
#include "Core/PluginStates/Vst3ModuleInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view text (reinterpret_cast<const char*> (data), size);
    const auto info = tonvik::readVst3ModuleInfo (text);
    if (info.classIds.size() != info.classes.size())
        std::abort();
    for (std::size_t i = 0; i < info.classes.size(); ++i)
    {
        const auto& id = info.classes[i].id;
        if (id != info.classIds[i] || id.size() != 37 || ! id.starts_with ("vst3:") || info.classes[i].kind < 0 || info.classes[i].kind > 2)
            std::abort();
        for (const char c : id.substr (5))
            if (! ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
                std::abort();
    }

    const auto components = tonvik::readAudioUnitComponents (data, size);
    for (const auto& component : components)
        for (const auto* code : { &component.type, &component.subtype, &component.manufacturer })
            if (! code->empty() && code->size() != 4)
                std::abort();

    std::string xml;
    if (tonvik::binaryPlistToXml (data, size, xml)
        && tonvik::readAudioUnitComponents (reinterpret_cast<const std::uint8_t*> (xml.data()), xml.size()) != components)
        std::abort();

    // Whether a file is a library, and whether it can tell, does not hang on the names asked
    // for, and asking for two names answers as asking for each.
    using tonvik::ElfExportAnswer;
    const std::span<const std::uint8_t> bytes (data, size);
    const auto both = tonvik::elfExportsAny (bytes, { "VSTPluginMain", "main" });
    const auto entry = tonvik::elfExportsAny (bytes, { "VSTPluginMain" }), old = tonvik::elfExportsAny (bytes, { "main" });
    if ((both == ElfExportAnswer::unreadable) != (entry == ElfExportAnswer::unreadable)
        || (both == ElfExportAnswer::unreadable) != (old == ElfExportAnswer::unreadable)
        || (both == ElfExportAnswer::notElf) != (entry == ElfExportAnswer::notElf)
        || (both == ElfExportAnswer::notElf) != (old == ElfExportAnswer::notElf)
        || (both == ElfExportAnswer::exported) != (entry == ElfExportAnswer::exported || old == ElfExportAnswer::exported))
        std::abort();
    return 0;
}
