#include "Core/Formats/Logic/LogicOlderSong.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

/** A sequence's record of 814 bytes with its events; 06 8A at 698 mark it as one. */
Bytes sequence (const Bytes& events)
{
    auto r = record (814);
    r[698] = 0x06;
    r[699] = 0x8A;
    r.insert (r.end(), events.begin(), events.end());
    r.insert (r.end(), endRecord.begin(), endRecord.end());
    return r;
}

/** What an event sequence's record names: its number, the number of the folder it is a take
    of, its track's object, its length and the track rows behind it (object, place). */
struct SequenceFacts
{
    std::string name;
    std::uint32_t number = 0, owner = 0, object = 0, length = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rows;
};

Bytes sequence (const SequenceFacts& facts, const Bytes& events, std::uint8_t endFirstByte = 0xF1)
{
    auto r = sequence (events);
    std::copy (facts.name.begin(), facts.name.end(), r.begin() + 16);
    putLe (r, 596, facts.length, 4);
    putLe (r, 708, facts.number, 4);
    putLe (r, 740, facts.object, 4);
    putLe (r, 752, facts.owner, 4);
    Bytes rows;
    for (const auto& [object, place] : facts.rows)
    {
        Bytes row (60, 0);
        putLe (row, 0, 1, 2);
        putLe (row, 4, place, 4);
        putLe (row, 8, object, 4);
        rows.insert (rows.end(), row.begin(), row.end());
    }
    r.insert (r.begin() + 814, rows.begin(), rows.end());
    putLe (r, 0, 814 + rows.size(), 2);
    r[r.size() - 16] = endFirstByte;
    return r;
}

/** A region event of the arrangement or of a folder of takes. */
Bytes regionEvent (std::uint32_t ticks, std::uint16_t object, std::uint16_t sequenceNumber, std::uint8_t flags = 0)
{
    Bytes event (80, 0);
    event[0] = 0x20;
    putLe (event, 4, 34560 + ticks, 4);
    event[12] = flags;
    putLe (event, 16, object, 2);
    putLe (event, 32, sequenceNumber, 2);
    return event;
}

Bytes noteEvent (std::uint32_t ticks, std::uint8_t pitch, std::uint32_t length)
{
    auto note = unit ({ { 0, 0x90 }, { 11, 100 }, { 12, pitch }, { 15, 0x81 } });
    putLe (note, 4, 38400 + ticks, 4);
    auto rest = unit ({ { 0, 0x40 }, { 7, 0x89 } });
    putLe (rest, 12, length, 4);
    note.insert (note.end(), rest.begin(), rest.end());
    return note;
}

Bytes joined (const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

Bytes environmentObject (std::uint32_t number, const std::string& name)
{
    auto r = record (954);
    r[2] = r[3] = 0x40;
    putLe (r, 16, number, 4);
    std::copy (name.begin(), name.end(), r.begin() + 158);
    return r;
}

/** A record of the mixer: its kind at 4, 34 12 at 10 and a text at `textAt`. */
Bytes mixerRecord (std::uint16_t size, std::uint16_t kind, std::size_t textAt, const std::string& text)
{
    auto r = record (size);
    putLe (r, 4, kind, 2);
    putLe (r, 10, 0x1234, 2);
    std::copy (text.begin(), text.end(), r.begin() + static_cast<std::ptrdiff_t> (textAt));
    return r;
}

/** A channel strip with its pan byte at 89 and its fader (90 is unity) at 119. */
Bytes strip (std::uint16_t kind, const std::string& name, std::uint8_t pan = 64, std::uint8_t fader = 90)
{
    auto r = mixerRecord (196, kind, 60, " " + name);
    r[89] = pan;
    r[119] = fader;
    return r;
}

/** One of Logic's own plug-ins in insert place `place`, switched off where said. */
Bytes pluginSlot (const std::string& name, std::uint8_t place, bool off = false)
{
    auto r = mixerRecord (600, 1, 120, name);
    r[6] = place;
    r[112] = off ? 1 : 0;
    const std::string code = "GAME";
    std::copy (code.begin(), code.end(), r.begin() + 132);
    return r;
}

TEST (LogicOlderSong, TempoSignatureAndKeyComeFromTheFirstSequencesPastOtherRecords)
{
    auto song = olderSong ({ sequence ({}), sequence (tempoEvents (240)), record (24), sequence (signatureEvents (6, 3, 0x10 | 7)), record (600) });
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
    EXPECT_TRUE (document.tracks.empty()) << "no arrangement lists any";
}

/** Two instrument tracks and an audio track; the mixer row of place 0 is no track. The first
    track's region is a folder of two takes, the second of which plays; the audio track's object
    has no strip of its name. */
Bytes arrangedSong()
{
    const SequenceFacts arrangement { "Undo", 4, 4, 0x10, 122880, { { 0x90, 4 }, { 0x15C, 12 }, { 0x94, 20 }, { 0x8C, 0 } } };
    return olderSong ({
        sequence (tempoEvents (240)), sequence (signatureEvents (4, 2, 7)), environmentObject (0x90, "Inst 1"),
        environmentObject (0x15C, "Inst 2"), environmentObject (0x94, "Audio 9"), strip (0x43, "Inst 1", 0), record (44),
        mixerRecord (144, 5, 16, "Grand Piano.cst"), pluginSlot ("Piano", 0), pluginSlot ("Equalizer", 10, true), strip (0x43, "Inst 2"),
        pluginSlot ("Chorus", 6), strip (0x40, "Audio 1"), mixerRecord (144, 5, 16, "Male Basic.cst"),
        sequence (arrangement, joined ({ regionEvent (0, 0x90, 0x58), regionEvent (3840, 0x15C, 0x10), regionEvent (0, 0x15C, 0x77) })),
        sequence ({ "Grand Piano", 0, 4, 0x90, 3840, {} }, joined ({ regionEvent (0, 0x90, 0x14, 0x10), regionEvent (960, 0x90, 0x18) })),
        sequence ({ "Take 1", 0x14, 0x58, 0x90, 1920, {} }, noteEvent (0, 60, 480)),
        sequence ({ "Take 2", 0x18, 0x58, 0x90, 1920, {} }, joined ({ noteEvent (0, 62, 240), noteEvent (480, 64, 240) })),
        sequence ({ "Bass Line", 0x10, 4, 0x15C, 7680, {} }, noteEvent (960, 40, 960), 0x00),
    });
}

TEST (LogicOlderSong, TracksComeFromTheArrangementsRowsWithTheirStripsAndRegions)
{
    const auto song = arrangedSong();
    const auto read = logic::readOlderSong (song.data(), song.size());
    ASSERT_EQ (read.error, "");
    const auto& document = *read.document;

    ASSERT_EQ (document.tracks.size(), 2u);
    EXPECT_EQ (document.tracksUnreadable, 1) << "the audio track without a strip";
    const auto& piano = document.tracks[0];
    EXPECT_EQ (piano.object, 0x90u);
    EXPECT_EQ (piano.name, "Grand Piano") << "named by its strip's settings";
    EXPECT_EQ (piano.kind, logic::TrackKind::instrument);
    EXPECT_EQ (piano.volume, 1.0);
    EXPECT_EQ (piano.pan, 0.0) << "panned hard left";
    ASSERT_EQ (piano.plugins.size(), 2u);
    EXPECT_EQ (piano.plugins[0].name, "Piano");
    EXPECT_TRUE (piano.plugins[0].instrument);
    EXPECT_TRUE (piano.plugins[0].builtIn);
    EXPECT_EQ (piano.plugins[1].name, "Equalizer");
    EXPECT_EQ (piano.plugins[1].slot, 10u);
    EXPECT_FALSE (piano.plugins[1].enabled);
    EXPECT_EQ (document.tracks[1].name, "Inst 2") << "no settings: the object's name";
    ASSERT_EQ (document.tracks[1].plugins.size(), 1u);
    EXPECT_FALSE (document.tracks[1].plugins[0].instrument) << "an effect in a place other than 0";

    ASSERT_EQ (document.midiRegions.size(), 2u);
    const auto& take = document.midiRegions[0];
    EXPECT_EQ (take.name, "Take 2");
    EXPECT_EQ (take.trackObject, 0x90u);
    EXPECT_EQ (take.position, 960);
    EXPECT_EQ (take.length, 1920u);
    ASSERT_EQ (take.notes.size(), 2u);
    EXPECT_EQ (take.notes[1], (logic::Note { 480, 64, 100, 240, 0 }));
    const auto& bass = document.midiRegions[1];
    EXPECT_EQ (bass.name, "Bass Line");
    EXPECT_EQ (bass.trackObject, 0x15Cu);
    EXPECT_EQ (bass.position, 3840);
    ASSERT_EQ (bass.notes.size(), 1u) << "its end record begins with 00";
    EXPECT_EQ (bass.notes[0].pitch, 40);
    EXPECT_EQ (document.regionsWithoutData, 1) << "the region of a sequence that is not there";
    EXPECT_EQ (document.eventsNotRead, 0);
}

TEST (LogicOlderSong, ARecordMarkedWithED99TakesItsSizeFromItsSecondWord)
{
    // A group whose size does not fit in 16 bits; the track list behind it is still found.
    Bytes group (70000, 0);
    putLe (group, 0, 0xED99, 2);
    putLe (group, 4, group.size(), 4);
    const auto song = olderSong ({ sequence (tempoEvents (120)), group, environmentObject (0x48, "Audio 1"), strip (0x40, "Audio 1"),
                                   sequence ({ "Undo", 4, 4, 0x10, 0, { { 0x48, 8 } } }, {}) });
    const auto read = logic::readOlderSong (song.data(), song.size());
    ASSERT_TRUE (read.document.has_value());
    ASSERT_EQ (read.document->tracks.size(), 1u);
    EXPECT_EQ (read.document->tracks[0].kind, logic::TrackKind::audio);
    EXPECT_EQ (read.document->tracks[0].name, "Audio 1");
}

/** An audio file's record numbered `number`: the file's description 8 bytes in (its name at 16,
    "LFUA" at 528, its type at 984 with the folder 318 bytes before it and the frames, rate,
    channels and bits 12, 20, 24 and 26 bytes behind it), then one region from 1106 on. */
Bytes audioFileRecord (std::uint16_t number, const std::string& name, std::uint32_t regionStart, std::uint32_t regionLength)
{
    auto r = record (1106 + 712);
    putLe (r, 2, number, 2);
    putLe (r, 16, name.size(), 2);
    for (std::size_t i = 0; i < name.size(); ++i)
        r[18 + 2 * i] = static_cast<std::uint8_t> (name[i]);
    const std::string tag = "LFUA", type = "ffac", folder = "/Library/Loops";
    std::copy (tag.begin(), tag.end(), r.begin() + 528);
    std::copy (type.begin(), type.end(), r.begin() + 984);
    std::copy (folder.begin(), folder.end(), r.begin() + 984 - 318);
    putLe (r, 984 + 12, 88200, 4);
    putLe (r, 984 + 20, 44100, 4);
    putLe (r, 984 + 24, 2, 2);
    putLe (r, 984 + 26, 16, 2);
    putLe (r, 1106 + 6, regionStart, 4);
    putLe (r, 1106 + 22, regionLength, 4);
    const std::string regionName = "Loop";
    std::copy (regionName.begin(), regionName.end(), r.begin() + 1106 + 74);
    return r;
}

Bytes audioRegionEvent (std::uint32_t ticks, std::uint16_t object, std::uint32_t file, std::uint32_t region, std::uint8_t flags = 0)
{
    auto event = regionEvent (ticks, object, 0, flags);
    event[0] = 36;
    putLe (event, 40, region, 4);
    putLe (event, 44, file, 4);
    return event;
}

/** An audio track with three regions: one of file 8's region 0, one of a region file 8 does not
    hold, muted, and one of a file without its record. GarageBand marks some sequences, this
    arrangement among them, with 00 8A. */
Bytes loopSong()
{
    auto arrangement = sequence ({ "Undo", 4, 4, 0x10, 0, { { 0x48, 8 } } },
                                 joined ({ audioRegionEvent (3840, 0x48, 8, 0), audioRegionEvent (7680, 0x48, 8, 5, 1), audioRegionEvent (0, 0x48, 0x30, 0) }));
    arrangement[698] = 0;
    return olderSong ({ sequence (tempoEvents (120)), environmentObject (0x48, "Audio 1"), strip (0x40, "Audio 1"),
                        audioFileRecord (8, "Loop.caf", 100, 44100), arrangement });
}

TEST (LogicOlderSong, AudioRegionsComeWithTheFilesTheirRecordsDescribe)
{
    const auto song = loopSong();
    const auto read = logic::readOlderSong (song.data(), song.size());
    ASSERT_EQ (read.error, "");
    const auto& document = *read.document;
    ASSERT_EQ (document.tracks.size(), 1u);
    EXPECT_EQ (document.tracks[0].kind, logic::TrackKind::audio);

    ASSERT_EQ (document.audioRegions.size(), 2u);
    const auto& loop = document.audioRegions[0];
    EXPECT_EQ (loop.trackObject, 0x48u);
    EXPECT_EQ (loop.position, 3840);
    EXPECT_EQ (loop.name, "Loop");
    EXPECT_EQ (loop.sourceStart, 100u);
    EXPECT_EQ (loop.sourceLength, 44100u);
    EXPECT_FALSE (loop.muted);
    ASSERT_TRUE (loop.file.has_value());
    EXPECT_EQ (*loop.file, (logic::AudioFile { "Loop.caf", "/Library/Loops", "caf", 0, 88200, 44100, 2, 16 }));
    // A region the file does not hold plays the file's first, muted as its event says.
    EXPECT_EQ (document.audioRegions[1].position, 7680);
    EXPECT_EQ (document.audioRegions[1].sourceLength, 44100u);
    EXPECT_TRUE (document.audioRegions[1].muted);
    EXPECT_EQ (document.regionsWithoutLength, 1) << "a file without its record";
    EXPECT_EQ (document.eventsNotRead, 0);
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

    // Every cut of a whole song reads or fails, never past its end, and so does every song with
    // one of its bytes changed.
    for (std::size_t size = 0; size <= whole.size(); size += 7)
        (void) logic::readOlderSong (whole.data(), size);
    for (const auto& song : { arrangedSong(), loopSong() })
        for (std::size_t at = 3716; at < song.size(); ++at)
            for (const std::uint8_t value : { 0x00, 0xFF })
            {
                auto changed = song;
                changed[at] = value;
                const auto read = logic::readOlderSong (changed.data(), changed.size());
                EXPECT_NE (read.document.has_value(), ! read.error.empty());
            }
}
} // namespace
