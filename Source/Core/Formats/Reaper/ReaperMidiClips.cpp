/*
 * Converts MIDI items into "Clip" nodes with notes and channel curves, borrowing the events of a
 * shared pool when a source has none of its own. collectMidiPool has to run over all tracks before
 * the first convertMidiItem, because MidiPool::find knows only the candidates gathered there.
 * convertMidiItem then picks the data, works out time scale and start offset, and builds the node.
 * An item that cannot be carried over is counted as a finding and left out, while a false result
 * means the conversion itself failed, with no clip added.
 */
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reaper/ReaperConversionState.h"
#include "Core/Music/MidiValues.h"

namespace tonvik::reaper
{
namespace
{
bool isMidiKind (const Token* source) noexcept
{
    const auto kind = first (source);
    return kind == "MIDI" || kind == "MIDIPOOL";
}

/** From source quarter notes to project quarter notes; nothing when the item's time cannot be
    carried over, and false when the conversion fails. */
bool scaleOf (ConversionState& state, const PlacedItem& placed, std::optional<double>& scale)
{
    const auto& take = placed.take;
    // A rate of 2 gives 0.5: the source runs twice as fast, so each of its quarter notes fills
    // half a project quarter note.
    scale = 1.0 / take.rate;
    const auto* ignoreTempo = entry (*take.source, "IGNTEMPO");
    if (first (ignoreTempo) != "1")
        return true;

    // The source plays at a tempo of its own, which only maps onto a steady project tempo.
    const auto& tempo = state.document.tempo;
    if (ignoreTempo->values.size() < 2 || take.rate != 1.0 || take.offsetSeconds != 0.0
        || ! tempo.fixed (placed.position, placed.position + placed.length))
    {
        // An empty scale with a true result tells the caller to leave out this item only and carry
        // on with the rest.
        scale.reset();
        return true;
    }
    const double sourceTempo = number (*ignoreTempo, 1, state.result.error);
    if (! state.result.error.empty())
        return false;
    // Written as a negation so that a value that is not a number fails as well; it also keeps the
    // division below away from zero.
    if (! (sourceTempo > 0.0))
    {
        state.result.error = "Zeile " + std::to_string (ignoreTempo->line) + ": IGNTEMPO ungueltig";
        return false;
    }
    // In a 120 BPM project, a source at 60 BPM gives 120 / 60 = 2: one source quarter lasts a
    // second, which is two project quarters.
    scale = tempo.bpmAt (placed.position) / sourceTempo;
    return true;
}

/** The start offset in source quarter notes; nothing when it cannot be carried over. */
std::optional<double> startOffsetOf (const ConversionState& state, const PlacedItem& placed)
{
    const auto& take = placed.take;
    // An offset already in quarter notes needs no tempo, so it is taken before the seconds are
    // looked at. Zero seconds likewise pass without a steady tempo.
    if (take.hasOffsetQuarters)
        return take.offsetQuarters;
    if (take.offsetSeconds == 0.0)
        return 0.0;
    const auto& tempo = state.document.tempo;
    // The stretch checked reaches back to where the source would have started uncut: 3 seconds of
    // offset at rate 2 cover the 1.5 project seconds before the item.
    if (! tempo.fixed (placed.position - take.offsetSeconds / take.rate, placed.position))
        return std::nullopt;
    // At 120 BPM, 1.5 seconds become 1.5 * 120 / 60 = 3 source quarter notes. The caller applies
    // the scale afterwards.
    return take.offsetSeconds * tempo.bpmAt (placed.position) / 60.0;
}

XmlNode noteNode (const MidiNote& note, double scale)
{
    XmlNode node { "Note",
                   { { "time", numberText (note.time * scale) },
                     { "duration", numberText (note.duration * scale) },
                     { "channel", std::to_string (note.channel) },
                     { "key", std::to_string (note.key) },
                     { "vel", midi7NormalizedText (note.velocity) } },
                   {},
                   {} };
    // A note ended by a note-on with velocity 0 has no release, and the attribute is then left out
    // rather than written as zero.
    if (note.release && *note.release >= 0 && *note.release <= 127)
        node.attributes.emplace_back ("rel", midi7NormalizedText (*note.release));
    return node;
}

XmlNode pointsNode (const MidiCurve& curve, double scale)
{
    // The target goes in as the first child, ahead of the points, which is why one extra place is
    // reserved. Channel pressure and pitch bend are described by expression and channel alone.
    XmlNode target { "Target", { { "expression", curve.kind }, { "channel", std::to_string (curve.channel) } }, {}, {} };
    if (curve.kind == "channelController")
        target.attributes.emplace_back ("controller", std::to_string (curve.controller));
    else if (curve.kind == "polyPressure")
        target.attributes.emplace_back ("key", std::to_string (curve.controller));

    XmlNode points { "Points", {}, {}, {} };
    points.children.reserve (curve.points.size() + 1);
    points.children.push_back (std::move (target));
    for (const auto& point : curve.points)
        points.children.push_back ({ "RealPoint",
                                     { { "time", numberText (point.time * scale) },
                                       { "value", point.value },
                                       { "interpolation", point.interpolation } },
                                     {},
                                     {} });
    return points;
}
} // namespace

// The pointer leads into the pool's own store, so it must not outlive the pool. Null means that
// the id has no candidate or that none of them could be used.
const MidiData* MidiPool::find (const std::string& id)
{
    const auto sources = candidates.find (id);
    if (sources == candidates.end())
        return nullptr;
    // Read once when first asked for: most pools are never borrowed from.
    auto [entry, added] = read.try_emplace (id);
    // The empty entry made above stays if no candidate works, so a pool that failed once is not
    // parsed again.
    if (added)
    {
        // Goes from the last collected source to the first, so the latest usable one in project
        // order supplies the pool. One that fails to read gives way to the one before it.
        for (auto source = sources->second.rbegin(); source != sources->second.rend(); ++source)
        {
            MidiData data;
            std::string error;
            if (readMidi (**source, data, error) && data.pool == id)
            {
                entry->second = std::move (data);
                break;
            }
        }
    }
    return entry->second ? &*entry->second : nullptr;
}

void collectMidiPool (ConversionState& state)
{
    for (const auto* track : state.tracks)
    {
        for (const auto* item : entries (*track, "ITEM"))
        {
            for (const auto& take : takes (*item))
            {
                const auto* source = take.source;
                if (source == nullptr || ! isMidiKind (source) || entry (*source, "HASDATA") == nullptr)
                    continue;
                // Only a source with events of its own that names its pool can store the pool.
                const auto id = first (entry (*source, "POOLEDEVTS"));
                // Keeps pointers to the project's tokens, not copies, so the document must stay
                // alive and unmoved while the pool is in use.
                if (! id.empty() && hasEvents (*source))
                    state.pool.candidates[std::string (id)].push_back (source);
            }
        }
    }
}

// The take's source must not be null, as it is dereferenced at once.
bool convertMidiItem (ConversionState& state, const PlacedItem& placed, std::vector<XmlNode>& clips)
{
    const auto& source = *placed.take.source;
    const auto& tempo = state.document.tempo;
    if (entry (source, "HASDATA") == nullptr)
    {
        state.countUnread ("MIDI-Datei");
        return true;
    }
    if (tempo.points.empty())
    {
        state.count (tonvik::finding ("reaper_midi_ohne_tempo"), 1);
        return true;
    }

    MidiData own;
    std::string midiError;
    if (! readMidi (source, own, midiError))
    {
        state.count (tonvik::finding ("reaper_midi_nicht_lesbar"), 1);
        return true;
    }
    const MidiData* data = &own;
    // If the pool yields nothing, data stays on the item's own empty source, and the item is then
    // counted as a clip without content.
    if (! hasEvents (source) && ! own.pool.empty())
        if (const auto* pooled = state.pool.find (own.pool))
            data = pooled;

    // Counted per item, so two items borrowing the same pool each add its numbers. The counts
    // stand even if the clip is dropped further down.
    state.count (tonvik::finding ("reaper_noten_stumm"), data->mutedNotes);
    state.count (tonvik::finding ("reaper_ereignisse_stumm"), data->mutedEvents);
    state.count (tonvik::finding ("reaper_noten_offen"), data->openNotes);
    state.count (tonvik::finding ("reaper_ereignisse_nicht_uebernommen"), data->skippedEvents);
    state.count (tonvik::finding ("reaper_kanalkurven_gebogen"), data->bentCurves);
    if (data->notes.empty() && data->curves.empty())
    {
        state.count (tonvik::finding ("reaper_clips_ohne_inhalt"), 1);
        return true;
    }

    std::optional<double> scale;
    if (! scaleOf (state, placed, scale))
        return false;
    // The offset is asked for only once a scale exists; the test below then treats either missing
    // value as one finding.
    const auto startOffset = scale ? startOffsetOf (state, placed) : std::nullopt;
    if (! scale || ! startOffset)
    {
        state.count (tonvik::finding ("reaper_clip_zeit_nicht_belegt"), 1);
        return true;
    }

    const double time = tempo.qn (placed.position);
    // The duration is the difference of two converted positions, so tempo changes inside the item
    // are included. At a steady 120 BPM, an item from 2 to 4 seconds gets time 4 and duration 4.
    XmlNode clip { "Clip",
                   { { "time", numberText (time) }, { "duration", numberText (tempo.qn (placed.position + placed.length) - time) } },
                   {},
                   {} };
    if (! placed.take.name.empty())
        clip.attributes.emplace_back ("name", placed.take.name);
    if (! addItemLook (state, placed.item, clip))
        return false;
    if (*startOffset != 0.0)
        clip.attributes.emplace_back ("playStart", numberText (*startOffset * *scale));
    // The loop covers the source from its beginning to its last event, scaled to project quarters:
    // a length of 4 at scale 0.5 gives a loopEnd of 2.
    if (first (entry (placed.item, "LOOP")) == "1")
    {
        clip.attributes.emplace_back ("loopStart", "0");
        clip.attributes.emplace_back ("loopEnd", numberText (*scale * data->length));
    }

    XmlNode notes { "Notes", {}, {}, {} };
    notes.children.reserve (data->notes.size());
    for (const auto& note : data->notes)
        notes.children.push_back (noteNode (note, *scale));
    // Notes alone sit directly in the clip. With curves present, "Lanes" holds the notes and every
    // curve side by side, and the notes element is there even when it is empty.
    if (data->curves.empty())
    {
        clip.children.push_back (std::move (notes));
    }
    else
    {
        XmlNode lanes { "Lanes", {}, {}, {} };
        lanes.children.push_back (std::move (notes));
        for (const auto& curve : data->curves)
            lanes.children.push_back (pointsNode (curve, *scale));
        clip.children.push_back (std::move (lanes));
    }
    clips.push_back (std::move (clip));
    return true;
}
} // namespace tonvik::reaper
