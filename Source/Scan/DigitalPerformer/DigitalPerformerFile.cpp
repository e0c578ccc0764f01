/*
 * Recognises Digital Performer documents by their first bytes and reads them into a project.
 * Reading is left to readOnRoad, which is handed a steps object; its steps share state through the
 * parse result and the conversion, so parsing has to come before converting, and converting before
 * the tree, the audio or the closing step is touched. For the audio, a reference becomes a list of
 * candidate paths, and the first candidate with a readable header becomes the resolution that the
 * importer writes into the tree.
 */
#include "Scan/DigitalPerformer/DigitalPerformerFile.h"

#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleHead.h"

#include <array>

namespace ProjectScan
{
namespace
{
const juce::String audioFolderName = "Audio Files";

/** The first location that is a file with a readable header; an empty resolution when none. */
tonvik::DpAudioResolution resolved (const std::vector<juce::File>& locations)
{
    for (const auto& location : locations)
    {
        // Declared inside the loop, so a header partly filled by a failed read cannot leak into
        // the next location.
        tonvik::AudioHeader header;
        if (location.existsAsFile() && readHeadFromFile (location, header).empty())
            return { location.getFullPathName().toStdString(), header };
    }
    return {};
}

/** Where the file of a reference may be, in the order they are tried. */
std::vector<juce::File> locationsOf (const tonvik::DpConversion::AudioReference& reference, const juce::File& projectFolder)
{
    // For kick.wav in a project folder /Song/Autosaves the order is /Song/Autosaves/Audio
    // Files/kick.wav, then /Song/Audio Files/kick.wav, then the stored place.
    std::vector<juce::File> locations;
    const auto name = juce::String::fromUTF8 (reference.fileName.c_str());
    if (name.isNotEmpty())
    {
        locations.push_back (projectFolder.getChildFile (audioFolderName).getChildFile (name));
        // An autosave keeps using the audio of the project it belongs to.
        if (projectFolder.getFileName() == "Autosaves")
            locations.push_back (projectFolder.getParentDirectory().getChildFile (audioFolderName).getChildFile (name));
    }
    if (! reference.storedPath.empty() && ! reference.storedBaseFolder.empty())
    {
        auto stored = reference.storedPath;
        // getChildFile takes a path with a leading slash as absolute and would ignore the base, so
        // "/Takes/kick.wav" becomes "Takes/kick.wav". A path of slashes alone ends up empty, since
        // erase up to npos removes everything.
        stored.erase (0, stored.find_first_not_of ('/'));
        const auto base = juce::String::fromUTF8 (reference.storedBaseFolder.c_str());
        if (juce::File::isAbsolutePath (base))
            locations.push_back (juce::File (base).getChildFile (juce::String::fromUTF8 (stored.c_str())));
    }
    return locations;
}
} // namespace

bool looksLikeDigitalPerformerFile (const juce::File& file)
{
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return false;
    std::array<std::uint8_t, tonvik::dpSignature.offset + tonvik::dpSignature.size> head {};
    const auto count = opened.stream->read (head.data(), static_cast<int> (head.size()));
    // The count is tested before the cast, because a negative result of read would turn into a
    // huge size.
    return count > 0 && tonvik::looksLikeDigitalPerformer (head.data(), static_cast<std::size_t> (count));
}

namespace
{
struct DigitalPerformerSteps
{
    // The audio is written into the tree before the check; the closing step reads the conversion's lists.
    static constexpr bool treeUnusedAfterCheck = true;

    // Held by reference, so the importer must outlive the steps. The header's default argument
    // does, as it lives until the full expression of the call ends.
    const tonvik::DpImporter& importer;
    tonvik::DpRead parsed {};
    tonvik::DpConversion conversion {};

    StepFailure checkHead (const juce::File& file)
    {
        return looksLikeDigitalPerformerFile (file) ? StepFailure() : "Not a Digital Performer project";
    }
    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = importer.read (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = importer.convert (*parsed.document);
        // From here on only the conversion may be used; parsed.document must not be dereferenced
        // again.
        parsed.document.reset();
        return conversion.project ? StepFailure() : "the project has no readable notes or audio clips";
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        const auto projectFolder = file.getParentDirectory();
        std::vector<tonvik::DpAudioResolution> resolutions;
        // One entry goes in for each reference and in the same order, an empty one where nothing
        // was found, because applyAudio gets the two lists side by side.
        resolutions.reserve (conversion.audio.size());
        for (const auto& reference : conversion.audio)
            resolutions.push_back (resolved (locationsOf (reference, projectFolder)));
        return failureOf (importer.applyAudio (conversion.audio, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "digitalperformer"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        project.devices = conversion.devices;
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    }
};
} // namespace

FileResult readDigitalPerformerFile (const juce::File& file, tonvik::XmlNode* convertedTree, const tonvik::DpImporter& importer)
{
    DigitalPerformerSteps steps { importer };
    // The texts are looked up under "perf" whatever the file's own extension, as the three
    // extensions share one entry.
    return readOnRoad (file, digitalPerformerFormat().textsFor ("perf"), steps, convertedTree);
}
} // namespace ProjectScan
