#include "Core/Formats/ProTools/ProToolsConversion.h"

#include "Core/Music/ContentNotRead.h"

namespace tonvik
{
ProToolsConversion convertProTools (const ProToolsDocument&)
{
    ProToolsConversion conversion;
    conversion.project = contentNotReadProject ("Pro Tools", "");
    conversion.findings.push_back (contentNotReadFinding());
    return conversion;
}
} // namespace tonvik
