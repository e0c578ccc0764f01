#include "Core/Formats/Logic/LogicConversion.h"

#include "Core/Music/ContentNotRead.h"

namespace tonvik::logic
{
Conversion convert (const Document&, const std::string& applicationName, const std::string& applicationVersion, const std::string&)
{
    Conversion conversion;
    conversion.project = contentNotReadProject (applicationName, applicationVersion);
    conversion.findings.push_back (contentNotReadFinding());
    conversion.declaredKey = Value<std::string>::none ("Projektdaten nicht gelesen");
    return conversion;
}
} // namespace tonvik::logic
