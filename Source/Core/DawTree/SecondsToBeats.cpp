/*
 * Walks a project tree and multiplies times given in seconds by the beats per second of one fixed
 * tempo. The unit is handed down from parent to child: a time line may replace it by its own
 * timeUnit, a Clip by its contentTimeUnit, while the node's own times are read in the unit of what
 * surrounds it. Nothing is changed until the first Arrangement's Lanes and the tempo have passed
 * their checks.
 */
#include "Core/DawTree/SecondsToBeats.h"

#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <memory>
#include <string>

namespace tonvik
{
namespace
{
std::string* attributeOf (DawNode& node, std::string_view name)
{
    return firstAttribute (node.attributes, name);
}

void setAttribute (DawNode& node, std::string_view name, std::string value)
{
    if (auto* existing = attributeOf (node, name))
        *existing = std::move (value);
    else
        node.attributes.emplace_back (name, std::move (value));
}

bool isTimeLine (std::string_view name) noexcept
{
    return name == "Lanes" || name == "Clips" || name == "Notes" || name == "Warps" || name == "markers"
           || name == "Markers" || name == "ClipSlot" || name == "Points" || name == "TempoAutomation"
           || name == "TimeSignatureAutomation";
}

bool isPoint (std::string_view name) noexcept
{
    // The length test shuts out the bare name "Point", while "RealPoint" passes.
    return name.size() > 5 && name.ends_with ("Point");
}

bool hasChildNamed (const DawNode& node, std::string_view a, std::string_view b) noexcept
{
    for (const auto& child : node.children)
        if (child.name == a || child.name == b)
            return true;

    return false;
}

struct Scale
{
    double factor = 1.0; ///< beats per second

    void apply (DawNode& node, std::string_view attributeName) const
    {
        auto* value = attributeOf (node, attributeName);

        if (value == nullptr)
            return;

        // At 120 beats per minute the factor is 2, so a time of "1.5" becomes the text for 3. When
        // either step yields nothing, the old text stays.
        if (const auto seconds = readFiniteDouble (*value))
            if (auto beats = shortestNumberText (*seconds * factor, true))
                *value = std::move (*beats);
    }
};

/** As Scale::apply on the time and duration of every record, in a copy of the shared list. */
void convertRecords (DawNode& notes, const Scale& scale)
{
    if (notes.noteRecords.empty())
        return;

    // Other holders of the list keep their times in seconds, since the edits go to a copy that
    // replaces the list here at the end.
    auto converted = std::make_shared<NoteRecords> (*notes.noteRecords.list);

    for (auto& note : converted->notes)
        for (const auto field : { NoteField::time, NoteField::duration })
            if (const auto seconds = noteValueNumber (*converted, note, field))
                if (const auto beats = *seconds * scale.factor; std::isfinite (beats))
                    note.setNumber (field, beats, NoteValueForm::shortest);

    notes.noteRecords.list = std::move (converted);
}

void convert (DawNode& node, std::string_view unit, const Scale& scale)
{
    std::string inner (unit);

    if (isTimeLine (node.name))
    {
        if (auto* timeUnit = attributeOf (node, "timeUnit"))
        {
            // Taken before the attribute is overwritten, as the children's times are still in the
            // old unit.
            inner = *timeUnit;

            if (*timeUnit == "seconds")
                *timeUnit = "beats";
        }
    }

    // Audio keeps its own length in seconds whatever the timeline around it says.
    if (node.name == "Audio")
        return;

    // Tests the surrounding unit, not inner: a Clip's place is measured on the time line around
    // it, its content in a unit of its own.
    if (unit == "seconds")
    {
        if (node.name == "Clip" || node.name == "Note")
        {
            scale.apply (node, "time");
            scale.apply (node, "duration");
        }
        else if (node.name == "Marker" || node.name == "Warp" || isPoint (node.name))
        {
            scale.apply (node, "time");
        }
    }

    if (node.name == "Clip")
    {
        const auto* contentUnit = attributeOf (node, "contentTimeUnit");
        inner = contentUnit != nullptr ? *contentUnit : std::string (unit);

        if (inner == "seconds")
        {
            // An audio clip plays its file in seconds; rescaling its play range would change
            // which part of the file sounds.
            if (hasChildNamed (node, "Audio", "Warps"))
            {
                // What the clip inherited its unit from now says beats, so the seconds have to be
                // written out or the range would be read as beats.
                if (contentUnit == nullptr)
                    node.attributes.emplace_back ("contentTimeUnit", "seconds");

                // Returning before the children are visited also leaves the times inside the clip
                // unscaled.
                return;
            }

            for (auto name : { "playStart", "playStop", "loopStart", "loopEnd" })
                scale.apply (node, name);

            setAttribute (node, "contentTimeUnit", "beats");
        }
    }

    for (auto& child : node.children)
        convert (child, inner, scale);

    // Tests inner because the node's timeUnit may already read "beats" by now.
    if (node.name == "Notes" && inner == "seconds")
        convertRecords (node, scale);
}
} // namespace

void secondsToBeats (DawNode& project, std::string_view tempoText)
{
    const DawNode* lanes = nullptr;

    for (const auto& child : project.children)
    {
        if (child.name != "Arrangement")
            continue;

        for (const auto& grandchild : child.children)
        {
            if (grandchild.name == "Lanes")
            {
                lanes = &grandchild;
                break;
            }
        }

        // Only the first Arrangement counts, even when it holds no Lanes.
        break;
    }

    if (lanes == nullptr)
        return;

    const auto* timeUnit = lanes->findAttribute ("timeUnit");

    if (timeUnit == nullptr || *timeUnit != "seconds")
        return;

    const auto tempo = readFiniteDouble (tempoText);

    if (! tempo || *tempo <= 0.0)
        return;

    convert (project, "beats", Scale { *tempo / 60.0 });
}
} // namespace tonvik
