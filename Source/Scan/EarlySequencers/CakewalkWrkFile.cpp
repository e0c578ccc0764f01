/*
 * Reads Cakewalk .wrk songs by giving readOnRoad three steps: a head check on the first bytes,
 * parsing into a document kept in the steps object, and conversion, whose tree and findings go to
 * the shared MIDI-only base.
 */
#include "Core/Formats/EarlySequencers/WrkConversion.h"
#include "Core/Formats/EarlySequencers/WrkReader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FormatEntries.h"

#include <cstring>

namespace ProjectScan
{
namespace
{
struct WrkSteps : MidiOnlySteps
{
    tonvik::WrkRead parsed {};

    StepFailure checkHead (const juce::File& file)
    {
        const auto head = readFileHead (file, 9);
        // The head is the eight letters followed by 0x1A. The size is tested first, since a
        // shorter file yields fewer than nine bytes and the comparisons would read past them.
        if (! head || head->bytes.size() < 9 || std::memcmp (head->bytes.data(), "CAKEWALK", 8) != 0 || head->bytes[8] != 0x1A)
            return "kein Cakewalk-Kopf";
        return {};
    }
    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readWrk (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.ok ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        auto conversion = tonvik::convertWrk (parsed.document);
        return took (std::move (conversion.project), std::move (conversion.findings));
    }
};
} // namespace

FileResult readCakewalkWrkFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    // The inner braces fill the base, whose first member is the word the project is stored under.
    WrkSteps steps { { "sonar" } };
    return readOnRoad (file, sonarFormat().textsFor ("wrk"), steps, convertedTree);
}
} // namespace ProjectScan
