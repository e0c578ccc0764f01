// Any bytes as a DAWproject archive, through every layer that reading one takes without the
// file system: the archive's XML documents, the check and the model conversion.
#include "Core/DawTree/DawProjectArchive.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto archive = tonvik::readDawProjectArchive (data, size);
    if (archive.project.has_value() == ! archive.error.empty())
        std::abort();
    if (! archive.project)
        return 0;

    const auto checked = tonvik::readDawProject (*archive.project, archive.metadata ? &*archive.metadata : nullptr);
    if (checked.project.has_value() == ! checked.errors.empty())
        std::abort();
    if (! checked.project)
        return 0;

    tonvik::SourceFacts facts;
    facts.format = "dawproject";
    tonvik::toProjectModel (*checked.project, checked.metadata ? &*checked.metadata : nullptr, facts);
    return 0;
}
