/*
 * Runs whole projects through the chain: the writer makes the file bytes, the reader parses them,
 * and the conversion returns a project tree, a list of audio references and a list of findings.
 * Most tests start from one sample project with a notes track and an audio track and change a
 * single property, so a finding can be traced to that change. Audio is not resolved here; the
 * references only carry what a later step needs to attach the files.
 */
#include "Core/Formats/Sonar/SonarAudio.h"
#include "Core/Formats/Sonar/SonarConversion.h"
#include "Core/Formats/Sonar/SonarLimits.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Formats/Sonar/SonarWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace w = tonvik::test::sonar;

// A failed read is reported with its error and continues with an empty document, so the caller's
// own checks still run instead of dereferencing nothing.
tonvik::SonarDocument documentOf (const w::Project& project)
{
    const auto bytes = w::write (project);
    auto read = tonvik::readSonar (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    return read.document ? std::move (*read.document) : tonvik::SonarDocument {};
}

// Gives the first finding with this code, or null. The pointer leads into the conversion's own
// list, so it must not be used after the conversion is gone.
const tonvik::ImportFinding* findingOf (const tonvik::SonarConversion& conversion, const std::string& code)
{
    const auto found = std::find_if (conversion.findings.begin(), conversion.findings.end(), [&] (const auto& f) { return f.code == code; });
    return found == conversion.findings.end() ? nullptr : &*found;
}

// A missing child gives a shared empty node, so calls can be nested without checks: a gap anywhere
// in the path ends as the "(none)" of the attribute lookup.
const tonvik::XmlNode& child (const tonvik::XmlNode& node, const char* name)
{
    static const tonvik::XmlNode none;
    const auto* found = tonvik::firstChild (node, name);
    return found != nullptr ? *found : none;
}

// The marker text separates a missing attribute from an empty one.
std::string attribute (const tonvik::XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

// The marker at tick 1920 lands on beat 2. The audio clip lasts 2.5 seconds, which is 5 beats at a
// tempo of 120. Its reference names lane 1, clip 0, and those positions are the only link between
// the list and the tree. A fully understood project must give no findings.
TEST (SonarConversion, TheVocalAndKeysProject)
{
    auto project = w::vocalAndKeys();
    project.markers = std::vector<std::pair<std::uint32_t, std::string>> { { 1920, "Verse" } };
    const auto conversion = tonvik::convertSonar (documentOf (project));
    ASSERT_TRUE (conversion.project);
    EXPECT_TRUE (conversion.findings.empty());
    const auto& root = *conversion.project;
    EXPECT_EQ (attribute (child (child (root, "Transport"), "Tempo"), "value"), "120");
    EXPECT_EQ (attribute (child (child (root, "Transport"), "TimeSignature"), "denominator"), "4");
    const auto& structure = child (root, "Structure");
    ASSERT_EQ (structure.children.size(), 2u);
    EXPECT_EQ (attribute (structure.children[0], "contentType"), "notes");
    EXPECT_EQ (attribute (structure.children[1], "contentType"), "audio");
    const auto& arrangement = child (root, "Arrangement");
    EXPECT_EQ (arrangement.children.at (0).name, "Lanes");
    EXPECT_EQ (attribute (child (child (arrangement, "Markers"), "Marker"), "time"), "2");
    ASSERT_EQ (conversion.audio.size(), 1u);
    const auto& reference = conversion.audio[0];
    EXPECT_EQ (reference.lane, 1u);
    EXPECT_EQ (reference.clip, 0u);
    EXPECT_EQ (reference.path, "Take 1.wav");
    EXPECT_EQ (reference.seconds, 2.5);
    EXPECT_TRUE (reference.hasOffset);
    EXPECT_FALSE (reference.pieceMode);
    EXPECT_EQ (attribute (arrangement.children[0].children[1].children[0], "duration"), "5");
}

// Even without tracks or tempo the conversion gives a project with three top elements, the last
// two of them empty, so a caller needs no special case.
TEST (SonarConversion, AnEmptyDocument)
{
    const auto conversion = tonvik::convertSonar ({});
    ASSERT_TRUE (conversion.project);
    const auto& root = *conversion.project;
    ASSERT_EQ (root.children.size(), 3u);
    EXPECT_EQ (root.children[0].name, "Application");
    EXPECT_TRUE (root.children[1].children.empty());
    EXPECT_TRUE (root.children[2].children.empty());
}

TEST (SonarConversion, WhatIsReported)
{
    // Every call starts from a fresh sample project, so no change leaks into the next case.
    const auto convert = [] (auto change)
    {
        auto project = w::vocalAndKeys();
        change (project);
        return tonvik::convertSonar (documentOf (project));
    };

    // With a changing tempo, the audio's length in seconds has no single length in beats, so the
    // reference is left out. The track keeps its audio type, both tempo points are counted, and
    // the changes go into a tempo automation.
    const auto changing = convert ([] (w::Project& p) { p.tempos = { { 12000, 0 }, { 9000, 1920 } }; });
    EXPECT_TRUE (findingOf (changing, "sonar_audio_laenge_unbekannt"));
    EXPECT_EQ (findingOf (changing, "sonar_tempowechsel")->count, 2);
    EXPECT_TRUE (changing.audio.empty());
    EXPECT_EQ (attribute (child (*changing.project, "Structure").children[1], "contentType"), "audio");
    EXPECT_EQ (child (*changing.project, "Arrangement").children.at (1).name, "TempoAutomation");

    // When the tempo is in doubt, no Tempo element is written at all, rather than a guessed value.
    // A second tempo map raises the same finding.
    const auto header = convert ([] (w::Project& p) { p.headerTempo = 11000; });
    EXPECT_TRUE (findingOf (header, "sonar_tempo_unbekannt"));
    EXPECT_EQ (tonvik::firstChild (child (*header.project, "Transport"), "Tempo"), nullptr);

    const auto twoMaps = convert ([] (w::Project& p) { p.extraBody = w::tempoMap ({ { 12000, 0 } }); });
    EXPECT_TRUE (findingOf (twoMaps, "sonar_tempo_unbekannt"));

    // The detail carries the version text as it stands in the file. The neighbouring check with
    // 32.0.1 makes sure that not every version is reported.
    const auto unchecked = convert ([] (w::Project& p) { p.version = "25.1"; });
    ASSERT_TRUE (findingOf (unchecked, "sonar_version_ungeprueft"));
    EXPECT_EQ (findingOf (unchecked, "sonar_version_ungeprueft")->detail, "25.1");
    EXPECT_FALSE (findingOf (convert ([] (w::Project& p) { p.version = "32.0.1"; }), "sonar_version_ungeprueft"));

    // Positions are read as 960 ticks to a beat. With another timebase they have no meaning, so
    // the arrangement is left out altogether.
    const auto noBasis = convert ([] (w::Project& p) { p.timebase = 480; });
    EXPECT_TRUE (findingOf (noBasis, "sonar_zeitbasis_unbekannt"));
    EXPECT_EQ (tonvik::firstChild (*noBasis.project, "Arrangement"), nullptr) << "no clip without a tick basis";

    const auto older = convert ([] (w::Project& p) { p.version = "16.0"; });
    EXPECT_TRUE (findingOf (older, "sonar_audio_ungeprueft"));

    // The first added clip has two controllers and a note at tick 4000, beyond its end at 3840.
    // The second is 50 bytes that do not read as a clip and count as one unknown event. Emptying
    // the meters leaves the time signature unknown.
    const auto events = convert ([] (w::Project& p)
    {
        w::MidiClip clip;
        clip.events = { { 0, 0xB0, 1, 2 }, { 0, 0xB0, 1, 3 }, w::note (4000, 60, 1, 1) };
        p.tracks[0].clips.push_back (w::midiRecord (clip));
        p.tracks[0].clips.push_back (w::Bytes (50, 0xFF));
        p.meters = {};
    });
    EXPECT_EQ (findingOf (events, "sonar_controller_nicht_gelesen")->count, 2);
    EXPECT_EQ (findingOf (events, "sonar_noten_hinter_clipende")->count, 1);
    EXPECT_EQ (findingOf (events, "sonar_ereignis_unbekannt")->count, 1);
    EXPECT_TRUE (findingOf (events, "sonar_taktart_unbekannt"));
}

// The list is found by the key of the audio clip, "TK01", and the one clip becomes three, one for
// each piece. All three point back to the first through the same clip number and carry the whole
// clip's window of 2.5 seconds, so they can later be placed or dropped as a group.
TEST (SonarConversion, PieceListsMakeAClipPerPiece)
{
    auto project = w::vocalAndKeys();
    project.pieceLists = { { "TK01", { { 1, 0, 0, 44100 }, { 1, 44100, 50000, 22050 }, { 0, 66150, 0, 10 } } } };
    const auto conversion = tonvik::convertSonar (documentOf (project));
    ASSERT_EQ (conversion.audio.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (conversion.audio[i].clip, i);
        EXPECT_EQ (conversion.audio[i].firstClip, 0u);
        EXPECT_TRUE (conversion.audio[i].pieceMode);
        EXPECT_EQ (conversion.audio[i].bpm, 120);
        EXPECT_EQ (conversion.audio[i].windowSeconds, 2.5);
    }
    EXPECT_EQ (conversion.audio[1].piece.fileFrame, 50000u);
    // A piece without a file keeps its clip and its reference, only with an empty path, so the
    // numbering of the others stays intact.
    EXPECT_EQ (conversion.audio[2].path, "") << "file index 0";
    EXPECT_EQ (child (*conversion.project, "Arrangement").children[0].children[1].children.size(), 3u);
}

// Guards against a small file growing into a huge project, as the number of clips is multiplied by
// the number of pieces.
TEST (SonarConversion, PieceClipsAreCapped)
{
    // Many clips that each copy themselves once per piece of one long list.
    auto project = w::vocalAndKeys();
    project.pieceLists = { { "TK01", std::vector<std::array<std::uint32_t, 4>> (4096, { 1, 0, 0, 1 }) } };
    // Dividing rounds down, so one more clip is sure to exceed the limit. If the limit were 10000,
    // that would be 2 + 1 = 3 clips asking for 12288 pieces; 10000 would be made and 2288
    // reported.
    const auto clips = tonvik::sonar::maxPieceClips / 4096 + 1;
    project.tracks[1].clips.assign (clips, w::audioRecord ({}));
    const auto conversion = tonvik::convertSonar (documentOf (project));
    // The limit is met exactly, so it may fall in the middle of a clip's list, and every piece
    // left out must appear in the count.
    EXPECT_EQ (conversion.audio.size(), tonvik::sonar::maxPieceClips);
    ASSERT_TRUE (findingOf (conversion, "sonar_ereignis_unbekannt"));
    EXPECT_EQ (findingOf (conversion, "sonar_ereignis_unbekannt")->count,
               static_cast<std::int64_t> (clips * 4096 - tonvik::sonar::maxPieceClips));
}
} // namespace
