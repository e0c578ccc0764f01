/*
 * Turns a parsed GoatTracker document into a project tree of notes. Each subtune's order lists are
 * walked voice by voice into a list of note and key-off events, and those lists then become notes
 * whose lengths come from the gaps between events. The first subtune fills the arrangement and the
 * later ones become scenes. One Counts object is passed through both stages for all subtunes, so
 * its totals are complete only after the last scene is built, and only then do they go into the
 * findings. All walks come before the tracks, because a voice that first plays in a later subtune
 * still needs its track.
 */
#include "Core/Formats/C64/GoatTrackerConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace tonvik
{
namespace
{
using namespace goattracker;

/** Left without initialisers: the walk's stack buffer of events would clear them for nothing. */
struct Event
{
    // Counted from the start of the subtune, not of the pattern, so rows of different patterns can
    // be compared directly.
    std::uint64_t row;
    // Holds 0 for a key-off and is not read there.
    std::int32_t key;
    bool keyOff;
};

/** What the walk and the notes count, held as plain numbers until the walk is over: most rows
    count something, and a tally entry per count would cost a code string and a map search. */
enum class Counted : std::size_t
{
    pitchUnreadable,
    unknownNoteCode,
    tempoCommands,
    funkTempoCommands,
    portamentoCommands,
    keyOnCommands,
    keyOffCommands,
    // Must stay last: its value is the number of kinds and sizes the arrays below.
    kinds
};

// Indexed by Counted, so the order here has to match the enum. A new kind without a code would
// leave a null pointer at the end of the array.
constexpr std::array<const char*, static_cast<std::size_t> (Counted::kinds)> countedCodes {
    tonvik::finding ("goattracker_tonhoehe_unlesbar"),  tonvik::finding ("goattracker_toncode_unbekannt"),
    tonvik::finding ("goattracker_tempo_befehle"),      tonvik::finding ("goattracker_funktempo_befehle"),
    tonvik::finding ("goattracker_portamento_befehle"), tonvik::finding ("goattracker_keyon_befehle"),
    tonvik::finding ("goattracker_keyoff_befehle"),
};

struct Counts
{
    std::array<std::int64_t, static_cast<std::size_t> (Counted::kinds)> of {};
    // A flag rather than a count: however many missing patterns the walks meet, the finding gets
    // the value 1.
    bool orderListUnreadable = false;

    void add (Counted kind) { ++of[static_cast<std::size_t> (kind)]; }

    /** Adds every count above 0 to `findings`, as one `+= 1` per counted thing would. */
    void addTo (FindingTally& findings) const
    {
        for (std::size_t k = 0; k < of.size(); ++k)
            if (of[k] > 0)
                findings[countedCodes[k]] += of[k];
        if (orderListUnreadable)
            findings[tonvik::finding ("goattracker_orderliste_unlesbar")] = 1;
    }
};

struct Part
{
    // Indexed by voice; within a voice the rows rise strictly, since a row yields at most one
    // event and the walk only moves forward.
    std::vector<std::vector<Event>> voiceEvents;
    // In rows, taken from the voice that got furthest.
    std::uint64_t length = 0;
};

std::string numberText (double x)
{
    return shortestNumberText (x, true).value_or ("0");
}

// The three ranges below do not overlap and leave out 0xFF alone, which is the end mark and has to
// be tested separately.
bool isPattern (std::uint8_t entry)
{
    return entry <= 0xCF;
}
bool isRepeat (std::uint8_t entry)
{
    return entry >= 0xD0 && entry <= 0xDF;
}
bool isTranspose (std::uint8_t entry)
{
    return entry >= 0xE0 && entry <= 0xFE;
}

/** Rows of one pass through the order list up to its end mark; a missing pattern ends it. */
std::uint64_t singlePassRows (const GoatTrackerOrder& order, const GoatTrackerDocument& doc)
{
    std::uint64_t rows = 0;
    std::uint64_t repeat = 1;
    for (const auto entry : order.entries)
    {
        if (entry == 0xFF)
            break;
        // The repeat applies to the next pattern and then falls back to 1. The entries D2 05 with
        // a pattern 5 of 64 rows give 0xD2 - 0xCF = 3 passes, so 192 rows. Transpose entries match
        // neither branch, as they take no time.
        if (isRepeat (entry))
            repeat = entry - 0xCFu;
        else if (isPattern (entry))
        {
            if (entry >= doc.patterns.size())
                break;
            rows += repeat * doc.patterns[entry].size();
            repeat = 1;
        }
    }
    return rows;
}

/** What a row's note byte does, looked up once per row instead of compared range by range. */
enum class NoteKind : std::uint8_t
{
    none,
    note,
    keyOff,
    keyOn,
    unknown
};

constexpr std::array<NoteKind, 256> noteKinds = [] {
    std::array<NoteKind, 256> kinds {};
    for (std::size_t code = 0; code < kinds.size(); ++code)
    {
        // Codes 0x00 and 0xBD match no branch and keep the zero value, which is NoteKind::none.
        // What remains, 0x01 to 0x5F, 0xBD's neighbours aside, and 0xC0 upwards, becomes unknown.
        if (code >= 0x60 && code <= 0xBC)
            kinds[code] = NoteKind::note;
        else if (code == 0xBE)
            kinds[code] = NoteKind::keyOff;
        else if (code == 0xBF)
            kinds[code] = NoteKind::keyOn;
        else if (code != 0x00 && code != 0xBD)
            kinds[code] = NoteKind::unknown;
    }
    return kinds;
}();

/** Plays rows [0, count) of a pattern from row `at` on. The rows' events gather in a buffer on
    the stack and their counts in locals, so the loop makes no call and keeps its state in
    registers; most rows hold neither note nor command. */
void playRows (const GoatTrackerRow* rows, std::uint64_t count, std::uint64_t at, std::int32_t transpose,
               std::vector<Event>& events, Counts& counts)
{
    constexpr std::size_t bufferRows = 256;
    // Not initialised; only the first `kept` elements are ever copied out. One block of rows
    // cannot overfill it, because a row adds at most one event.
    std::array<Event, bufferRows> buffer;
    std::array<std::int64_t, static_cast<std::size_t> (Counted::kinds)> counted {};
    auto add = [&counted] (Counted kind) { ++counted[static_cast<std::size_t> (kind)]; };

    for (std::uint64_t start = 0; start < count; start += bufferRows)
    {
        const auto end = std::min<std::uint64_t> (count, start + bufferRows);
        std::size_t kept = 0;
        for (auto r = start; r < end; ++r)
        {
            const auto& row = rows[r];
            switch (noteKinds[row.note])
            {
                case NoteKind::none: break;
                case NoteKind::note:
                {
                    // Code 0x60 (96) gives key 12 and 0xBC (188) gives key 104 before transposing.
                    // With the lowest transpose of -16 the former lands on -4, which is counted as
                    // unreadable and makes no event, so the note before it lasts on.
                    const std::int32_t key = row.note - 84 + transpose;
                    if (key < 0)
                        add (Counted::pitchUnreadable);
                    else if (row.command != 0x03) // a tone portamento glides into the note already sounding
                        buffer[kept++] = { at + r, key, false };
                    break;
                }
                case NoteKind::keyOff: buffer[kept++] = { at + r, 0, true }; break;
                case NoteKind::keyOn: add (Counted::keyOnCommands); break;
                case NoteKind::unknown: add (Counted::unknownNoteCode); break;
            }

            // Leaving here for command 0 is what lets the last test below read `<= 0x03` and still
            // mean commands 1 to 3.
            if (row.command == 0)
                continue;
            if (row.command == 0x0F)
                add (Counted::tempoCommands);
            else if (row.command == 0x0E && row.data != 0)
                add (Counted::funkTempoCommands);
            else if (row.command <= 0x03)
                add (Counted::portamentoCommands);
        }
        events.insert (events.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t> (kept));
    }
    for (std::size_t k = 0; k < counted.size(); ++k)
        counts.of[k] += counted[k];
}

/** Walks one voice until it reaches the limit, looping from the restart position; returns the
    row it ended on. */
std::uint64_t walkVoice (const GoatTrackerOrder& order, const GoatTrackerDocument& doc, std::uint64_t limit,
                         std::vector<Event>& events, Counts& counts)
{
    const auto& entries = order.entries;
    std::size_t pos = 0;
    std::uint64_t repeat = 1;
    std::int32_t transpose = 0;
    std::uint64_t current = 0;

    // The step limit ends walks that never gain a row, such as a restart position that points at
    // the end mark itself. Steps count order entries, not rows.
    for (std::uint64_t step = 0; step < maxWalkSteps && current < limit; ++step)
    {
        // Entries always end in the end mark and the restart byte; a hand-made document may not.
        if (pos + 1 >= entries.size())
            break;
        const auto entry = entries[pos];
        // The last byte is the restart position. If it lies at or beyond the last entry, the check
        // above ends the walk on the next step. Transpose is not reset here, so it carries over
        // into the next pass.
        if (entry == 0xFF)
            pos = entries.back();
        else if (isTranspose (entry))
        {
            // 0xF0 means no shift, 0xE0 is 16 semitones down and 0xFE is 14 up.
            transpose = static_cast<std::int32_t> (entry) - 0xF0;
            ++pos;
        }
        else if (isRepeat (entry))
        {
            repeat = entry - 0xCFu;
            ++pos;
        }
        else if (entry >= doc.patterns.size())
        {
            // Here the walk goes on with the next entry, whereas singlePassRows stops at a missing
            // pattern.
            counts.orderListUnreadable = true;
            ++pos;
        }
        else
        {
            const auto& rows = doc.patterns[entry];
            for (std::uint64_t time = 0; time < repeat && current < limit; ++time)
            {
                // Cuts the last pass at the limit: with a limit of 192 and 160 rows played, a
                // 64-row pattern gives just 32.
                const auto count = std::min<std::uint64_t> (rows.size(), limit - current);
                playRows (rows.data(), count, current, transpose, events, counts);
                current += count;
            }
            repeat = 1;
            ++pos;
        }
    }
    return current;
}

// The longest single pass of any voice sets the limit, and shorter voices loop until they reach
// it. With passes of 128 and 192 rows, the first voice plays 64 rows of its second pass.
Part playSubtune (const GoatTrackerTune& tune, const GoatTrackerDocument& doc, Counts& counts)
{
    Part part;
    // Sized before the early return, so callers can index the voices even when the subtune has no
    // rows.
    part.voiceEvents.resize (tune.orders.size());
    std::uint64_t limit = 0;
    for (const auto& order : tune.orders)
        limit = std::max (limit, singlePassRows (order, doc));
    if (limit == 0)
        return part;
    for (std::size_t v = 0; v < tune.orders.size(); ++v)
        part.length = std::max (part.length, walkVoice (tune.orders[v], doc, limit, part.voiceEvents[v], counts));
    return part;
}

/** A note lasts until the voice's next event, note or key-off, or to the subtune's end. */
std::shared_ptr<NoteRecords> notes (const std::vector<Event>& events, std::uint64_t length, Counts& counts)
{
    auto result = std::make_shared<NoteRecords>();
    result->notes.reserve (events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const auto& event = events[i];
        // A key-off makes no note itself, but its row has already ended the note before it: a note
        // on row 4 with a key-off on row 10 lasts 6 rows. Counting happens here, so converting the
        // same events twice would count them twice.
        if (event.keyOff)
        {
            counts.add (Counted::keyOffCommands);
            continue;
        }
        auto end = i + 1 < events.size() ? events[i + 1].row : length;
        // Both rows are unsigned, so an end before the start would wrap to a huge duration; this
        // keeps a note at least one row long.
        if (end <= event.row)
            end = event.row + 1;
        auto& note = result->notes.emplace_back();
        note.setNumber (NoteField::time, double (event.row) * beatsPerRow);
        note.setNumber (NoteField::duration, double (end - event.row) * beatsPerRow);
        note.setWhole (NoteField::key, event.key);
        note.setWhole (NoteField::vel, 1);
    }
    return result;
}

/** Moves `child` in: a braced list of children would copy every note below it. */
XmlNode withChild (XmlNode parent, XmlNode child)
{
    parent.children.push_back (std::move (child));
    return parent;
}

XmlNode clipOf (std::shared_ptr<NoteRecords> noteRecords, std::uint64_t length)
{
    auto notesElement = xmlElement ("Notes");
    notesElement.noteRecords.list = std::move (noteRecords);
    return withChild (xmlElement ("Clip", { { "time", "0" }, { "duration", numberText (double (length) * beatsPerRow) } }),
                      std::move (notesElement));
}

// Tracks, lanes and clip slots refer to each other by this text, so all of them have to build it
// here. Voice 0 becomes goattracker_voice_1.
std::string trackId (std::size_t v)
{
    return "goattracker_voice_" + std::to_string (v + 1);
}

bool playsNote (const std::vector<Part>& parts, std::size_t v)
{
    return std::any_of (parts.begin(), parts.end(), [v] (const Part& part) {
        // Subtunes may differ in their number of voices, hence the bounds check. A voice with
        // nothing but key-offs gets no track.
        return v < part.voiceEvents.size()
            && std::any_of (part.voiceEvents[v].begin(), part.voiceEvents[v].end(), [] (const Event& e) { return ! e.keyOff; });
    });
}
} // namespace

GoatTrackerConversion convertGoatTracker (const GoatTrackerDocument& document)
{
    GoatTrackerConversion conversion;
    if (document.subtunes.empty())
        return conversion;

    Counts counts;
    std::vector<Part> parts;
    for (const auto& tune : document.subtunes)
        parts.push_back (playSubtune (tune, document, counts));

    const auto voices = document.subtunes.front().orders.size();
    std::vector<XmlNode> tracks;
    for (std::size_t v = 0; v < voices; ++v)
        if (playsNote (parts, v))
            tracks.push_back (xmlElement ("Track", { { "id", trackId (v) }, { "name", "SID " + std::to_string (v + 1) }, { "contentType", "notes" } }));

    auto lanes = xmlElement ("Lanes");
    const auto& first = parts.front();
    for (std::size_t v = 0; v < voices; ++v)
    {
        auto noteElements = notes (first.voiceEvents[v], first.length, counts);
        if (! noteElements->notes.empty())
            lanes.children.push_back (withChild (xmlElement ("Clips", { { "track", trackId (v) } }), clipOf (std::move (noteElements), first.length)));
    }
    // Without a note in the first subtune the result stays as constructed, with neither project
    // nor findings, whatever the later subtunes hold.
    if (lanes.children.empty())
        return conversion;

    std::vector<XmlNode> scenes;
    // Starts at 1 because the first subtune is already the arrangement; index 1 is therefore named
    // "Subtune 2". A subtune without notes still yields a scene, with no slots in it.
    for (std::size_t s = 1; s < parts.size(); ++s)
    {
        const auto& part = parts[s];
        const auto sceneId = "goattracker_scene_" + std::to_string (s);
        const auto sceneName = "Subtune " + std::to_string (s + 1);
        auto slots = xmlElement ("Lanes");
        for (std::size_t v = 0; v < part.voiceEvents.size(); ++v)
        {
            auto noteElements = notes (part.voiceEvents[v], part.length, counts);
            if (noteElements->notes.empty())
                continue;
            slots.children.push_back (withChild (xmlElement ("ClipSlot", { { "id", sceneId + "_" + std::to_string (v) }, { "track", trackId (v) }, { "name", sceneName } }),
                                                 clipOf (std::move (noteElements), part.length)));
        }
        scenes.push_back (withChild (xmlElement ("Scene", { { "id", sceneId }, { "name", sceneName } }), std::move (slots)));
    }

    FindingTally findings;
    counts.addTo (findings);
    // These three are added for every converted document, independent of what was counted.
    findings[tonvik::finding ("goattracker_tempo_unbekannt")] += 1;
    findings[tonvik::finding ("goattracker_taktart_unbekannt")] += 1;
    findings[tonvik::finding ("goattracker_takte_unbekannt")] += 1;

    std::vector<XmlNode> arrangement;
    arrangement.push_back (std::move (lanes));
    conversion.project = projectTree ("GoatTracker", document.identifier, {}, std::move (tracks), std::move (arrangement), std::move (scenes));
    conversion.findings = tallyFindings (findings);
    return conversion;
}
} // namespace tonvik
