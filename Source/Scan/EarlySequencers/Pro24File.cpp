/*
 * Reads Pro-24 songs through the MIDI-only steps; the head check compares a stored number with the
 * file's length, so a wrong file is refused before it is loaded.
 */
#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/EarlySequencers/Pro24Conversion.h"
#include "Core/Formats/EarlySequencers/Pro24Reader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FormatEntries.h"

namespace ProjectScan
{
namespace
{
struct Pro24Steps : MidiOnlySteps
{
    tonvik::Pro24Read parsed {};

    StepFailure checkHead (const juce::File& file)
    {
        const auto head = readFileHead (file, 8);
        // The head size is the file's length minus the big-endian number at offset 4: 10752 bytes
        // with 10000 stored give 752, which passes. The signed 64-bit cast lets a number larger
        // than the file come out negative and not wrap. A file that is short or cannot be opened
        // gives 0, which matches neither size.
        const auto headSize = head && head->bytes.size() == 8 ? head->length - static_cast<std::int64_t> (tonvik::readBe32 (head->bytes.data() + 4)) : 0;
        return headSize == 752 || headSize == 2946 ? StepFailure() : "kein Pro-24-Kopf";
    }
    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readPro24 (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.ok ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        auto conversion = tonvik::convertPro24 (parsed.document);
        return took (std::move (conversion.project), std::move (conversion.findings));
    }
};
} // namespace

FileResult readPro24File (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    Pro24Steps steps { { "cubase" } };
    return readOnRoad (file, cubaseFormat().textsFor ("sng"), steps, convertedTree);
}
} // namespace ProjectScan
