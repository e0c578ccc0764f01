/*
 * Reads Notator and Creator songs and pattern files with one set of steps. A flag taken from the
 * extension picks the head test, the parser and the converter, and both branches meet again when
 * the converted tree and findings go to the shared base.
 */
#include "Core/Formats/EarlySequencers/NotatorConversion.h"
#include "Core/Formats/EarlySequencers/NotatorReader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/FormatEntries.h"

namespace ProjectScan
{
namespace
{
/** Songs (".son") and pattern files (".pat") differ in their head, reader and converter. */
struct NotatorSteps : MidiOnlySteps
{
    // Must be set before the first step and stay as it is: read fills just one of the two results
    // below, and convert dereferences the one this flag points to.
    bool patternFile = false;
    tonvik::NotatorRead song {};
    tonvik::NotatorPatternRead pattern {};

    StepFailure checkHead (const juce::File& file)
    {
        const auto head = readFileHead (file, patternFile ? 44 : 6);
        bool known = false;
        if (head)
        {
            const auto& b = head->bytes;
            // The size comes first in both tests, so no index goes past a short head. Six bytes
            // starting 3B 9E and ending 06 50 pass as a song whatever bytes 2 and 3 are.
            known = patternFile ? b.size() == 44 && b[2] == 0x2C
                                : b.size() == 6 && b[0] == 0x3B && b[1] == 0x9E && b[4] == 0x06 && b[5] == 0x50;
        }
        return known ? StepFailure() : "kein Notator-Kopf";
    }
    StepFailure read (juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
        if (patternFile)
        {
            pattern = tonvik::readNotatorPatternFile (data, bytes.getSize());
            return pattern.tracks ? StepFailure() : pattern.error;
        }
        song = tonvik::readNotatorSong (data, bytes.getSize());
        return song.song ? StepFailure() : song.error;
    }
    StepFailure convert (const juce::File&)
    {
        auto conversion = patternFile ? tonvik::convertNotatorPattern (*pattern.tracks) : tonvik::convertNotatorSong (*song.song);
        return took (std::move (conversion.project), std::move (conversion.findings));
    }
};
} // namespace

FileResult readNotatorFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    // An extension other than "pat" is read as a song. Both kinds are stored as "logic" and use
    // the texts of "son".
    NotatorSteps steps { { "logic" }, lowerExtension (file) == "pat" };
    return readOnRoad (file, logicFormat().textsFor ("son"), steps, convertedTree);
}
} // namespace ProjectScan
