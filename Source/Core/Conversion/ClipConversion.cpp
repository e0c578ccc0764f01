#include "Core/Conversion/ClipConversion.h"

#include "Core/Analysis/Notes/TimelineWalk.h"
#include "Core/DawTree/DawNodeLookup.h"
#include "Core/DawTree/NoteAttributes.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/JsonValue.h"
#include "Core/Music/NoteRecordValue.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace tonvik::tomodel
{
namespace
{
const std::string& unitInEffect (const DawNode& element, const std::string& inherited)
{
    const auto* own = element.findAttribute ("timeUnit");
    return own != nullptr ? *own : inherited;
}

void appendUnsupported (const DawNode& element, std::string& json, bool& first)
{
    for (const auto& entry : element.unsupported)
    {
        if (! first)
            json += ',';

        json += jsonString (entry);
        first = false;
    }

    for (const auto& child : element.children)
        if (std::string_view (child.name) != "Clip")
            appendUnsupported (child, json, first);
}

std::vector<ExpressionPoint> expressionPoints (const DawNode& points)
{
    std::vector<ExpressionPoint> result;

    for (const auto& point : points.children)
    {
        if (point.name != "RealPoint")
            continue;

        auto time = text (point, "time");
        auto value = text (point, "value");

        if (time && value)
            result.push_back ({ std::move (*time), std::move (*value), text (point, "interpolation") });
    }

    return result;
}

void addNotes (Note& note, const DawNode& element)
{
    for (const auto& child : element.children)
    {
        if (child.name != "Points")
        {
            addNotes (note, child);
            continue;
        }

        const auto* target = firstChild (child, "Target");
        auto expression = target != nullptr ? text (*target, "expression") : std::nullopt;

        if (! expression)
            continue;

        NoteExpression converted;
        converted.expression = std::move (*expression);
        converted.unit = text (child, "unit");
        converted.points = expressionPoints (child);
        note.expressions.push_back (std::move (converted));
    }
}

// Contents are filled where the clip keeps them: moving a made one cost a good part of making it.
void fillNotesContent (Content& content, const DawNode& notes, RepeatedNotes* repeated)
{
    content.kind = ContentKind::notes;
    content.dawId = text (notes, "id");

    content.notes.reserve (notes.children.size());

    for (const auto& element : notes.children)
    {
        if (std::string_view (element.name) != "Note")
            continue;

        const auto found = noteAttributes (element);
        if (found.time == nullptr || found.duration == nullptr || found.key == nullptr)
            continue;

        const auto copied = [] (const std::string* value)
        { return value != nullptr ? std::optional<NoteValue> (*value) : std::nullopt; };

        Note note;
        note.time = *found.time;
        note.duration = *found.duration;
        note.key = *found.key;
        note.vel = copied (found.vel);
        note.channel = copied (found.channel);
        note.rel = copied (found.rel);
        addNotes (note, element);
        content.notes.push_back (std::move (note));
    }

    if (! notes.noteRecords.empty())
    {
        const auto& list = *notes.noteRecords.list;
        const auto made = [&list]
        {
            std::vector<Note> made;
            made.reserve (list.notes.size());

            // Each value is made where the note holds it: an optional made and moved for every
            // field of every note cost more than the value itself.
            const auto value = [&list] (const NoteRecord& record, NoteField field)
            {
                const auto form = record.form (field);
                return form == NoteValueForm::text ? detail::storedNoteValue (list, record, field)
                                                   : NoteValue::ofBits (form, record.values[static_cast<std::size_t> (field)]);
            };
            const auto optionalValue = [&] (std::optional<NoteValue>& slot, const NoteRecord& record, NoteField field)
            {
                if (record.form (field) != NoteValueForm::absent)
                    slot.emplace (value (record, field));
            };

            for (const auto& record : list.notes)
            {
                if (record.form (NoteField::time) == NoteValueForm::absent || record.form (NoteField::duration) == NoteValueForm::absent
                    || record.form (NoteField::key) == NoteValueForm::absent)
                    continue;

                // The three values every note has are made into their members, not assigned over empty
                // ones; compilers without parenthesised aggregate initialisation move a made note in.
#if defined(__cpp_aggregate_paren_init)
                Note& note = made.emplace_back (value (record, NoteField::time), value (record, NoteField::duration),
                                                value (record, NoteField::key));
#else
                Note& note = made.emplace_back (Note { .time = value (record, NoteField::time),
                                                       .duration = value (record, NoteField::duration),
                                                       .key = value (record, NoteField::key) });
#endif
                optionalValue (note.vel, record, NoteField::vel);
                optionalValue (note.channel, record, NoteField::channel);
                optionalValue (note.rel, record, NoteField::rel);
            }
            return made;
        };

        if (! content.notes.empty())
        {
            auto more = made();
            content.notes.insert (content.notes.end(), std::make_move_iterator (more.begin()), std::make_move_iterator (more.end()));
        }
        else if (repeated != nullptr && list.notes.size() >= fewestNotesWorthFindingAgain)
        {
            content.notes = repeated->shared (list, [&made] { return SharedList<Note>::sharing (made()); });
        }
        else
        {
            content.notes = made();
        }
    }
}

void fillAudioContent (Content& content, const DawNode& audio, const DawNode& parent, const std::string& parentUnit)
{
    content.kind = ContentKind::audio;
    content.dawId = text (audio, "id");
    content.audioDuration = text (audio, "duration");
    content.audioChannels = text (audio, "channels");
    content.audioSampleRate = text (audio, "sampleRate");
    content.audioAlgorithm = text (audio, "algorithm");

    if (const auto* file = firstChild (audio, "File"))
    {
        content.audioPath = text (*file, "path").value_or ("");
        content.audioExternal = text (*file, "external");
    }

    // Warps only describe the audio they directly hold.
    if (parent.name == "Warps")
    {
        content.warpTimeUnit = parentUnit;
        content.warpContentTimeUnit = text (parent, "contentTimeUnit");

        for (const auto& warp : parent.children)
        {
            if (warp.name != "Warp")
                continue;

            auto time = text (warp, "time");
            auto contentTime = text (warp, "contentTime");

            if (time && contentTime)
                content.warps.push_back ({ std::move (*time), std::move (*contentTime) });
        }
    }
}

void addPoints (Clip& clip, const DawNode& points)
{
    if (points.children.empty())
        return;

    const auto unit = text (points, "unit");
    const auto* target = firstChild (points, "Target");
    auto expression = target != nullptr ? text (*target, "expression") : std::nullopt;

    // Transposition and parameter curves are kept as plain points; the rest are MIDI curves.
    if (expression && *expression != "transpose")
    {
        ClipCurve curve;
        curve.expression = std::move (*expression);
        curve.channel = text (*target, "channel");
        curve.controller = text (*target, "controller");
        curve.key = text (*target, "key");
        curve.unit = unit;
        curve.points = expressionPoints (points);
        clip.curves.push_back (std::move (curve));
        return;
    }

    for (auto& point : expressionPoints (points))
        clip.points.push_back ({ std::move (point.time), std::move (point.value), std::move (point.interpolation), unit });
}

void fillClip (Clip& clip, const DawNode& element, Placement placement, const std::string& trackDawId,
               const std::string* sceneDawId, const std::string* slotDawId, const std::string& timeUnit,
               RepeatedNotes* repeated);

void addPieces (Clip& clip, const DawNode& element, const std::string& timeUnit, RepeatedNotes* repeated)
{
    for (const auto& child : element.children)
    {
        // Compared as views, which settle most names by their length without a call.
        const std::string_view name = child.name;

        // A clip counts as an inner clip only inside a Clips element.
        if (name == "Clip")
            continue;

        const auto& unit = unitInEffect (child, timeUnit);

        if (name == "Notes")
        {
            fillNotesContent (clip.contents.emplace_back(), child, repeated);
        }
        else if (name == "Audio")
        {
            fillAudioContent (clip.contents.emplace_back(), child, element, timeUnit);
        }
        else if (name == "Points")
        {
            addPoints (clip, child);
        }
        else if (name == "Clips")
        {
            for (const auto& inner : child.children)
                if (std::string_view (inner.name) == "Clip")
                    fillClip (clip.innerClips.emplace_back(), inner, Placement::inner, {}, nullptr, nullptr, unit, repeated);
        }
        else
        {
            addPieces (clip, child, unit, repeated);
        }
    }
}
// The library holds a controller exactly for controller curves and a key exactly for
// per-key pressure; any other pairing would make the whole project fail to store.
bool curveTargetFits (const ClipCurve& curve)
{
    return curve.controller.has_value() == (curve.expression == "channelController")
        && curve.key.has_value() == (curve.expression == "polyPressure");
}

void dropMisfitCurves (Clip& clip, std::string& findings, bool& first)
{
    std::erase_if (clip.curves, [&] (const ClipCurve& curve)
    {
        if (curveTargetFits (curve))
            return false;

        addFinding (findings, first, tonvik::finding ("clip_kurve_ziel_unpassend"), curve.expression);
        return true;
    });

    for (auto& inner : clip.innerClips)
        dropMisfitCurves (inner, findings, first);
}

/** Whether `name`, already known to be as long as `word`, is that word: a comparison of a
    fixed size, which compiles to a load or two wherever it stands. */
template <std::size_t size>
bool isWord (std::string_view name, const char (&word)[size]) noexcept
{
    return std::memcmp (name.data(), word, size - 1) == 0;
}

/** The field of a clip that takes the attribute `name`, or nullptr. */
std::optional<std::string>* attributeSlot (Clip& clip, std::string_view name) noexcept
{
    switch (name.size())
    {
        case 4: return isWord (name, "time") ? &clip.time : isWord (name, "name") ? &clip.name : nullptr;
        case 5: return isWord (name, "color") ? &clip.color : nullptr;
        case 6: return isWord (name, "enable") ? &clip.enable : nullptr;
        case 7: return isWord (name, "loopEnd") ? &clip.loopEnd : nullptr;
        case 8: return isWord (name, "duration") ? &clip.duration : isWord (name, "playStop") ? &clip.playStop : nullptr;
        case 9: return isWord (name, "playStart") ? &clip.playStart : isWord (name, "loopStart") ? &clip.loopStart : nullptr;
        case 15: return isWord (name, "contentTimeUnit") ? &clip.contentTimeUnit : nullptr;
        default: return nullptr;
    }
}

/** makeClip for a clip that stands fresh in its place; a scene or slot id not given is absent. */
void fillClip (Clip& clip, const DawNode& element, Placement placement, const std::string& trackDawId,
               const std::string* sceneDawId, const std::string* slotDawId, const std::string& timeUnit,
               RepeatedNotes* repeated)
{
    clip.placement = placement;
    clip.trackDawId = trackDawId;
    if (sceneDawId != nullptr)
        clip.sceneDawId.emplace (*sceneDawId);
    if (slotDawId != nullptr)
        clip.slotDawId.emplace (*slotDawId);

    std::string unsupported = "[";
    bool firstUnsupported = true;
    appendUnsupported (element, unsupported, firstUnsupported);

    if (! firstUnsupported)
        clip.unsupported = unsupported + "]";

    // One pass over the attributes instead of a search for each field; the clip is fresh, so
    // a slot already filled means a later attribute of the same name, which does not count.
    for (const auto& [key, value] : element.attributes)
        if (auto* slot = attributeSlot (clip, key); slot != nullptr && ! slot->has_value())
            slot->emplace (value);
    clip.timeUnit = timeUnit;

    addPieces (clip, element, timeUnit, repeated);
}

/** One outer clip as the walk meets it: kept, or left out with a finding. Texts point into
    the tree or at the walk's starting texts, which outlive the clips' making. */
struct MetClip
{
    /** Null for a clip left out. */
    const DawNode* element = nullptr;
    Placement placement = Placement::arrangement;
    const std::string* track = nullptr;
    const std::string* sceneId = nullptr;
    const std::string* slotId = nullptr;
    const std::string* unit = nullptr;
    std::int32_t laneIndex = 0;

    /** For a clip left out: its finding and the finding's detail (null for none). */
    const char* finding = nullptr;
    const std::string* detail = nullptr;
};

/** The outer clips in the order addClips makes them: lane clips with a track, and the first
    clip of every slot with an id and a track in a scene with an id; the others left out. */
std::vector<MetClip> metClips (const DawNode* arrangement, const DawNode* scenes, const std::string& noTrack,
                               const std::string& beats)
{
    std::vector<MetClip> met;

    if (arrangement != nullptr)
    {
        std::unordered_map<std::string, std::int32_t> clipsOfTrack;

        walkTimelines (*arrangement, noTrack, beats, {}, [&] (const DawNode& clips, const std::string& track,
                                                              const std::string& unit, const DawPath&)
        {
            // The track's counter, looked up at its first clip here rather than for every clip.
            std::int32_t* index = nullptr;

            for (const auto& element : clips.children)
            {
                if (std::string_view (element.name) != "Clip")
                    continue;

                if (track.empty())
                {
                    met.push_back ({ .finding = tonvik::finding ("clip_ohne_spur") });
                    continue;
                }

                if (index == nullptr)
                    index = &clipsOfTrack[track];
                met.push_back ({ .element = &element, .placement = Placement::arrangement, .track = &track, .unit = &unit,
                                 .laneIndex = (*index)++ });
            }
        });
    }

    if (scenes == nullptr)
        return met;

    for (const auto& scene : scenes->children)
    {
        if (scene.name != "Scene")
            continue;

        const auto* sceneId = scene.findAttribute ("id");

        walkSlots (scene, noTrack, beats, {}, [&] (const DawNode& slot, const std::string& track, const std::string& unit,
                                                  const DawPath&)
        {
            // Only a slot's first clip can play.
            const auto* element = firstChild (slot, "Clip");

            if (element == nullptr)
                return;

            if (sceneId == nullptr)
            {
                met.push_back ({ .finding = tonvik::finding ("clip_ohne_szene") });
                return;
            }

            const auto* slotId = slot.findAttribute ("id");

            if (slotId == nullptr)
            {
                met.push_back ({ .finding = tonvik::finding ("clipslot_ohne_id"), .detail = track.empty() ? nullptr : &track });
                return;
            }

            if (track.empty())
            {
                met.push_back ({ .finding = tonvik::finding ("clip_ohne_spur"), .detail = slotId });
                return;
            }

            met.push_back ({ .element = element, .placement = Placement::scene, .track = &track, .sceneId = sceneId,
                             .slotId = slotId, .unit = &unit });
        });
    }

    return met;
}
} // namespace

void addClips (Project& project, const DawNode& root, std::string& findings, bool& first, OuterClips& outer)
{
    RepeatedNotes repeated (&outer.lists);

    // The walk's starting texts, kept here as the clips met point at them.
    const std::string noTrack;
    const std::string beats = "beats";
    const auto met = metClips (firstChild (root, "Arrangement"), firstChild (root, "Scenes"), noTrack, beats);

    // Each clip is made where it is kept, as moving a clip costs as much as a good part of
    // making it; the room is made first, so no kept clip moves as the list grows.
    const auto room = static_cast<std::size_t> (std::count_if (met.begin(), met.end(),
                                                               [] (const MetClip& clip) { return clip.element != nullptr; }));
    project.clips.reserve (project.clips.size() + room);
    outer.elements.reserve (outer.elements.size() + room);
    outer.uses.reserve (outer.uses.size() + room);

    for (const auto& clip : met)
    {
        if (clip.element == nullptr)
        {
            addFinding (findings, first, clip.finding, clip.detail != nullptr ? std::optional (*clip.detail) : std::nullopt);
            continue;
        }

        auto& made = project.clips.emplace_back();
        fillClip (made, *clip.element, clip.placement, *clip.track, clip.sceneId, clip.slotId, *clip.unit, &repeated);
        dropMisfitCurves (made, findings, first);
        outer.elements.push_back (clip.element);
        outer.uses.push_back (clip.placement == Placement::arrangement ? UseLocation { true, *clip.track, clip.laneIndex, {} }
                                                                       : UseLocation { false, {}, 0, *clip.slotId });
    }
}

Clip makeClip (const DawNode& element, Placement placement, const std::string& trackDawId,
               const std::optional<std::string>& sceneDawId, const std::optional<std::string>& slotDawId,
               const std::string& timeUnit, RepeatedNotes* repeated)
{
    Clip clip;
    fillClip (clip, element, placement, trackDawId, sceneDawId ? &*sceneDawId : nullptr, slotDawId ? &*slotDawId : nullptr,
              timeUnit, repeated);
    return clip;
}
} // namespace tonvik::tomodel
