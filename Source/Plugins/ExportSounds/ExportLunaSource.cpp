/*
 * Reads plugin states from a package's session database, with the checksum compared on both sides
 * of the read. The plan changes only once both comparisons have passed.
 */
#include "Plugins/ExportSounds/ExportLunaSource.h"

#include "Core/Formats/Luna/LunaDevices.h"
#include "Scan/Luna/LunaChecksum.h"
#include "Scan/Luna/LunaDatabase.h"
#include "Scan/Road/ProjectBundle.h"

namespace tonvik
{
bool loadLunaPluginStates (const Project& project, tonvikExport::Plan& plan)
{
    const juce::File package (juce::String::fromUTF8 (project.path.c_str()));
    if (! package.isDirectory() || ! package.getFileExtension().equalsIgnoreCase (".luna"))
        return false;

    const auto choice = ProjectScan::chooseLunaDatabase (package);
    if (! choice.error.empty() || project.sourceChecksum.empty())
        return false;
    // This first comparison spares reading a database that has already changed; the second one,
    // after the read, catches a save made in between.
    if (ProjectScan::lunaSourceChecksum (choice.database) != project.sourceChecksum)
        return false;

    const auto read = ProjectScan::readLunaDatabase (choice.database, package);
    if (! read.session || ! read.error.empty())
        return false;
    // The database may have been saved while it was read.
    if (ProjectScan::lunaSourceChecksum (choice.database) != project.sourceChecksum)
        return false;

    plan.pluginStates = readLunaPluginStates (*read.session);
    return true;
}
} // namespace tonvik
