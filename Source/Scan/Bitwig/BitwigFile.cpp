/*
 * Turns a Bitwig project into the model and finds the package folders its conversion needs.
 * readBitwigFile hands a BitwigSteps to readOnRoad: read fills parsed, convert fills conversion
 * and renames, and findAudio and complete draw on these, so a step relies on the earlier ones
 * having succeeded. Conversion can run twice, because samples missed at first are searched for and
 * the found paths reach the second run through renames. The package folders come from a separate
 * scan of the newest preferences file for readable paths.
 */
#include "Scan/Bitwig/BitwigFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Bitwig/BitwigConversion.h"
#include "Core/Formats/Bitwig/BitwigReader.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Road/ProjectArchive.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

namespace ProjectScan
{
namespace
{
using Renames = std::map<std::string, std::string>;

// Looks only at the top level of "samples", not at folders inside it. A project without that
// folder gives an empty set, so its samples go straight to the wider search.
std::set<std::string> namesInSamplesFolder (const juce::File& projectFolder)
{
    std::set<std::string> names;

    for (const auto& file : projectFolder.getChildFile ("samples")
                                .findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::yes))
        names.insert (file.getFileName().toStdString());

    return names;
}

// Cuts at both kinds of slash, since a project may have been saved on another system:
// "C:\Loops\Kick.wav" gives "Kick.wav". Without a slash rfind gives npos, npos + 1 wraps to 0, and
// the whole name stays.
std::string storedFileName (const std::string& path)
{
    std::string_view name = path;
    name = name.substr (name.rfind ('/') + 1);
    name = name.substr (name.rfind ('\\') + 1);
    return std::string (name);
}

/** The samples folder's file of this very name, when no other file there is a numbered copy of it. */
std::string inSamplesFolder (const std::string& name, const std::set<std::string>& names, const juce::File& projectFolder)
{
    if (name.empty() || ! names.contains (name))
        return {};

    const auto family = sampleNameFamily (name);
    // The count includes the name itself, so 1 means it stands alone. With "Kick.wav" and
    // "Kick-01.wav" in the folder both belong to "Kick.wav", the count is 2, and neither is taken
    // without asking.
    const auto sameFamily = std::count_if (names.begin(), names.end(), [&] (const std::string& other) { return sampleNameFamily (other) == family; });

    if (sameFamily >= 2)
        return {};

    return slashPath (projectFolder.getChildFile ("samples").getChildFile (pathKey (name)));
}

// Maps the path stored in the project to the path of the file found for it. Samples that stay
// unfound get no entry, so an empty result tells convert that a second run would change nothing.
Renames searchMissing (const std::vector<tonvik::MissingSampleRef>& refs, const juce::File& projectFolder, SampleFolderSearch& search)
{
    Renames renames;
    const auto names = namesInSamplesFolder (projectFolder);

    for (const auto& ref : refs)
    {
        if (SampleFolderSearch::merged (ref, refs))
            continue;

        // The project's own folder comes first; the user's choices and sample folders are asked
        // only when it gives no clear answer.
        auto found = inSamplesFolder (storedFileName (ref.lookupPath), names, projectFolder);

        if (found.empty() && ! ref.lookupPath.empty())
            found = search.ask (ref.lookupPath, std::nullopt, SampleFolderSearch::choiceKey (ref, refs));

        // try_emplace keeps the first answer when several references share one lookup path.
        if (! found.empty())
            renames.try_emplace (ref.lookupPath, std::move (found));
    }

    return renames;
}

/** Where an instrument sample inside a multisample file lies: that file and the entry's name. */
struct ArchiveEntry
{
    std::string archive;
    std::string entry;
};

bool isAsciiLetter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/** The path a run of printable characters names, or an empty text. */
std::string pathInRun (std::string_view run)
{
    std::string_view path;

    // A drive letter anywhere in the run wins over a slash, and the first one ends the loop:
    // "xC:\Lib)" gives "C:\Lib)" here and "C:\Lib" once the closing bracket is dropped.
    for (std::size_t i = 0; run.size() >= 3 && i + 2 < run.size() && path.empty(); ++i)
        if (isAsciiLetter (run[i]) && run[i + 1] == ':' && run[i + 2] == '\\')
            path = run.substr (i);

    if (path.empty())
        if (const auto slash = run.find ('/'); slash != std::string_view::npos)
            path = run.substr (slash);

    if (path.ends_with (')'))
        path.remove_suffix (1);

    return std::string (path);
}

struct BitwigSteps
{
    static constexpr std::size_t headBytes = 4;
    StepFailure checkHead (const std::uint8_t* head, std::size_t, std::int64_t)
    {
        return std::memcmp (head, "BtWg", 4) == 0 ? StepFailure() : StepFailure (std::string (notRead) + "keine BtWg-Datei bei 0x0");
    }

    // The files were renamed in the tree before the check; later steps read the conversion's lists.
    static constexpr bool treeUnusedAfterCheck = true;
    // The stream is parsed from the loaded bytes without writing into them.
    static constexpr bool readLeavesBytesAlone = true;

    SampleFolderSearch search;
    std::string_view notRead;
    decltype (tonvik::readBitwig (nullptr, 0)) parsed {};
    // The dereference inside decltype is never evaluated; it only names the type. The field must
    // stay below parsed, which that expression mentions.
    decltype (tonvik::convertBitwig (*parsed.document, {}, {}, bitwigPackageRoots())) conversion {};
    // Shared by both conversion runs and by the header step in complete, which takes its headers
    // for plain files from here.
    ProbeCache probes {};
    Renames renames {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readBitwig (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        if (! parsed.error.empty())
            return std::string (notRead) + parsed.error;
        // A parse without an error can still stop early. Accepting it would pass off part of a
        // project as the whole, so the two ends must match exactly.
        if (parsed.objectEnd != parsed.dataEnd)
            return "Bitwig-Datei nur teilweise gelesen: der Objektstrom endet bei " + std::to_string (parsed.objectEnd) + " statt bei "
                 + std::to_string (parsed.dataEnd);
        return {};
    }
    // The conversion asks for every sample as it goes, so most audio is found while converting.
    StepFailure convert (const juce::File& file)
    {
        const auto projectFolder = file.getParentDirectory();
        const auto convertOnce = [&]
        {
            const auto lookup = [this] (const std::string& path)
            {
                // In the first run renames is still empty and paths are probed as stored; in the
                // second a found file is probed in place of the missing one.
                const auto renamed = renames.find (path);
                return probeSample (renamed != renames.end() ? renamed->second : path, probes);
            };
            return tonvik::convertBitwig (*parsed.document, slashPath (projectFolder), lookup, bitwigPackageRoots());
        };

        conversion = convertOnce();
        if (conversion.error.empty())
        {
            renames = searchMissing (conversion.missingSamples, projectFolder, search);

            // The conversion sees the found files only when it asks for them again.
            if (! renames.empty())
                conversion = convertOnce();
        }
        // Covers both runs: a failed first run skips the search, and a failed second run has
        // replaced the first run's result.
        return failureOf (conversion.error);
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)
    {
        // The converter writes every file as external.
        renameExternalFiles (tree, renames);
        return {};
    }
    std::string formatWord() const { return "bitwig"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel& checked)
    {
        applyTempoHistoryRule (project, checked.tempoMapComplete);
        project.devices = std::move (conversion.devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);

        std::map<std::string, ArchiveEntry> archiveEntries;
        for (auto& sample : conversion.instrumentSamples)
        {
            // The path of a sample inside a multisample file is the archive's path, one separator
            // and the entry: "/a/Piano.multisample/C3.wav" with the archive "/a/Piano.multisample"
            // leaves "C3.wav". The length test keeps substr within the text.
            if (sample.archive && sample.path.size() > sample.archive->size())
                archiveEntries[sample.path] = { *sample.archive, sample.path.substr (sample.archive->size() + 1) };
            else if (const auto renamed = renames.find (sample.path); renamed != renames.end())
                sample.path = renamed->second;
        }

        // Moves the sample list away, so the archive entries and the renamed paths have to be
        // settled in the loop above.
        tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
        search.addFinds (project);

        // Keeps each multisample file at hand after its first use, so that an instrument with many
        // entries does not open the same archive for each of them.
        std::map<std::string, tonvik::ProjectArchive> archives;
        addSampleHeaders (project, [&] (const std::string& path, tonvik::AudioHeader& header) -> std::string
        {
            const auto inArchive = archiveEntries.find (path);
            if (inArchive == archiveEntries.end())
                return headerFromProbe (probes, path, header);

            const auto& [archivePath, entry] = inArchive->second;
            auto opened = archives.find (archivePath);
            if (opened == archives.end())
                opened = archives.emplace (archivePath, tonvik::ProjectArchive::ofFile (juce::File (pathKey (archivePath)))).first;
            return readHeadFromArchiveEntry (opened->second, entry, header);
        });

        addMissingSamples (project, missingCandidates (conversion.missingSamples, search), file.getParentDirectory());
    }
};
} // namespace

FileResult readBitwigFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    auto texts = bitwigFormat().textsFor ("bwproject");
    // The steps receive the failure prefix before it is cleared in texts below. In the other order
    // checkHead and read would word their failures without it.
    BitwigSteps steps { SampleFolderSearch (sampleFolders, sampleChoices, projectUid), texts.notRead };
    // The read step words its failures whole: the reader's reason, or an object stream cut short.
    texts.notRead = {};
    return readOnRoad (file, texts, steps, convertedTree);
}

juce::File bitwigPreferencesFolder()
{
    // A variable that is set but empty counts as unset and falls through to the home folder.
    if (const auto* setting = std::getenv ("TONVIK_BITWIG_PREFS"); setting != nullptr && *setting != '\0')
        return juce::File (juce::String::fromUTF8 (setting));

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".BitwigStudio/prefs");
}

const std::vector<std::string>& bitwigPackageRoots()
{
    // Read once: a package installed while the program runs is seen after the next start.
    static const std::vector<std::string> roots = bitwigPackageRootsIn (bitwigPreferencesFolder());
    return roots;
}

std::vector<std::string> bitwigPackageRootsIn (const juce::File& preferencesFolder)
{
    auto files = preferencesFolder.findChildFiles (juce::File::findFiles, false, "*.prefs", juce::File::FollowSymlinks::yes);
    // Sorting by name settles ties: the search below replaces its pick only for a strictly later
    // time, so of two files with the same time the first by name wins, whatever order the folder
    // listing had.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });

    const juce::File* newest = nullptr;

    for (const auto& candidate : files)
        if (newest == nullptr || candidate.getLastModificationTime() > newest->getLastModificationTime())
            newest = &candidate;

    juce::MemoryBlock bytes;

    if (newest == nullptr || ! newest->loadFileAsData (bytes))
        return {};

    std::vector<std::string> roots;

    // The file may name many paths that are no package folder, or that belong to another machine.
    // Only those with a "5.0" folder inside are kept, spelled as they were written.
    for (const auto& path : bitwigPathsIn (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()))
        if (storedPathHere (path) && juce::File (pathKey (path)).getChildFile ("5.0").isDirectory())
            roots.push_back (path);

    return roots;
}

std::vector<std::string> bitwigPathsIn (const std::uint8_t* bytes, std::size_t length)
{
    std::vector<std::string> paths;
    std::size_t start = 0;

    // Runs one step past the last byte so that a path reaching the end of the data is closed too.
    // For "/a", a zero byte and "/b" the length is 5: the first run ends at i = 2, the second at i
    // = 5, where no byte is read.
    for (std::size_t i = 0; i <= length; ++i)
    {
        if (i < length && bytes[i] >= 0x20 && bytes[i] <= 0x7E)
            continue;

        const std::string_view run (reinterpret_cast<const char*> (bytes) + start, i - start);
        start = i + 1;

        if (auto path = pathInRun (run); ! path.empty() && std::find (paths.begin(), paths.end(), path) == paths.end())
            paths.push_back (std::move (path));
    }

    return paths;
}

std::string sampleNameFamily (const std::string& name)
{
    const auto dot = name.rfind ('.');
    auto stem = dot == std::string::npos ? name : name.substr (0, dot);
    const auto ending = dot == std::string::npos ? std::string {} : name.substr (dot);
    const auto dash = stem.rfind ('-');

    // A dash with nothing after it, or with anything but digits, is part of the name: "Loop-.wav"
    // and "Take-2b.wav" stay whole. Only the last number goes, so "Kick-1-02.wav" gives
    // "Kick-1.wav".
    if (dash != std::string::npos && dash + 1 < stem.size()
        && stem.find_first_not_of ("0123456789", dash + 1) == std::string::npos)
        stem.resize (dash);

    return stem + ending;
}
} // namespace ProjectScan
