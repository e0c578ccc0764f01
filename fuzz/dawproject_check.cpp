// Any bytes that read as XML must give either a checked tree or a bounded list of errors,
// never both, never a crash, and never a tree deeper than the one it came from.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Data/XmlReader.h"
#include "FixedMetadata.h"
#include "TreeLevels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto xml = tonvik::readXml (data, size);

    if (! xml.root)
        return 0;

    // Once with metadata the check takes, so that the project itself decides, and once with
    // the document as its own metadata, so that the metadata check meets any tree too.
    for (const auto* metadata : { &fuzzing::fixedMetadata(), &*xml.root })
    {
        const auto result = tonvik::readDawProject (*xml.root, metadata);

        if (result.project.has_value() == ! result.errors.empty())
            std::abort();

        if (result.metadata && ! result.project)
            std::abort();

        if (result.errors.size() > tonvik::maxDawProjectErrors + 1)
            std::abort();

        if (result.project && (result.project->name != "Project" || fuzzing::levelsOf (*result.project) > tonvik::maxXmlLevels))
            std::abort();
    }

    return 0;
}
