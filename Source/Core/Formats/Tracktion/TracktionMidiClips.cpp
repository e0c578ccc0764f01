/*
 * Turns the MIDI clips of an edit into "Clip" nodes, either on the lane of their track or inside a
 * "Scene". convertTracktionClips sizes the lanes and hands the clips one by one to a single
 * ClipPlacer. Its place method filters the notes through usableNote, maps the clip's seconds to
 * beats and quarter notes, and marks in a Placement whether the timeline is ruled out.
 * placeOnTimeline or placeAsScene then settles the numbers and has midiClip write the node. Notes
 * are kept in beats of the governing denominator until midiClip multiplies them by
 * quartersPerBeat.
 */
#include "Core/Formats/Tracktion/TracktionMidiClips.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Tracktion/TracktionNumberTexts.h"
#include "Core/Formats/Tracktion/TracktionStructure.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
struct Note
{
    double key, beat, length, velocity;
};

/** The note's numbers when it can be carried over. */
std::optional<Note> usableNote (const TracktionNote& note)
{
    // Unread numbers are NaN, which fails every comparison below.
    // Within the range, truncation is the floor.
    if (! (note.pitch >= 0 && note.pitch <= 127) || static_cast<double> (static_cast<int> (note.pitch)) != note.pitch)
        return std::nullopt;
    if (! std::isfinite (note.beat) || ! (note.length > 0) || ! std::isfinite (note.length) || ! (note.velocity >= 0 && note.velocity <= 127))
        return std::nullopt;
    return Note { note.pitch, note.beat, note.length, note.velocity };
}
} // namespace

namespace tracktion
{
bool validNote (const TracktionNote& note)
{
    return usableNote (note).has_value();
}
} // namespace tracktion

namespace
{
constexpr const char* severalTakes = tonvik::finding ("tracktion_clip_mehrere_takes");
constexpr const char* noNotes = tonvik::finding ("tracktion_clip_ohne_noten");
constexpr const char* mutedNotes = tonvik::finding ("tracktion_noten_stumm");
constexpr const char* notesUnchecked = tonvik::finding ("tracktion_noten_ungeprueft");
// Counted in two places: by place when no usable note, start or positive length is left, and by
// placeAsScene when the notes span no finite time above 0.
constexpr const char* clipDropped = tonvik::finding ("tracktion_clip_weg");
constexpr const char* offsetUnchecked = tonvik::finding ("tracktion_versatz_ungeprueft");
constexpr const char* acrossSignatureChange = tonvik::finding ("tracktion_clip_ueber_taktwechsel");
constexpr const char* clipTempoUnchecked = tonvik::finding ("tracktion_tempo_des_clips_ungeprueft");
constexpr const char* loopUnchecked = tonvik::finding ("tracktion_schleife_ungeprueft");
constexpr const char* noteCut = tonvik::finding ("tracktion_note_am_anschnitt");
constexpr const char* clipAsScene = tonvik::finding ("tracktion_clip_als_szene");

/** Where a clip goes and what it plays, all in quarter notes. */
struct Placement
{
    // quartersPerBeat stays 0 while no denominator is known, which placeAsScene turns into a
    // duration of 0 and a dropped clip. Equal loopStart and loopEnd stand for no loop.
    double time = 0, duration = 0, quartersPerBeat = 0, playStart = 0, loopStart = 0, loopEnd = 0;
    bool asScene = false;
};

std::optional<double> attributeNumber (const TracktionClip& clip, std::string_view name)
{
    const auto* text = firstAttribute (clip.attributes, name);
    return text != nullptr ? readFiniteDouble (*text) : std::nullopt;
}

/** The texts of the velocities 0 to 127 as a share of 127, each at the start of a slot of its
    own: a slot is copied whole, in a few wide moves, where copying the text alone took a call. */
struct VelocityTexts
{
    static constexpr std::size_t slot = 32;

    std::array<std::array<char, slot>, 128> slots {};
    std::array<std::uint8_t, 128> sizes {};
    std::size_t largest = 0;
};

const VelocityTexts& velocityTexts()
{
    static const auto texts = []
    {
        VelocityTexts made;
        for (std::size_t v = 0; v < made.slots.size(); ++v)
        {
            // A share of at most 17 significant digits, which always fits its slot.
            const auto text = numberAttributeText (static_cast<double> (v) / 127.0);
            std::memcpy (made.slots[v].data(), text.data(), std::min (text.size(), VelocityTexts::slot));
            made.sizes[v] = static_cast<std::uint8_t> (text.size());
            made.largest = std::max (made.largest, text.size());
        }
        return made;
    }();
    return texts;
}

/** Whether a velocity is whole, and so has its text among velocityTexts. */
std::optional<std::size_t> wholeVelocity (double velocity)
{
    // The cast needs a value the target type can hold, which the range 0 to 127 from usableNote
    // gives. 64.5 truncates to 64, differs from it and gives nothing; 64 gives 64.
    const auto v = static_cast<std::size_t> (velocity);
    return static_cast<double> (v) == velocity ? std::optional<std::size_t> (v) : std::nullopt;
}

XmlNode midiClip (const TracktionClip& clip, const std::vector<Note>& notes, const Placement& at, TracktionNumberTexts& numbers)
{
    auto records = std::make_shared<NoteRecords>();
    records->notes.reserve (notes.size());
    // Each velocity's text is stored once per clip, in the order the notes first use it, straight
    // into the list's storage, which is empty until then and can take these few hundred bytes.
    const auto& texts = velocityTexts();
    // Marks a velocity without stored text. Real offsets stay far below it, as at most 128 texts
    // of at most 32 bytes are stored.
    constexpr auto unseen = std::numeric_limits<std::uint32_t>::max();
    std::array<std::uint32_t, 128> offsets;
    offsets.fill (unseen);
    auto& used = records->texts;
    // Room for every velocity's text and for the slot copied past the last one, so it grows no
    // more; cut to what was written afterwards.
    used.resize (std::min (notes.size(), texts.slots.size()) * texts.largest + VelocityTexts::slot);
    std::uint32_t written = 0;
    // The note attribute "c" is the note's colour in these edits, not its channel, so no
    // channel is written.
    for (const auto& note : notes)
    {
        auto* record = &records->notes.emplace_back();
        // With a denominator of 8 a beat is half a quarter, so beat 3 is written as 1.5.
        record->setNumber (NoteField::time, note.beat * at.quartersPerBeat);
        record->setNumber (NoteField::duration, note.length * at.quartersPerBeat);
        record->setWhole (NoteField::key, static_cast<int> (note.key));
        // Velocities are nearly always whole: each one's text is made once and kept once per clip.
        if (const auto v = wholeVelocity (note.velocity))
        {
            if (offsets[*v] == unseen)
            {
                offsets[*v] = written;
                // Moves the full 32 bytes although the write position advances by the text's size
                // alone. The surplus is overwritten by the next text or cut off by the final
                // resize.
                std::memcpy (used.data() + written, texts.slots[*v].data(), VelocityTexts::slot);
                written += texts.sizes[*v];
            }
            records->setStoredText (*record, NoteField::vel, { offsets[*v], texts.sizes[*v] });
        }
        else
            record->setNumber (NoteField::vel, note.velocity / 127.0);
    }
    used.resize (written);
    auto element = xmlElement ("Clip", { { "time", numbers.attributeText (at.time) }, { "duration", numbers.attributeText (at.duration) } });
    if (clip.name)
        element.attributes.emplace_back ("name", *clip.name);
    if (! at.asScene)
    {
        element.attributes.emplace_back ("playStart", numbers.attributeText (at.playStart));
        if (at.loopEnd > at.loopStart)
        {
            element.attributes.emplace_back ("loopStart", numbers.attributeText (at.loopStart));
            element.attributes.emplace_back ("loopEnd", numbers.attributeText (at.loopEnd));
        }
    }
    if (clip.muted)
        element.attributes.emplace_back ("enable", "false");
    auto notesElement = xmlElement ("Notes");
    if (! records->notes.empty())
        notesElement.noteRecords.list = std::move (records);
    element.children.push_back (std::move (notesElement));
    return element;
}

// Keeps references to the edit, the map, the output vectors and the tally, so these must outlive
// it. place reuses one member list for the notes of each clip, so calls must not overlap.
class ClipPlacer
{
public:
    ClipPlacer (const TracktionEdit& editToPlace, const TracktionTimeMap& map, bool useMap, std::optional<double> rate,
                std::vector<XmlNode>& lanesToFill, std::vector<XmlNode>& scenesToFill, FindingTally& findings)
        : edit (editToPlace), timeMap (map), useTimeMap (useMap), secondsRate (rate), lanes (lanesToFill), scenes (scenesToFill),
          tally (findings)
    {
        signaturesTrusted = timeMap.signaturesValid && ! tracktionDenominatorsUnchecked (edit);
        if (timeMap.signaturesValid)
            for (const auto& signature : edit.signatures)
                denominators.insert (signature.denominator);
    }

    void place (const TracktionClip& clip)
    {
        if (clip.sequences != 1)
        {
            ++tally[severalTakes];
            return;
        }
        if (clip.notes.empty())
        {
            ++tally[noNotes];
            return;
        }
        // One list for every clip, so that its room is taken once.
        auto& notes = usableNotes;
        notes.clear();
        notes.reserve (clip.notes.size());
        // Muting is looked at first, so a muted note with unreadable numbers counts as muted and
        // not as unchecked.
        const auto take = [this, &notes] (const TracktionNote& note)
        {
            if (note.muted)
                ++tally[mutedNotes];
            else if (const auto usable = usableNote (note))
                notes.push_back (*usable);
            else
                ++tally[notesUnchecked];
        };
        for (const auto& note : clip.notes)
        {
            if (! secondsRate || ! tracktionNoteInSeconds (note))
            {
                take (note);
                continue;
            }
            // Works on a copy because the edit is const, and converts before take so that
            // usableNote judges the resulting beats rather than the seconds.
            auto fromSeconds = note;
            tracktionNoteFromSeconds (fromSeconds, *secondsRate);
            take (fromSeconds);
        }
        const auto start = readFiniteDouble (clip.start);
        const auto length = readFiniteDouble (clip.length);
        // One usable note is enough to go on. A clip whose notes are all muted is counted as muted
        // notes and here as dropped.
        if (notes.empty() || ! start || ! length || *length <= 0)
        {
            ++tally[clipDropped];
            return;
        }
        const auto offset = clip.offset ? readFiniteDouble (*clip.offset) : std::nullopt;
        if (! offset || *offset < 0)
            ++tally[offsetUnchecked];

        // Start and end go through the map separately, and the duration is later the difference of
        // their quarters. Each stays empty when the map is not to be used or gives no answer.
        std::optional<double> startBeat, startQuarters, endBeat, endQuarters;
        if (useTimeMap)
        {
            startBeat = timeMap.secondsToBeats (*start);
            startQuarters = startBeat ? timeMap.beatsToQuarters (*startBeat) : std::nullopt;
            endBeat = timeMap.secondsToBeats (*start + *length);
            endQuarters = endBeat ? timeMap.beatsToQuarters (*endBeat) : std::nullopt;
        }
        double largestEnd = 0;
        for (const auto& note : notes)
            largestEnd = std::max (largestEnd, note.beat + note.length);
        // The beat at which the clip's content begins, which lies before its start when an offset
        // skips part of it. Without a start beat it stays 0 and no decision uses it.
        double contentStart = startBeat.value_or (0.0);
        if (startBeat && offset && *offset > 0)
            if (const auto origin = timeMap.secondsToBeats (*start - *offset))
                contentStart = *startBeat - (*startBeat - *origin);

        Placement at;
        const auto denominator = clipDenominator (startBeat, contentStart, at);
        if (denominator)
        {
            at.quartersPerBeat = 4.0 / *denominator;
            if (! useTimeMap)
                at.asScene = true;
            // The range runs to the later of the last note's end and the clip's end: content from
            // beat 8 with notes of 4 beats and a clip ending at beat 10 is searched up to 12. One
            // factor quartersPerBeat must hold for all of it.
            if (denominators.size() > 1 && endBeat && spansSignatureChange (contentStart, std::max (contentStart + largestEnd, *endBeat), *denominator))
            {
                ++tally[acrossSignatureChange];
                at.asScene = true;
            }
        }
        // An offset larger than the start would put the content's origin before time 0: start 1
        // and offset 2 give -1.
        if (! offset || *offset > *start)
            at.asScene = true;

        const auto loopStartBeats = attributeNumber (clip, "loopStartBeats");
        const auto loopLengthBeats = attributeNumber (clip, "loopLengthBeats");
        // Called even when a scene is already certain, because it also counts the loop and speed
        // findings.
        if (blocksTimeline (clip, offset, loopStartBeats, loopLengthBeats))
            at.asScene = true;

        if (startQuarters && endQuarters && ! at.asScene)
            placeOnTimeline (clip, notes, at, *start, offset, *startQuarters, *endQuarters - *startQuarters, loopStartBeats, loopLengthBeats);
        else
            placeAsScene (clip, notes, at, largestEnd);
    }

private:
    /** The denominator that governs the clip; nothing (and a scene) when none can be trusted. */
    std::optional<std::int32_t> clipDenominator (std::optional<double> startBeat, double contentStart, Placement& at) const
    {
        // Overwrites the flag, so place calls this before it adds its own reasons for a scene.
        at.asScene = ! signaturesTrusted;
        if (! signaturesTrusted)
            return std::nullopt;
        std::int32_t denominator = 0;
        if (denominators.size() == 1)
            denominator = *denominators.begin();
        else if (! startBeat)
        {
            at.asScene = true;
            return std::nullopt;
        }
        else
            denominator = timeMap.denominatorAt (contentStart).value_or (0);
        // 0 stands for no denominator here, which also keeps place from dividing 4.0 by 0.
        if (denominator == 0)
        {
            at.asScene = true;
            return std::nullopt;
        }
        return denominator;
    }

    // Looks for a section with another denominator that begins at or after the first beat and
    // before the second; one starting exactly at the second does not count. Sections that keep the
    // denominator are passed over, as quartersPerBeat stays right.
    bool spansSignatureChange (double from, double to, std::int32_t denominator) const
    {
        // An empty answer from the map compares unequal too, so an unknown denominator counts as a
        // change.
        if (timeMap.denominatorAt (from) != denominator)
            return true;
        return std::any_of (timeMap.sections.begin(), timeMap.sections.end(), [&] (const TracktionTimeSection& section)
        {
            return section.beat >= from && section.beat < to && section.denominator != denominator;
        });
    }

    /** Loops and changed clip speeds cannot be carried over exactly. */
    bool blocksTimeline (const TracktionClip& clip, std::optional<double> offset, std::optional<double> loopStartBeats,
                         std::optional<double> loopLengthBeats)
    {
        // Two flags, so that a clip with several loop attributes counts one loop finding, and a
        // changed speed blocks without counting as a loop.
        bool looped = false, blocking = false;
        for (const auto& [key, value] : clip.attributes)
        {
            // As views, names of another length are told apart without a comparison call.
            const std::string_view name (key);
            if (name == "loopStart" || name == "loopLength" || name == "looping" || name == "loopPlayback")
                looped = blocking = true;
            if (name == "speed")
            {
                const auto speed = readFiniteDouble (value);
                if (! speed || *speed != 1.0)
                {
                    ++tally[clipTempoUnchecked];
                    blocking = true;
                }
            }
        }
        // A loop in beats passes only when it starts at 0 and the clip has offset 0: start 0,
        // length 4 and offset 0 stay on the timeline, while a missing loopStartBeats or an offset
        // of 1 does not.
        const bool loopStartsLater = ! loopStartBeats || *loopStartBeats != 0;
        if (loopLengthBeats && *loopLengthBeats > 0 && (loopStartsLater || ! offset || *offset != 0))
            looped = blocking = true;
        if (looped)
            ++tally[loopUnchecked];
        return blocking;
    }

    void placeOnTimeline (const TracktionClip& clip, const std::vector<Note>& notes, Placement& at, double start,
                          std::optional<double> offset, double startQuarters, double duration, std::optional<double> loopStartBeats,
                          std::optional<double> loopLengthBeats)
    {
        at.time = startQuarters;
        at.duration = duration;
        if (offset && *offset > 0)
        {
            // playStart is the distance from the content's origin to the clip's start, so a start
            // at quarter 20 with its origin at quarter 16 gives 4. It stays 0 where the map gives
            // no origin.
            if (const auto origin = timeMap.secondsToBeats (std::max (start - *offset, 0.0)))
                if (const auto quarters = timeMap.beatsToQuarters (*origin))
                    at.playStart = startQuarters - *quarters;
            for (const auto& note : notes)
            {
                const auto noteStart = note.beat * at.quartersPerBeat;
                // With playStart 4, a note from 3.5 to 4.5 counts as cut, one from 3 to 4 does
                // not. The note is written unchanged either way.
                if (noteStart < at.playStart && noteStart + note.length * at.quartersPerBeat > at.playStart)
                    ++tally[noteCut];
            }
        }
        if (loopLengthBeats && *loopLengthBeats > 0 && loopStartBeats)
        {
            at.loopStart = *loopStartBeats * at.quartersPerBeat;
            at.loopEnd = (*loopLengthBeats + *loopStartBeats) * at.quartersPerBeat;
        }
        lanes[clip.track].children.push_back (midiClip (clip, notes, at, numbers));
    }

    void placeAsScene (const TracktionClip& clip, const std::vector<Note>& notes, Placement& at, double largestEnd)
    {
        // The scene's length comes from the notes, not from the clip's length in seconds, which
        // may have no counterpart in quarters.
        const auto duration = largestEnd * at.quartersPerBeat;
        if (! std::isfinite (duration) || duration <= 0)
        {
            ++tally[clipDropped];
            return;
        }
        // Clears the timeline values gathered so far; the scale is kept because midiClip still
        // multiplies the notes by it.
        at = { 0, duration, at.quartersPerBeat, 0, 0, 0, true };
        const auto id = "tracktion_scene_" + std::to_string (scenes.size());
        auto slot = xmlElement ("ClipSlot", { { "id", id + "_slot" }, { "track", tracktionTrackKey (clip.track) } }, { midiClip (clip, notes, at, numbers) });
        auto scene = xmlElement ("Scene", { { "id", id } });
        if (clip.name)
            scene.attributes.emplace_back ("name", *clip.name);
        scene.children.push_back (xmlElement ("Lanes", {}, { std::move (slot) }));
        scenes.push_back (std::move (scene));
        ++tally[clipAsScene];
    }

    const TracktionEdit& edit;
    const TracktionTimeMap& timeMap;
    const bool useTimeMap;
    const std::optional<double> secondsRate;
    std::vector<XmlNode>& lanes;
    std::vector<XmlNode>& scenes;
    FindingTally& tally;
    bool signaturesTrusted = false;
    std::set<std::int32_t> denominators;
    TracktionNumberTexts numbers;
    std::vector<Note> usableNotes;
};
} // namespace

void convertTracktionClips (const TracktionEdit& edit, const TracktionTimeMap& timeMap, bool useTimeMap, std::optional<double> secondsRate,
                            std::vector<XmlNode>& lanes, std::vector<XmlNode>& scenes, FindingTally& tally)
{
    lanes.assign (edit.tracks.size(), xmlElement ("Clips"));
    ClipPlacer placer (edit, timeMap, useTimeMap, secondsRate, lanes, scenes, tally);
    // Other clip types and tracks outside the lanes are passed over without a finding; the check
    // guards the index used in placeOnTimeline.
    for (const auto& clip : edit.clips)
        if (clip.type == "midi" && clip.track < lanes.size())
            placer.place (clip);
}
} // namespace tonvik
