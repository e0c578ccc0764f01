#include "Export/Logic/LogicPackage.h"

#include "Export/Run/ExportFile.h"

#include "TonvikBinaryData.h"

namespace logicPackage
{
juce::File alternativeFolder (const juce::File& package)
{
    return package.getChildFile ("Alternatives").getChildFile ("000");
}

juce::File audioFolder (const juce::File& package)
{
    return package.getChildFile ("Media").getChildFile ("Audio Files");
}
} // namespace logicPackage

bool replaceFileWith (const juce::File& file, const void* bytes, std::size_t size)
{
    // Each write is checked: a buffered stream reports a full disk to no one, and the package
    // would hold empty files.
    ExportFile out (file);
    const bool written = out.openedOk() && out.write (bytes, size);
    if (out.close() && written)
        return true;

    file.deleteFile();
    return false;
}

bool writeLogicPackageShell (const juce::File& package)
{
    const auto alternative = logicPackage::alternativeFolder (package);
    const auto resources = package.getChildFile ("Resources");

    for (const auto& folder : { alternative, resources, logicPackage::audioFolder (package) })
        if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
            return false;

    using namespace TonvikBinary;
    return replaceFileWith (alternative.getChildFile ("DisplayState.plist"), LogicDisplayState_bin, LogicDisplayState_binSize)
        && replaceFileWith (alternative.getChildFile ("DisplayStateArchive"), LogicDisplayStateArchive_bin,
                            LogicDisplayStateArchive_binSize)
        && replaceFileWith (resources.getChildFile ("ProjectInformation.plist"), LogicProjectInformation_bin,
                            LogicProjectInformation_binSize);
}
