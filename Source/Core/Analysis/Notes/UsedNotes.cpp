/*
 * Works out which notes really sound at one use of a clip and returns them with the use's length
 * and curves. evaluate finds the clip, works out its envelope once, then either shares a record
 * list that was read as a whole or walks the content. In the walk, events reads an element and
 * calls playClip for inner clips, playClip cuts or repeats what events gives, and times move
 * outwards level by level. One PlayCount goes through the whole walk and limits its size. A
 * refusal is thrown as Stop at whatever depth it arises and becomes the result's reason in
 * evaluate, so the order of the checks decides which reason a caller sees.
 */
#include "Core/Analysis/Notes/UsedNotes.h"

#include "Core/Analysis/Uses/ClipUses.h"
#include "Core/Analysis/Notes/UsedCurves.h"
#include "Core/DawTree/DawProjectSubset.h"
#include "Core/DawTree/NoteAttributes.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/NoteRecordValue.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <numeric>

namespace tonvik
{
namespace
{
    using namespace asused;

    /** Whether `name`, already known to be as long as `word`, is that word. */
    template <std::size_t size>
    bool isWord (std::string_view name, const char (&word)[size]) noexcept
    {
        // The array's size counts its closing zero, hence size - 1. Nothing here checks the length
        // of `name`: a shorter one would be read past its end, and a longer one would match on its
        // beginning alone.
        return std::memcmp (name.data(), word, size - 1) == 0;
    }

    /** Whether `text` is `word`: asked of every clip, where a view's comparison calls out of line. */
    template <std::size_t size>
    bool sameText (std::string_view text, const char (&word)[size]) noexcept
    {
        // The length test has to come first, as it is what makes isWord's precondition true.
        return text.size() == size - 1 && isWord (text, word);
    }

    // Turns the first entry of the element's unsupported list into a refusal; further entries are
    // not mentioned. `label` only serves the message.
    void refuseUnsupported (const DawNode& element, std::string_view label)
    {
        if (! element.unsupported.empty())
            throw Stop ("nicht_unterstuetzt: " + std::string (label) + ": " + element.unsupported.front());
    }

    /** Reads one Points element below a note as an expression; false when it has to be dropped. */
    bool readExpression (const DawNode& points, Event& note)
    {
        const auto* target = firstChild (points, "Target");
        const auto* expression = target != nullptr ? target->findAttribute ("expression") : nullptr;

        // Points that name no expression count as handled: the note gets nothing from them and is
        // not marked unreadable.
        if (expression == nullptr)
            return true;

        UsedExpression read;
        read.expression = *expression;
        if (const auto* unit = points.findAttribute ("unit"))
            read.unit = *unit;

        for (const auto& child : points.children)
        {
            if (std::string_view (child.name) != "RealPoint")
                continue;

            // A missing time or value refuses the whole use, while one that is present but
            // unreadable only costs the note this expression, by the return of false further down.
            const auto* time = child.findAttribute ("time");
            if (time == nullptr)
                throw Stop ("fehler: Notenausdruck-Zeit fehlt");

            const auto* value = child.findAttribute ("value");
            if (value == nullptr)
                throw Stop ("fehler: Notenausdruck-Wert fehlt");

            // The number is parsed here just to test it; the point receives the value as the
            // project writes it. One bad point drops the whole expression, including points
            // already read, because `read` joins the note only after the loop.
            const auto tick = beatsToTicks (*time);
            if (! tick.known || ! readFiniteDouble (*value))
                return false;

            UsedPoint point;
            point.time = tick.value;
            point.value = *value;
            if (const auto* interpolation = child.findAttribute ("interpolation"))
                point.interpolation = *interpolation;
            read.points.push_back (std::move (point));
        }

        note.expressions.push_back (std::move (read));
        return true;
    }

    // Searches every level below the note but does not look inside a Points element. The flag is
    // set and never cleared here, so one unreadable expression marks the note even when others
    // were read and kept.
    void readExpressionsBelow (const DawNode& element, Event& note)
    {
        for (const auto& child : element.children)
        {
            if (std::string_view (child.name) != "Points")
                readExpressionsBelow (child, note);
            else if (! readExpression (child, note))
                note.expressionUnreadable = true;
        }
    }

    /** A record's whole number as xsIntValue reads its text. */
    std::optional<std::int32_t> recordInteger (const NoteRecords& list, const NoteRecord& note, NoteField field)
    {
        // The range test comes before the narrowing cast, so a whole number outside 32 bits gives
        // nothing instead of a wrapped value that might pass as a valid key or channel. Other
        // forms go through their text, an absent field as empty text.
        if (note.form (field) == NoteValueForm::whole)
        {
            const auto value = note.whole (field);
            if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t> (value);
            return std::nullopt;
        }

        return xsIntValue (noteValueText (list, note, field).value_or (""));
    }

    /** As ticks, for a record's time or duration; the text is made only for a message. */
    std::int64_t recordTicks (const NoteRecords& list, const NoteRecord& note, NoteField field, std::string_view name)
    {
        // Absence is tested first so that it gets its own message; the message below quotes the
        // text and is for values that are there but give no finite tick.
        if (note.form (field) == NoteValueForm::absent)
            throw Stop ("fehler: " + std::string (name) + " fehlt");

        const auto beats = noteValueNumber (list, note, field);

        // Most times are whole ticks, which need no rounding: beatsToTicks gives them as they are.
        if (beats)
            if (const auto exact = *beats * static_cast<double> (ticksPerBeat);
                exact == std::trunc (exact) && std::fabs (exact) <= static_cast<double> (tickLimit - 1))
                return static_cast<std::int64_t> (exact);

        const auto read = beats ? beatsToTicks (*beats) : Value<std::int64_t>::none ("fehler");
        if (! read.known)
            throw Stop ("fehler: " + std::string (name) + " \"" + noteValueText (list, note, field).value_or ("")
                        + "\" ist keine endliche Zahl");

        return read.value;
    }

    /** The ticks of a whole or shortest value that is a whole number of ticks, which is what
        recordTicks gives for it; nothing for any other value, left to recordTicks. Inline and
        without a call to trunc, as every note has two. */
    inline std::optional<std::int64_t> plainTicks (const NoteRecord& note, NoteField field) noexcept
    {
        // The stored bits mean an integer or a double depending on the form, so the form has to be
        // asked before they are interpreted. Text and absent fields have no number in the bits and
        // leave at once.
        const auto form = note.form (field);
        const auto bits = note.values[static_cast<std::size_t> (field)];
        double beats = 0;
        if (form == NoteValueForm::whole)
            beats = static_cast<double> (std::bit_cast<std::int64_t> (bits));
        else if (form == NoteValueForm::shortest)
            beats = std::bit_cast<double> (bits);
        else
            return std::nullopt;

        // Inside the limit the conversion cuts toward zero, so a whole number comes back unchanged;
        // a NaN fails the first test.
        const auto exact = beats * static_cast<double> (ticksPerBeat);
        // Has to stay before the cast: converting a double that does not fit into a 64-bit integer
        // is undefined. The test is written as a negated "<=" so that a NaN, for which every such
        // comparison is false, is turned away too.
        if (! (std::fabs (exact) <= static_cast<double> (tickLimit - 1)))
            return std::nullopt;
        const auto whole = static_cast<std::int64_t> (exact);
        // A difference means the value lies between two ticks; rounding it is left to recordTicks,
        // so that it follows beatsToTicks.
        if (static_cast<double> (whole) != exact)
            return std::nullopt;
        return whole;
    }

    /** As noteEvent, for a note that came as a record: no unsupported content, no expressions.
        Fills `event` where it lies, a fresh event at the end of the clip's list. */
    void readRecordEvent (const NoteRecords& list, const NoteRecord& note, UsedNote& event)
    {
        // The bits are read as an integer before the form is known; the value counts only after
        // the form test in the condition below. Keys in other forms, and those out of range, take
        // the slower way, which also words the refusal.
        const auto wholeKey = std::bit_cast<std::int64_t> (note.values[static_cast<std::size_t> (NoteField::key)]);
        if (note.form (NoteField::key) == NoteValueForm::whole && wholeKey >= 0 && wholeKey <= 127)
            event.key = static_cast<std::int32_t> (wholeKey);
        else
        {
            const auto key = recordInteger (list, note, NoteField::key);
            if (! key || *key < 0 || *key > 127)
                throw Stop ("fehler: key " + noteValueText (list, note, NoteField::key).value_or ("") + " ausserhalb 0 bis 127");
            event.key = *key;
        }

        // An absent channel leaves the field untouched, so `event` must come in without one, as
        // the freshly made elements of both callers do.
        if (note.form (NoteField::channel) != NoteValueForm::absent)
        {
            const auto channel = recordInteger (list, note, NoteField::channel);
            if (! channel || *channel < 0 || *channel > 15)
                throw Stop ("fehler: channel " + noteValueText (list, note, NoteField::channel).value_or ("")
                            + " ausserhalb 0 bis 15");
            event.channel = *channel;
        }

        // Key, channel, duration, then time: the same order as in noteEvent, so a note with
        // several faults is refused for the same one whether it came as a record or as an element.
        const auto duration = plainTicks (note, NoteField::duration);
        event.duration = duration ? *duration : recordTicks (list, note, NoteField::duration, "Note duration");
        if (event.duration < 0)
            throw Stop ("fehler: negative Notendauer " + noteValueText (list, note, NoteField::duration).value_or (""));

        const auto time = plainTicks (note, NoteField::time);
        event.time = time ? *time : recordTicks (list, note, NoteField::time, "Note time");
        // Made in place: an optional made and moved for each note cost more than the value.
        const auto take = [&] (std::optional<NoteValue>& slot, NoteField field)
        {
            // Text is the one form that has to be looked up through the list; the others are
            // complete in the note's own bits and are wrapped without being parsed.
            if (const auto form = note.form (field); form == NoteValueForm::absent)
                slot.reset();
            else if (form == NoteValueForm::text)
                slot.emplace (detail::storedNoteValue (list, note, field));
            else
                slot.emplace (NoteValue::ofBits (form, note.values[static_cast<std::size_t> (field)]));
        };
        take (event.vel, NoteField::vel);
        take (event.rel, NoteField::rel);
    }

    /** Hands the stretches `segments` gives to `take`, in play order and with its refusals,
        keeping none: most clips play one, which then needs no list made. */
    template <typename Take>
    void eachSegment (const DawNode& clip, const Envelope& envelope, Take&& take)
    {
        // Each stretch is a half-open range from..to on the content's time line, with `at` as its
        // place in the use. With playStart 2, duration 9 and a loop from 0 to 4, `take` receives
        // 2..4 at 0, 0..4 at 2 and 0..3 at 6, together 9 ticks. A refusal can come after some
        // stretches were already handed over, so what `take` gathered must not be used once this
        // throws.
        const auto loopStartText = attribute (clip, "loopStart");
        const auto loopEndText = attribute (clip, "loopEnd");

        if (loopStartText.has_value() != loopEndText.has_value())
            throw Stop ("nicht_unterstuetzt: Schleife mit nur einer Grenze");

        if (! loopStartText)
        {
            // A playStop equal to playStart is allowed and gives one empty stretch, which plays no
            // event.
            if (envelope.hasPlayStop && envelope.playStop < envelope.playStart)
                throw Stop ("nicht_unterstuetzt: playStop vor playStart");

            // The shorter of the two limits wins: playStart 2 with duration 10 would end at 12,
            // but a playStop of 8 ends it at 8. The use keeps its full duration, with silence
            // after the cut.
            auto to = envelope.playStart + envelope.duration;
            if (envelope.hasPlayStop)
                to = std::min (to, envelope.playStop);

            take (Segment { envelope.playStart, to, 0 });
            return;
        }

        if (envelope.hasPlayStop)
            throw Stop ("nicht_unterstuetzt: Schleife zusammen mit playStop");

        const auto loopStart = ticks (loopStartText, "loopStart");
        const auto loopEnd = ticks (loopEndText, "loopEnd");

        // This and the next check keep every pass longer than zero, without which the loop below
        // would not advance. A playStart before loopStart is accepted: the first pass then runs
        // from playStart through to loopEnd, and later ones begin at loopStart.
        if (loopEnd <= loopStart)
            throw Stop ("nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn");

        if (loopEnd <= envelope.playStart)
            throw Stop ("nicht_unterstuetzt: playStart hinter dem Schleifenende");

        // A loop of no length gives no stretch at all, unlike a clip without a loop, which gives
        // exactly one even when it is empty. Callers have to cope with both.
        if (envelope.duration == 0)
            return;

        const Segment first { envelope.playStart, std::min (loopEnd, envelope.playStart + envelope.duration), 0 };
        take (first);
        std::size_t count = 1;
        auto played = first.to - first.from;

        while (played < envelope.duration)
        {
            // Asked before a stretch is handed over, so exactly maxStretches of them are possible
            // and the next one refuses.
            if (count >= maxStretches)
                throw Stop ("fehler: mehr als 100000 Schleifendurchlaeufe");

            // The last pass is cut to what is left of the duration: with 6 of 9 ticks played and a
            // loop from 0 to 4, it ends at min (4, 0 + 3) = 3.
            const auto to = std::min (loopEnd, loopStart + (envelope.duration - played));
            take (Segment { loopStart, to, played });
            ++count;
            played += to - loopStart;
        }
    }

    // Reads the whole list once and notes its outermost times, so that playedAsListed can tell
    // without a second pass whether a stretch leaves the list unchanged. For an empty list the
    // three times keep their starting extremes.
    ReadRecords readRecords (const NoteRecords& list)
    {
        std::vector<UsedNote> notes (list.notes.size());

        ReadRecords read;
        read.earliest = std::numeric_limits<std::int64_t>::max();
        read.latest = std::numeric_limits<std::int64_t>::min();
        read.lastEnd = std::numeric_limits<std::int64_t>::min();

        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            auto& note = notes[i];
            readRecordEvent (list, list.notes[i], note);

            // Durations are not negative here, so a sum can overflow only upwards. It is then held
            // at the largest value, so such a note counts as ending very late rather than before
            // it began.
            std::int64_t end = 0;
            if (__builtin_add_overflow (note.time, note.duration, &end))
                end = std::numeric_limits<std::int64_t>::max();

            read.earliest = std::min (read.earliest, note.time);
            read.latest = std::max (read.latest, note.time);
            read.lastEnd = std::max (read.lastEnd, end);
        }

        read.notes = SharedList<UsedNote>::sharing (std::move (notes));
        return read;
    }

    /** What the clip plays when its content is a Notes element of records alone, played in
        one stretch: the notes of the list as read when the stretch starts at the content's
        start and cuts none, else those the stretch plays, made once for every clip that
        plays the list in the same stretch and shared by them. Nothing for any other clip,
        which the walk plays note by note; what it refuses is refused here in the same order. */
    std::optional<SharedList<UsedNote>> playedAsListed (const TreeUses& tree, const DawNode& clip, const Envelope& clipEnvelope,
                                                       const std::string& timeUnit, bool ignoreSwitchOff)
    {
        // Picks the first content child, as playClip does; a different choice here would make the
        // two ways play different content.
        const auto found = std::find_if (clip.children.begin(), clip.children.end(), [] (const DawNode& child) { return content (child); });
        if (found == clip.children.end() || found->noteRecords.empty())
            return std::nullopt;

        const auto& notes = *found;
        // Unsupported content and a clip that is switched off go back to the walk, which words the
        // refusal or plays nothing.
        if (! sameText (notes.name, "Notes") || ! notes.unsupported.empty() || (! ignoreSwitchOff && switchedOff (clip)))
            return std::nullopt;

        const auto& list = *notes.noteRecords.list;
        // A list longer than maxNotes is left to the walk, because notes are counted only there
        // and the limit would otherwise go unnoticed.
        if (list.notes.size() < fewestNotesWorthFindingAgain || list.notes.size() > static_cast<std::size_t> (maxNotes))
            return std::nullopt;

        // Notes written as elements beside the records would be missing from the shared list, so
        // mixed content is walked.
        for (const auto& child : notes.children)
            if (std::string_view (child.name) == "Note")
                return std::nullopt;

        const auto* contentUnit = clip.findAttribute ("contentTimeUnit");
        if (! sameText (timeUnitAt (notes, contentUnit != nullptr ? *contentUnit : timeUnit), "beats"))
            return std::nullopt;

        // The notes are read before the stretches are worked out, as playClip does it. A clip with
        // both a bad note and a bad loop is thus refused for the note on either way.
        const auto read = tree.read.shared (list, [&list] { return readRecords (list); });

        std::size_t stretches = 0;
        Segment stretch;
        // Every stretch is counted although only the first is kept, so that a refusal that arises
        // late in a long loop is still thrown.
        eachSegment (clip, clipEnvelope, [&] (const Segment& played)
        {
            if (stretches++ == 0)
                stretch = played;
        });

        if (stretches != 1)
            return std::nullopt;

        if (stretch.at != 0)
            return std::nullopt;

        // The list can be shared as it is only if nothing would be moved, left out or shortened.
        // Both upper tests are needed: in a stretch from 0 to 8, a note at 7 lasting 3 passes the
        // first but ends at 10, while a note at 8 lasting 0 passes the second but no longer starts
        // inside.
        if (stretch.from == 0 && read.earliest >= 0 && read.latest < stretch.to && read.lastEnd <= stretch.to)
            return read.notes;

        // The key holds the address of the read list, so two clips meet in one entry only if they
        // were given the same shared list and play the same range of it.
        auto& played = tree.playedStretches[{ &read.notes.all(), stretch.from, stretch.to }];
        // Empty stands for an entry just created, but also for a stretch in which no note starts;
        // that one is worked out again at each request, with the same empty result.
        if (played.empty())
        {
            std::vector<UsedNote> kept;
            for (const auto& note : read.notes)
            {
                // A note exactly at the start of the stretch plays, one exactly at its end does
                // not. Notes that begin before the stretch are left out even if they would still
                // sound in it.
                if (note.time < stretch.from || note.time >= stretch.to)
                    continue;

                // In a stretch from 4 to 8, a note at 6 lasting 3 becomes one at time 2 lasting
                // min (8, 9) - 6 = 2. Both values come from the untouched original.
                auto& copy = kept.emplace_back (note);
                copy.duration = std::min (stretch.to, note.time + note.duration) - note.time;
                copy.time = note.time - stretch.from;
            }
            played = SharedList<UsedNote>::sharing (std::move (kept));
        }
        return played;
    }

    /** Appends `more` to `result`; the first list is taken whole rather than moved note by note. */
    void appendMoved (std::vector<Event>& result, std::vector<Event>&& more)
    {
        if (result.empty())
            result = std::move (more);
        else
            std::move (more.begin(), more.end(), std::back_inserter (result));
    }

    // Counts playings, not notes in the project, and does so at every clip level. An inner clip
    // that plays 10 notes inside an outer clip looping 3 times adds 10 for itself and 30 for the
    // outer one, 40 in all. The limit itself may be reached; the next note refuses.
    void countNote (PlayCount& count)
    {
        if (count.notes >= maxNotes)
            throw Stop ("fehler: mehr als 1000000 Noten");

        ++count.notes;
    }

    // Adds first and compares afterwards, so a total equal to the limit passes. The sum covers the
    // whole walk, not one note or clip.
    void countPoints (const UsedExpression& kept, PlayCount& count)
    {
        count.expressionPoints += static_cast<std::int64_t> (kept.points.size());
        if (count.expressionPoints > maxExpressionPoints)
            throw Stop ("fehler: mehr als 4000000 Ausdruckspunkte");
    }

    /** The played copy of `event` in `stretch`, cut at its end; the event starts inside it. */
    Event playedCopy (const Event& event, const Segment& stretch, PlayCount& count)
    {
        Event copy;
        // An event at 5 lasting 6, in a stretch from 4 to 8 placed at 12, sounds at 5 - 4 + 12 =
        // 13 and lasts min (8, 11) - 5 = 3.
        copy.time = event.time - stretch.from + stretch.at;
        copy.key = event.key;
        copy.duration = std::min (stretch.to, event.time + event.duration) - event.time;
        copy.channel = event.channel;
        copy.vel = event.vel;
        copy.rel = event.rel;
        copy.expressionUnreadable = event.expressionUnreadable;

        for (const auto& expression : event.expressions)
        {
            UsedExpression kept;
            kept.expression = expression.expression;
            kept.unit = expression.unit;

            // Point times count from the note's start, so they are compared with the shortened
            // duration and need no shift. A point exactly at the note's end stays, and an
            // expression that loses all its points is still kept.
            for (const auto& point : expression.points)
                if (point.time <= copy.duration)
                    kept.points.push_back (point);

            countPoints (kept, count);
            copy.expressions.push_back (std::move (kept));
        }

        return copy;
    }

    /** As playedCopy, for an event that plays only this once: it is moved, not copied. */
    Event playedOnce (Event&& event, const Segment& stretch, PlayCount& count)
    {
        // Has to be worked out before event.time changes, since it compares the end on the
        // content's time line with the end of the stretch.
        const auto duration = std::min (stretch.to, event.time + event.duration) - event.time;
        event.time = event.time - stretch.from + stretch.at;
        event.duration = duration;

        for (auto& expression : event.expressions)
        {
            std::erase_if (expression.points, [duration] (const UsedPoint& point) { return point.time > duration; });
            countPoints (expression, count);
        }

        return std::move (event);
    }

    // The one place where a Stop becomes a value without content but with a reason; exceptions of
    // other types pass through to the caller.
    Value<UsedClip> evaluate (const TreeUses& tree, const UseLocation& location, bool ignoreSwitchOff)
    {
        try
        {
            const auto& found = tree.uses.find (location);
            tree.uses.checkOutside (found.path);

            const auto clipEnvelope = envelope (*found.clip, found.timeUnit);

            // Asked once here: a clip that plays as it stands needs none of the steps below to ask
            // its switch again, and one switched off is left to them as before.
            const bool switchIgnored = ignoreSwitchOff || ! switchedOff (*found.clip);

            UsedClip used;
            // The length comes from the envelope, not from the notes, so it also covers silence
            // after the last note or after a playStop.
            used.usedTicks = clipEnvelope.duration;
            bool unreadable = false;

            if (auto listed = playedAsListed (tree, *found.clip, clipEnvelope, found.timeUnit, switchIgnored))
            {
                used.notes = std::move (*listed);
            }
            else
            {
                // The walk borrows the tree's store of lists already read, while the counters
                // start at zero for each use.
                PlayCount count;
                count.seen = &tree.seen;
                auto played = playClip (*found.clip, clipEnvelope, found.timeUnit, count, switchIgnored);

                std::vector<UsedNote> notes;
                notes.reserve (played.size());

                for (auto& event : played)
                {
                    // The flag belongs to Event and is lost when only the UsedNote part is moved
                    // out, so it is gathered here. Only events that play reach this loop: an
                    // unreadable expression on a note outside the play range has no effect.
                    unreadable = unreadable || event.expressionUnreadable;
                    notes.push_back (std::move (static_cast<UsedNote&> (event)));
                }
                used.notes = std::move (notes);
            }

            // Playing the notes worked out the envelope and the stretches, refusing nothing.
            used.curves = curveValueForClip (*found.clip, clipEnvelope, found.timeUnit, switchIgnored);
            // Needs the notes and the clip's own curves in place, as it decides from them whether
            // and what to add.
            addTrackCurves (used, tree.trackCurves, location, found, switchIgnored);

            // Comes last so that it replaces whatever the two steps above put there. The notes and
            // the length remain usable.
            if (unreadable)
                used.curves = Value<std::vector<UsedClipCurve>>::none ("Notenausdruck nicht lesbar", Origin::computed);

            return Value<UsedClip>::of (std::move (used), Origin::computed);
        }
        catch (const Stop& stop)
        {
            return Value<UsedClip>::none (stop.reason, Origin::computed);
        }
    }
} // namespace

// Builds the index of the whole tree for this single question; for many uses of one tree, the
// member of the same name on a kept TreeUses spares that work.
Value<UsedClip> usedNotes (const DawNode& root, const UseLocation& location)
{
    return evaluate (TreeUses (root), location, false);
}

// Ignores the switch of the clip at `location` only: clips nested in it are played with their own
// switches respected.
Value<UsedClip> usedNotesSwitchedOn (const DawNode& root, const UseLocation& location)
{
    return evaluate (TreeUses (root), location, true);
}

// Although const, the call may add to the tree's stores, such as playedStretches, which later
// calls on the same object then use.
Value<UsedClip> TreeUses::usedNotes (const UseLocation& location) const
{
    return evaluate (*this, location, false);
}

Value<UsedClip> TreeUses::usedNotesSwitchedOn (const UseLocation& location) const
{
    return evaluate (*this, location, true);
}

namespace asused
{
    // Reads the clip's own limits, before any content is looked at. A written duration has
    // priority over the distance between playStart and playStop: 2 and 10 alone give 8, but with a
    // duration of 12 the length is 12 and playStop merely ends the sound earlier.
    Envelope envelope (const DawNode& clip, const std::string& timeUnit)
    {
        refuseUnsupported (clip, "Clip");

        if (! sameText (timeUnit, "beats"))
            throw Stop ("nicht_unterstuetzt: Clip liegt in Sekunden");

        Envelope result;

        if (const auto playStart = attribute (clip, "playStart"))
            result.playStart = ticks (playStart, "playStart");

        if (const auto playStop = attribute (clip, "playStop"))
        {
            result.playStop = ticks (playStop, "playStop");
            result.hasPlayStop = true;
        }

        if (const auto duration = attribute (clip, "duration"))
            result.duration = ticks (duration, "duration");
        else if (result.hasPlayStop)
            result.duration = result.playStop - result.playStart;
        else
            throw Stop ("nicht_unterstuetzt: Clip ohne duration und ohne playStop");

        // Also catches a playStop before playStart when no duration is written; eachSegment's own
        // check for that matters when there is one.
        if (result.duration < 0)
            throw Stop ("fehler: negative Laenge");

        return result;
    }

    std::vector<Segment> segments (const DawNode& clip, const Envelope& envelope)
    {
        std::vector<Segment> result;
        eachSegment (clip, envelope, [&result] (const Segment& stretch) { result.push_back (stretch); });
        return result;
    }

    bool content (const DawNode& element) noexcept
    {
        // By length first, then bytes of a fixed count: a view's own comparison calls out of line
        // for every name of the length, and this is asked of every clip's children.
        const std::string_view n = element.name;
        // Each word must stand under the case of its own length, because isWord relies on it.
        // Being content does not mean being playable: a ClipSlot is picked here and then refused
        // by events.
        switch (n.size())
        {
            case 5:
                return isWord (n, "Lanes") || isWord (n, "Notes") || isWord (n, "Clips") || isWord (n, "Warps")
                       || isWord (n, "Audio");
            case 6: return isWord (n, "Points");
            case 7: return isWord (n, "markers");
            case 8: return isWord (n, "ClipSlot");
            default: return false;
        }
    }

    // Only the exact texts "false" and "0" switch a clip off; a missing attribute or any other
    // spelling leaves it on.
    bool switchedOff (const DawNode& clip) noexcept
    {
        const auto* enable = clip.findAttribute ("enable");
        return enable != nullptr && (sameText (*enable, "false") || sameText (*enable, "0"));
    }

    std::vector<Event> playClip (const DawNode& clip, const std::string& timeUnit, PlayCount& count,
                                 bool ignoreSwitchOff)
    {
        // The envelope is worked out before the switch is asked, so a clip that is switched off
        // still refuses when its own times cannot be used.
        return playClip (clip, envelope (clip, timeUnit), timeUnit, count, ignoreSwitchOff);
    }

    std::vector<Event> playClip (const DawNode& clip, const Envelope& clipEnvelope, const std::string& timeUnit,
                                 PlayCount& count, bool ignoreSwitchOff)
    {
        const auto* contentUnit = clip.findAttribute ("contentTimeUnit");
        const auto& contentTimeUnit = contentUnit != nullptr ? *contentUnit : timeUnit;

        // Leaves before the content is read, so nothing inside a switched-off clip can cause a
        // refusal.
        if (! ignoreSwitchOff && switchedOff (clip))
            return {};

        std::vector<Event> contentEvents;
        // Only the first content child is played; any that follow are ignored.
        for (const auto& child : clip.children)
        {
            if (content (child))
            {
                contentEvents = events (child, contentTimeUnit, count);
                break;
            }
        }

        // Worked out even if the content gave no events, so that an unusable loop is refused in an
        // empty clip too.
        const auto stretches = segments (clip, clipEnvelope);

        // Without a loop every event plays at most once: the content's own list becomes the
        // played one, the events that play moved to its front in content order.
        if (stretches.size() <= 1)
        {
            // `kept` never runs ahead of the event being read, so a write hits only places already
            // visited. The played event passes through a local of its own, as the slot written may
            // be the very one it came from. With no stretch at all, `kept` stays 0 and the list is
            // emptied.
            std::size_t kept = 0;
            for (const auto& stretch : stretches)
            {
                for (auto& event : contentEvents)
                {
                    if (event.time < stretch.from || event.time >= stretch.to)
                        continue;

                    countNote (count);
                    auto played = playedOnce (std::move (event), stretch, count);
                    contentEvents[kept++] = std::move (played);
                }
            }
            contentEvents.resize (kept);
            return contentEvents;
        }

        // Content indexes in time order, so that each stretch of a long loop looks only at the
        // events it plays instead of at all of them.
        std::vector<std::size_t> byTime (contentEvents.size());
        std::iota (byTime.begin(), byTime.end(), std::size_t { 0 });
        std::stable_sort (byTime.begin(), byTime.end(),
                          [&] (auto a, auto b) { return contentEvents[a].time < contentEvents[b].time; });

        std::vector<Event> result;
        std::vector<std::size_t> playing;

        for (const auto& stretch : stretches)
        {
            const auto timeOf = [&] (std::size_t i) { return contentEvents[i].time; };
            // Both searches look for the first event not before a limit, so the range includes
            // events at `from` and excludes those at `to`. The sorted indexes allow this, while
            // the events themselves stay in place.
            auto first = std::lower_bound (byTime.begin(), byTime.end(), stretch.from,
                                           [&] (std::size_t i, std::int64_t t) { return timeOf (i) < t; });
            auto last = std::lower_bound (first, byTime.end(), stretch.to,
                                          [&] (std::size_t i, std::int64_t t) { return timeOf (i) < t; });
            playing.assign (first, last);
            // Back to content order within the pass: for events at 4, 0 and 2, a stretch from 2 to
            // 5 finds indexes 2 and 0 and plays 0 before 2. The result is thus ordered by pass and
            // then by content, not by time.
            std::sort (playing.begin(), playing.end());

            for (auto i : playing)
            {
                countNote (count);
                // Copied rather than moved, because a later pass may play the same event again.
                result.push_back (playedCopy (contentEvents[i], stretch, count));
            }
        }

        return result;
    }

    // Gives the events of one content element on that element's own time line, calling itself for
    // lanes and playClip for clips. Elements without notes of their own, such as Audio, give an
    // empty list; unknown ones refuse.
    std::vector<Event> events (const DawNode& element, const std::string& timeUnit, PlayCount& count)
    {
        refuseUnsupported (element, element.name);

        const auto unit = timeUnitAt (element, timeUnit);
        const std::string_view name = element.name;
        std::vector<Event> result;

        if (name == "Notes")
        {
            if (! sameText (unit, "beats"))
                throw Stop ("nicht_unterstuetzt: Zeiten in Sekunden");

            if (! element.children.empty())
                result.reserve (element.children.size() + element.noteRecords.size());
            // Notes written as elements come before those from records in the result, and each
            // group keeps its own order.
            for (const auto& child : element.children)
                if (std::string_view (child.name) == "Note")
                    result.push_back (noteEvent (child));

            if (! element.noteRecords.empty())
            {
                const auto& list = *element.noteRecords.list;
                const auto read = [&list]
                {
                    std::vector<Event> made (list.notes.size());
                    for (std::size_t i = 0; i < made.size(); ++i)
                        readRecordEvent (list, list.notes[i], made[i]);
                    return made;
                };

                // The store answers for the record list alone, so it is used only while no element
                // notes precede it. Without a store, or for a short list, the records are read
                // directly.
                if (count.seen != nullptr && result.empty() && list.notes.size() >= fewestNotesWorthFindingAgain)
                    result = count.seen->made (list, read);
                else
                    appendMoved (result, read());
            }
        }
        else if (name == "Lanes")
        {
            // Applies to every event below, and nested lanes add up because the inner ones were
            // transposed before they arrive here. The range is checked at each level: key 120 with
            // an inner +12 is refused at 132 even if an outer -12 would bring it back.
            const auto semitones = transpose (element);

            for (const auto& child : element.children)
            {
                // Curves lying beside the lanes; those that transpose were already taken into
                // account above.
                if (std::string_view (child.name) == "Points")
                    continue;

                auto childEvents = events (child, unit, count);
                for (auto& event : childEvents)
                {
                    const auto key = static_cast<std::int64_t> (event.key) + semitones;
                    if (key < 0 || key > 127)
                        throw Stop ("nicht_unterstuetzt: transponierte Tonhoehe " + std::to_string (key)
                                    + " ausserhalb 0 bis 127");

                    event.key = static_cast<std::int32_t> (key);
                }
                appendMoved (result, std::move (childEvents));
            }
        }
        else if (name == "Clips")
        {
            for (const auto& child : element.children)
            {
                if (std::string_view (child.name) != "Clip")
                    continue;

                const auto offset = ticks (attribute (child, "time"), "time");

                // An inner clip's events count from the start of its use, so its position is added
                // afterwards: an event at 2 in a clip at 8 lands at 10. The `false` keeps inner
                // clips that are switched off silent whatever the outermost caller asked for.
                auto clipEvents = playClip (child, unit, count, false);
                for (auto& event : clipEvents)
                    event.time += offset;
                appendMoved (result, std::move (clipEvents));
            }
        }
        else if (name == "Warps")
        {
            // Warped content without notes gives an empty list; the search goes through all
            // levels, so a deeply nested note refuses as well.
            if (hasNote (element))
                throw Stop ("nicht_unterstuetzt: Noten unter Warps");
        }
        else if (name != "Points" && name != "Audio" && name != "markers")
        {
            throw Stop ("nicht_unterstuetzt: <" + element.name + "> als Inhalt");
        }

        return result;
    }

    // Reads a note written as an element. Checks run in the order key, channel, duration, time,
    // then expressions, which readRecordEvent follows for records.
    Event noteEvent (const DawNode& note)
    {
        refuseUnsupported (note, "Note");

        Event event;
        const auto found = noteAttributes (note);
        const auto view = [] (const std::string* text)
        { return text != nullptr ? std::optional<std::string_view> (*text) : std::nullopt; };

        const auto keyText = view (found.key).value_or (std::string_view());
        const auto key = xsIntValue (keyText);
        if (! key || *key < 0 || *key > 127)
            throw Stop ("fehler: key " + std::string (keyText) + " ausserhalb 0 bis 127");
        event.key = *key;

        if (found.channel != nullptr)
        {
            const auto channel = xsIntValue (*found.channel);
            if (! channel || *channel < 0 || *channel > 15)
                throw Stop ("fehler: channel " + *found.channel + " ausserhalb 0 bis 15");
            event.channel = *channel;
        }

        event.duration = ticks (view (found.duration), "Note duration");
        if (event.duration < 0)
            throw Stop ("fehler: negative Notendauer " + *found.duration);

        event.time = ticks (view (found.time), "Note time");

        // Velocities are taken over as text without being checked, so an odd value does not refuse
        // the note.
        if (found.vel != nullptr)
            event.vel = *found.vel;
        if (found.rel != nullptr)
            event.rel = *found.rel;

        readExpressionsBelow (note, event);
        return event;
    }

    // Adds up the transpositions written directly below the element: one Points of 12 and another
    // of -5 give 7. Within one Points all values must agree, since a single shift is applied to
    // the whole content.
    std::int64_t transpose (const DawNode& lanes)
    {
        std::int64_t total = 0;

        for (const auto& points : lanes.children)
        {
            if (std::string_view (points.name) != "Points")
                continue;

            const auto* target = firstChild (points, "Target");
            const auto* expression = target != nullptr ? target->findAttribute ("expression") : nullptr;
            if (expression == nullptr || *expression != "transpose")
                continue;

            // A missing unit is taken as semitones; any other unit refuses.
            if (const auto* unit = points.findAttribute ("unit"); unit != nullptr && *unit != "semitones")
                throw Stop ("nicht_unterstuetzt: Transponierung in " + *unit);

            // Kept apart from 0 so that the first point is not compared with a value nobody wrote.
            // A Points element without a RealPoint adds nothing.
            std::optional<std::int32_t> common;

            for (const auto& point : points.children)
            {
                if (std::string_view (point.name) != "RealPoint")
                    continue;

                // A missing value becomes empty text, which wholeSemitones refuses.
                const auto semitones = wholeSemitones (attribute (point, "value").value_or (std::string_view()));
                if (common && *common != semitones)
                    throw Stop ("nicht_unterstuetzt: Transponierung aendert sich im Clip");

                common = semitones;
            }

            if (common)
                total += *common;
        }

        return total;
    }

    // Accepts an optional sign, one to three digits and a fraction made of zeros: "-12.000" gives
    // -12 and "12." gives 12, while "1.5", "1e1" and ".0" are refused.
    std::int32_t wholeSemitones (std::optional<std::string_view> text)
    {
        const auto written = text.value_or (std::string_view());
        const auto refuse = [&]
        { return Stop ("nicht_unterstuetzt: Transponierung \"" + std::string (written) + "\" ist keine ganze Zahl"); };

        const auto dot = written.find ('.');
        auto whole = written.substr (0, dot);
        const auto fraction = dot == std::string_view::npos ? std::string_view() : written.substr (dot + 1);

        const bool negative = ! whole.empty() && whole.front() == '-';
        if (! whole.empty() && (whole.front() == '-' || whole.front() == '+'))
            whole.remove_prefix (1);

        // The limit of three digits keeps the sum below at 999 or less, so it cannot overflow. It
        // counts leading zeros too: "0012" is refused.
        if (whole.empty() || whole.size() > 3)
            throw refuse();

        std::int32_t value = 0;
        for (char c : whole)
        {
            if (c < '0' || c > '9')
                throw refuse();
            value = value * 10 + (c - '0');
        }

        for (char c : fraction)
            if (c != '0')
                throw refuse();

        return negative ? -value : value;
    }

    // Looks at the element itself first, then depth first below it, and stops at the first hit.
    // Records count as notes, as they have no Note element to be found by name.
    bool hasNote (const DawNode& element) noexcept
    {
        if (std::string_view (element.name) == "Note" || ! element.noteRecords.empty())
            return true;

        for (const auto& child : element.children)
            if (hasNote (child))
                return true;

        return false;
    }
} // namespace asused
} // namespace tonvik
