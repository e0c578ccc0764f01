/*
 * Ignores its argument and pairs a project tree that holds no content with the finding that says
 * so.
 */
#include "Core/Formats/DigitalPerformer/DpConversion.h"

#include "Core/Music/ContentNotRead.h"

namespace tonvik
{
DpConversion convertDigitalPerformer (const DpDocument&)
{
    DpConversion conversion;
    conversion.project = contentNotReadProject ("Digital Performer", "");
    conversion.findings.push_back (contentNotReadFinding());
    return conversion;
}
} // namespace tonvik
