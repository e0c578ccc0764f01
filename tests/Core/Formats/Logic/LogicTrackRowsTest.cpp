// Which rows of the track list are tracks, and of what kind, on the base template (an instrument
// track, an audio track and the output) with the audio track's row, object or strip changed as
// Logic writes them.
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicProjectParts.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "LogicReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
namespace logic = tonvik::logic;

// Offsets of the class byte within a payload, the first in a strip's block, the second in an
// object's. They are indexed directly, so a payload must reach beyond them: the last case cuts an
// object at its link and then writes byte 81, which needs the link to lie behind that byte.
constexpr std::size_t stripClassAt = 4, objectClassAt = 81;

// Indices into `file.blocks`. They hold as long as no block is put in or taken out ahead of them,
// so they are looked up afresh on each copy of the template.
struct AudioTrack
{
    std::size_t row = 0, object = 0, strip = 0;
};

// Goes from the object along its link to the strip, then looks for the row that refers to the
// object. The link must still be whole, so call this before a change cuts it. With no matching
// row, `row` stays 0.
AudioTrack audioTrackOf (const tonvik::LogicFile& file)
{
    const auto& blocks = file.blocks;
    const auto objects = logic::audioTracks (blocks);
    EXPECT_EQ (objects.size(), 1u);
    AudioTrack track;
    track.object = objects.front().second;
    track.strip = *logic::linkedStrip (blocks, logic::StripLinks (blocks, logic::StripLinks::Place::last), track.object);
    for (const auto row : logic::trackRows (blocks))
        if (logic::rowReference (blocks[row]) == objects.front().first)
            track.row = row;
    return track;
}

using tonvik::test::readBack;
} // namespace

TEST (LogicTrackRows, StripsAndRowsSayWhichRowsAreTracksAndOfWhatKind)
{
    using Change = std::function<void (tonvik::LogicFile&, const AudioTrack&)>;
    const struct
    {
        const char* name;
        Change change;
        std::vector<logic::TrackKind> kinds;
        std::string unknownKind;
        std::int64_t takeLanes = 0;
    } cases[] = {
        { "as exported", [] (tonvik::LogicFile&, const AudioTrack&) {}, { logic::TrackKind::instrument, logic::TrackKind::audio }, "" },
        { "Logic's audio strip", [] (tonvik::LogicFile& f, const AudioTrack& t) { f.blocks[t.strip].payload[stripClassAt] = 0x40; },
          { logic::TrackKind::instrument, logic::TrackKind::audio }, "" },
        { "an aux standing alone", [] (tonvik::LogicFile& f, const AudioTrack& t) { f.blocks[t.strip].payload[stripClassAt] = 0x42; },
          { logic::TrackKind::instrument }, "" },
        { "an output", [] (tonvik::LogicFile& f, const AudioTrack& t) { f.blocks[t.strip].payload[stripClassAt] = 0x4C; },
          { logic::TrackKind::instrument }, "" },
        { "a strip of a class not known", [] (tonvik::LogicFile& f, const AudioTrack& t) { f.blocks[t.strip].payload[stripClassAt] = 0x47; },
          { logic::TrackKind::instrument, logic::TrackKind::midi }, "Kanalzug 47 AB F7" },
        { "a lane of an open take folder below it",
          [] (tonvik::LogicFile& f, const AudioTrack& t) {
              // A copy, so that the track's own row keeps its first byte. Put in right behind that
              // row, the lane leaves `t.row` valid but moves all later blocks one index on. It
              // must count as a take lane and not as a third track.
              auto lane = f.blocks[t.row];
              lane.payload[0] = 7;
              f.blocks.insert (f.blocks.begin() + static_cast<std::ptrdiff_t> (t.row) + 1, lane);
          },
          { logic::TrackKind::instrument, logic::TrackKind::audio }, "", 1 },
        // Without its link id, an object names its strip by the number behind its name only
        // where it is one of Logic's channel strip objects.
        { "an object without its link",
          [] (tonvik::LogicFile& f, const AudioTrack& t) { f.blocks[t.object].payload.resize (*logic::objectLinkAt (f.blocks[t.object])); },
          { logic::TrackKind::instrument, logic::TrackKind::midi }, "" },
        { "a channel strip object without its link",
          [] (tonvik::LogicFile& f, const AudioTrack& t) {
              // Resizing to the link's offset drops the link and all that follows it. The class
              // byte lies in front of the cut and is set to 0x11, the one difference from the case
              // above, where the same cut ends in a MIDI track.
              auto& object = f.blocks[t.object].payload;
              object.resize (*logic::objectLinkAt (f.blocks[t.object]));
              object[objectClassAt] = 0x11;
          },
          { logic::TrackKind::instrument, logic::TrackKind::audio }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken by value, so that a change reaches neither the shared templates nor the next case.
        auto file = tonvik::logicTemplates().base;
        c.change (file, audioTrackOf (file));
        const auto document = readBack (file);
        std::vector<logic::TrackKind> kinds;
        for (const auto& track : document.tracks)
            kinds.push_back (track.kind);
        EXPECT_EQ (kinds, c.kinds);
        // The audio track comes last where it is kept. Where its row is dropped, the last track is
        // the instrument, whose `unknownKind` must be empty.
        EXPECT_EQ (document.tracks.back().unknownKind, c.unknownKind);
        EXPECT_EQ (document.takeLanes, c.takeLanes);
        EXPECT_EQ (document.tracksUnreadable, 0);
    }
}

// Follows the unknown class from the strip to the finding: the byte 0x47 written here is the 47 in
// the text, and the track is counted as taken over, not as lost.
TEST (LogicTrackRows, AStripOfAnUnknownClassKeepsItsTrackAndTheFindingNamesTheClass)
{
    auto file = tonvik::logicTemplates().base;
    file.blocks[audioTrackOf (file).strip].payload[stripClassAt] = 0x47;
    const auto conversion = logic::convert (readBack (file), "Logic Pro", "11", "/songs/Song.logicx");
    ASSERT_TRUE (conversion.project);
    const auto& findings = conversion.findings;
    EXPECT_TRUE (std::any_of (findings.begin(), findings.end(), [] (const tonvik::ImportFinding& f) {
        return f == tonvik::ImportFinding { "spurart_unbekannt", "1 Spuren nach ihren Regionen übernommen: Kanalzug 47 AB F7 1", 1 };
    }));
}

// Runs `settleTracks` on a document put together by hand, with no file read. Tracks 1 to 5 leave
// their kind open through `kindByRegions`; the sixth does not, and shows that a track can take its
// name from a region while its kind stays.
TEST (LogicTrackRows, RegionsSettleTheKindsTheStripsLeaveOpenAndNameTracksLogicNamesByContext)
{
    logic::Document document;
    const auto open = [] (std::uint32_t object, logic::TrackKind kind, std::string name) {
        logic::Track track;
        track.object = object;
        track.kind = kind;
        track.kindByRegions = true;
        track.name = std::move (name);
        return track;
    };
    document.tracks = { open (1, logic::TrackKind::midi, "@ (=Context Name)"), open (2, logic::TrackKind::midi, "Ext"),
                        open (3, logic::TrackKind::audio, "Stack"), open (4, logic::TrackKind::audio, "Sum"),
                        open (5, logic::TrackKind::midi, "@ (=Kontextname)") };
    document.tracks.push_back ({});
    document.tracks.back().object = 6;
    document.tracks.back().name = "@ (=Context Name)";
    // `Late` is listed before `Lead` but starts at 960, so taking the first region listed instead
    // of the earliest would name track 1 wrongly. Track 3 has a region too, yet stays `Stack`,
    // since its name is not one of the context placeholders.
    document.midiRegions = { { 1, "Late", 960, 3840, {}, {}, {} }, { 1, "Lead", 0, 3840, {}, {}, {} }, { 3, "Chords", 0, 3840, {}, {}, {} }, { 6, "Own", 0, 3840, {}, {}, {} } };
    document.audioRegions.push_back ({});
    document.audioRegions.back().trackObject = 2;
    logic::settleTracks (document);

    const std::vector<std::pair<logic::TrackKind, std::string>> expected {
        { logic::TrackKind::midi, "Lead" },        // the earliest region names it
        { logic::TrackKind::audio, "Ext" },        // audio regions only
        { logic::TrackKind::midi, "Stack" },       // an aux that passes notes on
        { logic::TrackKind::audio, "Sum" },        // nothing to tell: its strip's kind
        { logic::TrackKind::midi, "@ (=Kontextname)" }, // no region to take a name from
        { logic::TrackKind::instrument, "Own" },   // its strip's kind stands
    };
    ASSERT_EQ (document.tracks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (document.tracks[i].kind, expected[i].first);
        EXPECT_EQ (document.tracks[i].name, expected[i].second);
    }
}
