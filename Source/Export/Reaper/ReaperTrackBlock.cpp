/*
 * Turns one track of the export plan into the text of a REAPER "<TRACK" block. appendTrack fixes
 * the order (name, folder line, levels, routing, MIDI items, plugins, audio items), and the item
 * writers append to the same string. Positions arrive in beats and pass through the tempo map to
 * become seconds. A section that cannot be written is recorded in the shared ProjectWriteResult
 * and the track goes on without it, so the checks of an item come before its first append.
 */
#include "Export/Reaper/ReaperTrackBlock.h"

#include "Core/Encoders/Plan/TempoPoints.h"
#include "Core/Bytes/NumberText.h"
#include "Core/PluginStates/ReaperPluginBlock.h"
#include "Export/Reaper/ReaperMidiSource.h"
#include "Export/Reaper/ReaperPluginWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace
{
// A value that plainNumberText gives no text for becomes empty text, which would leave a project
// line short of a field. The item writers for sections therefore test position and length before
// they call this.
std::string numberText (double value)
{
    return tonvik::plainNumberText (value).value_or (std::string());
}

// NaN and both infinities fail, as does a negative value; zero passes, since an item may start at
// the very beginning.
bool isFiniteAtLeastZero (double value)
{
    return std::isfinite (value) && value >= 0;
}

void replaceAll (std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that holds `from` is not
    // replaced again. `from` must not be empty, because empty text is found at every position.
    for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
        text.replace (at, from.size(), to);
}

/** REAPER's source type for a sample file's extension; empty for a type it is not given. */
std::string sourceTypeOf (const juce::File& file)
{
    // Lower case first, so "KICK.WAV" and "kick.wav" get the same type. AIFF files share the WAVE
    // type.
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == ".wav" || extension == ".wave" || extension == ".aif" || extension == ".aiff")
        return "WAVE";

    if (extension == ".flac")
        return "FLAC";

    if (extension == ".mp3")
        return "MP3";

    if (extension == ".ogg")
        return "VORBIS";

    return {};
}

/** The colour line of an item for a "#RRGGBB" text; empty for any other text. */
std::string colourLine (const std::string& colour)
{
    // The length and digit checks also protect std::stol below, which throws on text it cannot
    // read.
    if (colour.size() != 7 || colour[0] != '#'
        || ! std::all_of (colour.begin() + 1, colour.end(), [] (unsigned char c) { return std::isxdigit (c) != 0; }))
        return {};

    // Bit 24 lies above the six hex digits, so setting it leaves the colour intact: "#FF8000" is
    // 16744448 and is written as 33521664, and black is written as 16777216 instead of 0.
    const auto value = std::stol (colour.substr (1), nullptr, 16) | 0x1000000;
    return "      COLOR " + std::to_string (value) + " B\n";
}

bool isLoose (const tonvikExport::Note& note, const tonvikExport::Track& track)
{
    // With two sections, notes of section 0 and 1 belong to them, while -1 and 2 are loose.
    // writeMidiItems relies on this test to keep its list index in range.
    return note.section < 0 || static_cast<std::size_t> (note.section) >= track.midiSections.size();
}

// One MIDI item before its times are converted: `start` and `end` are in beats.
struct MidiItem
{
    double start = 0;

    /** Absent: after the item's last note. */
    std::optional<double> end;

    std::string name;
    std::string colour;
    bool muted = false;
};

using NoteList = std::vector<const tonvikExport::Note*>;

// Appends one whole item or nothing: an invalid position or length is recorded as omitted before
// any text is added.
void writeMidiItem (std::string& text, const NoteList& notes, const MidiItem& item, const tonvik::TempoMap& clock,
                    ProjectWriteResult& result)
{
    // Starting from the item's own start means that an item with neither an end nor notes gets
    // length zero and is omitted. An item at beat 4 with one note at beat 6 of length 2 ends at
    // beat 8; at a steady 120 beats per minute that is position 2 and length 2 seconds.
    auto end = item.start;

    if (item.end)
        end = *item.end;
    else
        for (const auto* note : notes)
            end = std::max (end, note->start + note->length);

    // Both ends are converted and then subtracted, because a tempo change inside the item makes
    // its length in seconds depend on where it lies.
    const auto startSeconds = clock.secondsAtBeat (item.start);
    const auto length = clock.secondsAtBeat (end) - startSeconds;

    if (! isFiniteAtLeastZero (item.start) || ! isFiniteAtLeastZero (startSeconds) || ! std::isfinite (length) || length <= 0)
    {
        addOmitted (result, item.name, "MIDI section has an invalid position or length");
        return;
    }

    text += "    <ITEM\n      POSITION " + numberText (startSeconds) + "\n      LENGTH " + numberText (length) + "\n";

    if (const auto name = exportName (item.name, result.notes, "MIDI clip"); ! name.empty())
        text += "      NAME " + quote (name) + "\n";

    text += colourLine (item.colour);
    appendMidiSource (text, notes, result.notesWritten, nullptr, item.start, item.muted);

    if (item.muted)
        text += "      MUTE 1\n";

    text += "    >\n";
}

// A track without sections becomes one item from position 0. Otherwise each section is tried as
// its own item, and notes that belong to none share a further item named after the track.
void writeMidiItems (std::string& text, const tonvikExport::Track& track, const tonvik::TempoMap& clock, ProjectWriteResult& result)
{
    if (track.midiSections.empty())
    {
        if (track.notes.empty())
            return;

        double endBeat = 0;
        NoteList all;
        all.reserve (track.notes.size());

        for (const auto& note : track.notes)
            all.push_back (&note);

        // LENGTH stands before the source in the item, but the end beat is known only after
        // appendMidiSource has run, so the source is made in a string of its own first.
        std::string source;
        appendMidiSource (source, all, result.notesWritten, &endBeat, 0, false);
        text += "    <ITEM\n      POSITION 0\n      LENGTH " + numberText (clock.secondsAtBeat (endBeat)) + "\n";
        text += source;
        text += "    >\n";
        return;
    }

    // One pass shares the notes out; the last list holds those of no section.
    std::vector<NoteList> bySection (track.midiSections.size() + 1);

    // The lists hold pointers into track.notes, which must not change until the items are written.
    // Notes keep their order within each list.
    for (const auto& note : track.notes)
        bySection[isLoose (note, track) ? track.midiSections.size() : static_cast<std::size_t> (note.section)].push_back (&note);

    for (std::size_t i = 0; i < track.midiSections.size(); ++i)
    {
        const auto& section = track.midiSections[i];

        // A negative end means the clip had no usable length: it ends after its last note.
        const auto end = section.end < 0 ? std::nullopt : std::optional<double> (section.end);
        writeMidiItem (text, bySection[i], { section.start, end, section.name, section.color, section.muted }, clock, result);
    }

    const auto& loose = bySection.back();

    if (loose.empty())
        return;

    // The item must begin at the earliest loose note, which need not be the first in the list.
    auto start = loose.front()->start;

    for (const auto* note : loose)
        start = std::min (start, note->start);

    writeMidiItem (text, loose, { start, std::nullopt, track.name, {}, false }, clock, result);
}

// The first check that fails gives the section its one reason, and `text` is then left as it was.
void writeAudioItem (std::string& text, const tonvikExport::AudioSection& section, const tonvik::TempoMap& clock,
                     const juce::File& projectFolder, ProjectWriteResult& result)
{
    const auto& path = section.samplePath;

    // Project text is read line by line, so a break in the path would split the FILE line.
    if (path.find_first_of ("\r\n") != std::string::npos)
    {
        addOmitted (result, path, "Sample path contains a line break");
        return;
    }

    if (! section.skipReason.empty())
    {
        addOmitted (result, path, section.skipReason);
        return;
    }

    const auto pathText = juce::String::fromUTF8 (path.c_str());
    const bool absolute = juce::File::isAbsolutePath (pathText);
    // getChildFile keeps an absolute path as it is. A relative one is resolved here for the file
    // test and still refused below.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (pathText);
    const auto type = sourceTypeOf (file);

    if (! file.existsAsFile())
    {
        addOmitted (result, path, "Sample file is missing");
        return;
    }

    if (type.empty() || ! absolute)
    {
        addOmitted (result, path, "File type is not supported");
        return;
    }

    const auto startSeconds = clock.secondsAtBeat (section.start);
    const auto endSeconds = clock.secondsAtBeat (section.end);
    auto offset = section.sampleStart;

    if (type == "MP3")
    {
        // The MP3's own start is added to the section's offset: 1.5 seconds plus a start of 0.025
        // is written as SOFFS 1.525. With an unknown start the section is left out, as its audio
        // could sit at the wrong time.
        const auto start = readReaperMp3Start (file);

        if (! start.known)
        {
            addOmitted (result, path, "MP3 offset is unknown for this file header");
            return;
        }

        offset += start.offsetSeconds();
    }

    const auto length = endSeconds - startSeconds;

    // sampleEnd serves this check alone; the written length comes from the section's beats.
    if (! isFiniteAtLeastZero (startSeconds) || ! std::isfinite (length) || length <= 0 || ! isFiniteAtLeastZero (section.sampleStart)
        || ! std::isfinite (section.sampleEnd) || section.sampleStart >= section.sampleEnd)
    {
        addOmitted (result, path, "Audio section has invalid numbers");
        return;
    }

    // The project folder is the temporary export folder beside the published one, so a path
    // relative to it stays valid once the folder has its final name.
    const auto name = file.getRelativePathFrom (projectFolder).toStdString();

    text += "    <ITEM\n      POSITION " + numberText (startSeconds) + "\n      LENGTH " + numberText (length) + "\n      SOFFS "
          + numberText (offset) + "\n      VOLPAN 1 0 1 -1\n      <SOURCE " + type + "\n        FILE " + quote (name) + "\n      >\n";

    if (section.muted)
        text += "      MUTE 1\n";

    text += "    >\n";
    ++result.audioClipsWritten;
}
} // namespace

std::string quote (const std::string& text)
{
    return tonvik::reaper::quote (text);
}

std::string exportName (const std::string& name, tonvikExport::Notices& notes, const std::string& label)
{
    auto changed = name;
    const bool hadLineBreak = changed.find_first_of ("\r\n") != std::string::npos;
    // The pair goes first, so that a CR LF becomes one blank and not two.
    replaceAll (changed, "\r\n", " ");
    std::replace_if (changed.begin(), changed.end(), [] (char c) { return c == '\r' || c == '\n'; }, ' ');

    const bool hasAllMarks = changed.find ('"') != std::string::npos && changed.find ('\'') != std::string::npos
                          && changed.find ('`') != std::string::npos;

    // Quoting needs one mark that the text does not hold. With all three present, giving up the
    // backtick frees it to be the wrapper.
    if (hasAllMarks)
        std::replace (changed.begin(), changed.end(), '`', '\'');

    if (hadLineBreak || hasAllMarks)
    {
        // A name with both changes gives "Track: REAPER name changed (line break to space;
        // backtick to apostrophe)" for the label "Track".
        std::string changes = hadLineBreak ? "line break to space" : "";

        if (hasAllMarks)
            changes += (changes.empty() ? "" : "; ") + std::string ("backtick to apostrophe");

        notes.push_back (label + ": REAPER name changed (" + changes + ")");
    }

    return changed;
}

std::string routingLines (const tonvikExport::Routing& routing, std::size_t trackIndex)
{
    std::string text;

    // An index past the end of either list adds no line for that part, so shorter routing lists
    // are accepted.
    if (trackIndex < routing.receives.size())
        for (const auto source : routing.receives[trackIndex])
            text += "    AUXRECV " + std::to_string (source) + " 0 1 0 0 0 0 0 0 -1:U 0 -1 ''\n";

    if (trackIndex < routing.mainSend.size())
    {
        // A main send that is neither on nor off gets no line.
        if (routing.mainSend[trackIndex] == tonvikExport::MainSend::on)
            text += "    MAINSEND 1 0\n";
        else if (routing.mainSend[trackIndex] == tonvikExport::MainSend::off)
            text += "    MAINSEND 0 0\n";
    }

    return text;
}

tonvikExport::ReaperMp3Start readReaperMp3Start (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    std::vector<std::uint8_t> bytes (tonvikExport::ReaperMp3Start::maxReadBytes);
    const auto got = in.read (bytes.data(), static_cast<int> (bytes.size()));
    // A short file fills just part of the buffer and a failed read may give a negative count.
    // Cutting to what was read keeps the unused zeros away from the parser.
    bytes.resize (static_cast<std::size_t> (std::max (0, got)));
    return tonvikExport::ReaperMp3Start::parse (bytes);
}

std::string makeTrack (const tonvikExport::Track& track, const tonvikExport::Plan& plan, const juce::File& projectFolder,
                       ProjectWriteResult& result, const std::string& folderLine, const std::string& routingText)
{
    std::string text;
    appendTrack (text, track, plan, tonvikExport::planTempoMap (plan), projectFolder, result, folderLine, routingText);
    return text;
}

void appendTrack (std::string& text, const tonvikExport::Track& track, const tonvikExport::Plan& plan, const tonvik::TempoMap& clock,
                  const juce::File& projectFolder, ProjectWriteResult& result, const std::string& folderLine,
                  const std::string& routingText)
{
    text += "  <TRACK\n    NAME " + quote (exportName (track.name, result.notes, "Track")) + "\n    PEAKCOL 16576\n";
    // `folderLine` and `routingText` go in unchanged, so they must be empty or whole lines with
    // their line feeds.
    text += folderLine;

    // One known value is enough for the line; the other then takes volume 1 or centre pan. Pan is
    // stretched from 0..1 to -1..1: 0.25 becomes -0.5 and 0.5 becomes 0.
    if (track.volume || track.pan)
        text += "    VOLPAN " + numberText (track.volume.value_or (1)) + " " + numberText (track.pan ? 2 * *track.pan - 1 : 0)
              + " -1 -1 1\n";

    if (track.muted)
        text += "    MUTESOLO 1 0\n";

    text += routingText;
    writeMidiItems (text, track, clock, result);
    text += writeReaperPlugins (track, plan, result);

    for (const auto& section : track.audioSections)
        writeAudioItem (text, section, clock, projectFolder, result);

    text += "  >\n";
}
