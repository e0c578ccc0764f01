/*
 * Converts small hand-built Reason songs and checks the resulting project tree, the device list
 * and the findings, which note what was unclear or could not be carried over. Chunk builders
 * supply the raw pieces, and the helpers here join them into clips, lanes and tracks. A tree made
 * that way goes straight to the conversion, while the example song and the older-state song start
 * as file bytes and pass through the reader first. Several tests compare the findings as flat text
 * in a fixed order, so a new finding or a changed order alters their expected lists.
 */
#include "Core/Formats/Reason/ReasonConversion.h"
#include "ReasonTestSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
using namespace tonvik::test::reason;

// The version defaults to RS1300, which the conversion knows, so no version finding mixes into
// tests about something else. The tree becomes a document directly, without going through
// readReason.
tonvik::ReasonConversion convert (const std::vector<Bytes>& tree, std::vector<Stream> recordings = {}, const std::string& version = "RS1300")
{
    return tonvik::convertReason (documentOf (tree, std::move (recordings), version));
}

// Each finding becomes its code, detail and count joined by bars. An absent count is written as
// "-", which keeps it distinct from a count of 0, so a finding with neither detail nor count reads
// "reason_tempo_unklar||-".
std::vector<std::string> findingTexts (const std::vector<tonvik::ImportFinding>& findings)
{
    std::vector<std::string> texts;
    for (const auto& f : findings)
        texts.push_back (f.code + "|" + f.detail + "|" + (f.count ? std::to_string (*f.count) : "-"));
    return texts;
}

// A missing child is recorded as a failed expectation and the caller gets an empty node in its
// place. Calls can therefore be nested, such as "Lanes" inside "Arrangement", without a null check
// at each level.
const tonvik::XmlNode& child (const tonvik::XmlNode& node, const char* name)
{
    const auto* found = tonvik::firstChild (node, name);
    EXPECT_NE (found, nullptr) << name;
    // Static because the function returns a reference to it, which must stay valid after the
    // return.
    static const tonvik::XmlNode none;
    return found == nullptr ? none : *found;
}

/** A transport track with a tempo and a time-signature lane for the clips given; a lane
    without clips is left out. */
Bytes transportTrack (const std::vector<Bytes>& tempoClips, const std::vector<Bytes>& signatureClips)
{
    // The empty 0x5D lane marks the track as the transport track. Without it, a 0x5B lane with the
    // tempo target counts as ordinary automation, as LanesAndWhatTheyCount checks.
    std::vector<Bytes> lanes { lane (0x5D, {}) };
    // The last argument is the lane's target and tells the two 0x5B lanes apart: 0x8000 for the
    // tempo, 0x8102 for the time signature.
    if (! tempoClips.empty())
        lanes.push_back (lane (0x5B, tempoClips, 0x8000));
    if (! signatureClips.empty())
        lanes.push_back (lane (0x5B, signatureClips, 0x8102));
    return form ("TRFM", lanes);
}

// The meaning of a point's value depends on the lane the clip is put in. On a tempo lane it is
// thousandths of a BPM, so 90000 is 90; on a signature lane it is a packed meter, so 0x0403 is
// 3/4.
Bytes pointClip (std::uint32_t position, std::uint32_t length, const std::vector<PointData>& points)
{
    return form ("SNIF", { chunk ("SNIC", clipHead (position, length)), chunk ("SAUT", pointList (points)) });
}

Bytes noteTrack (std::uint32_t deviceId, const std::vector<Bytes>& lanes)
{
    // TRDC ties the track to a rack device by number. The track takes its name from that device,
    // and the name stays empty if the tree has no device with that number.
    std::vector<Bytes> children { chunk ("TRDC", trackDevice (deviceId)) };
    children.insert (children.end(), lanes.begin(), lanes.end());
    return form ("TRFM", children);
}

Bytes oneNoteClip (const std::string& name = "n")
{
    // The note gives only its first two values. The fifth, which is 1 for a note that is turned
    // off, keeps its default, so this note counts as sounding.
    return noteClipChunk (clipHead (0, 15360, name), { { 0, 100 } });
}

TEST (ReasonConversion, TheExampleSong)
{
    const auto file = exampleSong();
    const auto read = tonvik::readReason (file.data(), file.size());
    ASSERT_TRUE (read.document);
    const auto conversion = tonvik::convertReason (*read.document);
    ASSERT_TRUE (conversion.project) << conversion.error;
    // The streamed text is evaluated only when the expectation fails, so front() is not reached
    // with an empty list.
    EXPECT_TRUE (conversion.findings.empty()) << findingTexts (conversion.findings).front();
    const auto& project = *conversion.project;
    EXPECT_EQ (project.attributes, (tonvik::AttributeList { { "version", "1.0" } }));
    EXPECT_EQ (child (project, "Application").attributes, (tonvik::AttributeList { { "name", "Reason" }, { "version", "11.3.0" } }));
    const auto& transport = child (project, "Transport");
    EXPECT_EQ (child (transport, "Tempo").attributes, (tonvik::AttributeList { { "unit", "bpm" }, { "value", "120" } }));
    EXPECT_EQ (child (transport, "TimeSignature").attributes, (tonvik::AttributeList { { "numerator", "4" }, { "denominator", "4" } }));

    const auto& tracks = child (project, "Structure").children;
    // The ids checked below jump from 0 to 2, so the number in an id is not the position among the
    // tracks that were kept. Lanes and devices refer to tracks by this id.
    ASSERT_EQ (tracks.size(), 2u);
    EXPECT_EQ (tracks[0].attributes, (tonvik::AttributeList { { "id", "reason_track_0" }, { "name", "Lead" }, { "contentType", "notes" } }));
    EXPECT_TRUE (tracks[0].children.empty());
    EXPECT_EQ (tracks[1].attributes, (tonvik::AttributeList { { "id", "reason_track_2" }, { "name", "Bass" }, { "contentType", "audio" } }));
    // The levels come as volume, then pan. A volume of 1 is unity gain and a pan of 0.5 is the
    // centre.
    const auto& levels = child (tracks[1], "Channel").children;
    ASSERT_EQ (levels.size(), 2u);
    EXPECT_EQ (attribute (levels[0], "value"), "1");
    EXPECT_EQ (attribute (levels[1], "value"), "0.5");

    const auto& lanes = child (child (project, "Arrangement"), "Lanes").children;
    ASSERT_EQ (lanes.size(), 2u);
    EXPECT_EQ (lanes[0].attributes, (tonvik::AttributeList { { "track", "reason_track_0" }, { "timeUnit", "beats" } }));
    // at() throws when a child is missing, which ends the test as a failure instead of reading
    // past the end.
    const auto& noteClip = lanes[0].children.at (0);
    EXPECT_EQ (noteClip.attributes, (tonvik::AttributeList { { "time", "0" }, { "duration", "4" }, { "name", "A" }, { "loopStart", "0" }, { "loopEnd", "2" } }));
    EXPECT_EQ (child (noteClip, "Notes").children.size(), 2u);
    // The path is reached by position, so an element added before the third child at the inner
    // level would break this lookup.
    EXPECT_EQ (attribute (lanes[1].children.at (0).children.at (0).children.at (2).children.at (0), "path"), "audio/02 Bass.wav");

    ASSERT_EQ (conversion.devices.size(), 2u) << "the disk channel is a mixer device";
    EXPECT_EQ (conversion.devices[0].name, "Subtractor");
    EXPECT_EQ (conversion.devices[0].trackDawId, "reason_track_0");
    EXPECT_EQ (conversion.devices[1].name, "Malstrom");
    EXPECT_FALSE (conversion.devices[1].trackDawId);
    // The places run parallel to the devices: entry i is where device i stands in the document,
    // and it points at that device's DEVI form.
    ASSERT_EQ (conversion.devicePlaces.size(), 2u);
    EXPECT_TRUE (read.document->is (conversion.devicePlaces[0], "DEVI"));
}

TEST (ReasonConversion, TracksFromASequencerContainer)
{
    // The first SQCT has no TSCT and is passed over, the second supplies the tracks, and the third
    // is ignored although it has a TSCT too. The one lane with the clip "first" shows this.
    const auto inSequencer = convert ({ form ("SQCT", { form ("XXXX", {}) }),
                                        form ("SQCT", { form ("TSCT", { noteTrack (1, { lane (0x59, { oneNoteClip ("first") }) }) }) }),
                                        form ("SQCT", { form ("TSCT", { noteTrack (1, { lane (0x59, { oneNoteClip ("second") }) }) }) }) });
    ASSERT_TRUE (inSequencer.project);
    const auto& lanes = child (child (*inSequencer.project, "Arrangement"), "Lanes").children;
    ASSERT_EQ (lanes.size(), 1u);
    EXPECT_EQ (attribute (lanes[0].children.at (0), "name"), "first");

    // With song info but no track container, Structure is still written, only empty, while
    // Arrangement is left out altogether.
    const auto none = convert ({ chunk ("SNGI", songInfo (120000, 4, 4)) });
    ASSERT_TRUE (none.project);
    EXPECT_TRUE (child (*none.project, "Structure").children.empty());
    EXPECT_EQ (tonvik::firstChild (*none.project, "Arrangement"), nullptr);
}

TEST (ReasonConversion, LanesAndWhatTheyCount)
{
    const auto pattern = form ("SNIF", { chunk ("SNIC", clipHead (0, 15360)), chunk ("SNTE", noteList ({ { 0, 10 } })), chunk ("SPTN", {}) });
    const auto unreadable = form ("SNIF", { chunk ("SNIC", clipHead (0, 15360)) });
    // The fifth value of 1 turns the clip's only note off, so the clip ends up without notes. It
    // is placed on two tracks, which gives both the 2 notes counted as off and the 2 clips counted
    // as having no notes.
    const auto empty = noteClipChunk (clipHead (0, 15360), { { 0, 10, 60, 100, 1 } });
    const auto audioPattern = form ("SNIF", { chunk ("SNIC", clipHead (0, 15360, "p")), chunk ("SASF", {}), chunk ("SPTN", {}) });
    // The tree has no SNGI chunk, hence the two findings about tempo and time signature at the
    // head of the expected list. Device 3 is not in the rack, so the third track stays unnamed,
    // and device 2 is used by two tracks, which both get its name.
    const auto conversion = convert ({
        device (1, "Synth", "Subtractor", { chunk ("PARM", numberedParameters ({ { 6, 734 } })) }), device (2, "Drums", "X15 Main Mixer Disk Channel",
                                                                                                  { chunk ("PARM", numberedParameters ({ { 6, 734 } })) }),
        form ("TTCT", {
            noteTrack (1, { lane (0x59, { oneNoteClip(), pattern, unreadable, empty }), lane (0x5B, {}), lane (0x42, { oneNoteClip() }) }),
            noteTrack (2, { lane (0x59, { empty }), lane (0x5C, { audioPattern, form ("SNIF", { chunk ("SNIC", clipHead (0, 15360)) }) }),
                            lane (0x5B, { oneNoteClip() }, 0x8000) }),
            noteTrack (3, { lane (0x59, { oneNoteClip() }) }),
            noteTrack (2, { lane (0x59, { oneNoteClip() }) }),
        }),
    });
    ASSERT_TRUE (conversion.project) << conversion.error;
    const auto& tracks = child (*conversion.project, "Structure").children;
    ASSERT_EQ (tracks.size(), 4u);
    EXPECT_EQ (attribute (tracks[0], "contentType"), "notes");
    EXPECT_TRUE (tracks[0].children.empty()) << "an automation lane keeps the levels away";
    EXPECT_EQ (attribute (tracks[1], "contentType"), "audio");
    EXPECT_EQ (attribute (tracks[1], "name"), "Drums");
    EXPECT_TRUE (tracks[1].children.empty()) << "a tempo-target lane on a track without transport lane is automation";
    EXPECT_EQ (attribute (tracks[2], "name"), "");
    EXPECT_EQ (attribute (tracks[3], "name"), "Drums");
    EXPECT_EQ (findingTexts (conversion.findings), (std::vector<std::string> {
                                                       "reason_tempo_unklar||-",
                                                       "reason_taktart_unklar||-",
                                                       "reason_audio_eingebettet||1",
                                                       "reason_note_aus|2 Noten|2",
                                                       "reason_clips_unlesbar|1 Clips|1",
                                                       "reason_clips_ohne_noten|2 Clips|2",
                                                       "reason_musterclips|1 Clips|1",
                                                       "reason_bahnen_nicht_gelesen|1 Clips|1",
                                                       "reason_bahn_unbekannt|2 Clips|2",
                                                       "reason_spurname_unbekannt|1 Spuren|1",
                                                   }));
    // Only the Subtractor is listed, because the disk channel belongs to the mixer. Its track id
    // comes from the first track, whose TRDC names device 1.
    ASSERT_EQ (conversion.devices.size(), 1u);
    EXPECT_EQ (conversion.devices[0].trackDawId, "reason_track_0");
}

TEST (ReasonConversion, SilentAudioClipsNameTheirFilesOnce)
{
    const auto clip = [] (const std::string& file) { return audioClipChunk (clipHead (0, 15360), 0, file, 7); };
    const auto conversion = convert ({ form ("TTCT", { form ("TRFM", { lane (0x5C, { clip ("b"), clip ("a"), clip ("b") }) }) }) });
    ASSERT_TRUE (conversion.project);
    // Names are sorted and repeated ones dropped, but the count is of clips: b, a, b gives "a; b"
    // and 3. The finding is at index 2 because the missing song info puts the tempo and time
    // signature findings first.
    EXPECT_EQ (findingTexts (conversion.findings).at (2), "reason_audio_eingebettet|a; b|3");
}

TEST (ReasonConversion, OlderStateAndVersionFindings)
{
    const auto body = join ({ bodyHead ("RS1200"), chunk ("SNGI", songInfo (120000, 4, 4)) });
    // Two states of the song are stored, numbered 5 and 4. The stream of state 5 is built with
    // false and is passed over, so the document comes from state 4 and the conversion reports an
    // older state.
    const auto file = songFile ({ 5, { { 1, songStream (body, {}, false) } } }, { 4, { { 1, songStream (body) } } });
    const auto read = tonvik::readReason (file.data(), file.size());
    ASSERT_TRUE (read.document);
    EXPECT_EQ (findingTexts (tonvik::convertReason (*read.document).findings),
               (std::vector<std::string> { "reason_aelterer_stand||-", "reason_formatfassung_unbekannt|RS1200|-" }));
    // The song info is needed here, since without it the tempo and time signature findings would
    // keep the list from being empty.
    for (const auto* known : { "RS1300", "RF1300", "RS1250" })
        EXPECT_TRUE (convert ({ chunk ("SNGI", songInfo (120000, 4, 4)) }, {}, known).findings.empty()) << known;
}

TEST (ReasonConversion, TempoAndTimeSignature)
{
    const auto info = [] (std::uint32_t tempo, std::uint8_t n, std::uint8_t d) { return chunk ("SNGI", songInfo (tempo, n, d)); };
    // Each case gives a tree and the transport expected from it. A lane on the transport track
    // overrides the song info even when it has no usable value at the start: a tempo clip that
    // begins only at 15360, or an empty tempo lane, leaves the tempo unclear although the song
    // info says 120.
    const struct
    {
        const char* what;
        std::vector<Bytes> tree;
        // Tempos are stored in thousandths, so 128500 becomes "128.5". An empty text means that no
        // Tempo element is written, as for a stored 0.
        std::string tempo;
        // The high byte of a lane value is the denominator and the low byte the numerator, so
        // 0x0403 is 3/4. Below 256 the denominator would be 0, and no signature is written; the
        // same holds for a denominator such as 6 that is not a power of two.
        std::string signature;
        // Two points with the same tempo, such as 90000 and 90000, are no change, so only the
        // plain Tempo element is written.
        bool tempoChanges;
        bool signatureChanges;
        std::vector<std::string> leftOut = {};   // the findings of changes only marked in the tree
    } cases[] = {
        { "song info", { info (128500, 6, 8) }, "128.5", "6/8", false, false },
        { "odd denominator", { info (120000, 3, 6) }, "120", "", false, false },
        { "tempo 0", { info (0, 4, 4) }, "", "4/4", false, false },
        { "no song info", { form ("TTCT", { transportTrack ({}, { pointClip (0, 100, { { 0, 0x0403 } }) }) }) }, "", "", false, false },
        { "tempo lane from 0", { info (120000, 4, 4), form ("TTCT", { transportTrack ({ pointClip (0, 100, { { 0, 90000 }, { 100, 90000 } }) }, {}) }) },
          "90", "4/4", false, false },
        { "tempo lane later", { info (120000, 4, 4), form ("TTCT", { transportTrack ({ pointClip (15360, 100, { { 0, 90000 } }) }, {}) }) },
          "", "4/4", false, false },
        { "tempo changes", { info (120000, 4, 4), form ("TTCT", { transportTrack ({ pointClip (0, 100, { { 0, 120000 }, { 50, 140000 } }) }, {}) }) },
          "120", "4/4", true, false, { "tempowechsel_nicht_uebernommen|1 Tempowechsel|1" } },
        // The clip at 0 replaces the song info's meter, which so holds for no beat.
        { "signature clip at 0", { info (120000, 4, 4), form ("TTCT", { transportTrack ({}, { pointClip (0, 100, { { 0, 0x0403 } }) }) }) },
          "120", "3/4", false, true },
        { "signature clip of length 0", { info (120000, 4, 4), form ("TTCT", { transportTrack ({}, { pointClip (0, 0, { { 0, 0x0403 } }) }) }) },
          "120", "4/4", false, true, { "taktart_wechsel_nicht_uebernommen|1 Taktarten|1" } },
        { "signature value below 256", { info (120000, 4, 4), form ("TTCT", { transportTrack ({}, { pointClip (0, 100, { { 0, 0x0003 } }) }) }) },
          "120", "", false, false },
        { "empty tempo lane", { info (120000, 4, 4), form ("TTCT", { form ("TRFM", { lane (0x5D, {}), lane (0x5B, {}, 0x8000) }) }) },
          "", "4/4", false, false },
        { "unreadable signature lane", { info (120000, 4, 4), form ("TTCT", { transportTrack ({}, { form ("SNIF", {}) }) }) }, "120", "", false, false },
    };
    for (const auto& c : cases)
    {
        const auto conversion = convert (c.tree);
        ASSERT_TRUE (conversion.project) << c.what;
        const auto& transport = child (*conversion.project, "Transport");
        const auto* tempo = tonvik::firstChild (transport, "Tempo");
        EXPECT_EQ (tempo == nullptr ? "" : attribute (*tempo, "value"), c.tempo) << c.what;
        const auto* signature = tonvik::firstChild (transport, "TimeSignature");
        EXPECT_EQ (signature == nullptr ? "" : attribute (*signature, "numerator") + "/" + attribute (*signature, "denominator"), c.signature) << c.what;
        const auto* arrangement = tonvik::firstChild (*conversion.project, "Arrangement");
        // A project without an Arrangement counts as having no changes, and the null check comes
        // first so that firstChild is not given a null node.
        EXPECT_EQ (arrangement != nullptr && tonvik::firstChild (*arrangement, "TempoAutomation"), c.tempoChanges) << c.what;
        EXPECT_EQ (arrangement != nullptr && tonvik::firstChild (*arrangement, "TimeSignatureAutomation"), c.signatureChanges) << c.what;
        const auto texts = findingTexts (conversion.findings);
        // The finding must appear exactly once when the value is missing and not at all when it is
        // present, so a value is neither lost silently nor reported for nothing.
        EXPECT_EQ (std::count (texts.begin(), texts.end(), "reason_tempo_unklar||-"), c.tempo.empty() ? 1 : 0) << c.what;
        EXPECT_EQ (std::count (texts.begin(), texts.end(), "reason_taktart_unklar||-"), c.signature.empty() ? 1 : 0) << c.what;
        std::vector<std::string> leftOut;
        // Only the findings about changes are compared here, because the unclear ones were counted
        // above.
        std::copy_if (texts.begin(), texts.end(), std::back_inserter (leftOut),
                      [] (const std::string& t) { return t.starts_with ("tempowechsel_") || t.starts_with ("taktart_wechsel_"); });
        EXPECT_EQ (leftOut, c.leftOut) << c.what;
    }

    // The third value marks a point as part of a ramp. Both points hold 120000, yet both are
    // counted, so the ramp mark decides and not a difference in tempo.
    const auto ramps = convert ({ info (120000, 4, 4),
                                  form ("TTCT", { transportTrack ({ pointClip (0, 100, { { 0, 120000, true }, { 10, 120000, true } }) }, {}) }) });
    EXPECT_EQ (findingTexts (ramps.findings), std::vector<std::string> { "reason_tempo_rampe|2 Punkte|2" });
}
} // namespace
