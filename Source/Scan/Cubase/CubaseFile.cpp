/*
 * Reads a Cubase or Nuendo project as a set of steps handed to readOnRoad. The steps pass their
 * results on through members of CubaseSteps: read fills the parsed document, convert turns it into
 * a tree, findAudio creates the audio search on it, and complete draws on all three. Each step
 * therefore depends on the success of the ones before it.
 */
#include "Scan/Cubase/CubaseFile.h"

#include "Core/Formats/Cubase/CubaseContainer.h"
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "Scan/Cubase/CubaseAudioFiles.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/FormatEntries.h"

namespace ProjectScan
{
namespace
{
struct CubaseSteps
{
    // A RIFF or RIF2 container of the form "NUND", whose tag follows the container's length.
    static constexpr std::size_t headBytes = 16;
    // The tag sits at 4 + 4 = 8 after a four-byte length and at 4 + 8 = 12 after an eight-byte
    // one, so the last byte looked at is the sixteenth. The size argument is ignored: the caller
    // must supply headBytes bytes.
    StepFailure checkHead (const std::uint8_t* head, std::size_t, std::int64_t)
    {
        const bool riff = std::memcmp (head, tonvik::cubaseRiffTag, 4) == 0, rif2 = std::memcmp (head, tonvik::cubaseRif2Tag, 4) == 0;
        const auto form = [head] (std::size_t at) { return std::memcmp (head + at, tonvik::cubaseFormTag, 4) == 0; };
        return (riff && form (8)) || (rif2 && form (12)) ? StepFailure() : StepFailure (tonvik::cubaseNotAContainer);
    }

    // The audio search takes what it needs of the tree before the check.
    static constexpr bool treeUnusedAfterCheck = true;

    // The first four members are filled by position in readCubaseFile, so their order matters.
    // projectUid is a reference, and the caller's string must outlive the steps.
    SampleFolders* sampleFolders;
    const SampleChoiceTable* sampleChoices;
    const std::string& projectUid;
    bool nuendoFile;
    // The calls inside decltype are never run; they only name the result types.
    decltype (tonvik::readCubase (nullptr, 0)) parsed {};
    decltype (tonvik::convertCubase (*parsed.document)) conversion {};
    // Empty until findAudio, because the search needs the project file to be built.
    std::optional<CubaseAudioSearch> audio {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readCubase (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.document ? StepFailure() : parsed.error;
    }
    // Moves the text out, so it can be fetched only once.
    std::string diagnosis() { return std::move (parsed.diagnosis); }
    // Only the error text is moved away; the conversion itself stays in the member for the later
    // steps.
    StepFailure convert (const juce::File&) { return failureOf (std::move ((conversion = tonvik::convertCubase (*parsed.document)).error)); }
    tonvik::XmlNode& tree() { return *conversion.project; }
    // The tree argument goes unused because apply reaches the same tree through the conversion.
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode&)
    {
        audio.emplace (file, sampleFolders, sampleChoices, projectUid);
        return failureOf (audio->apply (conversion));
    }
    // The application named in the document outranks the extension: a ".cpr" written by "Nuendo"
    // gives "nuendo". The extension decides only when no application was read.
    std::string formatWord() const
    {
        if (const auto& application = parsed.document->application)
            return application->starts_with ("Nuendo") ? "nuendo" : "cubase";
        return nuendoFile ? "nuendo" : "cubase";
    }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        auto& document = *parsed.document;
        project.devices = std::move (document.devices);
        // An offset that was not read is stored as unknown with a reason, which keeps it apart
        // from a real offset of 0.
        project.barOffset = document.barOffset ? tonvik::Value<std::int32_t>::of (*document.barOffset)
                                               : tonvik::Value<std::int32_t>::none ("Taktversatz nicht gelesen");
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        audio->finish (project);
    }
};
} // namespace

FileResult readCubaseFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    CubaseSteps steps { sampleFolders, sampleChoices, projectUid, lowerExtension (file) == "npr" };
    // ".npr" files use the "cpr" texts as well, since the Nuendo entry defines none.
    return readOnRoad (file, cubaseFormat().textsFor ("cpr"), steps, convertedTree);
}
} // namespace ProjectScan
