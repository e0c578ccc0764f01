// Writes the seeds the size of real projects that the small hand-made ones cannot grow into,
// with the tests' own writers of each format. Not part of the build; remake the seeds with
//     g++ -std=c++20 -I tests fuzz/seed-writers/large-seeds.cpp -o /tmp/large-seeds && /tmp/large-seeds fuzz/seeds
// and check each with tools/tonvik-inspect.
#include "Core/Formats/EarlySequencers/Pro24Bytes.h"
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Sonar/SonarWriter.h"
#include "Support/LiveBinaryWriter.h"

#include <fstream>
#include <string>
#include <tuple>

namespace
{
// Works for any container with data() and size() whose elements are one byte wide, since the
// element count is passed on as the byte count. The target folder must exist already: the stream
// creates or replaces the file, not its directories.
template <class Bytes>
void save (const std::string& path, const Bytes& bytes)
{
    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
}

void pro24Song (const std::string& seeds)
{
    namespace p = tonvik::test::pro24;
    p::Song song;
    for (int t = 0; t < 24; ++t)
    {
        auto& track = song.tracks[t];
        track.name = "Track " + std::to_string (t + 1);
        // Sixteen channels serve 24 tracks, so tracks 17 to 24 use channels 0 to 7 again.
        track.channel = static_cast<std::uint8_t> (t % 16);
        for (int k = 0; k < 4; ++k)
        {
            // The first value stays within 36 to 83, the second within 64 to 123 and the third
            // within 24 to 71. As 7 shares no factor with 48, the first value takes all 48 steps
            // before it repeats, and t shifts the sequence per track.
            std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> list;
            for (int n = 0; n < 120; ++n)
                list.emplace_back (static_cast<std::uint8_t> (36 + (n * 7 + t) % 48), static_cast<std::uint8_t> (64 + n % 60), static_cast<std::uint8_t> (24 + n % 48));
            // Patterns lie end to end: each is 1536 long, so the four start at 0, 1536, 3072 and
            // 4608.
            song.tracks[t].patterns.push_back ({ static_cast<std::uint32_t> (k * 384 * 4), 384 * 4, "Pat" + std::to_string (k + 1), p::notes (list, track.channel) });
        }
    }
    save (seeds + "/pro24/large.sng", p::write (song));
}

void sonarProject (const std::string& seeds)
{
    namespace s = tonvik::test::sonar;
    s::Project project;
    project.markers = std::vector<std::pair<std::uint32_t, std::string>> { { 0, "Intro" }, { 15360, "Verse" }, { 30720, "Chorus" } };
    for (int t = 0; t < 24; ++t)
    {
        s::MidiClip clip;
        clip.start = 0;
        // The length of 122880 must reach past the last event, which starts at 399 * 240 = 95760.
        clip.length = 3840 * 32;
        clip.name = "Part " + std::to_string (t + 1);
        for (int n = 0; n < 400; ++n)
            clip.events.push_back (s::note (n * 240, static_cast<std::uint8_t> (36 + (n * 5 + t) % 48), static_cast<std::uint8_t> (60 + n % 60), 200, static_cast<std::uint8_t> (t % 16)));
        project.tracks.push_back ({ "Track " + std::to_string (t + 1), { s::midiRecord (clip) } });
        // The strip and the parameter carry the zero-based index t, while the names count from 1,
        // so all three entries of a turn belong to the same track.
        project.strips.push_back ({ "Track " + std::to_string (t + 1), static_cast<std::uint32_t> (t), {}, {}, std::nullopt });
        project.parameters.push_back ({ static_cast<std::uint32_t> (t), 46, 0.8 });
    }
    save (seeds + "/sonar_project/large.cwp", s::write (project));
}

// Every note takes four object numbers, so the lists are spaced by five per note and the
// sounds, patterns and scenes come after them, in the order the archive numbers its objects.
void maschineProject (const std::string& seeds)
{
    const int notes = 3000;
    // Each of the three lists gets a span of 5 * 3000 + 100 = 15100 numbers, so everything behind
    // them moves up by 45300. The factor 3 has to follow the number of lists in the project.
    const std::int64_t shift = 3 * (5 * notes + 100);
    namespace m = maschinebytes;
    auto p = m::songProject();
    std::int64_t id = 100;
    for (auto& list : p.lists)
    {
        // The lists start at 100, 15200 and 30300. A list's notes need 12000 numbers, which fit in
        // its span, and an object once numbered 100 now lands at 45400, behind the last span.
        list.id = id;
        list.notes.clear();
        for (int n = 0; n < notes; ++n)
            list.notes.push_back ({ n * 120, 100, 36 + n % 12, 60 + n % 60 });
        id += 5 * notes + 100;
    }
    // Objects and the references to them must move by the same amount, each exactly once, or the
    // links between them no longer match. The lists stay out of this because they were numbered
    // afresh above.
    auto move = [&] (std::int64_t& v) { v += shift; };
    for (auto& sound : p.sounds)
        move (sound.reference);
    for (auto& g : p.groups)
    {
        move (g.lastSound);
        move (g.nameNumber);
    }
    for (auto& pattern : p.patterns)
    {
        // 360000 covers the last note, which starts at 2999 * 120 = 359880; the sections below get
        // the same length.
        pattern.length = notes * 120;
        move (pattern.id);
        for (auto& slot : pattern.slots)
            move (slot.sound);
    }
    // The slots still hold the old list numbers, so they are linked again by hand, which has to
    // wait until the loop over the lists has set the new ones.
    p.patterns[0].slots[0].list = p.lists[0].id;
    p.patterns[0].slots[1].list = p.lists[1].id;
    p.patterns[1].slots[0].list = p.lists[2].id;
    for (auto& scene : p.scenes)
    {
        move (scene.id);
        for (auto& pattern : scene.patterns)
            move (pattern);
    }
    for (auto& section : p.sections)
    {
        section.length = notes * 120;
        // A section may have no scene, and then there is no number to move.
        if (section.scene)
            move (*section.scene);
    }
    move (p.sectionObject);
    save (seeds + "/maschine_project/large.mxprj", m::file (p));
}

// The value types of the note fields are the ones the reader measures notes by.
void liveBinarySet (const std::string& seeds)
{
    using namespace tonvik::test::livebinary;
    Writer w;
    // This table fixes the order of everything written below: values go out without their names,
    // so each chain of calls must follow the fields of its class one by one. Nested objects such
    // as NameBox or DeviceChain add nothing of their own, only their fields. A changed field here
    // needs the same change in the loops.
    w.start ({ objectField ("Tracks", "TrackList"), objectField ("MasterTrack", "MasterTrack") },
             { { "TrackList", entries },
               { "MasterTrack", 0, { objectField ("Name", "NameBox"), objectField ("DeviceChain", "MasterDeviceChain") } },
               { "MasterDeviceChain", 0, { objectField ("Mixer", "Mixer") } },
               { "Mixer", 0, { objectField ("Tempo", "TempoBox") } },
               { "TempoBox", 0, { objectField ("Manual", "FloatV") } },
               { "MidiTrack", 0, { objectField ("Name", "NameBox"), objectField ("DeviceChain", "DeviceChain") } },
               { "NameBox", 0, { { "EffectiveName", text }, { "UserName", text } } },
               { "DeviceChain", 0, { objectField ("MainSequencer", "MainSequencer") } },
               { "MainSequencer", 0, { objectField ("ClipTimeable", "ClipTimeable") } },
               { "ClipTimeable", 0, { objectField ("ArrangerAutomation", "ArrangerAutomation") } },
               { "ArrangerAutomation", 0, { objectField ("Events", "EventList") } },
               { "EventList", entries },
               { "MidiClip", 0, { { "Time", float64 }, objectField ("CurrentStart", "FloatV"), objectField ("CurrentEnd", "FloatV"),
                                  objectField ("Name", "TextV"), objectField ("Disabled", "BoolV"), objectField ("Notes", "NotesBox") } },
               { "NotesBox", 0, { objectField ("KeyTracks", "KeyTrackList") } },
               { "KeyTrackList", entries },
               { "KeyTrack", 0, { objectField ("Notes", "NoteList"), { "MidiKey", int32 } } },
               { "NoteList", entries },
               { "MidiNoteEvent", 0, { { "Time", float64 }, { "Duration", float64 }, { "Velocity", float32 }, { "OffVelocity", float32 }, { "IsEnabled", yesNo } } },
               { "FloatV", 0, { { "Value", float64 } } },
               { "TextV", 0, { { "Value", text } } },
               { "BoolV", 0, { { "Value", yesNo } } } });
    const int tracks = 6, clips = 4, keys = 12, notes = 16;
    // One counter runs through tracks, clips, key tracks and notes alike, so no two list entries
    // share a number.
    std::uint32_t id = 1;
    // Each list is written as its count, then its entries, then an empty class reference that
    // closes it.
    w.u32 (tracks);
    for (int t = 0; t < tracks; ++t)
    {
        const auto name = "Track " + std::to_string (t + 1);
        // The name is written twice because NameBox holds EffectiveName and UserName. The clip
        // count can follow at once, since the classes from DeviceChain down to EventList hold
        // nothing but the next one.
        w.classRef ("MidiTrack").u32 (id++).ascii (name).ascii (name);
        w.u32 (clips);
        for (int c = 0; c < clips; ++c)
        {
            const double start = c * 64.0;
            // The three numbers are Time, CurrentStart and CurrentEnd, so the second clip has 64,
            // 64 and 128 and the clips touch without overlapping. The closing 0 is Disabled, which
            // leaves the clip active.
            w.classRef ("MidiClip").u32 (id++).f64 (start).f64 (start).f64 (start + 64).ascii ("Clip " + std::to_string (c + 1)).u8 (0);
            w.u32 (keys);
            for (int k = 0; k < keys; ++k)
            {
                w.classRef ("KeyTrack").u32 (id++);
                w.u32 (notes);
                // Each key starts a quarter later than the one before. The last note starts at 60
                // + 2.75 = 62.75 and ends at 63.25, still inside the clip's 64.
                for (int n = 0; n < notes; ++n)
                    w.classRef ("MidiNoteEvent").u32 (id++).f64 (n * 4.0 + k * 0.25).f64 (0.5).f32 (static_cast<float> (64 + n)).f32 (64.0f).u8 (1);
                w.classRef ("");
                // MidiKey comes after the notes because KeyTrack lists it second; the keys run
                // from 36 to 47.
                w.i32 (36 + k);
            }
            w.classRef ("");
        }
        w.classRef ("");
    }
    w.classRef ("");
    // MasterTrack is the second field of the root, so it follows the closed track list: both
    // names, then the tempo of 120 reached through DeviceChain, Mixer, Tempo and Manual.
    w.ascii ("Master").ascii ("Master").f64 (120);
    save (seeds + "/ableton_binary/large.als", w.out);
}
} // namespace

// Takes the seeds folder as its one argument and returns 2 for any other count. The folder must
// already hold pro24, sonar_project, maschine_project and ableton_binary.
int main (int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string seeds = argv[1];
    pro24Song (seeds);
    sonarProject (seeds);
    maschineProject (seeds);
    liveBinarySet (seeds);
    return 0;
}
