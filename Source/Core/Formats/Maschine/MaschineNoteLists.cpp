/*
 * Reads the event lists of a project's payload into notes and audio events. eventClasses comes
 * first: it finds where each event class is introduced by name, which number stands for it from
 * then on, and where the first list begins. firstList and listAt both depend on that result. The
 * first list has a longer head and must read, so its errors are thrown; listAt tries any position
 * and answers none where no valid list stands. Modulation and MIDI events are stepped over without
 * being kept. Object numbers running on from the list's id are the main check that the bytes
 * really are a list.
 */
#include "Core/Formats/Maschine/MaschineNoteLists.h"

#include "Core/Formats/Maschine/MaschineSounds.h"

#include <algorithm>
#include <array>

namespace tonvik::maschine
{
namespace
{
// Searched for byte by byte in the whole payload and compared again when a list reaches the
// introduction, so they must match the stored text exactly.
const std::string noteName = "NI::MASCHINE::DATA::NoteEvent";
const std::string modulationName = "NI::MASCHINE::DATA::FloatModulationEvent";
const std::string audioName = "NI::MASCHINE::DATA::AudioEvent";
const std::string midiName = "NI::MASCHINE::DATA::MidiEvent";

// Bounds the count in the first list's head and in later lists, so a chance number cannot start a
// huge loop.
constexpr std::int64_t largestCount = 1000000;
// Used by noteBody and quickNote alike; both must turn down the same notes, or the result would
// depend on the path taken.
constexpr std::uint64_t longestNote = 100000000;

// The part behind the last colon, for error messages: "NoteEvent" from the note class's full name.
std::string shortName (const std::string& name) { return name.substr (name.rfind (':') + 1); }

// Where a class is introduced: its number, and the position of that number, which stands before
// the name's length and text.
struct Intro
{
    std::int64_t number = 0;
    std::uint64_t pos = 0;
};

// Finds a class's introduction from its name. No match means the project has no such events and
// gives none; several matches, or a name without a fitting header, throw.
std::optional<Intro> optionalIntro (Bytes bytes, const std::string& name)
{
    const auto found = findAll (bytes, name, 0, bytes.size);
    if (found.empty())
        return std::nullopt;
    if (found.size() > 1)
        throw Unreadable (shortName (name) + " introduced more than once");
    const auto e = found.front();
    if (e < 2)
        throw Unreadable ("header of " + shortName (name));
    // The class number and the name's length are looked for in the 12 bytes before the text, or
    // from the payload's start if there are fewer.
    const auto lowest = e < 12 ? std::uint64_t { 0 } : e - 12;
    // Goes backwards from the closest position. A position fits if a positive number and then the
    // name's length, 29 for the note class, end exactly where the text begins.
    for (auto p = e - 2;; --p)
    {
        std::uint64_t at = p;
        const auto g = numberAt (bytes, at, at);
        if (g && *g > 0)
        {
            const auto length = numberAt (bytes, at, at);
            if (length && at == e && *length == static_cast<std::int64_t> (name.size()))
                return Intro { *g, p };
        }
        // Tested before the decrement, as `p` is unsigned and would wrap below zero when `lowest`
        // is 0.
        if (p == lowest)
            break;
    }
    throw Unreadable ("header of " + shortName (name));
}

// Inline: a list calls it for every note it holds.
[[gnu::always_inline]] inline std::optional<MaschineNote> noteBody (Cursor& cursor, int version, bool introduced, std::int64_t start)
{
    // Reads what follows a note's object numbers. The cursor passes the whole note even when its
    // values are out of range, so the caller can count it as unreadable and go on with the next.
    cursor.number();
    const auto length = cursor.number();
    if (version == 20)
    {
        // In version 20 the note that introduces the class carries two more numbers, and every
        // note has a single byte before its key.
        if (introduced)
        {
            cursor.number();
            cursor.number();
        }
        cursor.byte();
    }
    const auto key = cursor.number();
    const auto velocity = cursor.number();
    // The casts turn negative values into huge ones, so one comparison checks both ends: a key of
    // -1 becomes 2^64 - 1 and fails against 127.
    if (start < 0 || static_cast<std::uint64_t> (length) > longestNote || static_cast<std::uint64_t> (key) > 127
        || static_cast<std::uint64_t> (velocity) > 127)
        return std::nullopt;
    return MaschineNote { start, length, static_cast<std::int32_t> (key), static_cast<std::int32_t> (velocity) };
}

// Does not check `start`; both callers make sure it is not negative. The sample range is taken as
// stored.
MaschineAudioEvent audioBody (Cursor& cursor, const EventClasses& classes, std::int64_t start)
{
    MaschineAudioEvent event;
    event.start = start;
    event.sampleStart = cursor.number();
    event.sampleEnd = cursor.number();
    const auto c = cursor.number();
    // With a known sample class the number must match it; without one, any positive number will
    // do.
    if (classes.audioSampleClass ? c != *classes.audioSampleClass : c <= 0)
        throw Unreadable ("class in an audio event");
    event.sample = cursor.number();
    if (event.sample <= 0)
        throw Unreadable ("reference in an audio event");
    return event;
}

// Reads a list's tail: two numbers of any value, -1, then either another -1 or a class and an
// object number. The callers decide through the two callables which of those are acceptable.
template <typename IsClass, typename IsObject>
void finish (Cursor& cursor, IsClass&& isClass, IsObject&& isObject)
{
    cursor.number();
    cursor.number();
    cursor.expect (-1);
    const auto k = cursor.number();
    if (k == -1)
        return;
    if (! isClass (k))
        throw Unreadable ("list end");
    const auto m = cursor.number();
    if (! isObject (m))
        throw Unreadable ("list end reference");
}

// Used by the first list, which keeps every number for its final check; later lists use
// ListObjects instead.
std::int64_t object (Cursor& cursor, std::vector<std::int64_t>& objects)
{
    objects.push_back (cursor.number());
    return objects.back();
}

/** The object numbers of a later list, held as what its checks ask: those from the list's id
    on must run without a gap, and the list's end may name any of them. A list holds four of
    them a note, so they are not kept one by one. */
class ListObjects
{
public:
    // The list itself holds `id`, so the first object inside it must be the next number.
    explicit ListObjects (std::int64_t listId) : id (listId), expected (listId + 1) {}

    void read (Cursor& cursor)
    {
        // Numbers below the id belong to objects from before the list and are kept; others must
        // come in sequence. With id 50, reading 51, 12, 52 leaves `expected` at 53 and 12 in
        // `below`. A repeated 51 would set `gap`.
        const auto number = cursor.number();
        if (number < id)
            below.push_back (number);
        else if (number != expected)
            gap = true;
        else
            ++expected;
    }

    bool gapless() const noexcept { return ! gap; }

    /** True where `number` (below 2^56) is the one `step` (0 to 3) places after the last one
        taken, so that a run of four such numbers is taken at once by takeRun. */
    bool runsOn (std::int64_t number, std::int64_t step) const noexcept
    {
        // Subtracted from the number, which cannot overflow, as `expected` may be any number.
        return number - step == expected;
    }

    /** Takes the four numbers that runsOn accepted, as four calls of read would. */
    void takeRun() noexcept { expected += 4; }

    /** Exact while gapless. */
    bool contains (std::int64_t number) const
    {
        // The range starts at the id itself, so the list's end may also name the list.
        return (number >= id && number < expected) || std::find (below.begin(), below.end(), number) != below.end();
    }

private:
    std::int64_t id, expected;
    std::vector<std::int64_t> below;
    bool gap = false;
};

// Moves the cursor past the text whether or not it matches.
bool isText (Cursor& cursor, const std::string& name)
{
    return cursor.text() == name;
}

/** A later note of a later list read in one go, as the careful read below would read it, where
    that is sure to give the same: far from the payload's end, every number small, non-negative and
    held by one load, the class the note class (not where it is introduced) and the four object
    numbers running on. False, having changed nothing, for any other note. A list holds nearly
    only such notes, and the careful read keeps its position in memory for the calls it may make. */
[[gnu::always_inline]] inline bool quickNote (Cursor& cursor, ListObjects& objects, bool version20, const EventClasses& classes,
                                              NoteList& list)
{
    // Ten numbers of at most eight bytes, the version byte and a load's reach past the last.
    constexpr std::uint64_t reach = 10 * 8 + 1 + 8;
    // One check up front covers all the reads below. The size is compared first because
    // `cursor.size - reach` would wrap for a short payload.
    if (! classes.noteClass || cursor.size < reach || cursor.pos > cursor.size - reach)
        return false;
    const auto* d = cursor.data;
    auto p = cursor.pos;
    std::int64_t value = 0;
    // Each object number is checked as it is read: kept for a check at the end, they would be
    // held in memory across the reads.
    if (! oneLoadNumber (d, p, value) || ! objects.runsOn (value, 0) || ! oneLoadNumber (d, p, value))
        return false;
    const auto start = value;
    // A note at the introduction has the class name behind its number, which only the careful read
    // handles.
    if (p == classes.noteIntro || ! oneLoadNumber (d, p, value) || value != *classes.noteClass)
        return false;
    for (std::int64_t step = 1; step <= 3; ++step)
        if (! oneLoadNumber (d, p, value) || ! objects.runsOn (value, step))
            return false;
    if (! oneLoadNumber (d, p, value) || ! oneLoadNumber (d, p, value))
        return false;
    const auto length = value;
    p += version20 ? 1 : 0;
    if (! oneLoadNumber (d, p, value))
        return false;
    const auto key = value;
    if (! oneLoadNumber (d, p, value))
        return false;
    // Nothing was changed up to here, so every earlier return leaves the careful read to start at
    // the same note. From here on the note is taken.
    objects.takeRun();
    cursor.pos = p;
    // No test for negative values is needed, as oneLoadNumber accepts none; otherwise the limits
    // are those of noteBody.
    if (static_cast<std::uint64_t> (length) > longestNote || key > 127 || value > 127)
        ++list.unreadable;
    else
        list.notes.push_back (MaschineNote { start, length, static_cast<std::int32_t> (key), static_cast<std::int32_t> (value) });
    return true;
}
/** The list class of a first list's head [class, 1, 0, id > 0, 0, any, count 1 to largestCount,
    0, 0, 0, 0, start >= 0] at `i` that ends at `b`; none for any other bytes. Read number by number
    without a cursor: nearly all of the positions tried hold no such head, and a cursor would
    throw for each. */
std::optional<std::int64_t> firstListHeadAt (Bytes bytes, std::uint64_t i, std::uint64_t b)
{
    std::uint64_t at = i;
    const auto number = [&] { return numberAt (bytes, at, at); };
    const auto listClass = number();
    // An unreadable number is an empty optional, which differs from any value and so fails the
    // comparison too. The order of the tests is the order of the numbers in the head.
    if (! listClass || number() != 1 || number() != 0)
        return std::nullopt;
    if (const auto id = number(); ! id || *id <= 0)
        return std::nullopt;
    if (number() != 0 || ! number())
        return std::nullopt;
    const auto count = number();
    if (! count)
        return std::nullopt;
    for (int k = 0; k < 4; ++k)
        if (number() != 0)
            return std::nullopt;
    const auto start = number();
    // The head must end exactly at `b`, the first introduction, because the first event's class
    // number follows its start directly.
    if (! start || *start < 0 || at != b || *count < 1 || *count > largestCount)
        return std::nullopt;
    return listClass;
}
} // namespace

EventClasses eventClasses (Bytes bytes, int archiveVersion)
{
    EventClasses classes;
    const auto note = optionalIntro (bytes, noteName);
    const auto audio = optionalIntro (bytes, audioName);
    if (! note && ! audio)
        throw Unreadable ("no notes and no audio");
    // The earlier of the two introductions is the first event of the first list, so that list's
    // head ends there.
    const auto b = note && audio ? std::min (note->pos, audio->pos) : note ? note->pos : audio->pos;
    if (note)
    {
        classes.noteClass = note->number;
        classes.noteIntro = note->pos;
    }
    if (audio)
    {
        classes.audioClass = audio->number;
        classes.audioIntro = audio->pos;
    }
    classes.audioSampleClass = audioSampleClass (bytes);

    int candidates = 0;
    // Every position in the 80 bytes before the introduction is tried. Exactly one may hold a
    // complete head: with two, the list class would be a guess.
    for (auto i = b < 80 ? std::uint64_t { 0 } : b - 80; i < b; ++i)
        if (const auto l = firstListHeadAt (bytes, i, b))
        {
            ++candidates;
            classes.listClass = *l;
            classes.firstList = i;
        }
    if (candidates != 1)
        throw Unreadable ("header of the first note list not unique");

    // The introduction is read once more for the number behind the name and the 1, as listAt needs
    // it to know how long each modulation event is.
    if (const auto modulation = optionalIntro (bytes, modulationName))
    {
        classes.modulationClass = modulation->number;
        classes.modulationIntro = modulation->pos;
        Cursor cursor (bytes, modulation->pos);
        cursor.number();
        cursor.text();
        cursor.expect (1);
        classes.modulationVersion = cursor.number();
    }
    if (const auto midi = optionalIntro (bytes, midiName))
    {
        classes.midiClass = midi->number;
        classes.midiIntro = midi->pos;
    }
    return classes;
}

NoteList firstList (Bytes bytes, int archiveVersion, const EventClasses& classes)
{
    NoteList list;
    list.start = classes.firstList;
    Cursor cursor (bytes, classes.firstList);
    // Reads again the head that firstListHeadAt accepted. The list's id and the count come from
    // here, and its last number is already the first event's start.
    cursor.expect (classes.listClass);
    cursor.expect (1);
    cursor.expect (0);
    list.id = cursor.number();
    cursor.expect (0);
    cursor.number();
    const auto count = cursor.number();
    for (int k = 0; k < 4; ++k)
        cursor.expect (0);
    const auto firstStart = cursor.number();
    // Begins with the list's own id, so that entry `i` must equal id + i at the end.
    std::vector<std::int64_t> objects { list.id };
    const auto listed = [&objects] (std::int64_t m) { return std::find (objects.begin(), objects.end(), m) != objects.end(); };

    // The cursor now stands at the first event, and comparing positions tells which class it
    // introduces. A first list that begins with audio may hold that one event only.
    if (classes.audioClass && cursor.pos == classes.audioIntro)
    {
        cursor.expect (*classes.audioClass);
        if (count != 1)
            throw Unreadable ("first list with more than one audio event");
        if (! isText (cursor, audioName))
            throw Unreadable ("name of AudioEvent");
        cursor.expect (1);
        cursor.expect (1);
        object (cursor, objects);
        cursor.expect (1);
        cursor.expect (0);
        object (cursor, objects);
        cursor.expect (1);
        cursor.expect (0);
        object (cursor, objects);
        list.audio.push_back (audioBody (cursor, classes, firstStart));
        cursor.expect (1);
        cursor.expect (0);
        finish (cursor, [&] (std::int64_t k) { return k == *classes.audioClass; }, listed);
        list.end = cursor.pos;
        return list;
    }

    if (! classes.noteClass)
        throw Unreadable ("expected a note list at " + std::to_string (cursor.pos));
    cursor.expect (*classes.noteClass);
    if (! isText (cursor, noteName))
        throw Unreadable ("name of NoteEvent");
    cursor.expect (1);
    cursor.expect (archiveVersion == 20 ? 1 : 0);
    object (cursor, objects);
    cursor.expect (1);
    cursor.expect (0);
    object (cursor, objects);
    cursor.expect (1);
    cursor.expect (0);
    object (cursor, objects);
    // Notes out of range are counted, not fatal, even in this list.
    auto keep = [&] (std::optional<MaschineNote> note)
    {
        if (note)
            list.notes.push_back (*note);
        else
            ++list.unreadable;
    };
    // The first note introduces its class, so the extra numbers of version 20 are read; the 1 and
    // 0 behind it appear after this note alone.
    keep (noteBody (cursor, archiveVersion, true, firstStart));
    cursor.expect (1);
    cursor.expect (0);
    // Later notes carry their own object number and start before the class number. Any other class
    // in this list throws.
    for (std::int64_t i = 1; i < count; ++i)
    {
        bytes.spend (1);
        object (cursor, objects);
        const auto start = cursor.number();
        cursor.expect (*classes.noteClass);
        for (int k = 0; k < 3; ++k)
            object (cursor, objects);
        keep (noteBody (cursor, archiveVersion, false, start));
    }
    finish (cursor, [&] (std::int64_t k) { return k == *classes.noteClass; }, listed);
    // Three numbers come from the first note and four from each later one: a list with id 10 and
    // two notes must hold 11 to 17 in order.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i] != list.id + static_cast<std::int64_t> (i))
            throw Unreadable ("object numbers of the first note list");
    list.end = cursor.pos;
    return list;
}

// Tries to read a later list at `pos`. Failed expectations throw Unreadable inside and come out as
// none, so a caller can probe positions freely; only running out of work gets through.
std::optional<NoteList> listAt (Bytes bytes, std::uint64_t pos, int archiveVersion, const EventClasses& classes)
{
    try
    {
        NoteList list;
        list.start = pos;
        Cursor cursor (bytes, pos);
        cursor.expect (classes.listClass);
        list.id = cursor.number();
        const auto count = cursor.number();
        auto start = cursor.number();
        // An empty list still has a number in the place of the start, which is read and ignored,
        // and ends with two -1.
        if (count == 0)
        {
            cursor.expect (-1);
            cursor.expect (-1);
            list.end = cursor.pos;
            return list;
        }
        if (count < 0 || count > largestCount)
            return std::nullopt;
        // Room for the notes of an honest list, never much for a count that only looks like one.
        constexpr std::int64_t reservedNotes = 1024;
        list.notes.reserve (static_cast<std::size_t> (std::min (count, reservedNotes)));
        const std::array<std::optional<std::int64_t>, 4> eventClasses { classes.noteClass, classes.modulationClass, classes.midiClass,
                                                                         classes.audioClass };
        ListObjects objects (list.id);
        const bool version20 = archiveVersion == 20;
        for (std::int64_t i = 0; i < count; ++i)
        {
            bytes.spend (1);
            // The first event always takes the careful path: its start was in the head and it has
            // no object number before its class, so it does not have the shape quickNote expects.
            if (i > 0 && quickNote (cursor, objects, version20, classes, list))
                continue;
            if (i > 0)
            {
                objects.read (cursor);
                start = cursor.number();
            }
            // The position before the class number is what the introductions are recorded by; only
            // there do the name and its two numbers follow.
            const auto at = cursor.pos;
            const auto c = cursor.number();
            if (classes.noteClass && c == *classes.noteClass)
            {
                const bool intro = at == classes.noteIntro;
                if (intro)
                {
                    if (! isText (cursor, noteName))
                        return std::nullopt;
                    cursor.expect (1);
                    cursor.expect (archiveVersion == 20 ? 1 : 0);
                }
                for (int k = 0; k < 3; ++k)
                    objects.read (cursor);
                if (const auto note = noteBody (cursor, archiveVersion, intro, start))
                    list.notes.push_back (*note);
                else
                    ++list.unreadable;
            }
            else if (classes.modulationClass && c == *classes.modulationClass)
            {
                const bool intro = at == classes.modulationIntro;
                // The layout is known for 0 and 1 only. With any other number the event's length
                // is unknown, so the list is given up.
                if (classes.modulationVersion != 0 && classes.modulationVersion != 1)
                    throw Unreadable ("version of FloatModulationEvent");
                if (intro)
                {
                    if (! isText (cursor, modulationName))
                        return std::nullopt;
                    cursor.expect (1);
                    cursor.expect (classes.modulationVersion);
                    objects.read (cursor);
                    cursor.expect (0);
                    cursor.expect (0);
                    objects.read (cursor);
                }
                else
                {
                    objects.read (cursor);
                    objects.read (cursor);
                }
                for (int k = 0; k < 3; ++k)
                    cursor.number();
                // These values are read only to reach the next event. Form 1 adds groups of four
                // and three floats, each led by a 4, before the final float that both forms have.
                if (classes.modulationVersion == 1)
                {
                    if (intro)
                        for (int k = 0; k < 4; ++k)
                            cursor.expect (0);
                    cursor.expect (4);
                    for (int k = 0; k < 4; ++k)
                        cursor.float32();
                    cursor.expect (4);
                    for (int k = 0; k < 3; ++k)
                        cursor.float32();
                }
                cursor.float32();
            }
            else if (classes.midiClass && c == *classes.midiClass)
            {
                if (at == classes.midiIntro)
                {
                    if (! isText (cursor, midiName))
                        return std::nullopt;
                    cursor.expect (1);
                    cursor.expect (0);
                }
                objects.read (cursor);
                objects.read (cursor);
                for (int k = 0; k < 4; ++k)
                    cursor.number();
            }
            else if (classes.audioClass && c == *classes.audioClass)
            {
                if (at == classes.audioIntro)
                {
                    if (! isText (cursor, audioName))
                        return std::nullopt;
                    cursor.expect (1);
                    cursor.expect (1);
                }
                for (int k = 0; k < 3; ++k)
                    objects.read (cursor);
                // A note with a negative start is only counted as unreadable, but an audio event
                // with one rejects the list.
                if (start < 0)
                    return std::nullopt;
                list.audio.push_back (audioBody (cursor, classes, start));
            }
            else
                return std::nullopt;
        }
        // The tail may name any of the four event classes; a class the project lacks is an empty
        // optional and matches nothing.
        finish (
            cursor, [&] (std::int64_t k) { return std::find (eventClasses.begin(), eventClasses.end(), k) != eventClasses.end(); },
            [&] (std::int64_t m) { return objects.contains (m); });
        // Also settles the tail's check, since `contains` is exact only without a gap and a list
        // with one is rejected here anyway.
        if (! objects.gapless())
            return std::nullopt;
        // Starts may repeat, as in a chord, but not go back: 0, 480, 480 passes and 480, 240 does
        // not. Unreadable notes are not in `notes` and do not take part.
        for (std::size_t i = 1; i < list.notes.size(); ++i)
            if (list.notes[i].start < list.notes[i - 1].start)
                return std::nullopt;
        list.end = cursor.pos;
        return list;
    }
    catch (const OutOfWork&)
    {
        // Running out of work says nothing about whether a list stands here, so it goes to the
        // caller instead of becoming none.
        throw;
    }
    catch (const Unreadable&)
    {
        return std::nullopt;
    }
}
} // namespace tonvik::maschine
