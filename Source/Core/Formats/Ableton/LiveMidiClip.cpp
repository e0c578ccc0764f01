#include "Core/Formats/Ableton/LiveMidiClip.h"

#include "Core/Formats/Ableton/LiveNoteEvents.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"

#include <array>
#include <bit>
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

/** One clip's notes as records in the order of a Note element's attributes: time, duration,
    key, channel, vel, rel. */
class ClipNotes
{
public:
    explicit ClipNotes (ClipCounts& clipCounts) : counts (clipCounts)
    {
        list->order = { NoteField::time, NoteField::duration, NoteField::key, NoteField::channel, NoteField::vel, NoteField::rel };
    }

    /** The key of the notes added next: a key track's MidiKey, a whole number where the text
        is one in plain digits, so that nothing reads it back from text, else the text itself. */
    void setKey (const std::string& text)
    {
        std::int64_t value = 0;
        const auto* end = text.data() + text.size();
        const auto read = std::from_chars (text.data(), end, value);

        if (read.ec == std::errc() && read.ptr == end && std::to_string (value) == text)
            key.setWhole (NoteField::key, value);
        else
            list->setText (key, NoteField::key, text);
    }

    /** A key track's "Notes" element: its MidiNoteEvent children, then the events it holds as
        records. */
    void addEvents (const XmlNode* events)
    {
        if (events == nullptr)
            return;

        for (const auto& event : events->children)
            if (event.name == "MidiNoteEvent")
                addEvent (event);

        if (events->noteRecords.empty())
            return;

        for (const auto& event : events->noteRecords.list->notes)
            addEvent (*events->noteRecords.list, event);
    }

    /** The records, or none for a clip without notes. */
    std::shared_ptr<NoteRecords> take() { return list->notes.empty() ? nullptr : std::move (list); }

private:
    ClipCounts& counts;
    std::shared_ptr<NoteRecords> list = std::make_shared<NoteRecords>();
    NoteRecord key;

    // A clip repeats few velocities, and their texts take the dear digit search; the texts
    // found last are kept at hand in the list's storage, where the notes share them.
    struct VelocityText
    {
        std::uint64_t bits = ~std::uint64_t { 0 }; // a NaN, which no ratio is
        std::optional<StoredNoteText> text;
    };
    std::array<VelocityText, 64> velocityTexts {};

    /** The attributes of one MidiNoteEvent that a note reads, the first of each name. */
    struct EventAttributes
    {
        const std::string* time = nullptr;
        const std::string* duration = nullptr;
        const std::string* velocity = nullptr;
        const std::string* offVelocity = nullptr;
        const std::string* enabled = nullptr;
        const std::string* probability = nullptr;
        const std::string* velocityDeviation = nullptr;

        // A set holds thousands of events: one walk over an event's attributes, not one a name.
        explicit EventAttributes (const XmlNode& event) noexcept
        {
            const auto take = [] (const std::string*& slot, const std::string& value)
            {
                if (slot == nullptr)
                    slot = &value;
            };

            for (const auto& [key, value] : event.attributes)
            {
                const std::string_view name (key);

                if (name == "Time")
                    take (time, value);
                else if (name == "Duration")
                    take (duration, value);
                else if (name == "Velocity")
                    take (velocity, value);
                else if (name == "OffVelocity")
                    take (offVelocity, value);
                else if (name == "IsEnabled")
                    take (enabled, value);
                else if (name == "Probability")
                    take (probability, value);
                else if (name == "VelocityDeviation")
                    take (velocityDeviation, value);
            }
        }
    };

    void addEvent (const XmlNode& event)
    {
        const EventAttributes attributes (event);
        const auto* enabled = attributes.enabled;

        if (! countEvent (enabled != nullptr && (*enabled == "0" || *enabled == "false"),
                          { enabled != nullptr, attributes.probability != nullptr, attributes.velocityDeviation != nullptr }, counts))
            return;

        const auto* time = attributes.time;
        const auto* duration = attributes.duration;
        NoteRecord note;
        const bool complete = time != nullptr && duration != nullptr && setVelocity (note, NoteField::vel, numberOf (attributes.velocity));

        if (complete)
        {
            list->setText (note, NoteField::time, *time);
            list->setText (note, NoteField::duration, *duration);
        }

        add (note, complete, numberOf (attributes.offVelocity));
    }

    void addEvent (const NoteRecords& events, const NoteRecord& event)
    {
        const auto enabled = event.form (eventEnabled) != NoteValueForm::absent;

        if (! countEvent (enabled && event.whole (eventEnabled) == 0, { enabled, false, false }, counts))
            return;

        NoteRecord note;
        const bool complete = copyNumber (events, event, eventTime, note, NoteField::time)
                            && copyNumber (events, event, eventDuration, note, NoteField::duration)
                            && setVelocity (note, NoteField::vel, noteValueNumber (events, event, eventVelocity));
        add (note, complete, noteValueNumber (events, event, eventOffVelocity));
    }

    /** Keeps `note` (time, duration and velocity set) when it is `complete`; counts it as left
        out otherwise. */
    void add (NoteRecord note, bool complete, std::optional<double> offVelocity)
    {
        if (! complete)
        {
            ++counts.excludedNotes;
            return;
        }

        const auto slot = static_cast<std::size_t> (NoteField::key);
        note.values[slot] = key.values[slot];
        note.forms[slot] = key.forms[slot];
        note.setWhole (NoteField::channel, 0);
        setVelocity (note, NoteField::rel, offVelocity);
        list->notes.push_back (note);
    }

    /** A number an event record holds, as the same number; -0 goes as 0, as its text does. */
    static bool copyNumber (const NoteRecords& events, const NoteRecord& event, NoteField from, NoteRecord& note, NoteField to)
    {
        const auto value = noteValueNumber (events, event, from);

        if (value)
            note.setNumber (to, *value == 0 ? 0.0 : *value);

        return value.has_value();
    }

    /** A velocity 0 to 127 as 0 to 1 in ratioText's text; false outside that range or where
        that text does not exist. */
    bool setVelocity (NoteRecord& note, NoteField field, std::optional<double> value)
    {
        if (! value || *value < 0 || *value > 127)
            return false;

        const auto ratio = *value / 127;
        const auto bits = std::bit_cast<std::uint64_t> (ratio == 0 ? 0.0 : ratio);
        auto& known = velocityTexts[((bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15u) >> 58];

        if (known.bits != bits)
        {
            const auto text = ratioText (*value, 127);
            known.text = text ? std::optional<StoredNoteText> (list->store (*text)) : std::nullopt;
            known.bits = bits;
        }

        if (! known.text)
            return false;

        list->setStoredText (note, field, *known.text);
        return true;
    }
};
} // namespace

ClipResult readMidiClip (const XmlNode& clip, const XmlNode* controllers, std::uint64_t first, std::uint64_t second,
                         ClipCounts& counts, const std::string& notesId)
{
    auto result = readAbletonClip (clip, first, second, counts);

    if (! result.clip)
        return result;

    auto notes = element ("Notes", { { "id", notesId } });
    ClipNotes clipNotes (counts);

    for (const auto* keyTrack : children (path (&clip, { "Notes", "KeyTracks" }), "KeyTrack"))
    {
        const auto* key = valueOf (keyTrack, "MidiKey");

        if (key == nullptr)
            return { std::nullopt, "KeyTrack: MidiKey is missing" };

        clipNotes.setKey (*key);
        clipNotes.addEvents (firstChild (keyTrack, "Notes"));
    }

    notes.noteRecords.list = clipNotes.take();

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
