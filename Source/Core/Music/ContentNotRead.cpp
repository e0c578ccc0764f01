#include "Core/Music/ContentNotRead.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ProjectTree.h"

namespace tonvik
{
ImportFinding contentNotReadFinding()
{
    return { tonvik::finding ("inhalt_nicht_gelesen"), "", 1 };
}

bool saysContentNotRead (std::string_view code)
{
    return code == "inhalt_nicht_gelesen" || code == "reason_inhalt_verschluesselt" || code == "garageband_alt_spuren_nicht_gelesen";
}

XmlNode contentNotReadProject (const std::string& applicationName, const std::string& applicationVersion)
{
    return projectTree (applicationName, applicationVersion, {}, {}, {}, {});
}
} // namespace tonvik
