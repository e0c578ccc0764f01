/*
 * Turns the note columns of one slot into "Note" elements in two passes. The first pass walks the
 * lines and files an event under its column for each note or note-off, with its beat, instrument
 * and volume settled. The second pass sorts a column's events by beat, ends a note at the event
 * after it, cuts it to the clip and shifts its key by the instrument's transposition. A note whose
 * key cannot be settled is left out and counted in the findings. Column memory is written only in
 * the first pass and can outlive the call when the caller passes it in.
 */
#include "Core/Formats/Renoise/RenoisePatternNotes.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <algorithm>
#include <cmath>

namespace tonvik::renoise
{
namespace
{
// Highest volume a cell may give; it becomes a "vel" of 1, and 64 becomes 0.5.
constexpr std::int32_t fullVolume = 128;
// From this document version on, plugin, MIDI and phrase settings are looked up in the generator
// elements.
constexpr std::int32_t firstGeneratorVersion = 53;
// From here up to version 52 the "PluginProperties" and "MidiOutputProperties" elements are used;
// below it only the global transposition counts.
constexpr std::int32_t firstDeviceVersion = 29;

// One note or note-off cell. A pitch of -1 marks a note-off, an instrument of -1 means that
// neither the cell nor the column memory names one, and a volume of -1 means that "vel" is left
// off.
struct Event
{
    double beat = 0;
    std::int32_t pitch = -1;
    std::int32_t instrument = -1;
    std::int32_t volume = fullVolume;
    std::int32_t line = 0;
    bool noteOff = false;
};

/** One source of transposition: the first "Transpose" of an element, cut to a whole number. */
std::int32_t transposeOf (const XmlNode* element)
{
    if (element == nullptr)
        return 0;
    const auto shift = value (*element, "Transpose");
    // The clamp comes before the cast so that the number fits 32 bits. Truncation goes toward
    // zero: -1.7 gives -1.
    return shift ? static_cast<std::int32_t> (std::trunc (std::clamp (*shift, -1e9, 1e9))) : 0;
}

struct Transposition
{
    // 64 bits, because three sources of up to 1e9 each can add up to more than 32 bits hold.
    std::int64_t shift = 0;
    bool phrase = false;
    bool unclear = false;
};

// Adds up the transpositions that apply to an instrument and tells whether the sum can be relied
// on. A plugin or MIDI element counts only when it is in use, so a shift left on an idle one
// changes nothing.
Transposition transpose (const XmlNode& instrument, std::int32_t docVersion)
{
    Transposition result;
    std::vector<std::int32_t> sources { transposeOf (firstChild (instrument, "GlobalProperties")) };

    if (docVersion >= firstGeneratorVersion)
    {
        const auto* plugin = firstChild (instrument, "PluginGenerator");
        if (plugin != nullptr && firstChild (*plugin, "PluginDevice") != nullptr)
            sources.push_back (transposeOf (plugin));
        const auto* midi = firstChild (instrument, "MidiGenerator");
        if (midi != nullptr && ! textOf (*midi, "DeviceName").empty())
            sources.push_back (transposeOf (midi));
        if (const auto* phrases = firstChild (instrument, "PhraseGenerator"))
        {
            const auto* mode = firstChild (*phrases, "PlaybackMode");
            const auto* list = firstChild (*phrases, "Phrases");
            result.phrase = false;
            // Phrases count only when the playback mode is present and not "Off" and at least one
            // phrase has lines.
            if (mode != nullptr && list != nullptr && mode->text != "Off")
                for (const auto& phrase : list->children)
                    if (const auto* lines = firstChild (phrase, "Lines"); lines != nullptr && ! lines->children.empty())
                        result.phrase = true;
        }
    }
    else if (docVersion >= firstDeviceVersion)
    {
        const auto* plugin = firstChild (instrument, "PluginProperties");
        if (plugin != nullptr && firstChild (*plugin, "PluginDevice") != nullptr)
            sources.push_back (transposeOf (plugin));
        const auto* midi = firstChild (instrument, "MidiOutputProperties");
        if (midi != nullptr && textOf (*midi, "IsActive") == "true")
            sources.push_back (transposeOf (midi));
    }

    int set = 0;
    for (const auto source : sources)
    {
        result.shift += source;
        set += source != 0 ? 1 : 0;
    }
    // Two non-zero sources make the sum unclear, even when they cancel out: 12 and -12 give shift
    // 0 but unclear, while 12 and 0 give a clear 12.
    result.unclear = set > 1;
    return result;
}

// The position in this list is the number that a note's instrument cell refers to.
std::vector<const XmlNode*> instrumentsOf (const RenoiseSong& song)
{
    const auto* list = firstChild (song.root, "Instruments");
    return list != nullptr ? children (*list, "Instrument") : std::vector<const XmlNode*> {};
}

const std::string* cellText (const XmlNode& column, std::string_view name)
{
    const auto* cell = firstChild (column, name);
    return cell != nullptr ? &cell->text : nullptr;
}
} // namespace

NoteResult patternNotes (const RenoiseSong& song, const RenoiseTimeMap& timeMap, std::size_t pattern, double patternLength,
                         double clipEnd, const EntryTrackLines& slot, FindingTally& findings, bool sceneMode,
                         ColumnInstruments* columnInstruments)
{
    NoteResult result;
    if (pattern >= timeMap.patternLineBeats.size() || slot.track == nullptr || slot.track->name != "PatternTrack" || slot.aliasChain)
        return result;

    ColumnInstruments ownMemory;
    auto& memory = columnInstruments != nullptr ? *columnInstruments : ownMemory;
    std::map<std::int32_t, std::vector<Event>> columns;

    for (const auto* line : slot.lines)
    {
        const auto index = lineIndex (*line);
        const auto* noteColumns = firstChild (*line, "NoteColumns");
        // Lines at or past the slot's line count are ignored even though they are stored.
        if (! index || *index >= slot.numberOfLines || noteColumns == nullptr)
            continue;

        for (std::size_t c = 0; c < noteColumns->children.size(); ++c)
        {
            const auto& column = noteColumns->children[c];
            const auto column32 = static_cast<std::int32_t> (c);
            Event event;
            event.line = *index;
            const auto* note = cellText (column, "Note");
            const auto pitch = note != nullptr ? noteNumber (*note) : std::nullopt;
            event.noteOff = note != nullptr && *note == "OFF";
            // A cell with neither a pitch nor "OFF" makes no event, so the note before it keeps
            // sounding.
            if (! pitch && ! event.noteOff)
                continue;
            event.pitch = pitch.value_or (-1);

            const auto instrument = hexCell (cellText (column, "Instrument"));
            // Only a cell with a pitch updates the memory; an instrument beside a note-off does
            // not.
            if (pitch && instrument)
                memory[column32] = *instrument;

            // The delay is in 256ths of a line: a value of 128 at 4 lines per beat adds 0.5 / 4 =
            // 0.125 beats.
            const auto delay = hexCell (cellText (column, "Delay")).value_or (0) / 256.0;
            const auto lpb = timeMap.lpb (pattern, *index);
            event.beat = timeMap.lineBeat (pattern, *index) + (lpb > 0 ? delay / lpb : 0.0);

            if (instrument)
                event.instrument = *instrument;
            else if (const auto remembered = memory.find (column32); remembered != memory.end())
                event.instrument = remembered->second;

            const auto* volume = cellText (column, "Volume");
            if (volume != nullptr && ! volume->empty() && *volume != "..")
            {
                const auto read = hexCell (volume);
                // A volume that cannot be read or exceeds 128 becomes -1, whereas an empty or ".."
                // cell keeps full volume.
                event.volume = read && *read <= fullVolume ? *read : -1;
            }
            columns[column32].push_back (event);
        }
    }

    const auto instruments = instrumentsOf (song);
    for (auto& [column, events] : columns)
    {
        // Delays can change the order, so events are sorted by beat. Stability keeps events on the
        // same beat in the order they were read.
        std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.beat < b.beat; });
        for (std::size_t k = 0; k < events.size(); ++k)
        {
            const auto& event = events[k];
            if (event.noteOff)
                continue;
            const bool last = k + 1 == events.size();
            auto end = last ? patternLength : events[k + 1].beat;
            if (last && sceneMode)
                ++findings[tonvik::finding ("renoise_szene_notenende")];
            if (event.beat >= clipEnd || event.beat >= patternLength)
                continue;
            end = std::min (end, clipEnd);
            // A note whose successor starts on the same beat has no length and is dropped.
            if (event.beat >= end)
                continue;

            Transposition shift;
            if (event.instrument >= 0 && static_cast<std::size_t> (event.instrument) < instruments.size())
                shift = transpose (*instruments[static_cast<std::size_t> (event.instrument)], song.docVersion);
            else if (! instruments.empty())
            {
                // With no known instrument the shift is unknown too. The note is kept unshifted
                // only if no instrument in the song shifts, is unclear or plays phrases.
                const bool anyShifts = std::any_of (instruments.begin(), instruments.end(), [&] (const XmlNode* instrument) {
                    const auto other = transpose (*instrument, song.docVersion);
                    return other.shift != 0 || other.unclear || other.phrase;
                });
                if (anyShifts)
                {
                    ++findings[tonvik::finding ("renoise_instrument_unbekannt")];
                    continue;
                }
            }

            // Pitch 60 with shift 12 gives key 72; pitch 120 with the same shift gives 132 and is
            // left out.
            const auto key = event.pitch + shift.shift;
            // The chain counts one reason per dropped note, an unclear transposition first.
            if (shift.unclear)
                ++findings[tonvik::finding ("renoise_transposition_unklar")];
            else if (shift.phrase)
                ++findings[tonvik::finding ("renoise_phrasen_ausloeser")];
            else if (key < 0 || key > 127)
                ++findings[tonvik::finding ("renoise_tonhoehe_ausserhalb")];
            if (shift.unclear || shift.phrase || key < 0 || key > 127)
                continue;

            auto element = xmlElement ("Note", { { "time", numberAttributeText (event.beat) },
                                                 { "duration", numberAttributeText (end - event.beat) },
                                                 { "key", std::to_string (key) },
                                                 { "renoiseSourceColumn", std::to_string (column) },
                                                 { "renoiseSourceRow", std::to_string (event.line) } });
            if (event.volume >= 0)
                element.attributes.emplace_back ("vel", numberAttributeText (event.volume / 128.0));
            result.notes.push_back (std::move (element));
        }
    }
    return result;
}
} // namespace tonvik::renoise
