#include "Scan/Mpc/MpcFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Mpc/Mpc3Convert.h"
#include "Core/Formats/Mpc/Mpc3Reader.h"
#include "Core/Formats/Mpc/MpcArchive.h"
#include "Core/Formats/Mpc/MpcConvert.h"
#include "Core/Formats/Mpc/MpcProjectReader.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <array>
#include <cstring>
#include "Scan/Road/LargestFiles.h"

namespace ProjectScan
{
namespace
{
/** The whole file, or no bytes when it cannot be loaded. */
std::vector<std::uint8_t> loadedBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! loadProjectBytes (file, {}, block, largest::sideFile).empty())
        return {};
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

constexpr const char* archiveUnreadable = "the MPC archive is unreadable";

/** The archive reader's reasons the user is shown as they are; any other is the zip reader's. */
std::string archiveFailure (const std::string& error)
{
    static const std::array<std::string, 4> shown { ".xpa without an .xpj file", "more than one .xpj file in the .xpa",
                                                    "the list of sequences is not readable", "MPC 3 archives are not imported" };
    for (const auto& text : shown)
        if (error == text)
            return error;
    return archiveUnreadable;
}

/** The input of a project saved as a folder: its list and the sequence and program files
    directly inside the data folder; why there is none otherwise. */
StepFailure folderInput (const juce::File& file, tonvik::MpcProjectFile project, std::optional<tonvik::MpcInput>& read)
{
    const auto dataFolder = file.getParentDirectory().getChildFile (file.getFileNameWithoutExtension() + "_[ProjectData]");
    if (! dataFolder.isDirectory())
        return "the folder _[ProjectData] next to the project is missing";
    const auto listBytes = loadedBytes (dataFolder.getChildFile ("All Sequences & Songs.xal"));
    auto list = tonvik::readMpcSequencesAndSongs (listBytes.data(), listBytes.size());
    if (! list.file)
        return "the list of sequences is not readable";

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
    read = std::move (input);
    return {};
}

/** The three forms of a project: a folder's project file with its data folder, an archive
    (whose WAV files are not unpacked) and an MPC 3 project, which names its samples itself. */
struct MpcSteps
{
    // The samples were renamed in the tree before the check; later steps read the conversion's lists.
    static constexpr bool treeUnusedAfterCheck = true;

    const juce::File& file;
    SampleFolderSearch search;
    ProbeCache probes {};
    std::optional<tonvik::MpcInput> input {};
    std::uint64_t archiveWavCount = 0;
    std::optional<tonvik::Mpc3Project> mpc3 {};
    tonvik::MpcConversion conversion {};

    // An archive is a zip; a project an XML text, or gzip data for MPC 3.
    static constexpr std::size_t headBytes = 4096;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        if (lowerExtension (file) == "xpa")
            return startsAsZip (head, size) ? StepFailure() : StepFailure (archiveUnreadable);
        const bool mpc3 = std::memcmp (head, tonvik::mpc3Magic, sizeof (tonvik::mpc3Magic)) == 0;
        return mpc3 || mayBeginXml (head, size) ? StepFailure() : StepFailure (tonvik::mpcNotAProject);
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
        if (lowerExtension (file) == "xpa")
        {
            auto archive = tonvik::readMpcArchive (data, bytes.getSize(), slashPath (file.getParentDirectory()));
            if (! archive.input)
            {
                juce::Logger::writeToLog ("Scan | MPC archive | " + file.getFullPathName() + " | " + juce::String (archive.error));
                return archiveFailure (archive.error);
            }
            input = std::move (archive.input);
            archiveWavCount = archive.wavCount;
            return {};
        }

        auto project = tonvik::readMpcProject (data, bytes.getSize());
        if (project.isMpc3)
        {
            auto read = tonvik::readMpc3 (data, bytes.getSize());
            if (! read.project)
            {
                juce::Logger::writeToLog ("Scan | MPC 3 | " + file.getFullPathName() + " | " + juce::String (read.error));
                return "the MPC 3 project is damaged or saved in a form Tonvik does not know";
            }
            mpc3 = std::move (read.project);
            return {};
        }
        if (! project.file)
            return project.error;
        return folderInput (file, std::move (*project.file), input);
    }
    StepFailure convert (const juce::File&)
    {
        // The audio of an archive with WAV files inside is not unpacked, so nothing of it is on disk.
        const tonvik::SampleLookup lookup = [this] (const std::string& path)
        {
            return archiveWavCount != 0 ? tonvik::SampleFile {} : probeSample (search.redirected (path), probes);
        };
        const auto dataFolder = slashPath (file.getParentDirectory()) + "/" + file.getFileNameWithoutExtension().toStdString() + "_[ProjectData]";
        const auto converted = [&] { return mpc3 ? tonvik::convertMpc3 (*mpc3, dataFolder, lookup) : tonvik::convertMpc (*input, lookup); };

        conversion = converted();
        // What the search found is asked for again; the probes of the first run stay.
        if (archiveWavCount == 0 && conversion.project && search.askAll (conversion.audio))
            conversion = converted();
        if (! conversion.project)
        {
            juce::Logger::writeToLog ("Scan | MPC | " + file.getFullPathName() + " | " + juce::String (conversion.error));
            return "sequence file is corrupt";
        }
        return {};
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)
    {
        // An MPC 3 project's samples are where it says; the search only confirmed them.
        if (archiveWavCount == 0 && ! mpc3)
            search.renameFiles (tree);
        return {};
    }
    std::string formatWord() const { return "mpc"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        project.devices = conversion.devices;
        if (archiveWavCount != 0)
        {
            const tonvik::ImportFinding inArchive { tonvik::finding ("mpc_archiv_samples"), "WAV-Dateien im Archiv", static_cast<std::int64_t> (archiveWavCount) };
            project.importFindings = mergedFindings ({ inArchive }, project.importFindings);
            return;
        }
        addSamples (conversion, search, probes, project, file);
    }

    /** The instrument samples where the search moved them, what it found, the headers of the
        probed files and the samples still missing. */
    static void addSamples (tonvik::MpcConversion& conversion, SampleFolderSearch& search, ProbeCache& probes, tonvik::Project& project,
                            const juce::File& file)
    {
        for (auto& sample : conversion.instrumentSamples)
            sample.path = search.redirected (sample.path);
        tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
        search.addFinds (project);
        addSampleHeaders (project, [&] (const std::string& path, tonvik::AudioHeader& header) { return headerFromProbe (probes, path, header); });
        addMissingSamples (project, missingCandidates (conversion.audio, search), file.getParentDirectory());
    }
};
} // namespace

FileResult readMpcFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                        const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    MpcSteps steps { file, SampleFolderSearch (sampleFolders, sampleChoices, projectUid) };
    return readOnRoad (file, mpcFormat().textsFor ("xpj"), steps, convertedTree);
}
} // namespace ProjectScan
