#include "Export/Logic/LogicPackage.h"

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
    // replaceWithData treats no bytes as "delete the file"; an empty file is still a file here.
    if (size == 0)
        return file.deleteFile() && file.create().wasOk();

    return file.replaceWithData (bytes, size);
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
