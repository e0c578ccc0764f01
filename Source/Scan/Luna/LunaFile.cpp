#include "Scan/Luna/LunaFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Luna/LunaConversion.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Luna/LunaAudioFiles.h"
#include "Scan/Luna/LunaChecksum.h"
#include "Scan/Luna/LunaDatabase.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <map>

namespace ProjectScan
{
namespace
{
using Headers = std::map<juce::String, tonvik::AudioHeader>;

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
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& path = resolutions[i].path;
        tonvik::SampleRef ref;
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
                if (readHeadFromFile (file, header).empty())
                {
                    sample.path = slashPath (file);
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
    if (choice.onlyFile)
        database.findings.push_back ({ "luna_metadata_missing", "matching session metadata is missing", 1 });

    auto conversion = tonvik::convertLuna (*database.session);
    if (! conversion.project)
        return FileResult::failure ("LUNA cannot be converted: no readable project was built");
    auto& findings = conversion.findings;
    findings.insert (findings.end(), database.findings.begin(), database.findings.end());
    auto& tree = *conversion.project;

    auto audio = findLunaAudio (package, conversion.audioReferences);
    findings.insert (findings.end(), audio.findings.begin(), audio.findings.end());
    if (auto error = tonvik::applyLunaAudio (conversion.audioReferences, audio.resolutions, tree, findings); ! error.empty())
        return FileResult::failure ("LUNA cannot be converted: " + error);

    if (convertedTree != nullptr)
        *convertedTree = tree;
    const auto checked = tonvik::readDawProject (tree);
    if (! checked.errors.empty())
        return FileResult::failure ("LUNA cannot be converted: converted project not readable");
    const auto checksum = lunaSourceChecksum (choice.database);
    if (checksum.empty())
        return FileResult::failure ("LUNA database not readable");

    const auto packagePath = slashPath (package);
    const auto stamp = projectStamp (package);
    FileResult result;
    result.project = tonvik::toProjectModel (*checked.project, nullptr, { packagePath, "luna", checksum, stamp.modified, stamp.size });
    auto& project = result.project;
    addSampleRefs (project, conversion.audioReferences, audio.resolutions, packagePath);
    project.devices = std::move (conversion.devices);

    auto& missing = audio.missing;
    const auto samplerMissing = checkSamplerFiles (conversion.instrumentSamples, audio.headers, missing);
    if (samplerMissing > 0)
        findings.push_back ({ "luna_sampler_file_missing", std::to_string (samplerMissing), samplerMissing });
    tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
    project.importFindings = mergedFindings (findings, project.importFindings);
    addSampleHeaders (project, [&audio] (const std::string& path, tonvik::AudioHeader& header) -> std::string
    {
        const auto known = audio.headers.find (pathKey (path));
        if (known == audio.headers.end())
            return "LUNA audio header not readable";
        header = known->second;
        return {};
    });
    addMissingSamples (project, missing, package);
    return result;
}
} // namespace ProjectScan
