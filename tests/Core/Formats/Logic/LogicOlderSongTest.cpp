#include "Core/Formats/Logic/LogicOlderSong.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace
{
namespace logic = tonvik::logic;
using Bytes = std::vector<std::uint8_t>;

void putLe (Bytes& bytes, std::size_t at, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * i));
}

Bytes unit (std::initializer_list<std::pair<std::size_t, std::uint8_t>> set)
{
    Bytes u (16, 0);
    for (const auto& [at, value] : set)
        u[at] = value;
    return u;
}

const Bytes endRecord = unit ({ { 0, 0xF1 }, { 4, 0xFF }, { 5, 0xFF }, { 6, 0xFF }, { 7, 0x3F } });

/** A record of the given fixed size, its size in its first two bytes. */
Bytes record (std::uint16_t size)
{
    Bytes r (size, 0);
    putLe (r, 0, size, 2);
    return r;
}

/** A tempo event at the start: kind 60, position 38400, 7F at 12, the tempo times 10000 at 16. */
Bytes tempoEvents (double bpm)
{
    auto first = unit ({ { 0, 0x60 }, { 12, 0x7F } });
    putLe (first, 4, 38400, 4);
    auto second = unit ({ { 7, 0x80 } });
    putLe (second, 0, static_cast<std::uint64_t> (bpm * 10000), 4);
    Bytes events = first;
    events.insert (events.end(), second.begin(), second.end());
    return events;
}

/** The base signature (its position left empty, as GarageBand writes it) and the key event. */
Bytes signatureEvents (std::uint8_t numerator, std::uint8_t power, std::uint8_t keyCode)
{
    Bytes events;
    for (const auto& u : { unit ({ { 0, 0x30 }, { 11, power }, { 12, numerator } }), unit ({ { 7, 0x88 } }), unit ({ { 7, 0x88 } }),
                           unit ({ { 0, 0x32 }, { 12, keyCode } }), unit ({ { 7, 0x88 } }) })
        events.insert (events.end(), u.begin(), u.end());
    return events;
}

/** Settings, a rising table, then the records, each sequence record followed by its events. */
Bytes olderSong (const std::vector<Bytes>& records)
{
    Bytes song (3716, 0);
    for (std::size_t i = 0; i < 4; ++i)
        song[i] = std::array<std::uint8_t, 4> { 0x23, 0x47, 0xC0, 0xAB }[i];
    for (std::uint32_t value : { 0x0E94u, 0x0E94u, 0x0E98u, 0x0F00u })
    {
        song.resize (song.size() + 4);
        putLe (song, song.size() - 4, value, 4);
    }
    for (const auto& r : records)
        song.insert (song.end(), r.begin(), r.end());
    return song;
}

/** A track's name chunk of the given kind; `sizeAgain` stands at byte 20, the size itself there. */
Bytes nameChunk (const std::string& name, std::uint16_t kind, std::optional<std::uint32_t> sizeAgain = std::nullopt)
{
    Bytes chunk (98, 0);
    chunk.insert (chunk.end(), name.begin(), name.end());
    chunk.resize (chunk.size() + 6, 0);
    const auto size = static_cast<std::uint32_t> (chunk.size());
    putLe (chunk, 0, size, 4);
    putLe (chunk, 16, 98, 4);
    putLe (chunk, 20, sizeAgain.value_or (size), 4);
    putLe (chunk, 24, kind, 2);
    chunk[27] = 1;
    return chunk;
}

Bytes sequence (const Bytes& events)
{
    auto r = record (814);
    r.insert (r.end(), events.begin(), events.end());
    r.insert (r.end(), endRecord.begin(), endRecord.end());
    return r;
}

TEST (LogicOlderSong, TempoSignatureAndKeyComeFromTheFirstSequencesPastOtherRecords)
{
    // Name chunks lie among records whose sizes are not known; a head that disagrees with
    // itself, or a kind of chunk other than a name's, names no track.
    auto song = olderSong ({ sequence ({}), sequence (tempoEvents (240)), record (24), sequence (signatureEvents (6, 3, 0x10 | 7)),
                             record (600), nameChunk ("Grand Piano", 0x14), Bytes (7, 0xEE), nameChunk ("Not a track", 0x11, 999),
                             nameChunk ("State", 0x12), nameChunk ("Horn Section", 0x11) });
    const auto read = logic::readOlderSong (song.data(), song.size());
    ASSERT_EQ (read.error, "");
    ASSERT_TRUE (read.document.has_value());
    const auto& document = *read.document;
    ASSERT_EQ (document.tempo.size(), 1u);
    EXPECT_DOUBLE_EQ (document.tempo.front().bpm, 240.0);
    EXPECT_EQ (document.tempo.front().position, 0u);
    ASSERT_EQ (document.signatures.size(), 1u);
    EXPECT_EQ (document.signatures.front().numerator, 6);
    EXPECT_EQ (document.signatures.front().denominator, 8);
    ASSERT_TRUE (document.key.has_value());
    EXPECT_EQ (*document.key, (logic::Key { 0, true }));
    std::vector<std::string> names;
    for (const auto& track : document.tracks)
        names.push_back (track.name);
    EXPECT_EQ (names, (std::vector<std::string> { "Grand Piano", "Horn Section" }));
    ASSERT_EQ (document.tracks.size(), 2u);
    EXPECT_NE (document.tracks[0].object, document.tracks[1].object) << "tracks kept apart";
    EXPECT_TRUE (document.midiRegions.empty());
}

TEST (LogicOlderSong, DamagedSongsGiveAPlainReasonAndNoCrash)
{
    const auto whole = olderSong ({ sequence (tempoEvents (120)), sequence (signatureEvents (4, 2, 7)) });
    const auto cutInTempo = Bytes (whole.begin(), whole.begin() + 3716 + 16 + 814 + 8);
    auto zeroSize = whole;
    putLe (zeroSize, 3716 + 16, 0, 2);
    const auto noTempo = olderSong ({ sequence (signatureEvents (4, 2, 7)), record (24) });
    auto badMagic = whole;
    badMagic[0] = 0;

    const struct
    {
        const char* name;
        Bytes bytes;
        std::string error;
    } cases[] = {
        { "empty", {}, "older song: no event sequence after the song's settings" },
        { "wrong magic", badMagic, "older song: no event sequence after the song's settings" },
        { "no sequence record after the table", zeroSize, "older song: no event sequence after the song's settings" },
        { "cut inside the first sequence", cutInTempo, "older song: no event sequence after the song's settings" },
        { "no tempo sequence", noTempo, "older song: no tempo sequence" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = logic::readOlderSong (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (read.error, c.error);
        EXPECT_FALSE (read.document.has_value());
    }

    // Cut inside the signature's events, the tempo still reads.
    const auto cutInSignature = Bytes (whole.begin(), whole.end() - 20);
    const auto tempoOnly = logic::readOlderSong (cutInSignature.data(), cutInSignature.size());
    ASSERT_TRUE (tempoOnly.document.has_value());
    EXPECT_EQ (tempoOnly.document->tempo.size(), 1u);
    EXPECT_TRUE (tempoOnly.document->signatures.empty());

    // Every cut of a whole song reads or fails, never past its end.
    for (std::size_t size = 0; size <= whole.size(); size += 7)
        (void) logic::readOlderSong (whole.data(), size);
}
} // namespace
