/*
 * Reads Cubase song and arrangement files through the steps of readOnRoad. The extension picks one
 * of two parsers; both deliver the same type, so a single conversion serves them. What is common
 * to the early sequencer formats comes from MidiOnlySteps.
 */
#include "Core/Formats/EarlySequencers/CubaseSong.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/FormatEntries.h"

namespace ProjectScan
{
namespace
{
struct CubaseSongSteps : MidiOnlySteps
{
    bool arrangement = false;
    tonvik::CubaseSongRead parsed {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
        // The choice rests on the extension alone, not on the bytes. A result without a song is
        // the failure, and only then is its error used.
        parsed = arrangement ? tonvik::readCubaseArrangement (data, bytes.getSize()) : tonvik::readCubaseSong (data, bytes.getSize());
        return parsed.song ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        auto conversion = tonvik::convertCubaseSong (*parsed.song);
        // Project and findings are moved into the base, which leaves the local conversion spent.
        return took (std::move (conversion.project), std::move (conversion.findings));
    }
};
} // namespace

FileResult readCubaseSongFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* convertedTree)
{
    // The inner braces fill the base class, the second value sets arrangement. Anything but "arr"
    // is read as a song.
    CubaseSongSteps steps { { "cubase" }, lowerExtension (file) == "arr" };
    return readOnRoad (file, cubaseFormat().textsFor ("all"), steps, convertedTree);
}
} // namespace ProjectScan
