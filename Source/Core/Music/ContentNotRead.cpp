/*
 * Supplies the finding and the bare project tree for a source whose content cannot be decoded, and
 * recognises the finding codes that report such a case.
 */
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
    // A further code with this meaning must be listed here, or the function answers false for it.
    for (const std::string_view unread : { std::string_view (finding ("inhalt_nicht_gelesen")),
                                           std::string_view (finding ("reason_inhalt_verschluesselt")),
                                           std::string_view (finding ("garageband_alt_spuren_nicht_gelesen")) })
        if (code == unread)
            return true;
    return false;
}

XmlNode contentNotReadProject (const std::string& applicationName, const std::string& applicationVersion)
{
    return projectTree (applicationName, applicationVersion, {}, {}, {}, {});
}
} // namespace tonvik
