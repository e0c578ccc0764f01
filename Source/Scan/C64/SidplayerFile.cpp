#include "Scan/C64/SidplayerFile.h"

#include "Core/Formats/Sidplayer/SidplayerConversion.h"
#include "Core/Formats/Sidplayer/SidplayerSong.h"
#include "Core/Bytes/Sha256.h"
#include "Scan/Road/ReaderSteps.h"

#include <algorithm>
#include <set>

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
        if (candidate.getFileExtension().equalsIgnoreCase (".str") && candidate.getFileNameWithoutExtension().equalsIgnoreCase (stem))
            found.add (candidate);
    }
    return found;
}
} // namespace

FileResult readSidplayerFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (! loadProjectBytes (file, "", bytes).empty())
    {
        result.error = "The Sidplayer file could not be read";
        return result;
    }
    if (tonvik::isFinaleNotationFile (bytesOf (bytes), bytes.getSize()))
    {
        result.error = "This is a Finale or MakeMusic notation file; Finale files are not imported";
        return result;
    }
    auto read = tonvik::readSidplayer (bytesOf (bytes), bytes.getSize(), false);
    if (! read.error.empty())
    {
        result.error = read.error;
        return result;
    }

    auto facts = fileFacts (file, "c64", {});
    juce::MemoryBlock checksumInput (bytes);
    std::vector<tonvik::ImportFinding> findings;
    std::optional<tonvik::SidplayerRead> stereo;

    const auto sidecars = stereoFiles (file);
    if (sidecars.size() > 1)
        findings.push_back ({ "sidplayer_str_uneindeutig", "Multiple same-name STR sidecars were found", 1 });
    else if (sidecars.size() == 1)
    {
        juce::MemoryBlock strBytes;
        if (! loadProjectBytes (sidecars[0], "", strBytes).empty())
            findings.push_back ({ "sidplayer_str_unlesbar", strUnreadable, 1 });
        else
        {
            const std::uint8_t separator = 0xFF;
            checksumInput.append (&separator, 1);
            checksumInput.append (strBytes.getData(), strBytes.getSize());
            facts.modified = std::max<std::int64_t> (facts.modified, sidecars[0].getLastModificationTime().toMilliseconds());
            facts.size += static_cast<std::int64_t> (strBytes.getSize());
            stereo = tonvik::readSidplayer (bytesOf (strBytes), strBytes.getSize(), false);
        }
    }
    facts.checksum = checksumOf (checksumInput);

    const bool stereoUsable = stereo && stereo->error.empty();
    auto voices = std::move (read.voices);
    bool mayJoin = true;
    if (! holdsNotes (voices) && ! (stereoUsable && canAppendStr (voices, stereo->voices) && holdsNotes (stereo->voices)))
    {
        voices = tonvik::readSidplayer (bytesOf (bytes), bytes.getSize(), true).voices;
        mayJoin = false;
    }
    if (stereo)
    {
        if (mayJoin && stereoUsable && canAppendStr (voices, stereo->voices))
            voices.insert (voices.end(), stereo->voices.begin(), stereo->voices.end());
        else
            findings.push_back ({ "sidplayer_str_unlesbar", strUnreadable, 1 });
    }

    auto conversion = tonvik::convertSidplayer (voices);
    if (! conversion.project)
    {
        result.error = "The Sidplayer file contains no readable notes";
        return result;
    }
    const auto checked = checkAndModel (*conversion.project, convertedTree, facts, result.project);
    if (! checked.problems.empty())
    {
        result.error = "Converted Sidplayer project could not be read";
        return result;
    }
    findings.insert (findings.end(), conversion.findings.begin(), conversion.findings.end());
    result.project.importFindings = mergedFindings (findings, result.project.importFindings);
    return result;
}
} // namespace ProjectScan
