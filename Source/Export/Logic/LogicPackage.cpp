/*
 * Lays out the fixed part of a Logic package and offers the checked file write that the project
 * writer uses too. The folders are made before the files, since the files go into them. An empty
 * string means success, and the first error ends the work.
 */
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

juce::String replaceFileWith (const juce::File& file, const void* bytes, std::size_t size, const juce::File& package)
{
    // Each write is checked: a buffered stream reports a full disk to no one, and the package
    // would hold empty files.
    ExportFile out (file);
    out.write (bytes, size);
    // The result of close decides for the whole write, so what write returns is not looked at.
    if (out.close())
        return {};

    // A failed write may have left the first part of the bytes on disk, so the file is removed
    // before the error is returned.
    file.deleteFile();
    return exportWriteError (file, package.getParentDirectory(), out.failure());
}

juce::String writeLogicPackageShell (const juce::File& package)
{
    const auto alternative = logicPackage::alternativeFolder (package);
    const auto resources = package.getChildFile ("Resources");

    // Making a folder also makes its missing parents, and one that already exists counts as made,
    // so a repeated export passes here.
    for (const auto& folder : { alternative, resources, logicPackage::audioFolder (package) })
        if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
            return TRANS ("The Logic project package could not be written");

    using namespace TonvikBinary;
    const struct
    {
        juce::File file;
        const char* bytes;
        int size;
    } files[] = {
        { alternative.getChildFile ("DisplayState.plist"), LogicDisplayState_bin, LogicDisplayState_binSize },
        { alternative.getChildFile ("DisplayStateArchive"), LogicDisplayStateArchive_bin, LogicDisplayStateArchive_binSize },
        { resources.getChildFile ("ProjectInformation.plist"), LogicProjectInformation_bin, LogicProjectInformation_binSize },
    };
    for (const auto& shell : files)
        if (auto error = replaceFileWith (shell.file, shell.bytes, (std::size_t) shell.size, package); error.isNotEmpty())
            return error;
    return {};
}
