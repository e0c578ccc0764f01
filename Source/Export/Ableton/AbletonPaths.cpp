/*
 * Describes a sample's place as folder steps from the set's folder and writes them into a
 * "FileRef" element. abletonRelativeDirs climbs from the set to the nearest shared folder and then
 * lists the way down; writeAbletonSamplePath first makes sure such a path exists, then updates the
 * elements it finds.
 */
#include "Export/Ableton/AbletonPaths.h"

juce::StringArray abletonRelativeDirs (const juce::File& setFolder, const juce::File& sampleFile)
{
    const auto sampleFolder = sampleFile.getParentDirectory();
    int levelsUp = 0;
    auto common = setFolder;

    // For a set in /a/b/c and a sample in /a/d/e, two climbs reach /a, and the result is "", "",
    // "d", "e". A sample in the set's own folder gives an empty list.
    while (common != sampleFolder && ! sampleFolder.isAChildOf (common))
    {
        const auto parent = common.getParentDirectory();

        // A root folder is its own parent, so the climb has ended without a shared folder.
        if (parent == common)
            return {};

        common = parent;
        ++levelsUp;
    }

    juce::StringArray dirs;

    for (int i = 0; i < levelsUp; ++i)
        dirs.add ({});

    juce::StringArray down;

    for (auto folder = sampleFolder; folder != common; folder = folder.getParentDirectory())
        down.insert (0, folder.getFileName());

    dirs.addArray (down);
    return dirs;
}

bool writeAbletonSamplePath (juce::XmlElement& fileRef, const juce::File& setFolder, const juce::File& sampleFile)
{
    // JUCE returns an absolute path when no relative one exists. This has to be checked first, as
    // an empty list from abletonRelativeDirs can also mean the same folder.
    if (juce::File::isAbsolutePath (sampleFile.getParentDirectory().getRelativePathFrom (setFolder)))
        return false;

    if (auto* relative = fileRef.getChildByName ("RelativePath"))
    {
        relative->deleteAllChildElements();
        int id = 0;

        for (const auto& dir : abletonRelativeDirs (setFolder, sampleFile))
        {
            auto* element = relative->createNewChildElement ("RelativePathElement");
            element->setAttribute ("Id", id++);
            element->setAttribute ("Dir", dir);
        }
    }

    if (auto* name = fileRef.getChildByName ("Name"))
        name->setAttribute ("Value", sampleFile.getFileName());

    if (auto* type = fileRef.getChildByName ("RelativePathType"))
        type->setAttribute ("Value", "1");

    if (auto* hasRelative = fileRef.getChildByName ("HasRelativePath"))
        hasRelative->setAttribute ("Value", "true");

    if (auto* data = fileRef.getChildByName ("Data"))
        data->deleteAllChildElements();

    if (auto* size = fileRef.getChildByName ("FileSize"))
        size->setAttribute ("Value", juce::String (sampleFile.getSize()));

    return fileRef.getChildByName ("RelativePath") != nullptr && fileRef.getChildByName ("Name") != nullptr;
}
