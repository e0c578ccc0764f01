/*
 * Turns a LUNA package folder into a FileResult in two stages: readLunaFile picks and reads the
 * session database, then hands a LunaSteps object to convertOnRoad for the rest. The steps pass
 * their results on through shared members: convert fills the conversion, findAudio adds the audio
 * search, and complete moves both into the project, so they depend on that order. Findings of the
 * database, the conversion and the audio search gather in conversion.findings before they reach
 * the project.
 */
#include "Scan/Luna/LunaFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Luna/LunaConversion.h"
#include "Scan/Luna/LunaAudioFiles.h"
#include "Scan/Luna/LunaChecksum.h"
#include "Scan/Luna/LunaDatabase.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <map>

namespace ProjectScan
{
namespace
{
using Headers = std::map<juce::String, tonvik::AudioHeader>;

// Compares the text exactly, so a path counts only when it is spelled as in sampleAnalyses.
bool hasSample (const tonvik::Project& project, const std::string& path)
{
    return std::any_of (project.sampleAnalyses.begin(), project.sampleAnalyses.end(), [&] (const auto& sample) { return sample.first == path; });
}

/** One record per audio file of the package. A file is confirmed only when a clip of the project
    plays it: a found state needs a sample of the project, or the library refuses the whole
    project. */
void addSampleRefs (tonvik::Project& project, const std::vector<tonvik::LunaAudioReference>& references,
                    const std::vector<tonvik::LunaAudioResolution>& resolutions, const std::string& packagePath)
{
    // The two lists run in step: resolutions[i] belongs to references[i], so resolutions must be
    // at least as long.
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& path = resolutions[i].path;
        tonvik::SampleRef ref;
        // A reference can have a resolved path and still end as "nicht_gefunden": that happens
        // when it has locations but its path is not among the project's samples. A resolved file
        // without locations is only a "kandidat".
        if (path.empty())
            ref.state = "nicht_gefunden";
        else if (references[i].locations.empty())
            ref.state = "kandidat";
        else
            ref.state = hasSample (project, path) ? "gefunden_bestaetigt" : "nicht_gefunden";
        ref.originalPath = references[i].path;
        ref.resolvedPath = path;
        ref.evidence = "LUNA package audio path";
        ref.projectRoot = packagePath;
        project.sampleRefs.push_back (std::move (ref));
    }
}

/** Checks the sampler files named by absolute paths; relative ones are left as they are. */
std::int64_t checkSamplerFiles (std::vector<tonvik::InstrumentSample>& samples, Headers& headers, std::vector<MissingCandidate>& missing)
{
    // Counts only what this call appends, because missing may already hold entries of the audio
    // search.
    std::int64_t count = 0;
    for (auto& sample : samples)
    {
        MissingCandidate candidate;
        candidate.reportWhenPresent = true;
        if (foreignAbsolutePath (sample.path))
        {
            candidate.foreignPath = sample.path;
        }
        else if (storedPathHere (sample.path))
        {
            const juce::File file (pathKey (sample.path));
            if (file.exists())
            {
                tonvik::AudioHeader header;
                // An empty text means the head was read. A file that exists but has an unreadable
                // head keeps its stored path and gets no header, and it is not counted as missing.
                if (readHeadFromFile (file, header).empty())
                {
                    sample.path = slashPath (file);
                    // The key is built from the rewritten path, because complete looks headers up
                    // by the pathKey of the sample's path.
                    headers[pathKey (sample.path)] = header;
                }
                continue;
            }
            candidate.file = file;
        }
        else
        {
            continue;
        }
        missing.push_back (std::move (candidate));
        ++count;
    }
    return count;
}
// The steps convertOnRoad works with and the state they hand on. The database is held by
// reference, so the choice made in readLunaFile must outlive this object.
struct LunaSteps
{
    // The sample rows come from the conversion's references, not from the tree.
    static constexpr bool treeUnusedAfterCheck = true;

    const juce::File& database;
    tonvik::LunaSession session;
    std::vector<tonvik::ImportFinding> databaseFindings;
    tonvik::LunaConversion conversion {};
    LunaPackageAudio audio {};

    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertLuna (session);
        if (! conversion.project)
            return "no readable project was built";
        // Reached only with a project; a failed conversion returns its text and leaves the
        // database findings out.
        auto& findings = conversion.findings;
        findings.insert (findings.end(), databaseFindings.begin(), databaseFindings.end());
        return {};
    }
    // Valid only after convert has returned without a failure, since it dereferences the project
    // unchecked.
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& package, tonvik::XmlNode& tree)
    {
        auto& findings = conversion.findings;
        // Kept as a member because complete still needs the resolutions, the headers and the
        // missing files.
        audio = findLunaAudio (package, conversion.audioReferences);
        findings.insert (findings.end(), audio.findings.begin(), audio.findings.end());
        return failureOf (tonvik::applyLunaAudio (conversion.audioReferences, audio.resolutions, tree, findings));
    }
    std::string formatWord() const { return "luna"; }
    StepFailure sourceFacts (const juce::File& package, tonvik::SourceFacts& facts)
    {
        // Covers the database and its write-ahead log, taken only once the session passed the check.
        facts.checksum = lunaSourceChecksum (database);
        if (facts.checksum.empty())
            return "LUNA database not readable";
        // Path, time and size describe the package folder, while the checksum is taken from the
        // database inside it.
        const auto stamp = projectStamp (package);
        facts.path = slashPath (package);
        facts.modified = stamp.modified;
        facts.size = stamp.size;
        return {};
    }
    void complete (const juce::File& package, tonvik::Project& project, const CheckedModel&)
    {
        auto& findings = conversion.findings;
        // Runs before the sampler files are added below, so hasSample sees the samples as the
        // project holds them at this point.
        addSampleRefs (project, conversion.audioReferences, audio.resolutions, slashPath (package));
        project.devices = std::move (conversion.devices);

        // A reference, not a copy: missing sampler files join those of the audio search, and
        // addMissingSamples gets both in one list.
        auto& missing = audio.missing;
        const auto samplerMissing = checkSamplerFiles (conversion.instrumentSamples, audio.headers, missing);
        // One finding stands for all of them: three missing files give the text "3" and the count
        // 3.
        if (samplerMissing > 0)
            findings.push_back ({ tonvik::finding ("luna_sampler_file_missing"), std::to_string (samplerMissing), samplerMissing });
        tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
        // Comes after the sampler finding is added; anything put into findings later would not
        // reach the project.
        project.importFindings = mergedFindings (findings, project.importFindings);
        // Answers from the headers already in memory and opens no file. An empty text means
        // success, so checkSamplerFiles must have stored its headers before this.
        addSampleHeaders (project, [this] (const std::string& path, tonvik::AudioHeader& header) -> std::string
        {
            const auto known = audio.headers.find (pathKey (path));
            if (known == audio.headers.end())
                return "LUNA audio header not readable";
            header = known->second;
            return {};
        });
        addMissingSamples (project, missing, package);
    }
};
} // namespace

FileResult readLunaFile (const juce::File& package, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* convertedTree)
{
    if (! package.isDirectory())
        return FileResult::failure ("LUNA package not readable: expected a folder");
    const auto choice = chooseLunaDatabase (package);
    if (! choice.error.empty())
        return FileResult::failure (choice.error);
    auto database = readLunaDatabase (choice.database, package);
    if (! database.session)
        return FileResult::failure (database.error);
    // Reading goes on with this finding. It has to be added here, before the findings are moved
    // into the steps.
    if (choice.onlyFile)
        database.findings.push_back ({ tonvik::finding ("luna_metadata_missing"), "matching session metadata is missing", 1 });

    // The package is read in place of a loaded file, so the road starts at the conversion; the
    // checksum comes with the source facts.
    LunaSteps steps { choice.database, std::move (*database.session), std::move (database.findings) };
    return convertOnRoad (package, lunaFormat().textsFor ("luna"), steps, {}, convertedTree);
}
} // namespace ProjectScan
