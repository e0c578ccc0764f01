/*
 * Reads a Sidplayer song together with the stereo file that may lie beside it. SidplayerSteps
 * holds what the stages share: read gathers the voices of one or both files along with findings
 * and checksum bytes, convert turns the voices into a tree, sourceFacts describes the joined
 * source, and complete adds the findings. Trouble with the stereo file never fails the song; it
 * leaves a finding, and the song goes on with its own voices.
 */
#include "Scan/C64/SidplayerFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/C64/SidplayerConversion.h"
#include "Core/Formats/C64/SidplayerSong.h"
#include "Scan/Road/FormatEntries.h"

#include <algorithm>
#include <set>
#include "Scan/Road/LargestFiles.h"

namespace ProjectScan
{
namespace
{
constexpr const char* strUnreadable = "The stereo voice file could not be read. Voices 4 to 6 were not imported";

const std::uint8_t* bytesOf (const juce::MemoryBlock& block)
{
    return static_cast<const std::uint8_t*> (block.getData());
}

bool holdsNotes (const std::vector<tonvik::SidplayerVoice>& voices)
{
    return std::any_of (voices.begin(), voices.end(), [] (const auto& voice) { return ! voice.notes.empty(); });
}

// Being a set of time and value, it ignores which voice made the change and how often: three
// voices that set the value 96 at jiffy 0 give one pair. Two files can so be compared even when
// they spread their tempo changes over different voices.
std::set<std::pair<std::uint64_t, std::uint8_t>> tempoEvents (const std::vector<tonvik::SidplayerVoice>& voices)
{
    std::set<std::pair<std::uint64_t, std::uint8_t>> events;
    for (const auto& voice : voices)
        for (const auto& tempo : voice.tempos)
            events.insert ({ tempo.jiffy, tempo.value });
    return events;
}

/** Without JIF both files run on the same clock. With it, the stereo voices are placed on the
    jiffies of the first file, which holds only when both files change tempo alike and the
    stereo voices use no length that depends on state the first file does not share. */
bool canAppendStr (const std::vector<tonvik::SidplayerVoice>& mus, const std::vector<tonvik::SidplayerVoice>& str)
{
    const auto jif = [] (const auto& voice) { return voice.usesJif; };
    // A single voice with JIF in either file is enough to require the stricter tests below.
    if (std::none_of (mus.begin(), mus.end(), jif) && std::none_of (str.begin(), str.end(), jif))
        return true;
    if (std::any_of (str.begin(), str.end(), [] (const auto& voice) { return voice.usesUtilityLength || voice.usesSixtyFourths; }))
        return false;
    return tempoEvents (mus) == tempoEvents (str);
}

/** The ".str" files beside the song whose names equal the song's, letter case aside. */
juce::Array<juce::File> stereoFiles (const juce::File& song)
{
    juce::Array<juce::File> found;
    const auto stem = song.getFileNameWithoutExtension();
    for (const auto& entry : juce::RangedDirectoryIterator (song.getParentDirectory(), false, "*", juce::File::findFiles))
    {
        const auto& candidate = entry.getFile();
        // Where file names are case-sensitive, "song.str" and "Song.STR" can both lie beside
        // "song.mus". Both are returned, so the callers have to deal with more than one match.
        if (candidate.getFileExtension().equalsIgnoreCase (".str") && candidate.getFileNameWithoutExtension().equalsIgnoreCase (stem))
            found.add (candidate);
    }
    return found;
}
} // namespace

// Gives a file only when the match is unique. With two candidates it returns nothing, just as read
// joins neither of them.
std::optional<juce::File> sidplayerStereoFile (const juce::File& song)
{
    if (! song.getFileExtension().equalsIgnoreCase (".mus"))
        return std::nullopt;
    const auto found = stereoFiles (song);
    return found.size() == 1 ? std::optional<juce::File> (found[0]) : std::nullopt;
}

namespace
{
/** A song and, when one lies beside it, its stereo file, whose voices 4 to 6 join the song's
    and whose bytes join its source facts. */
struct SidplayerSteps
{
    // The closing steps read only the findings and the joined bytes.
    static constexpr bool treeUnusedAfterCheck = true;

    // A reference, so the caller's file must outlive the steps. It is kept because read receives
    // only bytes and needs the path to look for the stereo file.
    const juce::File& song;
    std::vector<tonvik::SidplayerVoice> voices {};
    std::vector<tonvik::ImportFinding> findings {};
    juce::MemoryBlock checksumInput {};
    std::optional<juce::File> joinedStereo {};
    std::int64_t stereoSize = 0;
    tonvik::SidplayerConversion conversion {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        // Asked before the Sidplayer parse, so that a notation file gets a message of its own
        // instead of a parse error.
        if (tonvik::isFinaleNotationFile (bytesOf (bytes), bytes.getSize()))
            return "This is a Finale or MakeMusic notation file; Finale files are not imported";
        auto read = tonvik::readSidplayer (bytesOf (bytes), bytes.getSize(), false);
        if (! read.error.empty())
            return read.error;

        // A copy, because the stereo bytes are appended to it while the song's own bytes may be
        // parsed a second time below.
        checksumInput = bytes;
        std::optional<tonvik::SidplayerRead> stereo;
        const auto sidecars = stereoFiles (song);
        if (sidecars.size() > 1)
            findings.push_back ({ tonvik::finding ("sidplayer_str_uneindeutig"), "Multiple same-name STR sidecars were found", 1 });
        else if (sidecars.size() == 1)
        {
            juce::MemoryBlock strBytes;
            if (! loadProjectBytes (sidecars[0], "", strBytes, largest::c64).empty())
                findings.push_back ({ tonvik::finding ("sidplayer_str_unlesbar"), strUnreadable, 1 });
            else
            {
                // Marks in the checksum where the song ends. Without it "AB" with "C" and "A" with
                // "BC" would give the same input.
                const std::uint8_t separator = 0xFF;
                checksumInput.append (&separator, 1);
                checksumInput.append (strBytes.getData(), strBytes.getSize());
                // Set as soon as the file is loaded, even if its voices are turned down later, so
                // a change to the stereo file always shows in the source facts.
                joinedStereo = sidecars[0];
                stereoSize = static_cast<std::int64_t> (strBytes.getSize());
                stereo = tonvik::readSidplayer (bytesOf (strBytes), strBytes.getSize(), false);
            }
        }

        const bool stereoUsable = stereo && stereo->error.empty();
        voices = std::move (read.voices);
        bool mayJoin = true;
        // True when the song has no notes and no stereo file can bring any. The song is then
        // parsed again with the last argument set to true, and the stereo voices are kept out of
        // that result.
        if (! holdsNotes (voices) && ! (stereoUsable && canAppendStr (voices, stereo->voices) && holdsNotes (stereo->voices)))
        {
            voices = tonvik::readSidplayer (bytesOf (bytes), bytes.getSize(), true).voices;
            mayJoin = false;
        }
        // stereo is empty when the file was missing, ambiguous or not loadable. Those cases were
        // settled above, so no second finding is added here.
        if (stereo)
        {
            if (mayJoin && stereoUsable && canAppendStr (voices, stereo->voices))
                voices.insert (voices.end(), stereo->voices.begin(), stereo->voices.end());
            else
                findings.push_back ({ tonvik::finding ("sidplayer_str_unlesbar"), strUnreadable, 1 });
        }
        return {};
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertSidplayer (voices);
        return conversion.project ? StepFailure() : failedWithoutReason();
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    std::string formatWord() const { return "c64"; }
    StepFailure sourceFacts (const juce::File&, tonvik::SourceFacts& facts)
    {
        // Needs read to have run. The sum covers both files, the time is the later of the two, and
        // the sizes are added without the separator: 4000 and 1500 bytes give 5500.
        facts.checksum = checksumOf (checksumInput);
        if (joinedStereo)
        {
            facts.modified = std::max<std::int64_t> (facts.modified, joinedStereo->getLastModificationTime().toMilliseconds());
            facts.size += stereoSize;
        }
        return {};
    }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        findings.insert (findings.end(), conversion.findings.begin(), conversion.findings.end());
        project.importFindings = mergedFindings (findings, project.importFindings);
    }
};
} // namespace

FileResult readSidplayerFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    SidplayerSteps steps { file };
    return readOnRoad (file, c64Format().textsFor ("mus"), steps, convertedTree);
}
} // namespace ProjectScan
