/*
 * Recognises and reads one JSON-based project format. Reading runs through a steps object that
 * passes the parsed document to the conversion and the conversion's audio references to a search
 * over candidate paths. There are two ways in: readMorningDawFile() starts from the file, while
 * morningDawProject() starts from a conversion already made and goes through convertOnRoad. Both
 * share the same audio and completion steps.
 */
#include "Scan/MorningDaw/MorningDawFile.h"

#include "Core/Formats/MorningDaw/MdAudio.h"
#include "Core/Formats/MorningDaw/MorningDawReader.h"
#include "Core/Formats/MorningDaw/MorningDawRecognition.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleHead.h"
#include "Scan/Road/LargestFiles.h"

namespace ProjectScan
{
namespace
{
/** The first candidate that is a file here with a readable audio header. */
tonvik::MdAudioResolution resolved (const std::vector<std::string>& candidates)
{
    // The order of the candidates decides: the first usable one wins, and a file that exists but
    // has an unreadable header is passed over for the next.
    for (const auto& path : candidates)
    {
        // A drive path of another computer would otherwise be taken as relative to the working folder.
        if (! storedPathHere (path))
            continue;
        const juce::File file (pathKey (path));
        tonvik::AudioHeader header;
        if (file.existsAsFile() && readHeadFromFile (file, header).empty())
            return { file.getFullPathName().toStdString(), header };
    }
    // The empty resolution stands for "not found" and still takes its place in the caller's list.
    return {};
}

/** The read and conversion of a project, or a conversion handed in. */
struct MorningDawSteps
{
    // The closing step reads the conversion's devices and texts only.
    static constexpr bool treeUnusedAfterCheck = true;

    // Held as a reference, so the folder text must outlive the steps. The conversion comes second
    // so that it can be given directly in the braces when it already exists.
    const std::string& samplesFolder;
    tonvik::MdConversion conversion {};
    tonvik::MdRead parsed {};

    // A project is a JSON object.
    static constexpr std::size_t headBytes = 4096;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        return mayBeginJsonObject (head, size) ? StepFailure() : StepFailure (tonvik::mdNotAProject);
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readMorningDaw (static_cast<const char*> (bytes.getData()), bytes.getSize());
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        // With a conversion handed in there is no parsed document; the conversion then stays as it
        // is and only its project is tested.
        if (parsed.document)
            conversion = tonvik::convertMorningDaw (*parsed.document);
        return conversion.project ? StepFailure() : "the project has no readable notes or audio clips";
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        const auto projectFolder = file.getParentDirectory().getFullPathName().toStdString();
        std::vector<tonvik::MdAudioResolution> resolutions;
        // Each reference adds one entry, found or not, so that resolutions and references stay in
        // step.
        for (const auto& reference : conversion.audio)
            resolutions.push_back (resolved (tonvik::mdAssetCandidates (reference.asset, projectFolder, samplesFolder)));
        return failureOf (tonvik::applyMdAudio (conversion.audio, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "morningdaw"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        project.devices = std::move (conversion.devices);
        // An empty title, author or description leaves the value already in the project.
        if (! conversion.title.empty())
            project.title = std::move (conversion.title);
        if (! conversion.author.empty())
            project.artist = std::move (conversion.author);
        if (! conversion.description.empty())
            project.comment = std::move (conversion.description);
        // The project may already hold findings from the model step, so the two lists are merged.
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    }
};

const RoadTexts& morningDawTexts()
{
    return morningDawFormat().textsFor ("mdproject");
}
} // namespace

bool looksLikeMorningDawFile (const juce::File& file)
{
    // The walk asks this of every such file: a head that starts no JSON object ends it unloaded.
    if (const auto head = readFileHead (file, MorningDawSteps::headBytes); ! head || ! mayBeginJsonObject (head->bytes.data(), head->bytes.size()))
        return false;
    juce::MemoryBlock bytes;
    // Only whether an error came back matters here, so the text put before it is empty.
    if (! loadProjectBytes (file, {}, bytes, largest::document).empty())
        return false;
    return tonvik::looksLikeMorningDaw (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

const std::string& morningDawSamplesFolder()
{
    // A static, so the returned reference stays valid for the steps that hold it, also when it
    // comes in through the default argument of readMorningDawFile().
    static const std::string folder = "/Applications/MorningDaw.app/Contents/Resources/assets/samples";
    return folder;
}

FileResult readMorningDawFile (const juce::File& file, tonvik::XmlNode* convertedTree, const std::string& samplesFolder)
{
    MorningDawSteps steps { samplesFolder };
    return readOnRoad (file, morningDawTexts(), steps, convertedTree);
}

FileResult morningDawProject (const juce::File& file, const std::string& checksum, tonvik::MdConversion conversion,
                              tonvik::XmlNode* convertedTree, const std::string& samplesFolder)
{
    // Fills the first two members in order; `parsed` stays without a document, which makes
    // convert() keep this conversion.
    MorningDawSteps steps { samplesFolder, std::move (conversion) };
    // The checksum is passed along because no file bytes are loaded here to compute it from.
    return convertOnRoad (file, morningDawTexts(), steps, checksum, convertedTree);
}
} // namespace ProjectScan
