// Folders of takes and aliases, made from three MIDI regions that the Logic export writes: the
// first region's sequence is turned into a folder whose takes are the other two, or an alias.
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "LogicReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace logic = tonvik::logic;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t firstRegion = 0x1200000, secondRegion = 0x1240000, thirdRegion = 0x1280000;
constexpr std::uint8_t silentTake = 0x10;

/** The base template with three regions on its instrument track: at 0 (`folderLength` ticks
    long), at 7680 and at 15360, with one, one and two notes. */
tonvik::LogicFile threeRegions (std::uint32_t folderLength)
{
    const auto& templates = tonvik::logicTemplates();
    auto file = templates.base;
    std::string error;
    const std::vector<tonvik::LogicRegionSpec> specs {
        { "R0", 1, { { 0, 60, 100, 240 } }, 0, folderLength },
        { "R1", 1, { { 0, 62, 100, 240 } }, 7680, 0 },
        { "R2", 1, { { 0, 64, 100, 240 }, { 480, 65, 100, 240 } }, 15360, 0 },
    };
    EXPECT_TRUE (tonvik::fillLogicMidiRegions (file, templates.regionPrototypes, specs, error)) << error;
    return file;
}

tonvik::LogicBlock& blockOf (tonvik::LogicFile& file, std::string_view tag, std::uint32_t object)
{
    const auto found = std::find_if (file.blocks.begin(), file.blocks.end(), [&] (const tonvik::LogicBlock& b) { return logic::isObject (b, tag, object); });
    EXPECT_NE (found, file.blocks.end());
    return *found;
}

/** A region event of the arrangement, moved to `ticks` inside a folder and given `flags`. */
Bytes takeEvent (tonvik::LogicFile& file, std::uint32_t region, std::uint32_t ticks, std::uint8_t flags)
{
    for (const auto& block : file.blocks)
    {
        if (! logic::isObject (block, logic::eventsTag, logic::trackRowObject))
            continue;
        const auto& events = block.payload;
        for (std::size_t at = 0; at + tonvik::logicRegionEventSize <= events.size(); at += tonvik::logicRegionEventSize)
            if (events[at] == tonvik::logicMidiRegionEvent && logic::read16 (events, at + 32) == region >> 16)
            {
                Bytes event (events.begin() + static_cast<std::ptrdiff_t> (at), events.begin() + static_cast<std::ptrdiff_t> (at + 80));
                logic::write32 (event, 4, tonvik::logicRegionOrigin + ticks);
                event[12] = flags;
                return event;
            }
    }
    ADD_FAILURE() << "no event of the region";
    return {};
}

void holdTakes (tonvik::LogicFile& file, std::uint32_t folder, const std::vector<Bytes>& takes)
{
    Bytes events;
    for (const auto& take : takes)
        events.insert (events.end(), take.begin(), take.end());
    events.insert (events.end(), tonvik::logicEndRecord.begin(), tonvik::logicEndRecord.end());
    auto& sequence = blockOf (file, logic::eventsTag, folder);
    sequence.payload = events;
    logic::refreshLength (sequence);
}

using tonvik::test::readBack;

std::vector<std::int64_t> positionsOf (const logic::Document& document)
{
    std::vector<std::int64_t> positions;
    for (const auto& region : document.midiRegions)
        positions.push_back (region.position);
    return positions;
}
} // namespace

TEST (LogicTakeFolders, AFolderPlaysItsTakesThatAreNotSilentAtItsPlaceUpToItsEnd)
{
    auto file = threeRegions (1920);
    holdTakes (file, firstRegion, { takeEvent (file, secondRegion, 0, silentTake), takeEvent (file, thirdRegion, 480, 0) });
    const auto document = readBack (file);

    // The arrangement lists the regions last made first: the third, the second, then the folder.
    EXPECT_EQ (positionsOf (document), (std::vector<std::int64_t> { 15360, 7680, 480 }));
    EXPECT_EQ (document.midiTakesSilent, 1);
    const auto& take = document.midiRegions[2];
    EXPECT_EQ (take.name, "R2");
    EXPECT_EQ (take.notes.size(), 2u);
    EXPECT_EQ (take.folderEnd, 1920);
    EXPECT_EQ (take.trackObject, document.tracks[0].object);

    const auto conversion = logic::convert (document, "Logic Pro", "11", "/songs/Song.logicx");
    ASSERT_TRUE (conversion.project);
    auto tree = *conversion.project;
    const auto* lanes = tonvik::firstInTree (tree, "Lanes");
    ASSERT_NE (lanes, nullptr);
    const auto& clips = lanes->children.front().children;
    ASSERT_EQ (clips.size(), 3u);
    EXPECT_EQ (*clips[0].findAttribute ("time"), "0.5");
    EXPECT_EQ (*clips[0].findAttribute ("duration"), "1.5") << "a bar long, cut where the folder ends";
    const auto& findings = conversion.findings;
    EXPECT_TRUE (std::any_of (findings.begin(), findings.end(), [] (const tonvik::ImportFinding& f) {
        return f == tonvik::ImportFinding { "take_clips_ausgeschlossen", "1 Takes", 1 };
    }));
}

TEST (LogicTakeFolders, AFolderOpensOnceSoThatNoLoopOrRepeatMakesItsRegionsMultiply)
{
    auto file = threeRegions (3840);
    holdTakes (file, firstRegion, { takeEvent (file, firstRegion, 0, 0) });
    auto document = readBack (file);
    EXPECT_EQ (positionsOf (document), (std::vector<std::int64_t> { 15360, 7680 }));
    EXPECT_EQ (document.regionsWithoutData, 1) << "the folder inside itself";

    // The second region holds the third twice, and the first names the second three times: the
    // second, opened where the arrangement names it, does not open again inside the first.
    file = threeRegions (3840);
    const auto third = takeEvent (file, thirdRegion, 0, 0), second = takeEvent (file, secondRegion, 0, 0);
    holdTakes (file, secondRegion, { third, third });
    holdTakes (file, firstRegion, { second, second, second });
    document = readBack (file);
    EXPECT_EQ (positionsOf (document), (std::vector<std::int64_t> { 15360, 7680, 7680 }));
    EXPECT_EQ (document.regionsWithoutData, 3);
}

TEST (LogicTakeFolders, AnAliasPlaysTheNotesOfItsOriginal)
{
    auto file = threeRegions (3840);
    holdTakes (file, secondRegion, {});
    auto& alias = blockOf (file, logic::sequenceTag, secondRegion).payload;
    // Behind the padded name "R1": its original's index, 112 bytes on.
    ASSERT_TRUE (logic::write32 (alias, 16 + 2 + 2 + 112, thirdRegion >> 16));
    auto document = readBack (file);
    ASSERT_EQ (document.midiRegions.size(), 3u);
    EXPECT_EQ (document.midiRegions[1].position, 7680);
    EXPECT_EQ (document.midiRegions[1].notes, document.midiRegions[0].notes);

    // An empty region that is no alias stays empty.
    ASSERT_TRUE (logic::write32 (alias, 16 + 2 + 2 + 112, 0));
    document = readBack (file);
    ASSERT_EQ (document.midiRegions.size(), 3u);
    EXPECT_TRUE (document.midiRegions[1].notes.empty());
}
