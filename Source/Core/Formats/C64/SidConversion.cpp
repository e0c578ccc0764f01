/*
 * Builds a project tree from the notes traced from a SID tune. Each of three voices is split into
 * a melodic and a drum part, and a part that occurs in any song gets one track shared by all
 * songs. The start song fills the arrangement and the other songs become scenes. Lanes and clip
 * slots refer to tracks by an id that is computed anew each time, so all of them must take it from
 * the same helper.
 */
#include "Core/Formats/C64/SidConversion.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace tonvik
{
namespace
{
// Traced tunes have no tempo; positions are written at a fixed 120 quarter notes per minute.
constexpr double beatsPerSecond = 2.0;
// The limit itself still counts as bass.
constexpr std::int32_t highestBassKey = 44;

std::string numberText (double x)
{
    return shortestNumberText (x, true).value_or ("0");
}

// Voice 0 gives "sid_voice_1" and "sid_voice_1_drums".
std::string trackId (std::uint32_t voice, bool drums)
{
    return "sid_voice_" + std::to_string (voice + 1) + (drums ? "_drums" : "");
}

// Comparisons with NaN are false, so a note with a NaN start or length is dropped as well. An
// infinite time passes and is dealt with when its beats are set.
bool qualifies (const SidNote& note, std::uint32_t voice, bool drums)
{
    return note.voice == voice && note.drum == drums && note.pitch >= 0 && note.pitch <= 127 && note.start >= 0.0 && note.length > 0.0;
}

/** Sets a beat position that reads as numberText gives it: "0" where the number has no digits. */
void setBeats (NoteRecords& list, NoteRecord& note, NoteField field, double beats)
{
    if (std::isfinite (beats))
        note.setNumber (field, beats);
    else
        list.setText (note, field, "0");
}

/** Moves `child` in: a braced list of children would copy the subtree below it. */
XmlNode holding (XmlNode parent, XmlNode child)
{
    parent.children.push_back (std::move (child));
    return parent;
}

/** The voice's clip of the song; none when the voice plays no note there. */
std::optional<XmlNode> clip (const SidSong& song, std::uint32_t voice, bool drums)
{
    auto notes = std::make_shared<NoteRecords>();
    for (const auto& note : song.notes)
    {
        if (! qualifies (note, voice, drums))
            continue;
        auto& record = notes->notes.emplace_back();
        // Seconds become beats here: a note at 1.5 s starts at beat 3.
        setBeats (*notes, record, NoteField::time, note.start * beatsPerSecond);
        setBeats (*notes, record, NoteField::duration, note.length * beatsPerSecond);
        record.setWhole (NoteField::key, note.pitch);
        record.setWhole (NoteField::vel, 1);
    }
    // An empty result lets the callers leave out the lane or slot altogether.
    if (notes->notes.empty())
        return std::nullopt;
    auto notesElement = xmlElement ("Notes");
    notesElement.noteRecords.list = std::move (notes);
    // The clip lasts as long as the song, not just to the end of its last note, so the clips of
    // all voices have equal length.
    return holding (xmlElement ("Clip", { { "time", "0" }, { "duration", numberText (song.length * beatsPerSecond) } }),
                    std::move (notesElement));
}

/** "SID 1", with " Bass" when the upper middle pitch the voice plays in the first song is low. */
std::string trackName (const SidSongs& songs, std::uint32_t voice, bool drums)
{
    auto name = "SID " + std::to_string (voice + 1);
    if (drums)
        return name + " Drums";
    std::vector<std::int32_t> pitches;
    // Reading the first song requires a non-empty list, which `convertSid` checks before it asks
    // for a name. Pitches are taken without the range check that clips apply.
    for (const auto& note : songs.songs.front().notes)
        if (note.voice == voice && ! note.drum)
            pitches.push_back (note.pitch);
    if (pitches.empty())
        return name;
    // With an even count this is the higher of the two middle pitches: 36, 40, 45 and 60 give
    // index 2, so 45, and no " Bass". A partial sort is enough, as only this one place has to be
    // right.
    const auto middle = pitches.begin() + static_cast<std::ptrdiff_t> (pitches.size() / 2);
    std::nth_element (pitches.begin(), middle, pitches.end());
    return *middle <= highestBassKey ? name + " Bass" : name;
}
} // namespace

SidConversion convertSid (const PsidFile& file, const SidSongs& songs)
{
    SidConversion conversion;
    // Findings are copied before the early return, so they reach the caller even when there is no
    // song and thus no project.
    conversion.findings = songs.findings;
    if (songs.songs.empty())
        return conversion;

    std::vector<XmlNode> tracks;
    for (std::uint32_t v = 0; v < 3; ++v)
        for (const bool drums : { false, true })
        {
            // Looks through all songs, since scenes use the same tracks as the arrangement. Voice
            // and drum flag are enough here, while a clip also checks pitch and times; a track can
            // therefore exist without any clip.
            const bool used = std::any_of (songs.songs.begin(), songs.songs.end(), [&] (const SidSong& song)
                                           { return std::any_of (song.notes.begin(), song.notes.end(), [&] (const SidNote& note)
                                                                 { return note.voice == v && note.drum == drums; }); });
            if (used)
                tracks.push_back (xmlElement ("Track", { { "id", trackId (v, drums) },
                                                         { "name", trackName (songs, v, drums) },
                                                         { "contentType", "notes" } }));
        }

    // When no song has the start number this is the end position: the arrangement gets no clips
    // and every song becomes a scene.
    const auto start = std::find_if (songs.songs.begin(), songs.songs.end(), [&] (const SidSong& song) { return song.number == file.startSong; });
    std::vector<XmlNode> lanes;
    if (start != songs.songs.end())
        for (std::uint32_t v = 0; v < 3; ++v)
            for (const bool drums : { false, true })
                if (auto played = clip (*start, v, drums))
                    lanes.push_back (holding (xmlElement ("Clips", { { "track", trackId (v, drums) } }), std::move (*played)));

    std::vector<XmlNode> scenes;
    for (auto song = songs.songs.begin(); song != songs.songs.end(); ++song)
    {
        // Compares positions and not numbers, so just the one song already in the arrangement is
        // left out.
        if (song == start)
            continue;
        // Counts the scenes written so far, while the scene's own id uses the song number. With
        // songs 1 to 3 and start song 2, song 3 has index 1: its scene is "sid_scene_3" and the
        // slot of its first voice "sid_scene_1_0".
        const auto index = std::to_string (scenes.size());
        const auto name = "Song " + std::to_string (song->number);
        std::vector<XmlNode> slots;
        for (std::uint32_t v = 0; v < 3; ++v)
            for (const bool drums : { false, true })
                if (auto played = clip (*song, v, drums))
                    slots.push_back (holding (xmlElement ("ClipSlot", { { "id", "sid_scene_" + index + "_" + std::to_string (v) + (drums ? "_drums" : "") },
                                                                        { "track", trackId (v, drums) },
                                                                        { "name", name } }),
                                              std::move (*played)));
        // A song without playable notes still gets its scene, with empty lanes.
        scenes.push_back (holding (xmlElement ("Scene", { { "id", "sid_scene_" + std::to_string (song->number) }, { "name", name } }),
                                   xmlElement ("Lanes", {}, std::move (slots))));
    }

    std::vector<XmlNode> arrangement;
    arrangement.push_back (xmlElement ("Lanes", {}, std::move (lanes)));
    // The lists are moved into the tree and must not be used after this call. The version text
    // reads like "PSID 2".
    conversion.project = projectTree ("SID", (file.isRsid ? "RSID " : "PSID ") + std::to_string (file.version), {}, std::move (tracks),
                                      std::move (arrangement), std::move (scenes));
    return conversion;
}
} // namespace tonvik
