#include "Scan/Reason/ReasonFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Reason/ReasonConversion.h"
#include "Core/Formats/Reason/ReasonProperties.h"
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleHead.h"

namespace ProjectScan
{
std::string reasonSampleHeader (const tonvik::ReasonDocument& document, const std::string& path, tonvik::AudioHeader& header)
{
    const auto number = tonvik::reasonAudioStream (path);
    const auto stream = number ? document.audioStreams.find (*number) : document.audioStreams.end();
    if (stream == document.audioStreams.end())
        return "kein Audiostrom im Song fuer diesen Pfad";
    header = { "wav", "ieee-float", stream->second.frames, static_cast<std::int32_t> (stream->second.channels), stream->second.sampleRate, 32 };
    return {};
}

namespace
{
struct ReasonSteps
{
    // The sample headers come from the song's own audio streams.
    static constexpr bool treeUnusedAfterCheck = true;

    decltype (tonvik::readReason (nullptr, 0)) parsed {};
    decltype (tonvik::convertReason (*parsed.document)) conversion {};

    // A song begins "X15_FILE", a locked older one with a sentence of its own, which the read
    // step words.
    static constexpr std::size_t headBytes = 31;
    StepFailure checkHead (const std::uint8_t* head, std::size_t, std::int64_t)
    {
        const std::string_view start (reinterpret_cast<const char*> (head), headBytes);
        return start.starts_with (tonvik::reasonSongTag) || start.starts_with (tonvik::reasonOldSongText) ? StepFailure()
                                                                                                         : StepFailure (tonvik::reasonNotASong);
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readReason (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        // An encrypted song still comes in with what its plain properties say.
        return parsed.document || ! parsed.properties.empty() ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = parsed.document ? tonvik::convertReason (*parsed.document) : tonvik::convertReasonProperties (parsed.properties);
        if (parsed.propertiesDamaged && conversion.project)
            conversion.findings.insert (conversion.findings.begin(), { tonvik::finding ("reason_angaben_beschaedigt"), {}, {} });
        if (parsed.cutOff && conversion.project)
            conversion.findings.insert (conversion.findings.begin(), { tonvik::finding ("reason_datei_abgeschnitten"), {}, {} });
        return conversion.project ? StepFailure() : conversion.error;
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode&) { return {}; }
    std::string formatWord() const { return "reason"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        project.devices = conversion.devices;
        if (parsed.document)
        {
            const auto& document = *parsed.document;
            addSampleHeaders (project, [&document] (const std::string& path, tonvik::AudioHeader& header)
                              { return reasonSampleHeader (document, path, header); });
        }
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    }
};
} // namespace

FileResult readReasonFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&,
                           tonvik::XmlNode* convertedTree)
{
    ReasonSteps steps;
    return readOnRoad (file, reasonFormat().textsFor ("reason"), steps, convertedTree);
}
} // namespace ProjectScan
