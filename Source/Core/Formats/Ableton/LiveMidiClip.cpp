#include "Core/Formats/Ableton/LiveMidiClip.h"

#include "Core/Formats/Ableton/LiveNoteEvents.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>

namespace tonvik
{
using namespace ableton;

namespace
{
constexpr int pitchBendTarget = 0;
constexpr int channelPressureTarget = 1;
constexpr int firstControllerTarget = 2;
constexpr int unsupportedTarget = 130;

std::optional<std::string> ratioText (double value, double range)
{
    return shortestNumberText (value / range, false);
}

/** The smallest controller table number whose entry carries `id`, or nothing. */
std::optional<int> targetNumber (const XmlNode* controllers, const std::string& id)
{
    constexpr std::string_view prefix = "ControllerTargets.";
    std::optional<int> found;

    for (const auto* entry : children (controllers, ""))
    {
        if (! std::string_view (entry->name).starts_with (prefix))
            continue;

        const auto digits = std::string_view (entry->name).substr (prefix.size());
        const auto number = readStrictInteger (digits);

        // Only the canonical decimal spelling names an entry ("ControllerTargets.09" does not).
        if (! number || *number < 0 || *number > unsupportedTarget || std::to_string (*number) != digits)
            continue;

        const auto* entryId = entry->findAttribute ("Id");

        if (entryId != nullptr && *entryId == id && (! found || *number < *found))
            found = static_cast<int> (*number);
    }

    return found;
}

std::optional<std::string> pointValue (int target, const std::string* text)
{
    const auto value = numberOf (text);

    if (! value)
        return std::nullopt;

    const auto whole = std::floor (*value) == *value;

    if (target == pitchBendTarget)
    {
        if (*value < -8192 || *value > 8191)
            return std::nullopt;

        return whole ? midi14ToNormalized (static_cast<std::int32_t> (*value) + 8192) : ratioText (*value + 8192, 16383);
    }

    if (*value < 0 || *value > 127)
        return std::nullopt;

    return whole ? midi7ToNormalized (static_cast<std::int32_t> (*value)) : ratioText (*value, 127);
}

XmlNode targetOf (int number)
{
    if (number == pitchBendTarget)
        return element ("Target", { { "expression", "pitchBend" }, { "channel", "0" } });

    if (number == channelPressureTarget)
        return element ("Target", { { "expression", "channelPressure" }, { "channel", "0" } });

    return element ("Target", { { "expression", "channelController" }, { "channel", "0" },
                                { "controller", std::to_string (number - firstControllerTarget) } });
}

/** The "Points" lane of one clip envelope, or nothing when it carries nothing usable. */
std::optional<XmlNode> envelopePoints (const XmlNode& envelope, const XmlNode* controllers, ClipCounts& counts)
{
    const auto* id = valueOf (firstChild (&envelope, "EnvelopeTarget"), "PointeeId");
    const auto number = id != nullptr ? targetNumber (controllers, *id) : std::nullopt;

    if (! number || *number == unsupportedTarget)
    {
        ++counts.unsupportedTargets;
        return std::nullopt;
    }

    const auto events = children (path (&envelope, { "Automation", "Events" }), "");

    // Curved segments cannot be expressed as linear points; the whole envelope stays out.
    for (const auto* event : events)
    {
        if (event->findAttribute ("CurveControl1X") != nullptr)
        {
            ++counts.bentEnvelopes;
            return std::nullopt;
        }
    }

    std::vector<XmlNode> points;
    std::optional<std::string> startValue;

    for (const auto* event : events)
    {
        if (event->name != "FloatEvent")
            continue;

        const auto* timeText = event->findAttribute ("Time");
        const auto time = numberOf (timeText);
        const auto value = pointValue (*number, event->findAttribute ("Value"));

        if (! time)
        {
            ++counts.invalidPoints;
        }
        else if (! value)
        {
            ++counts.invalidPoints;

            if (*time < 0)
                startValue.reset();
        }
        else if (*time < 0)
        {
            startValue = value;
        }
        else
        {
            points.push_back (element ("RealPoint", { { "time", *timeText }, { "value", *value }, { "interpolation", "linear" } }));
        }
    }

    if (startValue)
        points.insert (points.begin(), element ("RealPoint", { { "time", "0" }, { "value", *startValue }, { "interpolation", "linear" } }));

    if (points.empty())
        return std::nullopt;

    auto lane = element ("Points");
    lane.children.reserve (points.size() + 1);
    lane.children.push_back (targetOf (*number));

    for (auto& point : points)
        lane.children.push_back (std::move (point));

    return lane;
}

/** A key track's MidiKey as a note's key: a whole number where the text is one in plain
    digits, so that nothing reads it back from text, else the text as it stands. */
NoteRecord keyField (NoteRecords& notes, const std::string& text)
{
    NoteRecord note;
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();

    if (const auto read = std::from_chars (text.data(), end, value); read.ec == std::errc() && read.ptr == end && std::to_string (value) == text)
        note.setWhole (NoteField::key, value);
    else
        notes.setText (note, NoteField::key, text);

    return note;
}

/** A velocity 0 to 127 as 0 to 1, as the text ratioText gives; false outside that range or
    where that text does not exist. */
bool setVelocity (NoteRecord& note, NoteField field, std::optional<double> value)
{
    if (! value || *value < 0 || *value > 127)
        return false;

    const auto ratio = *value / 127;

    if (! positionalExists (ratio))
        return false;

    note.setNumber (field, ratio == 0 ? 0.0 : ratio, NoteValueForm::positional);
    return true;
}

/** Counts a disabled event, or each attribute of Live 11's events this one lacks; false for a
    disabled event, which gives no note. */
bool countEvent (bool disabled, const std::array<bool, 3>& present, ClipCounts& counts)
{
    static constexpr std::array<std::string_view, 3> names { "IsEnabled", "Probability", "VelocityDeviation" };

    if (disabled)
    {
        ++counts.disabledNotes;
        return false;
    }

    for (std::size_t i = 0; i < names.size(); ++i)
        if (! present[i])
            countUpFinding (counts.missingNoteAttributes, names[i]);

    return true;
}

/** Adds `note` (time, duration and velocity set, the key in `keyed`) when it is `complete`;
    counts it as left out otherwise. */
void addNote (NoteRecords& notes, NoteRecord note, bool complete, std::optional<double> offVelocity, const NoteRecord& keyed,
              ClipCounts& counts)
{
    if (! complete)
    {
        ++counts.excludedNotes;
        return;
    }

    const auto key = static_cast<std::size_t> (NoteField::key);
    note.values[key] = keyed.values[key];
    note.forms[key] = keyed.forms[key];
    note.setWhole (NoteField::channel, 0);
    setVelocity (note, NoteField::rel, offVelocity);
    notes.notes.push_back (note);
}

/** Copies a number an event record holds as the same number; -0 goes as 0, as its text does. */
bool copyNumber (const NoteRecords& events, const NoteRecord& event, NoteField from, NoteRecord& note, NoteField to)
{
    const auto value = noteValueNumber (events, event, from);

    if (value)
        note.setNumber (to, *value == 0 ? 0.0 : *value);

    return value.has_value();
}

/** The notes of one key track's "Notes" element, its MidiNoteEvent children first, then the
    events it holds as records. */
void addKeyTrackNotes (NoteRecords& notes, const XmlNode* events, const NoteRecord& key, ClipCounts& counts)
{
    if (events == nullptr)
        return;

    for (const auto& event : events->children)
    {
        if (event.name != "MidiNoteEvent")
            continue;

        const auto* enabled = event.findAttribute ("IsEnabled");

        if (! countEvent (enabled != nullptr && (*enabled == "0" || *enabled == "false"),
                          { enabled != nullptr, event.findAttribute ("Probability") != nullptr,
                            event.findAttribute ("VelocityDeviation") != nullptr },
                          counts))
            continue;

        const auto* time = event.findAttribute ("Time");
        const auto* duration = event.findAttribute ("Duration");
        NoteRecord note;
        const bool complete = time != nullptr && duration != nullptr && setVelocity (note, NoteField::vel, numberOf (event.findAttribute ("Velocity")));

        if (complete)
        {
            notes.setText (note, NoteField::time, *time);
            notes.setText (note, NoteField::duration, *duration);
        }

        addNote (notes, note, complete, numberOf (event.findAttribute ("OffVelocity")), key, counts);
    }

    if (events->noteRecords.empty())
        return;

    const auto& list = *events->noteRecords.list;

    for (const auto& event : list.notes)
    {
        const auto enabled = event.form (eventEnabled) != NoteValueForm::absent;

        if (! countEvent (enabled && event.whole (eventEnabled) == 0, { enabled, false, false }, counts))
            continue;

        NoteRecord note;
        const bool complete = copyNumber (list, event, eventTime, note, NoteField::time)
                            && copyNumber (list, event, eventDuration, note, NoteField::duration)
                            && setVelocity (note, NoteField::vel, noteValueNumber (list, event, eventVelocity));
        addNote (notes, note, complete, noteValueNumber (list, event, eventOffVelocity), key, counts);
    }
}
} // namespace

ClipResult readMidiClip (const XmlNode& clip, const XmlNode* controllers, std::uint64_t first, std::uint64_t second,
                         ClipCounts& counts, const std::string& notesId)
{
    auto result = readAbletonClip (clip, first, second, counts);

    if (! result.clip)
        return result;

    auto notes = element ("Notes", { { "id", notesId } });
    auto records = std::make_shared<NoteRecords>();
    records->order = { NoteField::time, NoteField::duration, NoteField::key, NoteField::channel, NoteField::vel, NoteField::rel };

    for (const auto* keyTrack : children (path (&clip, { "Notes", "KeyTracks" }), "KeyTrack"))
    {
        const auto* key = valueOf (keyTrack, "MidiKey");

        if (key == nullptr)
            return { std::nullopt, "KeyTrack: MidiKey is missing" };

        addKeyTrackNotes (*records, firstChild (keyTrack, "Notes"), keyField (*records, *key), counts);
    }

    if (! records->notes.empty())
        notes.noteRecords.list = std::move (records);

    std::vector<XmlNode> lanes;

    for (const auto* envelope : children (path (&clip, { "Envelopes", "Envelopes" }), "ClipEnvelope"))
        if (auto points = envelopePoints (*envelope, controllers, counts))
            lanes.push_back (std::move (*points));

    auto& out = *result.clip;

    if (lanes.empty())
    {
        out.children.push_back (std::move (notes));
    }
    else
    {
        auto wrapper = element ("Lanes");
        wrapper.children.push_back (std::move (notes));

        for (auto& lane : lanes)
            wrapper.children.push_back (std::move (lane));

        out.children.push_back (std::move (wrapper));
    }

    return result;
}
} // namespace tonvik
