/*
 * Checks the project tree that convertSid builds from the notes of a SID tune. Songs are mostly
 * put together by hand with note and song, while psid supplies the start song and the header
 * version; the tree is then inspected through firstChild and attributeOf. The start song goes to
 * the arrangement and other songs become scenes, with one track list shared by both. Times go in
 * as seconds and come out as beats, at two a second. The last test runs the whole chain of
 * readPsid, readSidSongs and convertSid on a small program.
 */
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/C64/SidConversion.h"
#include "Core/Formats/C64/SidSongs.h"
#include "Core/Formats/C64/SidTunes.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Data/XmlNode.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::SidNote;
using tonvik::SidSong;
using tonvik::SidSongs;
using tonvik::XmlNode;

SidNote note (std::uint32_t voice, int pitch, double start, double length, bool drum = false)
{
    return { voice, pitch, start, length, drum ? 0x10 : -1, drum };
}

// The length is the latest end of a note, not the end of the last one in the list, because voices
// can overlap; without notes it stays 0.
SidSong song (int number, std::vector<SidNote> notes)
{
    SidSong s { number, std::move (notes), 0.0 };
    for (const auto& n : s.notes)
        s.length = std::max (s.length, n.start + n.length);
    return s;
}

tonvik::PsidFile psid (int startSong, int version = 2)
{
    tonvik::PsidFile file;
    file.version = version;
    file.startSong = startSong;
    return file;
}

// Collects the values in document order, so comparisons also fix the order of the elements. A null
// parent gives an empty list. A child that matches must carry the attribute, as its value is read
// directly.
std::vector<std::string> attributeOf (const XmlNode* parent, const std::string& childName, const std::string& attribute)
{
    std::vector<std::string> values;
    if (parent == nullptr)
        return values;
    for (const auto& child : parent->children)
        if (child.name == childName)
            values.push_back (*child.findAttribute (attribute));
    return values;
}

TEST (SidConversion, NoSongsNoProject)
{
    SidSongs songs;
    // Findings have to reach the caller even when no project is made.
    songs.findings = { { "The project tempo is unknown", "1", 1 } };
    const auto conversion = tonvik::convertSid (psid (1), songs);
    EXPECT_FALSE (conversion.project.has_value());
    EXPECT_EQ (conversion.findings, songs.findings);
}

TEST (SidConversion, OneSongFillsTheArrangement)
{
    SidSongs songs;
    // Voices count from 0 here and from 1 in the ids, so voice 2 becomes sid_voice_3. Voice 1 has
    // no notes and gets no track, while the drum note of voice 2 needs a track of its own.
    songs.songs = { song (1, { note (0, 40, 0.0, 0.5), note (0, 44, 0.5, 0.5), note (0, 50, 1.0, 0.5),
                              note (2, 72, 1.25, 0.1), note (2, 36, 2.0, 0.1, true) }) };
    // Set past the end of the last note to show that the clip takes the length of the song: 61.5 *
    // 2 = 123 beats.
    songs.songs[0].length = 61.5;
    const auto conversion = tonvik::convertSid (psid (1, 4), songs);
    ASSERT_TRUE (conversion.project.has_value());
    const auto& project = *conversion.project;
    EXPECT_EQ (*project.findAttribute ("version"), "1.0");
    const auto* application = tonvik::firstChild (project, "Application");
    EXPECT_EQ (*application->findAttribute ("name"), "SID");
    EXPECT_EQ (*application->findAttribute ("version"), "PSID 4");
    auto rsid = psid (1, 3);
    rsid.isRsid = true;
    EXPECT_EQ (*tonvik::firstChild (*tonvik::convertSid (rsid, songs).project, "Application")->findAttribute ("version"), "RSID 3");
    const auto* transport = tonvik::firstChild (project, "Transport");
    ASSERT_NE (transport, nullptr);
    EXPECT_TRUE (transport->children.empty());

    const auto* structure = tonvik::firstChild (project, "Structure");
    EXPECT_EQ (attributeOf (structure, "Track", "id"), (std::vector<std::string> { "sid_voice_1", "sid_voice_3", "sid_voice_3_drums" }));
    EXPECT_EQ (attributeOf (structure, "Track", "name"), (std::vector<std::string> { "SID 1 Bass", "SID 3", "SID 3 Drums" }));
    EXPECT_EQ (attributeOf (structure, "Track", "contentType"), (std::vector<std::string> (3, "notes")));
    EXPECT_EQ (tonvik::firstChild (project, "Scenes"), nullptr);

    const auto* lanes = tonvik::firstChild (*tonvik::firstChild (project, "Arrangement"), "Lanes");
    EXPECT_EQ (attributeOf (lanes, "Clips", "track"), (std::vector<std::string> { "sid_voice_1", "sid_voice_3", "sid_voice_3_drums" }));
    const auto& clip = lanes->children[1].children.at (0);
    EXPECT_EQ (*clip.findAttribute ("time"), "0");
    EXPECT_EQ (*clip.findAttribute ("duration"), "123");
    const auto noteElement = tonvik::test::noteElements (clip.children.at (0)).at (0);
    EXPECT_EQ (noteElement.attributes, (tonvik::AttributeList { { "time", "2.5" }, { "duration", "0.2" }, { "key", "72" }, { "vel", "1" } }));
    EXPECT_EQ (tonvik::test::noteElements (lanes->children[2].children[0].children[0]).at (0).findAttribute ("key")->c_str(), std::string ("36"));

    const auto checked = tonvik::readDawProject (project);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE (checked.errors.empty()) << checked.errors.front();
}

TEST (SidConversion, BassNamesComeFromTheFirstSongsUpperMiddlePitch)
{
    const auto nameOf = [] (std::vector<int> firstSong, std::vector<int> laterSong)
    {
        SidSongs songs;
        std::vector<SidNote> first, later;
        for (std::size_t i = 0; i < firstSong.size(); ++i)
            first.push_back (note (0, firstSong[i], static_cast<double> (i), 1.0));
        for (std::size_t i = 0; i < laterSong.size(); ++i)
            later.push_back (note (0, laterSong[i], static_cast<double> (i), 1.0));
        songs.songs = { song (1, first), song (2, later) };
        const auto conversion = tonvik::convertSid (psid (1), songs);
        return attributeOf (tonvik::firstChild (*conversion.project, "Structure"), "Track", "name").at (0);
    };
    // The middle is entry n / 2 of the sorted pitches: 40 and 45 give 45, while 50, 40 and 44 give
    // 44. Together the two checks place the limit for a bass name between 44 and 45.
    EXPECT_EQ (nameOf ({ 40, 45 }, {}), "SID 1");
    EXPECT_EQ (nameOf ({ 50, 40, 44 }, {}), "SID 1 Bass");
    // Taken together, the four pitches would have 30 in the middle and give a bass name.
    EXPECT_EQ (nameOf ({ 60 }, { 30, 30, 30 }), "SID 1") << "later songs take no part";
    // The later song is what creates the track, but with no notes in the first song there is no
    // pitch to judge.
    EXPECT_EQ (nameOf ({}, { 30 }), "SID 1");
}

TEST (SidConversion, BeatsTooLargeForDigitsAreWrittenAsZero)
{
    SidSongs songs;
    // Start and length are finite in seconds, but twice 1e308 is above the largest double, about
    // 1.8e308, and becomes infinite. The song length is infinite already, as the sum of the two.
    songs.songs = { song (1, { note (0, 60, 1e308, 1e308) }) };
    const auto conversion = tonvik::convertSid (psid (1), songs);
    ASSERT_TRUE (conversion.project.has_value());
    const auto* lanes = tonvik::firstChild (*tonvik::firstChild (*conversion.project, "Arrangement"), "Lanes");
    const auto& clip = lanes->children.at (0).children.at (0);
    EXPECT_EQ (*clip.findAttribute ("duration"), "0");
    const auto notes = tonvik::test::noteElements (clip.children.at (0));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].attributes, (tonvik::AttributeList { { "time", "0" }, { "duration", "0" }, { "key", "60" }, { "vel", "1" } }));
}

TEST (SidConversion, OtherSongsBecomeScenes)
{
    SidSongs songs;
    // The start song, number 3, comes first in the list, so the checks below show that scenes are
    // named by song number and not by list position.
    songs.songs = { song (3, { note (0, 60, 0.0, 1.0) }),
                    song (1, { note (0, 62, 0.0, 1.0), note (2, 38, 0.5, 0.1, true) }),
                    song (2, { note (1, 64, 0.0, 2.0), note (1, 200, 1.0, 1.0) }) };
    const auto conversion = tonvik::convertSid (psid (3), songs);
    const auto& project = *conversion.project;
    // The tracks cover the voices of all three songs, although the arrangement uses only the first
    // of them. Voice 3 appears just as drums, since its one note is a drum.
    EXPECT_EQ (attributeOf (tonvik::firstChild (project, "Structure"), "Track", "id"),
               (std::vector<std::string> { "sid_voice_1", "sid_voice_2", "sid_voice_3_drums" }));
    const auto* scenes = tonvik::firstChild (project, "Scenes");
    EXPECT_EQ (attributeOf (scenes, "Scene", "id"), (std::vector<std::string> { "sid_scene_1", "sid_scene_2" }));
    EXPECT_EQ (attributeOf (scenes, "Scene", "name"), (std::vector<std::string> { "Song 1", "Song 2" }));
    const auto* first = tonvik::firstChild (scenes->children[0], "Lanes");
    // Slot ids count scenes and voices from 0, unlike scene and track ids, which count from 1.
    EXPECT_EQ (attributeOf (first, "ClipSlot", "id"), (std::vector<std::string> { "sid_scene_0_0", "sid_scene_0_2_drums" }));
    EXPECT_EQ (attributeOf (first, "ClipSlot", "track"), (std::vector<std::string> { "sid_voice_1", "sid_voice_3_drums" }));
    EXPECT_EQ (attributeOf (first, "ClipSlot", "name"), (std::vector<std::string> { "Song 1", "Song 1" }));
    const auto* second = tonvik::firstChild (scenes->children[1], "Lanes");
    EXPECT_EQ (attributeOf (second, "ClipSlot", "id"), (std::vector<std::string> { "sid_scene_1_1" }));
    // Of the two notes, pitch 200 lies above 127, the highest MIDI key, so only pitch 64 is left.
    EXPECT_EQ (tonvik::test::noteElements (second->children[0].children[0].children[0]).size(), 1u) << "a key out of range is left out";

    const auto* lanes = tonvik::firstChild (*tonvik::firstChild (project, "Arrangement"), "Lanes");
    EXPECT_EQ (attributeOf (lanes, "Clips", "track"), (std::vector<std::string> { "sid_voice_1" }));
    EXPECT_TRUE (tonvik::readDawProject (project).errors.empty());

    // A start song without notes: an empty arrangement and a scene for every song.
    const auto noStart = tonvik::convertSid (psid (5), songs);
    EXPECT_TRUE (tonvik::firstChild (*tonvik::firstChild (*noStart.project, "Arrangement"), "Lanes")->children.empty());
    EXPECT_EQ (tonvik::firstChild (*noStart.project, "Scenes")->children.size(), 3u);
    EXPECT_TRUE (tonvik::readDawProject (*noStart.project).errors.empty());
}

// The play routine counts its calls at $2000 and tests the value loaded before the increment: 0
// starts the note and 10 ends it. At 12 it returns without counting, since a counter that ran on
// would wrap to 0 after 255 and start the note again. Branch distances count from the next
// instruction: the BEQ at offset 5 lands at 7 + 0x20 = 39, the last RTS, so code added in between
// must be matched in the operands.
TEST (SidConversion, ATracedNoteEndToEnd)
{
    using namespace tonvik::test::sid;
    // Gate on with a triangle at 7493 in the first play call, off ten frames later.
    const auto play = code ({
        { 0xAD, 0x00, 0x20 },             // LDA $2000
        { 0xC9, 0x0C },                   // CMP #12
        { 0xF0, 0x20 },                   // BEQ done
        { 0xEE, 0x00, 0x20 },             // INC $2000
        { 0xC9, 0x00 },                   // CMP #0
        { 0xD0, 0x10 },                   // BNE off
        { 0xA9, 0x45 }, { 0x8D, 0x00, 0xD4 }, // frequency $1D45
        { 0xA9, 0x1D }, { 0x8D, 0x01, 0xD4 },
        { 0xA9, 0x11 }, { 0x8D, 0x04, 0xD4 }, // triangle, gate on
        { 0x60 },
        { 0xC9, 0x0A },                   // off: CMP #10
        { 0xD0, 0x05 },                   // BNE done
        { 0xA9, 0x10 }, { 0x8D, 0x04, 0xD4 }, // gate off
        { 0x60 },                         // done
    });
    const auto bytes = tuneBytes (playTune (play));
    // A refused tune makes value() throw, which fails the test here before an empty file is
    // traced.
    const auto file = tonvik::readPsid (bytes.data(), bytes.size()).file.value();
    const auto songs = tonvik::readSidSongs (file);
    ASSERT_EQ (songs.songs.size(), 1u);
    ASSERT_EQ (songs.songs[0].notes.size(), 1u);
    const auto conversion = tonvik::convertSid (file, songs);
    const auto& project = *conversion.project;
    const auto* lanes = tonvik::firstChild (*tonvik::firstChild (project, "Arrangement"), "Lanes");
    ASSERT_EQ (lanes->children.size(), 1u) << tonvik::test::xml (project);
    const auto& clip = lanes->children[0].children.at (0);
    const auto traced = tonvik::test::noteElements (clip.children.at (0)).at (0);
    EXPECT_EQ (*traced.findAttribute ("time"), "0");
    // The register value 7493 * 985248 Hz / 2^24 is about 440 Hz, which is key 69.
    EXPECT_EQ (*traced.findAttribute ("key"), "69");
    EXPECT_EQ (*traced.findAttribute ("vel"), "1");
    // Ten PAL frames are 0.2 seconds, written as beats at two a second.
    EXPECT_NEAR (std::stod (*traced.findAttribute ("duration")), 0.4, 1e-12);
    // The song ends with its only note, which starts at 0, so the clip is as long as the note.
    EXPECT_NEAR (std::stod (*clip.findAttribute ("duration")), 0.4, 1e-12);
}
} // namespace
