/*
 * Finds the User Library and the Core Library that belong to the Live version which saved a set.
 * The major version is cut from the creator text and selects both the preferences folders and the
 * installed applications. The newest matching preferences folder gives a configuration file, whose
 * XML names the User Library. The helpers answer with an empty value when something is missing,
 * and the two libraries are looked up independently, so one can be found without the other.
 */
#include "Scan/Ableton/AbletonLibrarySearch.h"

#include "Core/Data/XmlReader.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace ProjectScan
{
namespace
{
using Version = std::vector<std::int64_t>;

// "Ableton Live 11.3.10" gives "11": the digits right after the prefix, up to the first other
// character. Text without the prefix, or with no digit behind it, gives an empty string, which
// ends the search before the disk is touched.
std::string majorVersionOf (const std::string& creator)
{
    constexpr std::string_view prefix = "Ableton Live ";
    const auto at = creator.find (prefix);

    if (at == std::string::npos)
        return {};

    const auto rest = creator.substr (at + prefix.size());
    return rest.substr (0, rest.find_first_not_of ("0123456789"));
}

/** "Live 11.3.10" gives 11, 3, 10: compared as numbers, so 11.3.10 is newer than 11.3.9. */
Version versionOf (const std::string& folderName)
{
    constexpr std::string_view prefix = "Live ";
    const auto at = folderName.find (prefix);
    const auto text = at == std::string::npos ? std::string() : folderName.substr (at + prefix.size());
    Version version;
    std::size_t start = 0;

    // Each part between dots adds one number, so the result has at least one entry. A part counts
    // up to its first non-digit: "11.0b5" gives 11, 0, and a part without leading digits gives 0.
    for (;;)
    {
        const auto dot = text.find ('.', start);
        const auto part = text.substr (start, dot == std::string::npos ? std::string::npos : dot - start);
        std::int64_t value = 0;

        for (const auto c : part)
        {
            if (c < '0' || c > '9')
                break;

            // Far beyond any real version; only keeps a hostile name from overflowing.
            if (value < 100'000'000'000'000'000)
                value = value * 10 + (c - '0');
        }

        version.push_back (value);

        if (dot == std::string::npos)
            return version;

        start = dot + 1;
    }
}

// Looks only at the direct subfolders of the parent; a parent that is no folder gives an empty
// list.
juce::Array<juce::File> foldersMatching (const juce::File& parent, const juce::String& pattern)
{
    juce::Array<juce::File> found;

    if (parent.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator (parent, false, pattern, juce::File::findDirectories))
            found.add (entry.getFile());

    // The listing's order is the file system's; sorting makes "the first of equals" stable.
    found.sort();
    return found;
}

// Folders without a regular configuration file are passed over, so an older version that has one
// wins over a newer one that has none.
std::optional<juce::File> newestConfiguration (const juce::File& preferences, const std::string& major)
{
    std::optional<juce::File> chosen;
    Version chosenVersion;

    // The dot after the number keeps major version 1 from matching "Live 11.3".
    for (const auto& folder : foldersMatching (preferences, juce::String ("Live ") + major.c_str() + ".*"))
    {
        auto configuration = folder.getChildFile ("Library.cfg");

        if (! configuration.exists())
            configuration = folder.getChildFile ("Preferences/Library.cfg");

        if (! tonvik::isRegularFile (configuration))
            continue;

        const auto version = versionOf (folder.getFileName().toStdString());

        // Vectors compare number by number, and a shorter one that begins a longer one is smaller,
        // so 11.3 is older than 11.3.1. The strict comparison keeps the first of equals in the
        // sorted list.
        if (! chosen || chosenVersion < version)
        {
            chosen = configuration;
            chosenVersion = version;
        }
    }

    return chosen;
}

// ProjectPath is the parent folder and ProjectName the folder in it: "/Music/Ableton" and "User
// Library" give "/Music/Ableton/User Library". Without a name the path itself is the library. The
// folder is not checked for existence here.
std::string userLibraryFrom (const juce::File& configuration)
{
    juce::MemoryBlock bytes;

    if (! configuration.loadFileAsData (bytes))
        return {};

    const auto read = tonvik::readXml (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());

    if (! read.root)
        return {};

    using namespace tonvik::ableton;
    const auto* project = path (&*read.root, { "ContentLibrary", "UserLibrary", "LibraryProject" });

    if (project == nullptr)
        return {};

    const auto* folder = attributeOf (firstChild (project, "ProjectPath"), "Value");
    const auto* name = attributeOf (firstChild (project, "ProjectName"), "Value");

    // Tested before a File is made from the text, because juce::File expects an absolute path.
    if (folder == nullptr || folder->empty() || ! juce::File::isAbsolutePath (pathKey (*folder)))
        return {};

    const juce::File base (pathKey (*folder));
    return slashPath (name == nullptr || name->empty() ? base : base.getChildFile (pathKey (*name)));
}

std::string coreLibraryIn (const juce::File& applications, const std::string& major)
{
    std::vector<juce::File> libraries;
    const auto collect = [&] (const juce::String& pattern, const char* inside)
    {
        // Only applications that hold the inner folder are collected, so a second one without it
        // does not make the choice ambiguous.
        for (const auto& application : foldersMatching (applications, pattern))
            if (const auto library = application.getChildFile (inside); library.isDirectory())
                libraries.push_back (library);
    };

    // The space after the number keeps 1 from matching 11. Both patterns match from the start of
    // the name, so an application found by this one is not counted again by the next.
    collect (juce::String ("Ableton Live ") + major.c_str() + " *.app", "Contents/App-Resources/Core Library");
    collect (juce::String ("Live ") + major.c_str() + " *", "Resources/Core Library");

    // With two editions of one version installed there is no telling which one wrote the set.
    return libraries.size() == 1 ? slashPath (libraries.front()) : std::string();
}
} // namespace

tonvik::AbletonLibraries findAbletonLibraries (const std::string& creator)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return findAbletonLibraries (creator, home.getChildFile ("Library/Preferences/Ableton"), juce::File ("/Applications"));
}

tonvik::AbletonLibraries findAbletonLibraries (const std::string& creator, const juce::File& preferencesFolder,
                                               const juce::File& applicationsFolder)
{
    tonvik::AbletonLibraries libraries;
    const auto major = majorVersionOf (creator);

    if (major.empty())
        return libraries;

    if (const auto configuration = newestConfiguration (preferencesFolder, major))
        libraries.userLibrary = userLibraryFrom (*configuration);

    libraries.coreLibrary = coreLibraryIn (applicationsFolder, major);
    return libraries;
}
} // namespace ProjectScan
