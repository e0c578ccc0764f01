/*
 * Tests the Sonar reader against projects made by the test writer, after first checking the
 * writer's own layout byte by byte. The tests then read both forms of the file and vary one part
 * at a time: tick bases, tempo and meter maps, markers, tracks and audio tables. Damage is handled
 * on two levels: a broken block tree refuses the file with an error, while an unreadable part is
 * left out or counted and the document still comes back. Several tests patch the written bytes at
 * computed offsets, so they depend on the layout checked at the start.
 */
#include "Core/Formats/Sonar/SonarBlocks.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Formats/Sonar/SonarWriter.h"
#include "Core/Bytes/LittleEndian.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
namespace w = tonvik::test::sonar;
using w::Bytes;

// Sets no expectation, so tests of refused files can look at the error themselves.
tonvik::SonarRead readOf (const Bytes& bytes)
{
    return tonvik::readSonar (bytes.data(), bytes.size());
}

// For projects that must be readable. A refusal is recorded with the reader's error, and the test
// goes on with an empty document.
tonvik::SonarDocument documentOf (const w::Project& project)
{
    auto read = readOf (w::write (project));
    EXPECT_TRUE (read.document) << read.error;
    return read.document ? std::move (*read.document) : tonvik::SonarDocument {};
}

// A second, independent look at what the writer makes: the heads nest as the layout says.
TEST (SonarWriter, WritesTheBlockLayoutOfBothForms)
{
    for (const bool newer : { true, false })
    {
        auto project = w::vocalAndKeys();
        project.newer = newer;
        const auto bytes = w::write (project);
        // The first 8 bytes hold the size of the project block. The banner block starts after the
        // 12-byte head and ends at the same place, so its size is h - 12.
        const auto h = tonvik::readLe64 (bytes.data());
        EXPECT_EQ (tonvik::readLe64 (bytes.data() + 12), h - 12);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes.data() + 24)), newer ? "Cakewalk_SONAR" : "Cakewalk SONAR");
        // The banner text starts at 24 and takes 14 characters and a zero, so the header group
        // starts at 39. Its kind word follows the 8-byte size at 47, and the upper half names the
        // kind.
        const auto group = tonvik::readLe64 (bytes.data() + 39);
        EXPECT_EQ (tonvik::readLe32 (bytes.data() + 47) >> 16, 0x1001u);
        // After the header group come 8 bytes, a 4-byte text length and the version text, which
        // puts the text at 39 + group + 12 = group + 51. The length n includes the closing zero,
        // so the body starts right after it and must end exactly at h.
        const auto n = tonvik::readLe32 (bytes.data() + 39 + group + 8);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes.data() + group + 51)), "26.0.3");
        const auto body = group + 51 + n;
        EXPECT_EQ (body + tonvik::readLe64 (bytes.data() + body), h);
        if (newer)
        {
            // The index follows the project block: a 12-byte head, a 4-byte count and entries of
            // 14 bytes, each with its block offset at byte 6. The older form has no index and ends
            // at h.
            const auto count = tonvik::readLe32 (bytes.data() + h + 12);
            EXPECT_EQ (h + 16 + 14 * count, bytes.size());
            for (std::uint32_t e = 0; e < count; ++e)
            {
                const auto offset = tonvik::readLe64 (bytes.data() + h + 16 + 14 * e + 6);
                EXPECT_LE (offset + tonvik::readLe64 (bytes.data() + offset), h);
            }
        }
        else
        {
            EXPECT_EQ (h, bytes.size());
        }
    }
}

// Reads the sample project in full, so a change in any table shows up here first. Only the marker
// texts are added.
TEST (SonarReader, ReadsTheNewerForm)
{
    auto project = w::vocalAndKeys();
    // The name is written in Latin-1, where 0xE9 is one byte, and must come back as UTF-8 with the
    // two bytes C3 A9.
    project.markers = std::vector<std::pair<std::uint32_t, std::string>> { { 1920, "Verse" }, { 3840, "Ch\xe9" } };
    const auto d = documentOf (project);
    EXPECT_EQ (d.version, "26.0.3");
    EXPECT_EQ (d.tickBase, 960u);
    EXPECT_EQ (d.timebase, 960u);
    EXPECT_EQ (d.headerTempo, 12000u);
    EXPECT_EQ (d.sampleRate, 44100u);
    EXPECT_TRUE (d.tempoMapFound);
    EXPECT_EQ (d.tempoCount, 1u);
    EXPECT_EQ (d.firstTempo, 12000u);
    EXPECT_TRUE (d.meterMapFound);
    EXPECT_EQ (d.meterNumerator, 4u);
    EXPECT_EQ (d.meterPower, 2u);
    ASSERT_EQ (d.tracks.size(), 2u);
    EXPECT_EQ (d.tracks[0].name, "Keys");
    EXPECT_EQ (d.tracks[1].name, "Vocal");
    EXPECT_FALSE (d.tracks[0].volume);
    EXPECT_EQ (d.tracks[1].volume, 0.7952755905511811);
    EXPECT_EQ (d.tracks[1].pan, 0.5);
    ASSERT_EQ (d.clips.size(), 2u);
    EXPECT_EQ (d.clips[1].track, 1u);
    EXPECT_FALSE (d.clips[0].early);
    // The reader hands out the clip's record bytes unchanged. Notes are not decoded at this stage.
    EXPECT_EQ (d.clips[0].data, w::midiRecord ({ 0, 3840, "Riff", { w::note (0, 60, 100, 480), w::note (960, 64, 90, 480) } }));
    ASSERT_EQ (d.markers.size(), 2u);
    EXPECT_EQ (d.markers[1].tick, 3840u);
    EXPECT_EQ (d.markers[1].name, "Ch\xc3\xa9");
    EXPECT_EQ (d.audioFiles, std::vector<std::string> { "Take 1.wav" });
    ASSERT_EQ (d.audioTags.size(), 1u);
    EXPECT_EQ (d.audioTags[0].tag, "TK01");
    EXPECT_EQ (d.audioPieces[0].pieces, (std::vector<tonvik::SonarAudioPiece> { { 1, 0, 0, 110250 } }));
    ASSERT_EQ (d.devices.size(), 1u);
    EXPECT_EQ (d.deviceBlobs.size(), 1u);
}

// The older form has no index, so tracks and clips must be found without one. Its clips are marked
// early.
TEST (SonarReader, ReadsTheOlderForm)
{
    auto project = w::vocalAndKeys();
    project.newer = false;
    project.timebase = 480;
    const auto d = documentOf (project);
    EXPECT_EQ (d.tickBase, 960u) << "480 is a tick basis of the older form";
    ASSERT_EQ (d.tracks.size(), 2u);
    EXPECT_EQ (d.tracks[1].name, "Vocal");
    ASSERT_EQ (d.clips.size(), 2u);
    EXPECT_TRUE (d.clips[0].early);
    EXPECT_EQ (d.clips[0].tickScale, 1.0);
    EXPECT_TRUE (d.devices.empty()) << "strips are index entries of the newer form";
}

TEST (SonarReader, TickBasesOfEachForm)
{
    // Kind and basis are judged together with the form: kind 0 with 480 gives 960 in the older
    // form but 0 in the newer one. A tick base of 0 means the pair isn't accepted, and the
    // document is still read.
    const struct
    {
        bool newer;
        std::uint32_t kind, basis, tickBase;
    } cases[] = {
        { true, 0, 960, 960 }, { true, 3, 240, 960 }, { true, 0, 480, 0 }, { true, 1, 960, 0 },
        { false, 0, 480, 960 }, { false, 3, 96, 960 }, { false, 0, 240, 0 },
    };
    for (const auto& c : cases)
    {
        w::Project project;
        project.newer = c.newer;
        project.timebaseKind = c.kind;
        project.timebase = c.basis;
        EXPECT_EQ (documentOf (project).tickBase, c.tickBase) << c.newer << " " << c.kind << " " << c.basis;
    }
}

TEST (SonarReader, TempoAndMeterMaps)
{
    // Each pair is the tempo first and then its position, the reverse of the marker pairs. With
    // twice set, an equal second map goes into the body, and even two identical maps leave the
    // choice open.
    const auto tempoOf = [] (std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos, bool twice = false)
    {
        w::Project project;
        project.tempos = tempos;
        if (twice)
            project.extraBody = w::tempoMap (tempos);
        return documentOf (project);
    };
    // Two entries of the same tempo count as two but aren't a change.
    const auto steady = tempoOf ({ { 12000, 0 }, { 12000, 1920 } });
    EXPECT_TRUE (steady.tempoMapFound);
    EXPECT_FALSE (steady.tempoChanges);
    EXPECT_EQ (steady.tempoCount, 2u);
    EXPECT_TRUE (tempoOf ({ { 12000, 0 }, { 9000, 1920 } }).tempoChanges);
    EXPECT_FALSE (tempoOf ({ { 12000, 0 } }, true).tempoMapFound) << "two candidates";
    EXPECT_FALSE (tempoOf ({ { 12000, 10 } }).tempoMapFound) << "first position not 0";
    EXPECT_FALSE (tempoOf ({ { 12000, 0 }, { 9000, 0 } }).tempoMapFound) << "positions not rising";

    // Each triple is the position, the numerator and the power of two of the denominator, so { 1,
    // 4, 2 } is 4/4 from position 1. The first entry must stand at 1, which is why { 2, 4, 2 }
    // gives no map.
    const auto meterOf = [] (std::vector<std::array<std::uint32_t, 3>> meters, std::uint32_t headerTempo = 12000)
    {
        w::Project project;
        project.meters = meters;
        project.headerTempo = headerTempo;
        return documentOf (project);
    };
    EXPECT_FALSE (meterOf ({ { 2, 4, 2 } }).meterMapFound);
    const auto changing = meterOf ({ { 1, 4, 2 }, { 5, 3, 2 } });
    EXPECT_TRUE (changing.meterChanges);
    EXPECT_EQ (changing.meterNumerator, 4u);
    // A map that disagrees with the header group is still reported as found, but its numerator is
    // withheld as 0.
    const auto unlikeHeader = meterOf ({ { 1, 3, 2 } });
    EXPECT_TRUE (unlikeHeader.meterMapFound);
    EXPECT_EQ (unlikeHeader.meterNumerator, 0u) << "the header group says 4/4";
    EXPECT_EQ (meterOf ({ { 1, 3, 2 } }, 0).meterNumerator, 3u) << "no header tempo, no comparison";
}

TEST (SonarReader, MarkersThatDoNotEndTheirBlockAreUnreadable)
{
    w::Project project;
    project.markers = std::vector<std::pair<std::uint32_t, std::string>> { { 0, "A" } };
    auto bytes = w::write (project);
    // Grow the marker block by 4 bytes past its last record.
    const auto blocks = tonvik::sonar::knownFields (std::vector<std::uint8_t> (bytes), 0, bytes.size(), 0x100c0000);
    ASSERT_EQ (blocks.size(), 1u);
    // The offsets found above hold only until the insertion below moves the bytes behind the
    // marker block. The size is therefore written first, and the 4 zero bytes go in at the block's
    // old end.
    w::writeAt (bytes, blocks[0].offset, blocks[0].size + 4, 8);
    bytes.insert (bytes.begin() + static_cast<std::ptrdiff_t> (blocks[0].offset + blocks[0].size), 4, 0);
    // Every size that holds the marker block grows too: project, banner, body; the index moves.
    for (const std::uint64_t at : { 0ull, 12ull })
        w::writeAt (bytes, at, tonvik::readLe64 (bytes.data() + at) + 4, 8);
    // The header group and the start of the body lie before the inserted bytes, so these offsets
    // are still right.
    const auto group = tonvik::readLe64 (bytes.data() + 39);
    const auto body = group + 51 + tonvik::readLe32 (bytes.data() + 39 + group + 8);
    w::writeAt (bytes, body, tonvik::readLe64 (bytes.data() + body) + 4, 8);
    // Read after the project size was raised, so h already points to the moved index.
    const auto h = tonvik::readLe64 (bytes.data());
    for (std::uint32_t e = 0; e < tonvik::readLe32 (bytes.data() + h + 12); ++e)
    {
        const auto at = h + 16 + 14 * e + 6;
        // Only blocks behind the marker block have moved. Its own entry and those before it keep
        // their offsets.
        if (const auto offset = tonvik::readLe64 (bytes.data() + at); offset > blocks[0].offset)
            w::writeAt (bytes, at, offset + 4, 8);
    }
    const auto read = readOf (bytes);
    ASSERT_TRUE (read.document) << read.error;
    // The record "A" is intact, yet no marker is returned: a block that doesn't end with its last
    // record is given up as a whole and counted.
    EXPECT_EQ (read.document->markersUnreadable, 1u);
    EXPECT_TRUE (read.document->markers.empty());
}

TEST (SonarReader, RefusesWhatIsNoSonarProjectOrACorruptTree)
{
    const auto good = w::write (w::vocalAndKeys());
    // Each case starts from a fresh copy of the good file with a single value overwritten, so the
    // error can only come from that value.
    const auto changed = [&] (std::size_t at, std::uint64_t value, int width)
    {
        auto bytes = good;
        w::writeAt (bytes, at, value, width);
        return bytes;
    };
    const auto h = tonvik::readLe64 (good.data());
    const auto group = tonvik::readLe64 (good.data() + 39);
    const auto body = group + 51 + tonvik::readLe32 (good.data() + 39 + group + 8);

    // The first clip container of the track "Keys", whose first child then overruns it.
    const auto keys = tonvik::readLe64 (good.data() + h + 16 + 14 * 1 + 6);
    // Skips the track's 12-byte head, 13 bytes of fields, the name group's 12-byte head, the
    // 4-byte name length and the 5 bytes of "Keys" with its zero.
    const auto container = keys + 12 + 13 + 12 + 4 + 5;

    // The cases follow the order of the file. Faults in the sizes and banner at the start mean the
    // file isn't recognised, while faults from the header group on are reported as a corrupt tree.
    // Kinds are changed at byte 10 of a head, the upper half of the kind word. The version length
    // 3 cuts "26.0.3" to "26.", which has no closing zero, and the index offset h - 4 leaves no
    // room for an 8-byte size.
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        { "63 bytes", Bytes (63, 0), "not a Cakewalk Sonar project" },
        { "first size past the end", changed (0, good.size() + 1, 8), "not a Cakewalk Sonar project" },
        { "banner of the other form", changed (24 + 8, ' ', 1), "not a Cakewalk Sonar project" },
        { "banner size", changed (12, h - 13, 8), "not a Cakewalk Sonar project" },
        { "header group of the wrong kind", changed (39 + 10, 0x1005, 2), "corrupt Sonar block tree" },
        { "version without its zero", changed (39 + group + 8, 3, 4), "corrupt Sonar block tree" },
        { "body of the wrong kind", changed (body + 10, 0x1003, 2), "corrupt Sonar block tree" },
        { "index entry with a nonzero word", changed (h + 16 + 4, 1, 2), "corrupt Sonar block tree" },
        { "index entry past the project", changed (h + 16 + 6, h - 4, 8), "corrupt Sonar block tree" },
        { "clip child overruns its container", changed (container + 12, 1000, 8), "corrupt Sonar block tree" },
    };
    for (const auto& c : cases)
    {
        const auto read = readOf (c.bytes);
        EXPECT_FALSE (read.document) << c.what;
        EXPECT_EQ (read.error, c.error) << c.what;
    }
    EXPECT_EQ (tonvik::readSonar (nullptr, 0).error, "not a Cakewalk Sonar project");
}

TEST (SonarReader, TracksOfTheIndexAndWhatTheyCost)
{
    w::Project project;
    project.tracks = { { "A", {} }, { "B", {} } };
    // The same block named again at an equal offset keeps its place: stable order, stable ids.
    project.extraBody = w::newerTrack ({ "C", {} });
    // Index kinds 2 and 5 both lead to tracks. Two entries for one block give two tracks, so the
    // result is A, B, C, C.
    project.extraIndex = { { 2, 0 }, { 5, 0 } };
    const auto d = documentOf (project);
    ASSERT_EQ (d.tracks.size(), 4u);
    EXPECT_EQ (d.tracks[2].name, "C");
    EXPECT_EQ (d.tracks[3].name, "C");

    w::Project badName;
    // The name group starts after the 12-byte head and 13 bytes of fields, and byte 10 of its own
    // head is the low byte of the kind's upper half. A track damaged there is counted as
    // unreadable and doesn't cost the document.
    auto track = w::newerTrack ({ "Lost", {} });
    track[12 + 13 + 10] = 0x05; // the name group's kind
    badName.extraBody = track;
    badName.extraIndex = { { 2, 0 } };
    EXPECT_EQ (documentOf (badName).unreadableTrackBlocks, 1u);

    // The clip scan of one block named over and over is cut off near 64 times the file's length.
    const auto bigTrack = w::newerTrack ({ "Big", { Bytes (4096, 0x11) } });
    // Strips carry their bulk in a plugin state rather than a clip, so that their scan is bounded
    // as well.
    const auto bigStrip = w::stripBlock ({ "Big", 1, { { w::vst2ClassId (1, 2), "Comp", 0, Bytes (4096, 0x11) } }, {}, {} });
    // Roughly, 20 entries scan 20 * 4 KB = 80 KB, well below 64 times a file of some 4 to 5 KB.
    // With 400 entries the scan would take about 1.6 MB, while the 400 * 14 = 5600 bytes of index
    // raise the limit only to around 640 KB. Going over it refuses the whole document.
    for (const auto& [block, entries, readable] : { std::tuple { bigTrack, 20, true }, std::tuple { bigTrack, 400, false },
                                                    std::tuple { bigStrip, 10, true }, std::tuple { bigStrip, 400, false } })
    {
        w::Project many;
        many.extraBody = block;
        for (int i = 0; i < entries; ++i)
            many.extraIndex.emplace_back (2, 0);
        const auto read = readOf (w::write (many));
        EXPECT_EQ (read.document.has_value(), readable) << entries;
        if (! readable)
        {
            EXPECT_EQ (read.error, "corrupt Sonar block tree");
        }
    }
}

TEST (SonarReader, AudioTables)
{
    auto project = w::vocalAndKeys();
    project.audioFiles = { "a.wav", "b.wav" };
    project.pieceLists = { { "P001", { { 1, 0, 0, 10 }, { 2, 10, 0, 10 } } }, { "P002", { { 2, 0, 5, 5 } } } };
    const auto d = documentOf (project);
    EXPECT_EQ (d.audioFiles, (std::vector<std::string> { "a.wav", "b.wav" }));
    ASSERT_EQ (d.audioPieces.size(), 2u);
    EXPECT_EQ (d.audioPieces[0].pieces.size(), 2u);
    EXPECT_EQ (d.audioTags[1].tag, "P002");
    // The index is the first number of the list's first piece, here the 2 of { 2, 0, 5, 5 }.
    EXPECT_EQ (d.audioTags[1].firstFileIndex, 2u);

    // The oversized list is ignored without refusing the file, since documentOf also expects a
    // document.
    auto tooMany = w::vocalAndKeys();
    tooMany.pieceLists = { { "BIG1", std::vector<std::array<std::uint32_t, 4>> (4097, { 1, 0, 0, 1 }) } };
    EXPECT_TRUE (documentOf (tooMany).audioPieces.empty()) << "4097 pieces is no piece list";

    // "fref" before "aud1": no tables.
    auto swapped = w::vocalAndKeys();
    // The sample's own tables are emptied so that the reversed pair of tags in the body is what
    // the reader has to judge.
    swapped.pieceLists.clear();
    swapped.audioFiles.clear();
    swapped.extraBody = Bytes { 'f', 'r', 'e', 'f', 0, 0, 0, 0, 'a', 'u', 'd', '1' };
    const auto none = documentOf (swapped);
    EXPECT_TRUE (none.audioFiles.empty());
    EXPECT_TRUE (none.audioTags.empty());
}

// Conversion stops at a zero byte or at the given length, whichever comes first, so the 'x' behind
// the zero is dropped. Each byte from 0x80 up becomes two bytes of UTF-8: 0xFF gives C3 BF.
TEST (SonarBlocks, Latin1AndVersionNumbers)
{
    const std::uint8_t text[] = { 'C', 'a', 0xE9, 0xFF, 0, 'x' };
    EXPECT_EQ (tonvik::sonar::latin1 (text, 6), "Ca\xc3\xa9\xc3\xbf");
    EXPECT_EQ (tonvik::sonar::latin1 (text, 2), "Ca");
    // Leading blanks are skipped and reading stops at the first character that isn't a digit. A
    // text that doesn't start with a number gives 0.
    const std::pair<const char*, std::uint32_t> versions[] = { { "26.0.3", 26 }, { "  32", 32 }, { "v1", 0 }, { "", 0 } };
    for (const auto& [version, number] : versions)
        EXPECT_EQ (tonvik::sonar::leadingNumber (version), number) << version;
}
} // namespace
