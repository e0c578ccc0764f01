/*
 * Decides which notes of a clip survive the conversion and writes the survivors as a scene.
 * addClip sorts out the notes of one clip, counts the dropped ones by reason in Mpc3Counts and
 * files the rest in a SceneNotes under the output track number. Mpc3Tracks hands out these numbers
 * on first use and is shared by the calls, so a track keeps its number from scene to scene.
 * scene() then turns one collection into XML, with pulses divided into beats.
 */
#include "Core/Formats/Mpc/Mpc3Scenes.h"

#include "Core/Formats/Mpc/MpcAudioClips.h"

#include <algorithm>
#include <memory>

namespace tonvik::mpc
{
namespace
{
/** The largest time that a double still holds exactly. */
constexpr std::int64_t maxPulses = std::int64_t { 1 } << 53;

// Each optional is tested before it is read, so an absent value makes the note unreadable. A
// velocity of 0 fails and 1.0 passes; a length must be at least one pulse.
bool readable (const Mpc3Note& note)
{
    return note.time && *note.time >= 0 && *note.time <= maxPulses && note.pitch && *note.pitch >= 0 && *note.pitch <= 127
        && note.length && *note.length >= 1 && *note.length <= maxPulses && note.velocity && *note.velocity > 0.0
        && *note.velocity <= 1.0;
}

/** The pulses of a matrix clip that play, or nothing when they are not known. */
std::optional<std::pair<std::int64_t, std::int64_t>> playedWindow (const Mpc3Clip& clip)
{
    // Without the loop flag it is unknown which pair of bounds applies. With it set, loopStart 960
    // and loopEnd 1920 give the window 960 to 1920, whatever start and end say.
    if (! clip.loop)
        return std::nullopt;
    const auto& from = *clip.loop ? clip.loopStart : clip.start;
    const auto& to = *clip.loop ? clip.loopEnd : clip.end;
    if (! from || ! to)
        return std::nullopt;
    return std::pair { *from, *to };
}
} // namespace

Mpc3Tracks::Mpc3Tracks (const std::vector<std::string>& projectNames)
{
    for (const auto& name : projectNames)
        ++projectCounts[name];
}

bool Mpc3Tracks::isUnique (const std::string& name) const
{
    const auto found = projectCounts.find (name);
    return found != projectCounts.end() && found->second == 1;
}

// The number is taken from the size before the name is added, so it equals the name's position:
// the first name gets 0, the next new one 1. A known name keeps its number.
std::size_t Mpc3Tracks::numberOf (const std::string& name)
{
    const auto [place, added] = numbers.emplace (name, outputNames.size());
    if (added)
        outputNames.push_back (name);
    return place->second;
}

// If a name stands more than once, the first position wins, as emplace leaves an existing entry
// alone.
std::unordered_map<std::string, std::size_t> trackNumbers (const std::vector<std::string>& names)
{
    std::unordered_map<std::string, std::size_t> numbers;
    for (std::size_t n = 0; n < names.size(); ++n)
        numbers.emplace (names[n], n);
    return numbers;
}

std::string mpc3TrackId (std::size_t number)
{
    return "mpc3_track_" + std::to_string (number);
}

void addClip (const Mpc3Clip& clip, bool matrix, Mpc3Tracks& tracks, SceneNotes& collection, Mpc3Counts& counts)
{
    // Counted before any return, so the events of a clip that is dropped below are still reported.
    counts.unreadEvents += clip.otherEvents;
    counts.automationPoints += clip.automationEvents;
    counts.audioEvents += clip.audioEvents;
    const auto allNotes = static_cast<std::int64_t> (clip.notes.size());
    if (! tracks.isUnique (clip.key))
    {
        counts.unreadableNotes += allNotes;
        return;
    }
    // Stays empty for a sequence clip, whose notes are then not limited to the clip's bounds.
    std::optional<std::pair<std::int64_t, std::int64_t>> window;
    if (matrix)
    {
        window = playedWindow (clip);
        if (! window)
        {
            counts.unreadableNotes += allNotes;
            return;
        }
        if (window->second <= window->first)
        {
            counts.outsideWindow += allNotes;
            return;
        }
    }

    std::vector<Taken> kept;
    for (const auto& note : clip.notes)
    {
        if (! readable (note))
        {
            ++counts.unreadableNotes;
            continue;
        }
        if (note.muted.value_or (false))
        {
            ++counts.mutedNotes;
            continue;
        }
        // The window is half open: from 960 to 1920, a note at 960 stays and one at 1920 goes.
        // Only the start is tested; lengths are not cut and times are not shifted to the window's
        // start.
        if (window && (*note.time < window->first || *note.time >= window->second))
        {
            ++counts.outsideWindow;
            continue;
        }
        // Chance and ratchet are not carried over: such a note plays once, as it stands.
        if ((note.probability && *note.probability != 100) || (note.ratchet && *note.ratchet != 1))
            ++counts.playModeNotes;
        kept.push_back ({ *note.time, *note.length, *note.pitch, *note.velocity });
    }
    // Leaving before numberOf keeps a clip without kept notes from creating an output track.
    if (kept.empty())
        return;

    const auto number = tracks.numberOf (clip.key);
    // A further clip for the same track is appended to the notes already there, without sorting by
    // time.
    if (const auto [place, added] = collection.places.emplace (number, collection.tracks.size()); added)
        collection.tracks.emplace_back (number, std::move (kept));
    else
    {
        auto& notes = collection.tracks[place->second].second;
        notes.insert (notes.end(), kept.begin(), kept.end());
    }
}

XmlNode scene (const std::string& id, const std::string& name, const SceneNotes& collection, std::optional<double> length)
{
    auto lanes = xmlElement ("Lanes");
    for (const auto& [number, notes] : collection.tracks)
    {
        auto clip = xmlElement ("Clip", { { "time", "0" } });
        // Without a known length the clip gets no duration attribute.
        if (length)
            clip.attributes.emplace_back ("duration", beatText (*length));
        auto records = std::make_shared<NoteRecords>();
        records->notes.reserve (notes.size());
        for (const auto& note : notes)
        {
            auto& record = records->notes.emplace_back();
            // 480 pulses become 0.5 beats.
            record.setNumber (NoteField::time, static_cast<double> (note.time) / mpc3Pulses, NoteValueForm::positional);
            record.setNumber (NoteField::duration, static_cast<double> (note.length) / mpc3Pulses, NoteValueForm::positional);
            record.setWhole (NoteField::key, note.pitch);
            record.setNumber (NoteField::vel, note.velocity, NoteValueForm::positional);
        }
        auto notesElement = xmlElement ("Notes");
        notesElement.noteRecords.list = std::move (records);
        clip.children.push_back (std::move (notesElement));
        lanes.children.push_back (xmlElement ("ClipSlot", { { "id", id + "_" + std::to_string (number) }, { "track", mpc3TrackId (number) } },
                                              { std::move (clip) }));
    }
    // Pushed, not listed: a braced list would copy the lanes with all their notes.
    auto scene = xmlElement ("Scene", { { "id", id }, { "name", name } });
    scene.children.push_back (std::move (lanes));
    return scene;
}
} // namespace tonvik::mpc
