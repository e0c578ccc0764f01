#include "Scan/Mpc/MpcFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Mpc/Mpc3Convert.h"
#include "Core/Formats/Mpc/Mpc3Reader.h"
#include "Core/Formats/Mpc/MpcArchive.h"
#include "Core/Formats/Mpc/MpcConvert.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <array>

namespace ProjectScan
{
namespace
{
const std::string notReadable = "MPC file not readable: ";

/** The whole file, or no bytes when it cannot be loaded. */
std::vector<std::uint8_t> loadedBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! loadProjectBytes (file, {}, block).empty())
        return {};
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

/** The archive reader's texts the user is shown as they are; any other is the zip reader's. */
std::string archiveFailure (const std::string& error)
{
    static const std::array<std::string, 4> shown { ".xpa without an .xpj file", "more than one .xpj file in the .xpa",
                                                    "the list of sequences is not readable", "MPC 3 archives are not imported" };
    for (const auto& text : shown)
        if (error == text)
            return notReadable + error;
    return notReadable + "the MPC archive is unreadable";
}

/** The input of a project saved as a folder: its list and the sequence and program files
    directly inside the data folder. */
std::optional<tonvik::MpcInput> folderInput (const juce::File& file, tonvik::MpcProjectFile project, std::string& error)
{
    const auto dataFolder = file.getParentDirectory().getChildFile (file.getFileNameWithoutExtension() + "_[ProjectData]");
    if (! dataFolder.isDirectory())
    {
        error = notReadable + "the folder _[ProjectData] next to the project is missing";
        return std::nullopt;
    }
    const auto listBytes = loadedBytes (dataFolder.getChildFile ("All Sequences & Songs.xal"));
    auto list = tonvik::readMpcSequencesAndSongs (listBytes.data(), listBytes.size());
    if (! list.file)
    {
        error = notReadable + "the list of sequences is not readable";
        return std::nullopt;
    }

    tonvik::MpcInput input;
    input.project = std::move (project);
    input.list = std::move (*list.file);
    input.folder = slashPath (file.getParentDirectory());
    for (const auto& child : dataFolder.findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto name = child.getFileName().toStdString();
        const auto extension = lowerExtension (child);
        // A file that does not load counts as unreadable in the conversion, not as missing.
        if (extension == "sxq")
        {
            if (const auto number = tonvik::mpcSequenceFileNumber (name))
                input.sequences[*number] = loadedBytes (child);
        }
        else if (extension == "xpm")
        {
            input.programs[name] = loadedBytes (child);
        }
    }
    return input;
}

bool modelFromTree (const juce::File& file, const std::string& checksum, tonvik::MpcConversion& conversion, tonvik::XmlNode* convertedTree,
                    FileResult& result)
{
    const auto checked = checkAndModel (*conversion.project, convertedTree, fileFacts (file, "mpc", checksum), result.project);
    if (! checked.problems.empty())
    {
        result.error = checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid);
        return false;
    }
    result.project.importFindings = mergedFindings (conversion.findings, result.project.importFindings);
    result.project.devices = conversion.devices;
    return true;
}

/** The instrument samples where the search moved them, what it found, the headers of the
    probed files and the samples still missing. */
void addSamples (const juce::File& file, tonvik::MpcConversion& conversion, SampleFolderSearch& search, ProbeCache& probes,
                 tonvik::Project& project)
{
    for (auto& sample : conversion.instrumentSamples)
        sample.path = search.redirected (sample.path);
    tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
    search.addFinds (project);
    addSampleHeaders (project, [&] (const std::string& path, tonvik::AudioHeader& header) { return headerFromProbe (probes, path, header); });
    addMissingSamples (project, missingCandidates (conversion.audio, search), file.getParentDirectory());
}

FileResult readMpcInputFile (const juce::File& file, const std::string& checksum, const tonvik::MpcInput& input,
                             SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices, const std::string& scope,
                             std::uint64_t archiveWavCount, tonvik::XmlNode* convertedTree)
{
    SampleFolderSearch search (sampleFolders, sampleChoices, scope);
    ProbeCache probes;
    // The audio of an archive with WAV files inside is not unpacked, so nothing of it is on disk.
    const tonvik::SampleLookup lookup = [&] (const std::string& path)
    {
        return archiveWavCount != 0 ? tonvik::SampleFile {} : probeSample (search.redirected (path), probes);
    };

    auto conversion = tonvik::convertMpc (input, lookup);
    // What the search found is asked for again; the probes of the first run stay.
    if (archiveWavCount == 0 && conversion.project && search.askAll (conversion.audio))
        conversion = tonvik::convertMpc (input, lookup);
    if (! conversion.project)
    {
        juce::Logger::writeToLog ("Scan | MPC | " + file.getFullPathName() + " | " + juce::String (conversion.error));
        return FileResult::failure (notReadable + "sequence file is corrupt");
    }
    if (archiveWavCount == 0)
        search.renameFiles (*conversion.project);

    FileResult result;
    if (! modelFromTree (file, checksum, conversion, convertedTree, result))
        return result;
    auto& project = result.project;
    if (archiveWavCount != 0)
    {
        const tonvik::ImportFinding inArchive { "mpc_archiv_samples", "WAV-Dateien im Archiv", static_cast<std::int64_t> (archiveWavCount) };
        project.importFindings = mergedFindings ({ inArchive }, project.importFindings);
        return result;
    }
    addSamples (file, conversion, search, probes, project);
    return result;
}

/** An MPC 3 project names its samples itself; they lie in the data folder, which need not exist. */
FileResult readMpc3File (const juce::File& file, const std::string& checksum, const std::uint8_t* bytes, std::size_t size,
                         SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices, const std::string& scope,
                         tonvik::XmlNode* convertedTree)
{
    const auto read = tonvik::readMpc3 (bytes, size);
    if (! read.project)
    {
        juce::Logger::writeToLog ("Scan | MPC 3 | " + file.getFullPathName() + " | " + juce::String (read.error));
        return FileResult::failure (notReadable + "the MPC 3 project is damaged or saved in a form Tonvik does not know");
    }
    const auto dataFolder = slashPath (file.getParentDirectory()) + "/" + file.getFileNameWithoutExtension().toStdString() + "_[ProjectData]";

    SampleFolderSearch search (sampleFolders, sampleChoices, scope);
    ProbeCache probes;
    const tonvik::SampleLookup lookup = [&] (const std::string& path) { return probeSample (search.redirected (path), probes); };
    auto conversion = tonvik::convertMpc3 (*read.project, dataFolder, lookup);
    if (search.askAll (conversion.audio))
        conversion = tonvik::convertMpc3 (*read.project, dataFolder, lookup);

    FileResult result;
    if (! modelFromTree (file, checksum, conversion, convertedTree, result))
        return result;
    addSamples (file, conversion, search, probes, result.project);
    return result;
}
} // namespace

FileResult readMpcFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                        const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    juce::MemoryBlock bytes;
    if (auto error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! error.empty())
        return FileResult::failure (std::move (error));
    if (bytes.getSize() == 0)
        return FileResult::failure ("Datei nicht lesbar: " + file.getFullPathName().toStdString());
    const auto checksum = checksumOf (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());

    if (lowerExtension (file) == "xpa")
    {
        auto archive = tonvik::readMpcArchive (data, bytes.getSize(), slashPath (file.getParentDirectory()));
        if (! archive.input)
        {
            juce::Logger::writeToLog ("Scan | MPC archive | " + file.getFullPathName() + " | " + juce::String (archive.error));
            return FileResult::failure (archiveFailure (archive.error));
        }
        bytes.reset();
        return readMpcInputFile (file, checksum, *archive.input, sampleFolders, sampleChoices, projectUid, archive.wavCount, convertedTree);
    }

    auto project = tonvik::readMpcProject (data, bytes.getSize());
    if (project.isMpc3)
        return readMpc3File (file, checksum, data, bytes.getSize(), sampleFolders, sampleChoices, projectUid, convertedTree);
    if (! project.file)
        return FileResult::failure (notReadable + project.error);
    bytes.reset();
    std::string error;
    const auto input = folderInput (file, std::move (*project.file), error);
    if (! input)
        return FileResult::failure (std::move (error));
    return readMpcInputFile (file, checksum, *input, sampleFolders, sampleChoices, projectUid, 0, convertedTree);
}
} // namespace ProjectScan
