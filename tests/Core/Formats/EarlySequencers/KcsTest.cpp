/*
 * Tests the KCS import in its three stages: recognising the bytes, reading them into a document
 * and converting that into a project tree with findings. Most cases build a Song, let write turn
 * it into bytes and compare what comes out. Broken files are made by patching a valid one, so that
 * one rule fails at a time. The conversion tests go through convert, which runs the reader first
 * and so depends on it.
 */
#include "Core/Formats/EarlySequencers/KcsConversion.h"
#include "Core/Formats/EarlySequencers/KcsReader.h"
#include "KcsBytes.h"
#include "TreeLook.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::kcs;
using tonvik::KcsContainer;

// Joins the findings into one string, so a single comparison checks codes, details, order and the
// absence of further findings.
std::string text (const std::vector<tonvik::ImportFinding>& findings)
{
    std::string out;
    for (const auto& f : findings)
        out += f.code + "=" + f.detail + "\n";
    return out;
}

// Hands over what the check asks for: at most the first 1544 bytes, the full size and a pointer to
// the last 8 bytes. 1544 is the 1536 bytes of index tables plus Tiger Cub's head of 8.
bool looksLike (const Bytes& bytes, KcsContainer container = KcsContainer::bare)
{
    return tonvik::looksLikeKcs (bytes.data(), std::min<std::size_t> (bytes.size(), 1544), bytes.size(),
                                 bytes.size() >= 8 ? bytes.data() + bytes.size() - 8 : nullptr, container);
}

tonvik::KcsRead read (const Bytes& bytes, KcsContainer container = KcsContainer::bare)
{
    return tonvik::readKcs (bytes.data(), bytes.size(), container);
}

// The notes carry a duration of 10 ticks, so they are complete without a note-off.
Part track (std::uint32_t index, std::size_t events)
{
    return { false, index, "", std::vector<Bytes> (events, note (0, 0, 60, 100, 10)) };
}

TEST (KcsReader, TheLayoutTestWantsEveryPoolEventInExactlyOneRange)
{
    const auto bare = write ({});
    EXPECT_EQ (bare.size(), 9424u);
    EXPECT_TRUE (looksLike (bare));

    // One whole event more than the tables account for: no range covers it.
    auto oneStray = bare;
    oneStray.insert (oneStray.end(), 6, 0);
    EXPECT_FALSE (looksLike (oneStray));

    // Track 0 holds events 0 to 9 and track 1 holds 10 to 12. Moving the start of track 1 to 5
    // puts events 5 to 9 in two ranges.
    auto overlap = write ({ { track (0, 10), track (1, 3) } });
    put32 (overlap, 512 + 4, 5);
    put32 (overlap, 1280 + 4, 12);
    EXPECT_FALSE (looksLike (overlap));
    // With track 1 starting at 11, event 10 belongs to no range.
    auto gap = write ({ { track (0, 10), track (1, 3) } });
    put32 (gap, 512 + 4, 11);
    put32 (gap, 1280 + 4, 12);
    EXPECT_FALSE (looksLike (gap));
    EXPECT_TRUE (looksLike (write ({ { track (0, 10), track (1, 3) } })));

    // A part is unused only when both its indexes are 0xFFFFFFFF; here the last index still says
    // 7.
    auto halfEmpty = write ({ { track (0, 8) } });
    put32 (halfEmpty, 512, 0xFFFFFFFF);
    put32 (halfEmpty, 1280, 7);
    EXPECT_FALSE (looksLike (halfEmpty));

    // A trailer's bytes are not pool events.
    auto trailed = write ({ { track (0, 2) } });
    // Three bytes, their count as a big-endian 3, then four closing bytes. These 11 bytes follow
    // 12 bytes of events and would not divide into events of six.
    trailed.insert (trailed.end(), { 1, 2, 3, 0, 0, 0, 3, 0x10, 0x28, 0x68, 0x59 });
    trailed[trailed.size() - 8] = 0;
    EXPECT_TRUE (looksLike (trailed));

    // The first two entries of the table become 72 and 0x6FF, while their last indexes stay
    // 0xFFFFFFFF and the pool is empty.
    auto otherFormat = bare;
    otherFormat[3] = 0x48;
    for (int i : { 0, 1, 2, 4, 5 })
        otherFormat[i] = 0;
    otherFormat[6] = 0x06;
    EXPECT_FALSE (looksLike (otherFormat));

    Song cub;
    cub.tigerCub = true;
    const auto wrapped = write (cub);
    EXPECT_TRUE (looksLike (wrapped, KcsContainer::tigerCub));
    EXPECT_FALSE (looksLike (wrapped));
    // The head now claims two bytes more than follow it.
    auto longer = wrapped;
    put32 (longer, 4, static_cast<std::uint32_t> (longer.size() - 8 + 2));
    EXPECT_FALSE (looksLike (longer, KcsContainer::tigerCub));

    // Both limits are tested one below: 1535 bytes of the index tables, then a file size of 9423.
    EXPECT_FALSE (tonvik::looksLikeKcs (bare.data(), 1535, bare.size(), nullptr, KcsContainer::bare));
    EXPECT_FALSE (tonvik::looksLikeKcs (bare.data(), 1536, 9423, nullptr, KcsContainer::bare));
}

TEST (KcsReader, TimingNamesAndParts)
{
    // Without a timing block the document falls back to a resolution of 24 and says so through
    // hasTiming.
    const auto none = read (write ({}));
    ASSERT_TRUE (none.document) << none.error;
    EXPECT_EQ (none.document->resolution, 24);
    EXPECT_FALSE (none.document->hasTiming);
    EXPECT_TRUE (none.document->tracks.empty());

    Song song;
    song.timing = std::make_pair (119.96f, std::uint16_t { 96 });
    // Both names test the clean-up: the tab stays, a byte outside ASCII becomes a question mark
    // and trailing spaces go. "Intro" with its three further bytes fills the 8-byte field exactly.
    song.parts = { { false, 3, "Bass\x09", { note (0, 1, 40, 90, 24) } }, { true, 7, "Intro\xE9  ", { note (0, 2, 50, 80, 12) } } };
    const auto timed = read (write (song));
    ASSERT_TRUE (timed.document) << timed.error;
    EXPECT_EQ (timed.document->resolution, 96);
    EXPECT_FLOAT_EQ (timed.document->tempo, 119.96f);
    ASSERT_EQ (timed.document->tracks.size(), 1u);
    EXPECT_EQ (timed.document->tracks[0].index, 3);
    EXPECT_EQ (timed.document->tracks[0].name, "Bass\t");
    ASSERT_EQ (timed.document->sequences.size(), 1u);
    EXPECT_EQ (timed.document->sequences[0].name, "Intro?");

    // The layout is still valid, so the error comes from the resolution of 100 and not from the
    // recognition.
    song.timing = std::make_pair (120.0f, std::uint16_t { 100 });
    const auto unknown = read (write (song));
    EXPECT_FALSE (unknown.document);
    EXPECT_EQ (unknown.error, "Zeitauflösung unbekannt");

    // 9430 bytes are the head and one event, but the tables list no part that owns it.
    const auto refused = read (Bytes (9430, 0xFF));
    EXPECT_EQ (refused.error, "keine KCS-Datei");
    EXPECT_EQ (read (Bytes (4, 0)).error, "keine KCS-Datei");
}

TEST (KcsReader, NotesEndByTheirDurationOrTheirNoteOff)
{
    // The deltas add up to the times 0, 10, 30, 30, 35, 36, 36 and 40. The note-off at 30 gives
    // the first note its length of 30. The note on channel 1 gets no note-off and is the one
    // counted as endless. The note of velocity 0 starts nothing, and the note-off for pitch 62
    // finds no waiting note.
    std::vector<Bytes> events { note (0, 0, 60, 100), note (10, 0, 60, 90, 96), off (20, 0, 60), note (0, 1, 60, 80), tempo (5, 1250),
                                note (1, 0, 61, 0), off (0, 2, 62), note (4, 0, 62, 70, 0x3FF) };
    Bytes pool;
    for (const auto& e : events)
        pool.insert (pool.end(), e.begin(), e.end());
    // The range is inclusive at both ends, hence the size minus one.
    const auto read = tonvik::readKcsEvents (pool.data(), 0, events.size() - 1);
    ASSERT_EQ (read.notes.size(), 3u);
    // The note-off after the note of 96 ticks ends the older waiting note.
    EXPECT_EQ (read.notes[0].time, 0u);
    EXPECT_EQ (read.notes[0].duration, 30u);
    EXPECT_EQ (read.notes[1].time, 10u);
    EXPECT_EQ (read.notes[1].duration, 96u);
    EXPECT_EQ (read.notes[2].duration, 0x3FFu);
    EXPECT_EQ (read.notes[2].pitch, 62);
    EXPECT_EQ (read.notesWithoutEnd, 1u);
    ASSERT_EQ (read.tempos.size(), 1u);
    EXPECT_EQ (read.tempos[0].time, 35u);
    EXPECT_EQ (read.tempos[0].value, 1250);
    // A range whose first index lies behind its last reads as empty.
    EXPECT_TRUE (tonvik::readKcsEvents (pool.data(), 2, 1).notes.empty());
}

// The song must be one the reader accepts, since the document is used right after the check.
tonvik::KcsConversion convert (const Song& song)
{
    const auto result = read (write (song), song.tigerCub ? KcsContainer::tigerCub : KcsContainer::bare);
    EXPECT_TRUE (result.document) << result.error;
    return tonvik::convertKcs (*result.document);
}

TEST (KcsConversion, TracksSequencesAndScenes)
{
    Song song;
    song.timing = std::make_pair (120.0f, std::uint16_t { 96 });
    // At 96 ticks per beat the first note starts at 48 / 96 = 0.5 and lasts 24 / 96 = 0.25, so its
    // clip ends at 0.75. The second note has neither duration nor note-off and is only counted.
    song.parts = { { false, 3, "Bass", { note (48, 2, 40, 127, 24), note (0, 0, 41, 64) } },
                   track (50, 12),
                   { true, 0, "", { note (0, 1, 50, 80, 12) } },
                   { true, 5, "Verse", { note (0, 1, 50, 80, 12) } } };
    const auto conversion = convert (song);
    ASSERT_TRUE (conversion.project);
    const auto& project = *conversion.project;
    EXPECT_EQ (attr (path (project, { "Application" }), "name"), "KCS");
    EXPECT_EQ (attr (path (project, { "Transport", "Tempo" }), "value"), "120");

    const auto* structure = path (project, { "Structure" });
    // Track 3 and the two sequences; track 50 is left out because its index is above 47.
    ASSERT_EQ (structure->children.size(), 3u);
    EXPECT_EQ (attr (&structure->children[0], "id"), "kcs_track_3");
    EXPECT_EQ (attr (&structure->children[0], "name"), "Bass");
    EXPECT_EQ (attr (&structure->children[1], "id"), "kcs_seq_0");
    EXPECT_EQ (attr (&structure->children[1], "name"), "(none)");

    const auto* clip = path (project, { "Arrangement", "Lanes", "Clips", "Clip" });
    EXPECT_EQ (attr (clip, "time"), "0");
    EXPECT_EQ (attr (clip, "duration"), "0.75");
    const auto first = noteOf (clip);
    EXPECT_EQ (attr (first, "time"), "0.5");
    EXPECT_EQ (attr (first, "duration"), "0.25");
    EXPECT_EQ (attr (first, "channel"), "2");
    EXPECT_EQ (attr (first, "vel"), "1");
    ASSERT_TRUE (first);
    EXPECT_EQ (xml (*first), R"(<Note time="0.5" duration="0.25" channel="2" key="40" vel="1"/>)") << "the channel comes before the key";

    const auto* scenes = path (project, { "Scenes" });
    ASSERT_EQ (scenes->children.size(), 2u);
    EXPECT_EQ (attr (&scenes->children[0], "id"), "kcs_scene_0");
    // The unnamed sequence has no name attribute in the structure, but its scene has an empty one.
    EXPECT_EQ (attr (&scenes->children[0], "name"), "");
    const auto* slot = path (scenes->children[1], { "Lanes", "ClipSlot" });
    EXPECT_EQ (attr (slot, "id"), "kcs_slot_5");
    EXPECT_EQ (attr (slot, "track"), "kcs_seq_5");

    // The count for tracks from 48 on is of their notes, 12, not of the one track.
    EXPECT_EQ (text (conversion.findings), "kcs_noten_ohne_ende=1\nkcs_sequenzen_als_szenen=2\nkcs_spuren_ab_48=12\nkcs_taktart_unbekannt=1\n");
}

TEST (KcsConversion, TheStartingTempoAndItsChanges)
{
    // A null tempo expects no Tempo element and the finding for an unknown tempo; 0 changes expect
    // no finding about changes. Events hold tenths, so 1250 is 125. At time 0 the last event wins,
    // over the timing block as well, and a 0 there leaves the tempo unknown. A change counts only
    // when the value differs: 120, 120, 130, 120 gives 2.
    const struct
    {
        const char* name;
        std::optional<float> timing;
        std::vector<Bytes> track0;
        const char* tempo;
        std::int64_t changes;
    } cases[] {
        { "track 0 at 0", 90.0f, { tempo (0, 1200), tempo (0, 1250), note (0, 0, 60, 100, 10) }, "125", 0 },
        { "track 0 of 0", 120.0f, { tempo (0, 0), note (0, 0, 60, 100, 10) }, nullptr, 0 },
        { "later changes", std::nullopt, { tempo (0, 1200), tempo (10, 1200), tempo (10, 1300), tempo (10, 1200), note (0, 0, 60, 100, 10) }, "120", 2 },
        { "changes without a start", std::nullopt, { tempo (10, 1200), tempo (10, 1200), tempo (10, 1300), note (0, 0, 60, 100, 10) }, nullptr, 2 },
        { "the timing block", 119.96f, { note (0, 0, 60, 100, 10) }, "120", 0 },
        { "a timing block past 999", 1200.0f, { note (0, 0, 60, 100, 10) }, nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        Song song;
        if (c.timing)
            song.timing = std::make_pair (*c.timing, std::uint16_t { 96 });
        song.parts = { { false, 0, "", c.track0 } };
        const auto conversion = convert (song);
        ASSERT_TRUE (conversion.project) << c.name;
        const auto* element = path (*conversion.project, { "Transport", "Tempo" });
        EXPECT_EQ (element != nullptr ? attr (element, "value") : "", c.tempo != nullptr ? c.tempo : "") << c.name;
        const auto findings = text (conversion.findings);
        EXPECT_EQ (findings.find ("kcs_tempo_unbekannt=1") != std::string::npos, c.tempo == nullptr) << c.name << findings;
        // Without expected changes the bare code is searched for, so the finding fails the test
        // whatever its count.
        const auto changes = c.changes > 0 ? "kcs_tempowechsel=" + std::to_string (c.changes) : "kcs_tempowechsel";
        EXPECT_EQ (findings.find (changes) != std::string::npos, c.changes > 0) << c.name << findings;
    }

    // Without track 0 the timing block's tempo is rounded to one decimal.
    Song song;
    song.timing = std::make_pair (119.96f, std::uint16_t { 96 });
    song.parts = { track (2, 1) };
    EXPECT_EQ (attr (path (*convert (song).project, { "Transport", "Tempo" }), "value"), "120");
}

TEST (KcsConversion, TigerCubAndSongsWithoutNotes)
{
    Song cub;
    cub.tigerCub = true;
    cub.parts = { track (1, 2) };
    const auto conversion = convert (cub);
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (attr (path (*conversion.project, { "Application" }), "name"), "Tiger Cub");
    EXPECT_EQ (path (*conversion.project, { "Scenes" }), nullptr);

    // Track 49 has complete notes but too high an index, and track 2 has only a note without an
    // end. Nothing is left to convert, and then the findings stay empty too.
    Song high;
    high.parts = { track (49, 3), { false, 2, "", { note (0, 0, 60, 100) } } };
    const auto none = convert (high);
    EXPECT_FALSE (none.project);
    EXPECT_TRUE (none.findings.empty());
}
} // namespace
