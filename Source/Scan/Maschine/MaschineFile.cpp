/*
 * Reads a Maschine project file: checks its head, parses and converts it, then attaches sample
 * paths, headers and missing samples. The conversion asks Lookups for its samples, and Lookups
 * records which references were renamed or found ambiguous. Later steps rely on those records:
 * findAudio rewrites the paths in the tree, and complete does so for the instrument samples. If
 * the search gets an answer during convert, the conversion runs a second time with the same
 * Lookups.
 */
#include "Scan/Maschine/MaschineFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Maschine/MaschineContainer.h"
#include "Core/Formats/Maschine/MaschineConversion.h"
#include "Core/Formats/Maschine/MaschineReader.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <map>
#include <set>

namespace ProjectScan
{
namespace
{
// Also true for a reference starting with "//", which is treated as relative here, so callers test
// for that form themselves.
bool absoluteHere (const std::string& reference) { return ! reference.empty() && reference.front() == '/'; }

/** The files a reference may mean, each once even when reached through a link. */
std::vector<juce::File> candidates (const juce::File& projectFile, const std::string& reference)
{
    std::vector<juce::File> found;
    auto add = [&] (const juce::File& candidate)
    {
        if (! candidate.existsAsFile())
            return;
        // Comparing link targets keeps a file and a link to it from counting as two candidates,
        // which would make the reference ambiguous.
        const auto target = candidate.getLinkedTarget();
        for (const auto& known : found)
            if (known.getLinkedTarget() == target)
                return;
        found.push_back (candidate);
    };
    if (absoluteHere (reference) && reference.rfind ("//", 0) != 0)
        add (fileAtPathText (reference));
    // For a project "/music/Projects/Beat.mxprj" and the reference "//Kits/kick.wav", the places
    // tried are "/music/Kits/kick.wav" and "/music/Projects/Beat Samples/kick.wav".
    const auto folder = projectFile.getParentDirectory();
    if (const auto relative = maschineRelativePart (reference); ! relative.empty())
        add (fileBelow (folder.getParentDirectory(), withSlashes (relative)));
    if (const auto base = fileNameOfText (reference); ! base.empty())
        add (folder.getChildFile (projectFile.getFileNameWithoutExtension() + " Samples").getChildFile (base));
    return found;
}

/** The state of one read that its lookups share. */
struct Lookups
{
    const juce::File& file;
    SampleFolderSearch& search;
    ProbeCache probes;
    std::map<std::string, std::string> renames;
    std::set<std::string> ambiguous;

    tonvik::SampleFile answer (const std::string& reference)
    {
        // A redirect of the search wins over the files on disk, so a reference with several
        // candidates stops being ambiguous once the search redirects it.
        if (const auto redirected = search.redirected (reference); redirected != reference)
        {
            renames[reference] = redirected;
            return probeSample (redirected, probes);
        }
        const auto found = candidates (file, reference);
        // Several files give the same empty answer as none. Only the entry in ambiguous tells the
        // two cases apart, and convert and complete depend on it.
        if (found.size() >= 2)
        {
            ambiguous.insert (reference);
            return {};
        }
        if (found.size() == 1)
        {
            const auto path = slashPath (found.front());
            renames[reference] = path;
            return probeSample (path, probes);
        }
        return {};
    }

    std::string resolved (const std::string& path) const
    {
        // Names recorded by answer come first, because a file found near the project is known only
        // there; other paths go through the redirects of the search.
        const auto renamed = renames.find (path);
        return renamed != renames.end() ? renamed->second : search.redirected (path);
    }

    // Visits the whole tree but changes only the "path" attribute of nodes named "File". It must
    // run after the last conversion, which builds the tree anew and may still add renames.
    void renameFiles (tonvik::XmlNode& node) const
    {
        if (node.name == "File")
            for (auto& [name, value] : node.attributes)
                if (name == "path")
                    value = resolved (value);
        for (auto& child : node.children)
            renameFiles (child);
    }
};
} // namespace

// "//Kits/kick.wav" gives "Kits/kick.wav", "Kits/kick.wav" stays as it is, and "/audio/kick.wav"
// gives an empty text. The "//" test must come first, since absoluteHere accepts that form too.
std::string maschineRelativePart (const std::string& reference)
{
    if (reference.rfind ("//", 0) == 0)
        return reference.substr (2);
    if (foreignAbsolutePath (reference) || absoluteHere (reference))
        return {};
    return reference;
}

namespace
{
// The steps readOnRoad works with. Lookups refers to the search of this same object, so search
// must stay declared before it, and a copy of the object would still use the search of the first
// one.
struct MaschineSteps
{
    // The samples were renamed in the tree before the check; later steps read the conversion's lists.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolderSearch search;
    const RoadTexts& texts;
    const juce::File& file;
    // decltype only takes the type of the result and calls nothing, so the null pointer is never
    // read.
    decltype (tonvik::readMaschine (nullptr, 0)) parsed {};
    Lookups lookups { file, search, {}, {}, {} };
    decltype (tonvik::convertMaschine (*parsed.document, {})) conversion {};

    // The container states the file's whole length first, then version 1 and "hsin".
    static constexpr std::size_t headBytes = 16;
    // The length argument is ignored, so head must hold all headBytes bytes: 8 for the length, 4
    // for the version and 4 for the tag.
    StepFailure checkHead (const std::uint8_t* head, std::size_t, std::int64_t fileSize)
    {
        std::uint64_t stated = 0;
        // The length is stored lowest byte first, so the loop runs from the highest byte down. The
        // bytes 10 02 in hex followed by six zeros give 0x210, which is 528. A file cut short or
        // extended no longer matches its stated length.
        for (int i = 7; i >= 0; --i)
            stated = (stated << 8) | head[i];
        const std::uint8_t version[] = { 1, 0, 0, 0 };
        if (stated == static_cast<std::uint64_t> (fileSize) && std::memcmp (head + 8, version, 4) == 0 && std::memcmp (head + 12, tonvik::maschine::containerTag, 4) == 0)
            return {};
        return std::string (texts.notRead) + tonvik::maschine::notAProject;
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readMaschine (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        if (parsed.document)
            return {};
        juce::Logger::writeToLog ("Scan | Maschine | " + file.getFullPathName() + " | " + juce::String::fromUTF8 (parsed.error.c_str()));
        // This text goes back whole, without the notRead prefix.
        if (parsed.error == "Maschine project without notes and audio")
            return parsed.error;
        // Only the part before the first colon is returned; the log line above keeps all of it.
        // Without a colon, find gives npos and substr keeps the whole text.
        return std::string (texts.notRead) + parsed.error.substr (0, parsed.error.find (':'));
    }
    // The conversion asks for every sample as it goes, so the audio is found while converting.
    StepFailure convert (const juce::File&)
    {
        const tonvik::SampleLookup lookup = [this] (const std::string& reference) { return lookups.answer (reference); };
        conversion = tonvik::convertMaschine (*parsed.document, lookup);

        bool answered = false;
        // The call stands left of the "||", so each ambiguous reference is asked about even after
        // an earlier one was answered.
        for (const auto& ref : conversion.missing)
            if (lookups.ambiguous.count (ref.lookupPath) != 0)
                answered = search.askChoiceOnly (ref, conversion.missing) || answered;
        // The other missing samples are asked for only when no ambiguous one was answered, and the
        // ambiguous ones are left out of that question.
        if (! answered)
        {
            std::vector<tonvik::MissingSampleRef> plain;
            for (const auto& ref : conversion.missing)
                if (lookups.ambiguous.count (ref.lookupPath) == 0)
                    plain.push_back (ref);
            answered = search.askAll (plain);
        }
        if (answered)
        {
            // answer only ever adds to this set, so without clearing it a reference settled by the
            // search would still count as ambiguous after the second run.
            lookups.ambiguous.clear();
            conversion = tonvik::convertMaschine (*parsed.document, lookup);
        }
        if (! lookups.ambiguous.empty())
        {
            // The set holds each reference once, however often the project uses it. Two entries
            // give "2 Samples" and the count 2.
            const auto count = static_cast<std::int64_t> (lookups.ambiguous.size());
            conversion.findings.push_back ({ tonvik::finding ("maschine_sample_mehrdeutig"), std::to_string (count) + " Samples", count });
        }
        return {};
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)
    {
        lookups.renameFiles (tree);
        return {};
    }
    std::string formatWord() const { return "maschine"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        project.devices = std::move (conversion.devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        // renameFiles changes only the tree, so these paths are resolved here, before the list is
        // moved into the project.
        for (auto& sample : conversion.instrumentSamples)
            sample.path = lookups.resolved (sample.path);
        tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
        search.addFinds (project);
        addSampleHeaders (project, [this] (const std::string& path, tonvik::AudioHeader& header)
                          { return headerFromProbe (lookups.probes, path, header); });

        const auto libraryFolder = file.getParentDirectory().getParentDirectory();
        // A copy whose paths are rewritten below. lookupPath stays untouched, because the
        // ambiguous set is keyed by it.
        auto missing = conversion.missing;
        std::set<std::string> ambiguousPaths;
        for (auto& ref : missing)
        {
            if (const auto relative = maschineRelativePart (ref.path); ! relative.empty())
                ref.path = slashPath (fileBelow (libraryFolder, withSlashes (relative)));
            if (lookups.ambiguous.count (ref.lookupPath) != 0)
                ambiguousPaths.insert (ref.path);
        }
        auto candidatesOfMissing = missingCandidates (missing, search);
        // Candidates are matched back by path text, so ambiguousPaths holds the rewritten paths.
        // An ambiguous sample was found on disk more than once, hence the flag for these alone.
        for (auto& candidate : candidatesOfMissing)
            candidate.reportWhenPresent = ambiguousPaths.count (slashPath (candidate.file)) != 0;
        addMissingSamples (project, candidatesOfMissing, file.getParentDirectory());
    }
};
} // namespace

FileResult readMaschineFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    // The steps refer to these unchanged texts and put notRead before their own messages; only the
    // road's copy loses it, so the prefix does not appear twice.
    const auto& texts = maschineFormat().textsFor ("mxprj");
    MaschineSteps steps { SampleFolderSearch (sampleFolders, sampleChoices, projectUid), texts, file };
    // The read step words its failure whole, the entry's read text included.
    auto road = texts;
    road.notRead = {};
    return readOnRoad (file, road, steps, convertedTree);
}
} // namespace ProjectScan
