#include "Core/Music/ContentNotRead.h"

namespace tonvik
{
ImportFinding contentNotReadFinding()
{
    return { "inhalt_nicht_gelesen", "", 1 };
}

XmlNode contentNotReadProject (const std::string& applicationName, const std::string& applicationVersion)
{
    return xmlElement ("Project", { { "version", "1.0" } },
                       { xmlElement ("Application", { { "name", applicationName }, { "version", applicationVersion } }),
                         xmlElement ("Transport"), xmlElement ("Structure") });
}
} // namespace tonvik
