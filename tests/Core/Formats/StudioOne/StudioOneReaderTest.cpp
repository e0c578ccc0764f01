/*
 * Feeds songs built from XML snippets and binary note files to the Studio One reader and checks
 * the resulting document or error text. Tests fill a Song fixture, and documentOf or readSong
 * turns it into bytes and reads it. Three outcomes are kept apart: a broken song gives an error
 * and no document, a tempo map that cannot be used gives a document with a problem text, and
 * skipped content is counted by name. Many tests run a table of cases whose name is printed on
 * failure. Some go below the reader to check XML preparation, archive name lookup and CLAP preset
 * parsing.
 */
#include "Core/Formats/StudioOne/StudioOneConversion.h"
#include "Core/Formats/StudioOne/StudioOneDevices.h"
#include "Core/Formats/StudioOne/StudioOneReader.h"
#include "Core/Formats/StudioOne/StudioOneXml.h"
#include "Core/Formats/StudioOne/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::studioone;
using tonvik::test::Bytes;
using tonvik::test::bytesOf;

// Keeps the error and the optional document together, for tests that expect a song to be refused.
tonvik::StudioOneReadResult readSong (const Song& song)
{
    const auto bytes = songBytes (song);
    return tonvik::readStudioOne (bytes.data(), bytes.size());
}

tonvik::StudioOneDocument documentOf (const Song& song)
{
    auto read = readSong (song);
    EXPECT_EQ (read.error, "");
    // After a failed read the test goes on with an empty document, because EXPECT does not stop
    // it. Callers therefore need an ASSERT on a container's size before they index into it.
    return read.document ? std::move (*read.document) : tonvik::StudioOneDocument {};
}

TEST (StudioOneReader, BadSongsAreRefusedWithTheirReason)
{
    const auto withTracks = [] (std::string tracks)
    {
        Song song;
        song.tracks = std::move (tracks);
        return song;
    };
    // Each song below is broken in a single place, so the expected text can be traced to one
    // cause.
    Song noRoot;
    noRoot.withRoot = false;
    Song badDenominator;
    badDenominator.timeContext = signatureMap ("<TimeSignatureMapSegment numerator=\"4\" denominator=\"0\"/>");
    Song badSignatureStart;
    badSignatureStart.timeContext = signatureMap ("<TimeSignatureMapSegment start=\"x\" numerator=\"4\" denominator=\"4\"/>");
    Song badNoteFile = withTracks (musicTrack ("M", "", musicPart ("{N}")));
    badNoteFile.mediaPool = musicClip ("{N}", "Notes/n1.bin");
    // The array opens at byte 0 and the unsupported "#" follows at byte 1, which is the position
    // named in the expected error. The message puts the note file's name before the parser's own
    // text.
    badNoteFile.entries.push_back (entry ("Notes/n1.bin", { '[', '#' }));
    // The bad tempo sits in the clip's own tempo map in the media pool, not in the song's. It
    // still refuses the whole song, whereas a bad tempo in the time context only sets
    // tempoProblem.
    Song badTempoSegment;
    badTempoSegment.mediaPool = audioClip ("{C}", "file:///a.wav", "<TempoMap x:id=\"tempoMap\"><AudioTempoMapSegment tempo=\"fast\"/></TempoMap>");

    const struct
    {
        const char* name;
        Song song;
        const char* error;
    } cases[] = {
        { "no root", noRoot, "Studio One: Attributes x:id=Root is missing" },
        { "denominator 0", badDenominator, "Studio One: a time signature has a numerator or denominator that is zero or invalid" },
        { "signature position", badSignatureStart, "Studio One: a time signature has an invalid position" },
        { "folder loop",
          withTracks ("<FolderTrack name=\"A\" trackID=\"a\" parentFolder=\"b\"/><FolderTrack name=\"B\" trackID=\"b\" parentFolder=\"a\"/>"),
          "Studio One: parentFolder forms a loop" },
        { "part of length 0", withTracks (musicTrack ("M", "", "<MusicPart start=\"0\" length=\"0\"/>")),
          "Studio One: a MusicPart has no valid length" },
        { "fractional transpose", withTracks (musicTrack ("M", "", "<MusicPart length=\"4\" transpose=\"1.5\"/>")),
          "Studio One: a MusicPart has an invalid start, offset or transpose" },
        { "note file", badNoteFile, "Studio One: note file Notes/n1.bin: Studio One: type # not supported at byte 1" },
        { "clip tempo", badTempoSegment, "Studio One: an AudioTempoMapSegment has an invalid offset or tempo" },
    };
    for (const auto& c : cases)
    {
        const auto read = readSong (c.song);
        EXPECT_EQ (read.error, c.error) << c.name;
        // A refused song must not hand out a partly filled document beside its error.
        EXPECT_FALSE (read.document) << c.name;
    }

    // The first input merely starts like a ZIP; the second is a real archive that lacks the song's
    // entries. Both end in the same message.
    const auto bytes = bytesOf ("PK not a zip at all");
    EXPECT_EQ (tonvik::readStudioOne (bytes.data(), bytes.size()).error, "Studio One: not a Studio One song");
    const auto otherZip = tonvik::test::buildZip ({ { { "Song/other.xml", bytesOf ("<a/>") } } });
    EXPECT_EQ (tonvik::readStudioOne (otherZip.data(), otherZip.size()).error, "Studio One: not a Studio One song");
}

TEST (StudioOneReader, TempoSignaturesAndKeysOfTheTimeContext)
{
    const struct
    {
        const char* name;
        std::string timeContext;
        // An empty problem means the tempo map was taken over. Otherwise no tempo point is kept,
        // not even the good ones: in the zero tempo case the first segment is valid, yet 0 points
        // are expected. A first signature at 4 instead of 0 is dropped as well, but without any
        // problem text.
        const char* problem;
        std::size_t tempoPoints;
        std::size_t signatures;
    } cases[] = {
        { "song as saved", tempoMap() + signatureMap(), "", 1, 1 },
        { "first at 1", tempoMap ("<TempoMapSegment start=\"1\" tempo=\"0.5\" curveType=\"0\"/>"),
          "erste Tempo-Stufe nicht bei Lage 0 oder curveType ungleich 0", 0, 0 },
        { "first a ramp", tempoMap ("<TempoMapSegment tempo=\"0.5\" curveType=\"1\"/>"),
          "erste Tempo-Stufe nicht bei Lage 0 oder curveType ungleich 0", 0, 0 },
        { "no time context", "", "kein tempoMap", 0, 0 },
        { "zero tempo", tempoMap ("<TempoMapSegment tempo=\"0.5\" curveType=\"0\"/><TempoMapSegment start=\"4\" tempo=\"0\"/>"),
          "Tempo nicht endlich oder nicht positiv", 0, 0 },
        { "no segments", tempoMap (""), "keine Tempo-Stufen", 0, 0 },
        { "signature only at 4", tempoMap() + signatureMap ("<TimeSignatureMapSegment start=\"4\" numerator=\"3\" denominator=\"4\"/>"),
          "", 1, 0 },
    };
    for (const auto& c : cases)
    {
        Song song;
        song.timeContext = c.timeContext;
        // documentOf also checks that the read gave no error, so these tempo faults must leave the
        // song readable.
        const auto document = documentOf (song);
        EXPECT_EQ (document.tempoProblem, c.problem) << c.name;
        EXPECT_EQ (document.tempoPoints.size(), c.tempoPoints) << c.name;
        EXPECT_EQ (document.signatures.size(), c.signatures) << c.name;
    }

    // Here the root has no time context at all. An empty timeContext in the fixture, as in the
    // table above, gives "kein tempoMap" instead, so the two texts tell different gaps apart.
    Song noContext;
    noContext.withRoot = false;
    noContext.songExtra = "<Attributes x:id=\"Root\"/>";
    EXPECT_EQ (documentOf (noContext).tempoProblem, "kein timeContext");

    Song keys;
    // Only the first entry is complete: the second has the root "x", and the third has no scale.
    keys.timeContext = tempoMap() + keyMap ("<K root=\"3\" scale=\"minor\"/><K start=\"8\" root=\"x\" scale=\"major\"/><K start=\"4\" root=\"1\"/>");
    const auto document = documentOf (keys);
    ASSERT_EQ (document.keys.size(), 1u) << "entries without a valid root or a scale are passed over";
    EXPECT_EQ (document.keys[0].root, 3);
}

TEST (StudioOneReader, TextsAreReadAlikeWhateverTheirSpelling)
{
    // The two songs differ only in how the track name is spelled, so any other difference comes
    // from the changes made to the plain text below.
    const auto withName = [] (const std::string& name)
    {
        Song song;
        song.tracks = musicTrack (name, "", musicPart ("{N}"));
        song.mediaPool = musicClip ("{N}", "Notes/n.bin");
        song.entries.push_back (entry ("Notes/n.bin", noteFile ({ ubNote (0, 1, 60) })));
        return song;
    };
    const auto marked = documentOf (withName ("&copy; Me"));
    Song plain = withName ("(c) Me");
    auto text = songXml (plain);
    // Drops three bytes in front of the markup, the length of a UTF-8 byte order mark, so the
    // plain song starts directly with its XML.
    text.erase (0, 3);
    // The replacement contains no " x:id=", so searching again from the same position moves on and
    // the loop ends.
    for (std::size_t at = text.find (" x:id="); at != std::string::npos; at = text.find (" x:id=", at))
        text.replace (at, 6, " xid=");
    // The archive is put together by hand because songBytes would write the XML afresh and lose
    // the edits. The media pool and the note file have to be added too, or the part would find no
    // notes.
    tonvik::test::ZipFixture zip;
    zip.entries.push_back ({ "Song/song.xml", bytesOf (text) });
    zip.entries.push_back ({ "Song/mediapool.xml", bytesOf ("<MediaPool>" + plain.mediaPool + "</MediaPool>") });
    zip.entries.push_back (plain.entries.front());
    const auto plainBytes = tonvik::test::buildZip (zip);
    const auto unmarked = tonvik::readStudioOne (plainBytes.data(), plainBytes.size());
    ASSERT_TRUE (unmarked.document) << unmarked.error;
    ASSERT_EQ (marked.tracks.size(), 1u);
    ASSERT_EQ (unmarked.document->tracks.size(), 1u);
    // "&copy;" must be read as "(c)" for these names to agree.
    EXPECT_EQ (marked.tracks[0].name, unmarked.document->tracks[0].name);
    EXPECT_EQ (marked.tracks[0].parts[0].notes.size(), 1u);
    EXPECT_EQ (unmarked.document->tracks[0].parts[0].notes.size(), 1u);

    // The 15 is the exact length of the literal, since the function takes a pointer and a size.
    // The colon before x:id, where a blank would be needed, keeps the text unchanged.
    EXPECT_EQ (tonvik::studioone_internal::preprocessXml (reinterpret_cast<const std::uint8_t*> ("<a b:x:id=\"1\"/>"), 15), "<a b:x:id=\"1\"/>")
        << "only an x:id after a blank is an xid";

    // Names the archive stores in code page 437 are found from the url's UTF-8.
    const auto cp437 = tonvik::toCodepage437 ("M\xC3\xBC");
    ASSERT_TRUE (cp437);
    EXPECT_EQ (*cp437, "M\x81");
    // The euro sign has no place in code page 437, so the conversion gives no value rather than a
    // substitute character.
    EXPECT_FALSE (tonvik::toCodepage437 ("\xE2\x82\xAC"));
    tonvik::ZipDirectory stored;
    // One entry is stored in code page 437 and one in UTF-8, so both ways of matching a name are
    // tried against the same directory.
    stored.entries = { { "Media/M\x81.bin", 1 }, { "Media/\xE2\x82\xAC.bin", 1 } };
    using tonvik::studioone_internal::findMediaEntry;
    ASSERT_NE (findMediaEntry (stored, "media:///Media/M\xC3\xBC.bin"), nullptr);
    EXPECT_EQ (findMediaEntry (stored, "media:///Media/M\xC3\xBC.bin")->name, "Media/M\x81.bin");
    // Found under its UTF-8 name, although the same name has no code page 437 form. A missing
    // conversion must not end the search.
    EXPECT_NE (findMediaEntry (stored, "media:///Media/\xE2\x82\xAC.bin"), nullptr);
    // The path is the same as before; only the scheme differs. A file url does not point into the
    // archive.
    EXPECT_EQ (findMediaEntry (stored, "file:///Media/\xE2\x82\xAC.bin"), nullptr);
}

TEST (StudioOneReader, NoteFilesInBothForms)
{
    Song song;
    // The four parts cover a UBJSON file, an XML file, a file in another time format and a
    // reference to a clip that the media pool lacks.
    song.tracks = musicTrack ("M", "", musicPart ("{U}") + musicPart ("{X}") + musicPart ("{S}") + musicPart ("{gone}"));
    song.mediaPool = musicClip ("{U}", "Notes/u.bin") + musicClip ("{X}", "Notes/x.xml") + musicClip ("{S}", "Notes/s.bin");
    const auto halfPitch = ubObj ({ { "length", ubNum (1) }, { "pitch", ubNum (60.5) }, { "velocity", ubNum (1) } });
    const auto muted = ubObj ({ { "length", ubNum (1) }, { "pitch", ubInt (62) }, { "velocity", ubNum (1) }, { "mute", ubInt (1) } });
    const auto stringMute = ubObj ({ { "length", ubNum (1) }, { "pitch", ubInt (63) }, { "velocity", ubNum (1) }, { "mute", ubStr ("1") } });
    // Of six notes three are invalid: pitch 60.5 is no whole number, velocity 1.2 is above 1, and
    // length 0 is too short. The two notes with a mute member stay valid, whatever the type of
    // that member, which leaves three notes.
    song.entries.push_back (entry ("Notes/u.bin", noteFile ({ ubNote (0, 1, 60), halfPitch, ubNote (2, 1, 61, 1.2), ubNote (3, 0, 61), muted, stringMute },
                                                            { envelope (7, { { 0, 0.5 } }), envelope (128, { { 0, 0.5 } }), envelope (129, { { 0, 0.5 } }),
                                                              envelope (130, { { 0, 0.5 } }), envelope (1, {}) })));
    song.entries.push_back (entry ("Notes/x.xml", bytesOf ("<MusicPerformance timeFormat=\"2\"><NoteEvent pitch=\"64\" velocity=\"0.5\" length=\"1\" mute=\"1\"/>"
                                                            "<EnvelopeLane/><Lanes><EnvelopeLane/><EnvelopeLane/></Lanes></MusicPerformance>")));
    // The events list is empty, so timeFormat 1 is what makes this part differ from the musical
    // ones.
    song.entries.push_back (entry ("Notes/s.bin", ubObj ({ { "timeFormat", ubNum (1) }, { "events", ubArr ({}) } })));
    const auto document = documentOf (song);
    ASSERT_EQ (document.tracks.size(), 1u);
    const auto& parts = document.tracks[0].parts;
    ASSERT_EQ (parts.size(), 4u);

    ASSERT_EQ (parts[0].notes.size(), 3u);
    EXPECT_EQ (parts[0].notes[0].pitch, 60);
    EXPECT_TRUE (parts[0].notes[1].mute);
    EXPECT_FALSE (parts[0].notes[2].mute) << "only the number 1 mutes";
    ASSERT_EQ (parts[0].curves.size(), 3u);
    EXPECT_EQ (parts[0].curves[0].expression, "channelController");
    EXPECT_EQ (parts[0].curves[0].controller, 7);
    // Controller values snap to the 127 MIDI steps: 0.5 * 127 is 63.5, which rounds to 64. The
    // pitch bend below keeps its 0.5 as it is.
    EXPECT_EQ (parts[0].curves[0].points[0].value, 64.0 / 127);
    EXPECT_EQ (parts[0].curves[1].expression, "pitchBend");
    EXPECT_EQ (parts[0].curves[1].points[0].value, 0.5);
    // Envelope 128 became pitch bend and 129 channel pressure. Envelope 130 and the one without
    // points are left out and reappear in the count at the end.
    EXPECT_EQ (parts[0].curves[2].expression, "channelPressure");

    ASSERT_EQ (parts[1].notes.size(), 1u);
    EXPECT_TRUE (parts[1].notes[0].mute);
    EXPECT_TRUE (parts[2].timeNotMusical);
    EXPECT_TRUE (parts[2].notes.empty());
    // A part whose clip is missing keeps its place in the list and is flagged; the song is not
    // refused for it.
    EXPECT_TRUE (parts[3].noteFileMissing);
    EXPECT_EQ (document.counts.at ("ungueltige_noten"), 3);
    EXPECT_EQ (document.counts.at ("kurven_nicht_uebernommen"), 2 + 3) << "two envelopes of the UBJSON file, three lanes of the XML one";
}

TEST (StudioOneReader, NoteFilesOfEveryShapeReadAsTheirValues)
{
    const auto note = [] (std::vector<std::pair<std::string, Bytes>> members) { return ubObj (members); };
    const auto pitch60 = std::pair<std::string, Bytes> { "pitch", ubInt (60) };
    const auto length1 = std::pair<std::string, Bytes> { "length", ubNum (1) };
    const auto loud = std::pair<std::string, Bytes> { "velocity", ubNum (1) };
    // A 32-bit UBJSON float in big-endian order: 0x3F000000 is 0.5, a valid velocity. Together
    // with the one-byte integer pitch below it covers the narrow number types.
    const Bytes floatVelocity { 'd', 0x3F, 0x00, 0, 0 };
    const Bytes smallPitch { 'U', 61 };
    const struct
    {
        const char* name;
        Bytes file;
        std::vector<int> pitches;
        // Counts notes left out as invalid. In the case with three, the pitch is a string, the
        // start is an array and the velocity is missing; the fourth note is complete. A repeated
        // member does not count here, because its first value is used: pitch 60 wins over 70, and
        // length 1 over -1.
        std::int64_t invalid;
        // Without a timeFormat the events are not looked at, so even a string in their place is no
        // error. Once the format is musical, missing events or an event that is no object refuse
        // the song. The format may follow the events, and 2.5 is accepted as musical.
        std::string error;
    } cases[] = {
        { "the first of repeated members counts",
          ubObj ({ { "timeFormat", ubInt (2) }, { "events", ubArr ({ note ({ pitch60, { "pitch", ubInt (70) }, length1, loud, { "length", ubNum (-1) } }) }) },
                   { "events", ubArr ({}) }, { "timeFormat", ubInt (1) } }),
          { 60 }, 0, "" },
        { "members in any order, the time format last",
          ubObj ({ { "events", ubArr ({ note ({ loud, length1, { "start", ubNum (2) }, pitch60 }) }) }, { "timeFormat", ubNum (2.5) } }), { 60 }, 0, "" },
        { "numbers of every width, other values ignored",
          ubObj ({ { "timeFormat", ubInt (2) }, { "x", ubArr ({ ubStr ("a"), ubObj ({ { "y", ubInt (1) } }) }) },
                   { "events", ubArr ({ note ({ { "pitch", smallPitch }, length1, { "velocity", floatVelocity }, { "note", ubStr ("x") } }) }) } }),
          { 61 }, 0, "" },
        { "what is no number makes a note invalid",
          ubObj ({ { "timeFormat", ubInt (2) },
                   { "events", ubArr ({ note ({ { "pitch", ubStr ("60") }, length1, loud }), note ({ pitch60, length1, loud, { "start", ubArr ({}) } }),
                                        note ({ pitch60, length1 }), note ({ pitch60, length1, loud }) }) } }),
          { 60 }, 3, "" },
        { "not in musical time, whatever its events", ubObj ({ { "events", ubStr ("none") } }), {}, 0, "" },
        { "an event that is no object", ubObj ({ { "timeFormat", ubInt (2) }, { "events", ubArr ({ ubInt (1) }) } }), {}, 0,
          "Studio One: note file Notes/n.bin has an event that is not an object" },
        { "no events", ubObj ({ { "timeFormat", ubInt (2) } }), {}, 0, "Studio One: note file Notes/n.bin has no events" },
        { "a fault after the events",
          [&]
          {
              auto file = ubObj ({ { "timeFormat", ubInt (2) }, { "events", ubArr ({ note ({ pitch60, length1, loud }) }) } });
              // Adds a member "z" of type "H" just before the closing brace. The brace was at byte
              // 101, so the fourth added byte, the "H", lies at 104 as the error says. The events
              // before it are valid, yet the whole file is refused.
              file.insert (file.end() - 1, { 'U', 1, 'z', 'H' });
              return file;
          }(),
          {}, 0, "Studio One: note file Notes/n.bin: Studio One: type H not supported at byte 104" },
    };
    for (const auto& c : cases)
    {
        Song song;
        song.tracks = musicTrack ("M", "", musicPart ("{N}"));
        song.mediaPool = musicClip ("{N}", "Notes/n.bin");
        song.entries.push_back (entry ("Notes/n.bin", c.file));
        const auto read = readSong (song);
        EXPECT_EQ (read.error, c.error) << c.name;
        // Cases that end in an error have nothing more to compare; their pitches and invalid count
        // are not looked at.
        if (! read.document)
            continue;
        const auto& part = read.document->tracks.at (0).parts.at (0);
        std::vector<int> pitches;
        for (const auto& played : part.notes)
            pitches.push_back (played.pitch);
        EXPECT_EQ (pitches, c.pitches) << c.name;
        // The expected flag is taken from the case's name. Renaming that case, or starting another
        // name with the same words, changes what is checked.
        EXPECT_EQ (part.timeNotMusical, std::string_view (c.name).starts_with ("not in musical")) << c.name;
        // The counter may be absent when nothing was invalid, so a missing entry is read as 0.
        const auto counted = read.document->counts.find ("ungueltige_noten");
        EXPECT_EQ (counted != read.document->counts.end() ? counted->second : 0, c.invalid) << c.name;
    }
}

TEST (StudioOneReader, DevicesOfTheSong)
{
    Song song;
    song.tracks = musicTrack ("Keys", "{MT}", "") + audioTrack ("Voice", "{AT}", "");
    // The music track reaches its devices through this channel. {MT} links it to the track,
    // instrumentOut leads to the mixer channel {SYN} with its inserts, and destination leads to
    // the instrument {INST}. The part after the slash is not part of the linked id.
    song.trackDevices = "<MusicTrackChannel>" + uid ("uniqueID", "{MT}") + "<Connection x:id=\"instrumentOut\" objectID=\"{SYN}/Out\"/>"
                      + "<Connection x:id=\"destination\" objectID=\"{INST}/Input\"/></MusicTrackChannel>";
    const auto classInfo = [] (const std::string& id, const std::string& name, const std::string& category, const std::string& sub)
    { return "<Attributes x:id=\"classInfo\" classID=\"" + id + "\" name=\"" + name + "\" category=\"" + category + "\" subCategory=\"" + sub + "\"/>"; };
    song.synths = "<Attributes name=\"Inst1\">" + uid ("uniqueID", "{INST}") + classInfo ("{aabbccdd-0011-2233-4455-66778899aabb}", "Synth", "AudioSynth", "VST3")
                + "<String x:id=\"presetPath\" text=\"Presets/Synth &copy;.vstpreset\"/></Attributes>";
    // Besides the Delay, these channels carry a disabled built-in effect on the audio track and a
    // bus with one CLAP insert. The bus slot also holds a panner, which must not be listed: five
    // classInfo elements including the instrument give four devices.
    song.mixer = "<AudioSynthChannel label=\"Synth\">" + uid ("uniqueID", "{SYN}") + "<Attributes name=\"FX01\">"
               + classInfo ("{00000000-0000-0000-0000-00000000000A}", "Delay", "AudioEffect", "VST3") + "</Attributes></AudioSynthChannel>"
               + "<AudioTrackChannel label=\"Voice\">" + uid ("uniqueID", "{AT}") + "<Attributes name=\"FX01\" bypass=\"1\">"
               + classInfo ("{11}", "Pro EQ", "AudioEffect", "(Native)") + "</Attributes></AudioTrackChannel>"
               + "<AudioGroupChannel label=\"Bus\">" + uid ("uniqueID", "{BUS}") + "<Attributes name=\"FX02\">"
               + classInfo ("{22}", "Clapper", "AudioEffect", "CLAP") + "<String x:id=\"presetPath\" text=\"Presets/clap.preset\"/>"
               + classInfo ("{33}", "Pan", "AudioPanner", "(Native)") + "</Attributes></AudioGroupChannel>";
    // The class id {22} says nothing about the plugin behind the CLAP insert. The expected id is
    // read from this preset's header, so the entry must exist under the insert's path.
    Bytes preset = bytesOf ("ClPr");
    const std::string header = "{\"clapId\":\"com.maker.clapper\"}";
    tonvik::test::put32 (preset, 1);
    tonvik::test::put32 (preset, static_cast<std::uint32_t> (header.size()));
    tonvik::test::appendBytes (preset, bytesOf (header + "state"));
    song.entries.push_back (entry ("Presets/clap.preset", preset));

    const auto document = documentOf (song);
    ASSERT_EQ (document.devices.size(), 4u);
    // Paths are kept in a list parallel to the devices, one for each index, so both lists must
    // have the same length.
    ASSERT_EQ (document.devicePresetPaths.size(), 4u);
    const auto& synth = document.devices[0];
    EXPECT_EQ (synth.trackDawId, "studioone_track_0");
    EXPECT_EQ (synth.slot, 0);
    EXPECT_EQ (synth.role, "instrument");
    // The braces and dashes of the class id are gone and its letters are upper case, the form in
    // which VST3 presets carry it.
    EXPECT_EQ (synth.pluginId, "vst3:AABBCCDD00112233445566778899AABB");
    EXPECT_EQ (document.devicePresetPaths[0], "Presets/Synth (c).vstpreset") << "device documents are prepared like the song";
    EXPECT_EQ (document.devices[1].trackDawId, "studioone_track_0") << "an insert on the instrument's channel";
    EXPECT_EQ (document.devices[1].slot, 1) << "after the instrument on its track";
    EXPECT_EQ (document.devices[2].trackDawId, "studioone_track_1");
    EXPECT_EQ (document.devices[2].slot, 0) << "an audio track has no instrument before its inserts";
    EXPECT_EQ (document.devices[2].enabled, false);
    EXPECT_EQ (document.devices[2].format, "builtin");
    EXPECT_EQ (document.devices[2].pluginId, "builtin:studioone:11");
    // No track owns the bus, so the device has no track id and is known by its channel label
    // instead.
    EXPECT_EQ (document.devices[3].trackDawId, std::nullopt);
    EXPECT_EQ (document.devices[3].channel, "Bus");
    EXPECT_EQ (document.devices[3].pluginId, "clap:com.maker.clapper");
    // The slot follows the number in the name FX02, although this is the first and only device on
    // the bus.
    EXPECT_EQ (document.devices[3].slot, 1);

    std::string clapId;
    std::size_t offset = 0;
    EXPECT_TRUE (tonvik::readStudioOneClapPreset (preset.data(), preset.size(), clapId, offset));
    // Four bytes of "ClPr" and two 32-bit numbers come before the header, so the state starts at
    // 12 plus the header's length.
    EXPECT_EQ (offset, 12 + header.size());
    // Cuts off exactly the five bytes of "state", leaving a complete header with nothing after it.
    preset.resize (preset.size() - 5);
    EXPECT_FALSE (tonvik::readStudioOneClapPreset (preset.data(), preset.size(), clapId, offset)) << "a preset without state data";
}
} // namespace

namespace
{
// The unnamed namespace is the same one as above within this source file, so documentOf and the
// using directives still apply.
TEST (StudioOneReader, MixerLevelsOfTracks)
{
    const auto channel = [] (const std::string& kind, const std::string& id, const std::string& attributes, const std::string& children = {})
    { return "<" + kind + " " + attributes + ">" + uid ("uniqueID", id) + children + "</" + kind + ">"; };
    const auto panner = [] (const std::string& attributes) { return "<Attributes x:id=\"Panner\" " + attributes + "/>"; };
    const struct
    {
        const char* name;
        std::string trackDevices;
        std::string mixer;
        std::string synths;
        std::string songExtra;
        // An empty optional means that the level is not taken over, which differs from 0.0: gain 0
        // is a real, silent volume, while gain 5 and a channel id that occurs twice give none. An
        // instrument track with one output takes its level from the synth channel, so 0.25 is
        // expected and not the music channel's 1; with two outputs there is no single level to
        // take.
        std::optional<double> volume;
        // Both expected pans equal one minus panX1: 0.25 gives 0.75 and 0 gives 1.0. With panMode
        // 0, or with the narrowed stereo settings, no pan is reported.
        std::optional<double> pan;
    } cases[] = {
        { "plain", "", channel ("AudioTrackChannel", "{T}", "gain=\"0.5\"", panner ("panX1=\"0.25\" panMode=\"1\"")), "", "", 0.5, 0.75 },
        { "gain 5", "", channel ("AudioTrackChannel", "{T}", "gain=\"5\""), "", "", std::nullopt, std::nullopt },
        { "gain 0", "", channel ("AudioTrackChannel", "{T}", "gain=\"0\"", panner ("panX1=\"0.25\" panMode=\"0\"")), "", "", 0.0, std::nullopt },
        { "narrowed stereo", "", channel ("AudioTrackChannel", "{T}", "", panner ("panX1=\"0.5\" panMode=\"1\" stereoMode=\"1\" panX2=\"0\" panWidth=\"0.5\"")),
          "", "", std::nullopt, std::nullopt },
        { "instrument with one output",
          channel ("MusicTrackChannel", "{T}", "gain=\"1\"", "<Connection x:id=\"instrumentOut\" objectID=\"{S}/Out\"/>"),
          channel ("AudioSynthChannel", "{S}", "gain=\"0.25\"", panner ("panX1=\"0\" panMode=\"2\"")), "<List x:id=\"synthChannels\">" + uid ("o", "{S}") + "</List>",
          "", 0.25, 1.0 },
        { "instrument with two outputs",
          channel ("MusicTrackChannel", "{T}", "gain=\"1\"", "<Connection x:id=\"instrumentOut\" objectID=\"{S}/Out\"/>"),
          channel ("AudioSynthChannel", "{S}", "gain=\"0.25\""), "<List x:id=\"synthChannels\">" + uid ("o", "{S}") + uid ("o", "{S2}") + "</List>", "",
          std::nullopt, std::nullopt },
        { "volume automation without points", "", channel ("AudioTrackChannel", "{T}", "gain=\"0.5\""), "",
          "<AutomationRegion identity=\"param:///AudioMixer/{T}/volume\"><Url x:id=\"points\" url=\"media:///Automation/a.bin\"/></AutomationRegion>",
          0.5, std::nullopt },
        { "volume automation", "", channel ("AudioTrackChannel", "{T}", "gain=\"0.5\""), "",
          "<AutomationRegion identity=\"param:///AudioMixer/{T}/volume\"/>", std::nullopt, std::nullopt },
        { "duplicate channel", "", channel ("AudioTrackChannel", "{T}", "gain=\"0.5\"") + channel ("AudioTrackChannel", "{T}", "gain=\"1\""), "", "",
          std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
    {
        Song song;
        // The track must be of the kind the case's channel belongs to, so a case without a music
        // channel gets an audio track.
        const bool music = c.trackDevices.find ("MusicTrackChannel") != std::string::npos;
        song.tracks = music ? musicTrack ("T", "{T}", "") : audioTrack ("T", "{T}", "");
        song.trackDevices = c.trackDevices;
        song.mixer = c.mixer;
        song.synths = c.synths;
        song.songExtra = c.songExtra;
        // Added for every case, though one alone refers to it: automation whose point list is
        // empty leaves the gain of 0.5 valid. A region without any link to points cannot be shown
        // to be empty, and its volume is withheld.
        song.entries.push_back (entry ("Automation/a.bin", eventsEntry (0)));
        const auto document = documentOf (song);
        ASSERT_EQ (document.tracks.size(), 1u) << c.name;
        EXPECT_EQ (document.tracks[0].volume, c.volume) << c.name;
        EXPECT_EQ (document.tracks[0].pan, c.pan) << c.name;
    }
}

TEST (StudioOneReader, FoldersLayersAndWhatIsCounted)
{
    Song song;
    // Folder B lies in A, and C names a parent that does not exist. The broken reference is
    // counted and does not refuse the song, unlike a loop.
    song.tracks = "<FolderTrack name=\"A\" trackID=\"a\"/><FolderTrack name=\"B\" trackID=\"b\" parentFolder=\"a\"/>"
                  "<FolderTrack name=\"C\" trackID=\"c\" parentFolder=\"gone\"/>"
                + musicTrack ("M", "{M}", "<MusicPatternPart/><AudioPartEvent/><Comment/>", " parentFolder=\"b\" activeLayer=\"1\"")
                + audioTrack ("Au", "", "<MusicPart length=\"1\"/><AudioEvent start=\"0\"/>")
                + "<MediaTrack mediaType=\"Automation\">" + uid ("channelID", "{X}") + "</MediaTrack>";
    // Layers of the music track: layer 1 is active, layer 0 is not.
    const auto layers = "<List x:id=\"Layers\"><Layer id=\"0\"><List x:id=\"Events\"><MusicPart/><MusicPart/></List></Layer>"
                        "<Layer id=\"1\"><List x:id=\"Events\"><MusicPatternPart/></List></Layer></List>";
    // The text searched for must match the fixture's output exactly. If it is not found, insert
    // gets npos as its position and throws std::out_of_range. The layers land in the music track,
    // just before its own event list.
    song.tracks.insert (song.tracks.find ("<List x:id=\"Events\"><MusicPatternPart/>"), layers);
    song.mixer = "<AudioTrackChannel solo=\"1\">" + uid ("uniqueID", "{X}") + "</AudioTrackChannel><MusicTrackChannel transpose=\"2\">"
               + uid ("uniqueID", "{M}") + "</MusicTrackChannel>";
    // One launcher cell has content and one is empty; only the filled one is counted.
    song.rootExtra = "<Attributes x:id=\"launcher\"><LauncherCell><List x:id=\"content\"><X/></List></LauncherCell><LauncherCell/></Attributes>";
    const auto document = documentOf (song);
    ASSERT_EQ (document.folders.size(), 3u);
    // Parents are given as positions in the folder list, so 0 is A and the 1 expected for the
    // music track is B.
    EXPECT_EQ (document.folders[1].parentFolder, 0);
    ASSERT_EQ (document.tracks.size(), 2u);
    EXPECT_EQ (document.tracks[0].parentFolder, 1);
    // The two parts of layer 0 count as inactive, while the pattern in the active layer adds to
    // the one in the event list, which makes 2. The audio event without a length is the invalid
    // one.
    const std::map<std::string, std::int64_t> expected { { "andere", 2 }, { "audioteile", 1 }, { "clipstarter", 1 }, { "ebenen_inaktiv", 2 },
                                                         { "ordner_verweis_fehlt", 1 }, { "pattern", 2 }, { "solo", 1 },
                                                         { "spurtransponierung", 1 }, { "ungueltige_audioereignisse", 1 } };
    // Compares the whole map, so an unexpected extra counter fails the test just as a wrong number
    // does.
    EXPECT_EQ (document.counts, expected);
}
} // namespace
