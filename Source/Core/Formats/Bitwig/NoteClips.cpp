/*
 * Turns note clips into XML elements with their loop, notes and curves, and counts what cannot be
 * carried over. clipNode drives the work: it takes the frame from clipFrame, the loop from
 * readLoop, the notes from notesOf and each curve from curveNode. Notes are gathered as records in
 * one list attached to the "Notes" element, and a small table per thread remembers how numbers
 * were converted, since the same ones come up again and again. The counts add up in the caller's
 * Counters, so addCounterFindings belongs after the last clip of a view.
 */
#include "Core/Formats/Bitwig/NoteClips.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Bitwig/AutomationCurves.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/ValueTexts.h"

#include <array>
#include <bit>
#include <cmath>
#include <string>

namespace tonvik::bitwig
{
namespace
{
// A missing value counts as off, just like a stored 0.
bool switchedOn (const BwDocument& document, const BwObject& object, std::int32_t key)
{
    const auto value = integerOf (document, object, key);
    return value && *value != 0;
}

/** How a number is held in a note record, settled once per distinct number. */
struct HeldNumber
{
    std::uint64_t bits = ~std::uint64_t { 0 }; // a NaN, which is never held as a number
    NoteValueForm form = NoteValueForm::absent;
    std::uint64_t held = 0;
};

/** A positional number as the decimal digits of its text where they fit, else as itself. A
    decimal value gives back the same text and number and is far cheaper for the check and the
    model to read than one whose shortest digits must be searched for again. */
HeldNumber heldNumber (double value)
{
    // Starts out as the positional form, which stays in force when the decimal attempt below
    // fails.
    HeldNumber result { std::bit_cast<std::uint64_t> (value), NoteValueForm::positional, std::bit_cast<std::uint64_t> (value) };
    NoteRecord decimal;

    // The decimal form is taken only if it reads back as exactly the same number. Reading
    // values[0] relies on NoteField::time being the first field.
    if (decimal.setDecimalText (NoteField::time, numberText (value))
        && noteValueNumber (NoteValueForm::decimal, decimal.values[0]) == noteValueNumber (NoteValueForm::positional, result.held))
    {
        result.form = NoteValueForm::decimal;
        result.held = decimal.values[0];
    }

    return result;
}

/** Notes repeat few numbers (grid times, lengths, velocities): how each was held, by its bits.
    Only numbers that exist as positional values are kept. */
using KnownNumbers = std::array<HeldNumber, 256>;

// Each number has exactly one place in the table, so a colliding number simply replaces the one
// before it. The shift by 56 leaves 8 bits, 0 to 255, and has to match the table's 256 entries.
// The xor mixes high bits into the low ones before the multiplication, as simple fractions such as
// 0.25 have nothing but zeros there.
HeldNumber& knownEntry (KnownNumbers& known, std::uint64_t bits) noexcept
{
    return known[((bits ^ (bits >> 31)) * 0x9E3779B97F4A7C15u) >> 56];
}

/** setNumberField for a number not kept in `known` yet. */
[[gnu::noinline]] bool setNewNumberField (NoteRecords& list, NoteRecord& record, NoteField field, double value, HeldNumber& entry)
{
    // Only this branch fills the entry. A number without a positional value leaves the table as it
    // was and comes through here each time it occurs.
    if (positionalExists (value))
    {
        entry = heldNumber (value);
        record.values[static_cast<std::size_t> (field)] = entry.held;
        record.forms[static_cast<std::size_t> (field)] = entry.form;
        return true;
    }

    const auto text = numberText (value);

    // The record has not been touched at this point, so the field stays absent.
    if (text.empty())
        return false;

    list.setText (record, field, text);
    return true;
}

/** Gives the field the text numberText makes of `value`; false where that text is empty. */
inline bool setNumberField (KnownNumbers& known, NoteRecords& list, NoteRecord& record, NoteField field, double value)
{
    // Compared by bits and not by value: 0.0 and -0.0 are equal as numbers but get separate
    // entries, so neither takes on the other's form.
    const auto bits = std::bit_cast<std::uint64_t> (value);
    auto& entry = knownEntry (known, bits);

    // An entry never filled holds the form absent.
    if (entry.bits != bits || entry.form == NoteValueForm::absent)
        return setNewNumberField (list, record, field, value, entry);

    record.values[static_cast<std::size_t> (field)] = entry.held;
    record.forms[static_cast<std::size_t> (field)] = entry.form;
    return true;
}

/** The fields of a note that the conversion reads: the first of each key, found in one pass. */
struct NoteFields
{
    // These point into the document, and null means that the note has no such field.
    const BwValue* position = nullptr;
    const BwValue* length = nullptr;
    const BwValue* velocity = nullptr;
    const BwValue* releaseVelocity = nullptr;
    const BwValue* muted = nullptr;
    std::int32_t volumes = 0; ///< fields that refer to a per-note volume
};

NoteFields noteFieldsOf (const BwDocument& document, const BwObject& note)
{
    NoteFields found;
    // Keeps the first value when a key occurs twice, which matches what firstValue would return.
    const auto keep = [] (const BwValue*& slot, const BwValue& value)
    {
        if (slot == nullptr)
            slot = &value;
    };

    for (const auto& field : document.fieldsOf (note))
    {
        if (field.fieldId == key::position)
            keep (found.position, field.value);
        else if (field.fieldId == key::length)
            keep (found.length, field.value);
        else if (field.fieldId == key::velocity)
            keep (found.velocity, field.value);
        else if (field.fieldId == key::releaseVelocity)
            keep (found.releaseVelocity, field.value);
        else if (field.fieldId == key::muted)
            keep (found.muted, field.value);

        // Looks at the kind and the target's class, not at the key, so any field that refers to a
        // per-note volume counts.
        if (field.value.kind == BwKind::object)
            if (const auto* target = document.object (field.value.integer()); target != nullptr && target->classId == cls::noteVolume)
                ++found.volumes;
    }

    return found;
}

/** Adds the note, or nothing when it lacks a time or duration; counts what it leaves out. */
bool addNote (KnownNumbers& known, NoteRecords& list, const BwDocument& document, const BwObject& note, std::int64_t pitch,
              std::int64_t channel, Counters& counters)
{
    const auto fields = noteFieldsOf (document, note);
    const auto time = numberIn (fields.position);
    const auto duration = numberIn (fields.length);

    if (! time || ! duration)
        return false;

    // Filled where it stays: a record built aside and copied in is read back wide just after
    // being written narrow, which stalls.
    auto& record = list.notes.emplace_back();

    // Either number may turn out to have no text. The half-filled record is then removed again, so
    // that the list holds no note without a time or duration.
    if (! setNumberField (known, list, record, NoteField::time, *time) || ! setNumberField (known, list, record, NoteField::duration, *duration))
    {
        list.notes.pop_back();
        return false;
    }

    // Counted only from here on, when the note is certain to stay. A skipped note must not show up
    // in the other counters as well.
    if (const auto muted = integerIn (fields.muted); muted && *muted != 0)
        ++counters.mutedNotes;

    record.setWhole (NoteField::channel, channel);
    record.setWhole (NoteField::key, pitch);

    // The result is ignored on purpose of the rule above: only time and duration are required, and
    // a velocity without a text just leaves the field absent.
    if (const auto velocity = numberIn (fields.velocity))
        setNumberField (known, list, record, NoteField::vel, *velocity);

    if (const auto release = numberIn (fields.releaseVelocity))
    {
        // Both ends are allowed: 1.0 is kept, 1.5 is counted as invalid. A NaN fails both
        // comparisons and is counted too.
        if (*release >= 0.0 && *release <= 1.0)
            setNumberField (known, list, record, NoteField::rel, *release);
        else
            ++counters.invalidReleaseVelocities;
    }

    counters.perNoteVolumes += fields.volumes;
    return true;
}

// Gives an empty "Notes" element when there is no content or no note container, so the caller can
// add the result without a check.
XmlNode notesOf (const BwDocument& document, const BwObject* content, Counters& counters)
{
    auto notes = xmlElement ("Notes");
    const auto* container = childWithClass (document, content, cls::noteContainer);

    if (container == nullptr)
        return notes;

    const auto rows = listOfClass (document, *container, key::lanes, cls::pitchRow);
    // An upper bound for the reservation: it counts all list items, including those that are not
    // notes or get skipped later.
    std::size_t stored = 0;

    for (const auto* row : rows)
        if (const auto* list = firstValue (document, *row, key::items); list != nullptr && list->kind == BwKind::objectList)
            stored += list->count();

    auto records = std::make_shared<NoteRecords>();
    records->order = { NoteField::time, NoteField::duration, NoteField::channel, NoteField::key, NoteField::vel, NoteField::rel };
    records->notes.reserve (stored);

    // What a number is held as depends on the number alone, so the table may outlive a clip.
    thread_local KnownNumbers known;

    for (const auto* row : rows)
    {
        const auto pitch = integerOf (document, *row, key::pitch);
        const auto channel = integerOf (document, *row, key::channel);

        forEachOfClass (document, *row, key::items, cls::note,
                        [&] (const BwObject& note)
                        {
                            // Pitch and channel belong to the row, so a row of 12 notes that lacks
                            // one of them adds 12 to skippedNotes. Evaluation stops at the first
                            // missing value, which keeps the dereferences valid.
                            if (! (pitch && channel && addNote (known, *records, document, note, *pitch, *channel, counters)))
                                ++counters.skippedNotes;
                        });
    }

    // Without any note the element keeps no record list at all.
    if (! records->notes.empty())
        notes.noteRecords.list = std::move (records);

    return notes;
}

// Gives nothing when the curve has no target, no point holder or no usable points; clipNode counts
// each of these as a curve not taken.
std::optional<XmlNode> curveNode (const BwDocument& document, const BwObject& curve)
{
    auto target = curveTarget (document, curve);
    const auto* pointHolder = childWithClass (document, &curve, cls::pointHolder);

    if (! target || pointHolder == nullptr)
        return std::nullopt;

    // The attribute lives inside target, so it has to be read before target is moved into the
    // result. Whether the curve is a pitch bend is passed on to curvePoints.
    const auto* expression = target->findAttribute ("expression");
    const auto points = curvePoints (document, *pointHolder, expression != nullptr && *expression == "pitchBend");

    if (! points || points->empty())
        return std::nullopt;

    return pointsNode (std::move (*target), *points);
}
} // namespace

// Writes region only together with LoopState::usable; in the other two cases the caller's value is
// unchanged. A missing timing object means off, not invalid.
LoopState readLoop (const BwDocument& document, const BwObject* timing, LoopRegion& region)
{
    if (timing == nullptr || ! switchedOn (document, *timing, key::loopSwitch))
        return LoopState::off;

    const auto* stored = childWithClass (document, timing, cls::loopRegion);

    if (! hasFields (document, stored))
        return LoopState::invalid;

    const auto start = numberOf (document, *stored, key::position);
    const auto length = numberOf (document, *stored, key::length);

    // Written as a negated comparison so that a NaN length is refused along with 0 and negative
    // ones.
    if (! start || ! length || ! std::isfinite (*start) || ! std::isfinite (*length) || ! (*length > 0.0))
        return LoopState::invalid;

    // Two finite numbers can still add up to infinity, for example 1e308 and 1e308, hence the
    // second check. A start of 2 and a length of 4 give the region 2 to 6.
    const double end = *start + *length;

    if (! std::isfinite (end) || numberText (*start).empty() || numberText (end).empty())
        return LoopState::invalid;

    region = { *start, end };
    return LoopState::usable;
}

std::optional<XmlNode> clipFrame (const BwDocument& document, const BwObject& clip)
{
    const auto time = numberOf (document, clip, key::position);
    auto timeText = time ? numberText (*time) : std::string {};

    if (timeText.empty())
        return std::nullopt;

    auto node = xmlElement ("Clip", { { "time", std::move (timeText) } });

    // A NaN length passes here and then writes nothing.
    if (const auto length = numberOf (document, clip, key::length); length && ! (*length < 0.0))
        addNumber (node, "duration", length);

    // The stored value says muted and the attribute says enabled, so the meaning is turned round:
    // 1 becomes "false". Without a stored value the attribute is left out.
    if (const auto muted = integerOf (document, clip, key::muted))
        node.attributes.emplace_back ("enable", *muted != 0 ? "false" : "true");

    if (const auto name = textOf (document, clip, key::clipName))
        node.attributes.emplace_back ("name", std::string (*name));

    if (auto colour = colourText (document, clip, key::clipColour); ! colour.empty())
        node.attributes.emplace_back ("color", std::move (colour));

    return node;
}

std::optional<XmlNode> clipNode (const BwDocument& document, const BwObject& clip, Counters& counters)
{
    auto node = clipFrame (document, clip);

    if (! node)
    {
        ++counters.clipsWithoutTime;
        return std::nullopt;
    }

    const auto* content = throughWrapper (document, &clip, cls::noteContent, { cls::noteContentWrapper });
    const auto* timing = childWithClass (document, &clip, cls::timing);

    // The clip's own timing object comes first, and the one in its content is used only when the
    // clip has none.
    if (timing == nullptr)
        timing = childWithClass (document, content, cls::timing);

    LoopRegion loop;
    const auto loopState = readLoop (document, timing, loop);

    // An invalid loop costs only the loop; the clip itself is still converted.
    if (loopState == LoopState::invalid)
        ++counters.invalidLoops;

    if (loopState == LoopState::usable)
    {
        // A loop that ends where the clip ends, or after, never repeats inside it.
        const auto length = numberOf (document, clip, key::length);

        // With a loop from 0 to 4, a clip of length 8 gets the loop attributes and one of length 4
        // does not. Where the length is missing or not finite nothing can be compared, and the
        // loop is written.
        if (! length || ! std::isfinite (*length) || *length > loop.end)
        {
            addNumber (*node, "loopStart", loop.start);
            addNumber (*node, "loopEnd", loop.end);
        }
    }

    auto notes = notesOf (document, content, counters);
    std::vector<XmlNode> curves;

    if (content != nullptr)
    {
        for (const auto* curve : listOfClass (document, *content, key::curves, cls::channelCurve))
        {
            // A curve that loops on its own is counted and left out before curveNode sees it, so
            // it never counts as not taken as well.
            if (const auto* ownLoop = referenceOf (document, *curve, key::curveLoop);
                ownLoop != nullptr && switchedOn (document, *ownLoop, key::loopSwitch))
            {
                ++counters.curvesWithOwnLoop;
                continue;
            }

            if (auto points = curveNode (document, *curve))
                curves.push_back (std::move (*points));
            else
                ++counters.curvesNotTaken;
        }
    }

    // Without curves the notes hang directly below the clip, with no "Lanes" around them.
    if (curves.empty())
    {
        node->children.push_back (std::move (notes));
        return node;
    }

    auto lanes = xmlElement ("Lanes");
    lanes.children.reserve (curves.size() + 1);
    // The notes go in first, followed by the curves in their stored order.
    lanes.children.push_back (std::move (notes));

    for (auto& curve : curves)
        lanes.children.push_back (std::move (curve));

    node->children.push_back (std::move (lanes));
    return node;
}

// With the view "Arrangement" and three clips without a time, the text reads "Arrangement: 3
// clip(s) without a start time were omitted". The entries that pass {} as head begin with a blank,
// as their tails are joined to the number.
void addCounterFindings (const Counters& counters, std::vector<ImportFinding>& findings, std::string_view view)
{
    const std::string viewed = std::string (view) + ": ";
    const auto add = [&] (const char* code, std::int32_t count, const std::string& head, const char* tail)
    {
        // A count of zero gives no finding, so a view that lost nothing adds nothing to the list.
        if (count > 0)
            findings.push_back ({ code, head + std::to_string (count) + tail, count });
    };

    add (tonvik::finding ("note_stumm_nicht_abbildbar"), counters.mutedNotes, viewed,
         " stumme Note(n) uebernommen, DAWproject kennt an der Note keinen Schalter dafuer");
    add (tonvik::finding ("note_ohne_pflichtangabe"), counters.skippedNotes, viewed, " Note(n) ohne Zeit, Dauer, Kanal oder Tonhoehe ausgelassen");
    add (tonvik::finding ("clip_ohne_zeit"), counters.clipsWithoutTime, viewed, " clip(s) without a start time were omitted");
    add (tonvik::finding ("bitwig_kanalkurven_nicht_uebernommen"), counters.curvesNotTaken, {}, " Bitwig-Kurve(n) nicht uebernommen");
    add (tonvik::finding ("bitwig_kanalkurven_spur_nicht_uebernommen"), counters.trackCurvesNotTaken, {},
         " Kanal-Kurven auf der Spur nicht uebernommen (Arrangement-Automation)");
    add (tonvik::finding ("bitwig_kanalkurven_eigene_schleife"), counters.curvesWithOwnLoop, {}, " Bitwig-Kurve(n) mit eigener Schleife ausgelassen");
    add (tonvik::finding ("bitwig_notenlautstaerke_nicht_uebernommen"), counters.perNoteVolumes, {}, " Lautstaerke je Note nicht uebernommen");
    add (tonvik::finding ("bitwig_loslassstaerke_ungueltig"), counters.invalidReleaseVelocities, {}, " Loslass-Staerke(n) ausserhalb 0..1 ausgelassen");
    add (tonvik::finding ("bitwig_schleife_ungueltig"), counters.invalidLoops, {}, " Bitwig clip loop(s) omitted: invalid or unreadable loop region");
}
} // namespace tonvik::bitwig
