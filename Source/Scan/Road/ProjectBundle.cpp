#include "Scan/Road/ProjectBundle.h"

#include "Core/Formats/Logic/LogicPlist.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Road/RegularFile.h"

#include <cstdio>
#include "Scan/Road/LargestFiles.h"

namespace ProjectScan
{
namespace
{
const std::string unclearAlternative = "unclear which alternative is active";

/** "Logic Pro X 10.7.4" gives "Logic Pro X" and "10.7.4": the version is the first word that
    starts with a digit; without one both stay as they were. */
void readLastSavedFrom (const std::string& text, BundleFiles& files)
{
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        const bool wordStart = at == 0 || text[at - 1] == ' ';
        if (! wordStart || text[at] < '0' || text[at] > '9')
            continue;
        auto application = text.substr (0, at);
        while (! application.empty() && application.back() == ' ')
            application.pop_back();
        files.application = std::move (application);
        files.version = text.substr (at);
        return;
    }
}

juce::Array<juce::File> childrenOf (const juce::File& folder, int kind, const juce::String& wildcard = "*")
{
    // The file system's own order: the rules below depend on nothing else.
    juce::Array<juce::File> found;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, wildcard, kind))
        found.add (entry.getFile());
    return found;
}

/** The "uid" of a database's descriptor, or nothing when it is missing or unreadable. */
std::optional<std::string> descriptorUid (const juce::File& descriptor)
{
    if (! descriptor.existsAsFile())
        return std::nullopt;
    juce::MemoryBlock bytes;
    if (! loadProjectBytes (descriptor, {}, bytes, largest::sideFile).empty())
        return std::nullopt;
    const auto read = tonvik::readJson (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (! read.value)
        return std::nullopt;
    const auto* uid = tonvik::jsonString (read.value->member ("uid"));
    if (uid == nullptr)
        return std::nullopt;
    return *uid;
}
} // namespace

bool hasBundleExtension (const juce::File& file)
{
    const auto extension = lowerExtension (file);
    return extension == "logicx" || extension == "band" || extension == "luna";
}

bool isProjectBundle (const juce::File& file)
{
    // The name first: it costs no call to the file system, and most paths are no bundles.
    return hasBundleExtension (file) && file.isDirectory();
}

BundleFiles chooseProjectBundle (const juce::File& bundle)
{
    BundleFiles files;
    files.projectInformation = bundle.getChildFile ("Resources").getChildFile ("ProjectInformation.plist");
    files.application = lowerExtension (bundle) == "band" ? "GarageBand" : "Logic Pro";

    tonvik::logic::PlistRead information;
    // An empty file says nothing, as Logic leaves it after an interrupted save; a FIFO reports
    // no size either, so only a regular file counts as empty.
    const bool empty = tonvik::isRegularFile (files.projectInformation) && files.projectInformation.getSize() == 0;
    if (files.projectInformation.existsAsFile() && ! empty)
    {
        // Regular files only: a FIFO in its place would block whoever asks, the scan included.
        juce::MemoryBlock bytes;
        if (! loadProjectBytes (files.projectInformation, {}, bytes, largest::sideFile).empty())
        {
            files.error = "ProjectInformation.plist not readable";
            return files;
        }
        information = tonvik::logic::readPlist (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        if (! information.error.empty())
        {
            files.error = information.error;
            return files;
        }
        files.xmlPropertyList = ! information.note.empty();
        if (const auto found = information.values.find ("LastSavedFrom"); found != information.values.end())
            readLastSavedFrom (found->second.text, files);
    }

    const auto alternatives = bundle.getChildFile ("Alternatives");
    if (const auto found = information.values.find ("ActiveVariant"); found != information.values.end())
    {
        // Read as unsigned, so a negative number counts as too large.
        if (! found->second.isInteger || static_cast<std::uint64_t> (found->second.integer) >= 1000)
        {
            files.error = unclearAlternative;
            return files;
        }
        char folder[4];
        std::snprintf (folder, sizeof folder, "%03d", static_cast<int> (found->second.integer));
        files.projectData = alternatives.getChildFile (folder).getChildFile ("ProjectData");
    }
    else
    {
        for (const auto& alternative : childrenOf (alternatives, juce::File::findDirectories))
        {
            const auto data = alternative.getChildFile ("ProjectData");
            if (! data.existsAsFile())
                continue;
            if (files.projectData != juce::File())
            {
                files.error = unclearAlternative;
                return files;
            }
            files.projectData = data;
        }
    }

    if (! files.projectData.existsAsFile() && ! alternatives.exists())
    {
        const auto archived = bundle.getChildFile ("projectData");
        if (archived.existsAsFile())
        {
            files.projectData = archived;
            files.archivedSong = true;
        }
    }

    if (! files.projectData.existsAsFile())
        files.error = "ProjectData is missing";
    else if (! files.archivedSong)
        files.metaData = files.projectData.getSiblingFile ("MetaData.plist");
    else
        files.metaData = bundle.getChildFile ("Output").getChildFile ("metadata.plist");
    return files;
}

LunaDatabaseChoice chooseLunaDatabase (const juce::File& package)
{
    LunaDatabaseChoice choice;
    const auto databases = childrenOf (package, juce::File::findFiles, "*.db");
    for (const auto& database : databases)
    {
        const auto uid = descriptorUid (database.withFileExtension (".json"));
        if (! uid || *uid != database.getFileNameWithoutExtension().toStdString())
            continue;
        if (choice.database != juce::File())
        {
            choice.error = "LUNA package has multiple matching databases";
            return choice;
        }
        choice.database = database;
    }

    if (choice.database != juce::File())
        return choice;
    if (databases.size() == 1)
    {
        choice.database = databases.getFirst();
        choice.onlyFile = true;
    }
    else
    {
        choice.error = databases.isEmpty() ? "LUNA database is missing" : "LUNA database is ambiguous";
    }
    return choice;
}
} // namespace ProjectScan
