#include "Core/Music/ContentNotRead.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ProjectTree.h"

namespace tonvik
{
ImportFinding contentNotReadFinding()
{
    return { tonvik::finding ("inhalt_nicht_gelesen"), "", 1 };
}

XmlNode contentNotReadProject (const std::string& applicationName, const std::string& applicationVersion)
{
    return projectTree (applicationName, applicationVersion, {}, {}, {}, {});
}
} // namespace tonvik
