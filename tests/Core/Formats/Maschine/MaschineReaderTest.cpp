/*
 * Reads Maschine projects from bytes and checks the document that comes out, or the exact reason
 * why there is none. Most tests take the song project, change its description, write it to bytes
 * and read these back, so the writer in the shared helpers and the reader have to agree on the
 * format. A note with a value out of range costs just that note and is counted, whereas a fault in
 * the structure refuses the whole project. Two tests watch the cost of searching and how the
 * reader copes with misleading bytes.
 */
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Maschine/MaschineReader.h"
#include "Support/WorkGrowth.h"

#include <gtest/gtest.h>

#include <functional>

using namespace maschinebytes;

namespace
{
// The bytes are gone when this returns. A test that follows an offset back into the file, as for
// plugin states, has to keep the bytes itself.
tonvik::MaschineRead readProject (const Project& project)
{
    const auto bytes = file (project);
    return tonvik::readMaschine (bytes.data(), bytes.size());
}
} // namespace

TEST (MaschineReader, ReadsTheSongProject)
{
    const auto read = readProject (songProject());
    ASSERT_TRUE (read.document) << read.error;
    const auto& d = *read.document;
    EXPECT_EQ (d.version, "3.7.0");
    EXPECT_EQ (d.head.archiveVersion, 20);
    EXPECT_EQ (d.head.tempo, 120);
    EXPECT_EQ (d.head.numerator, 4);
    EXPECT_EQ (d.head.denominator, 4);
    ASSERT_EQ (d.patterns.size(), 2u);
    EXPECT_EQ (d.patterns[0].id, 2000);
    EXPECT_EQ (d.patterns[0].name, "P1");
    EXPECT_EQ (d.patterns[0].length, 3840);
    EXPECT_EQ (d.patterns[0].slots[1].sound, 1100);
    EXPECT_EQ (d.patterns[0].slots[1].list, 200);
    // A slot may name a sound without having a list; it then plays nothing.
    EXPECT_FALSE (d.patterns[0].slots[2].list);
    ASSERT_EQ (d.notes.size(), 3u);
    EXPECT_EQ (d.notes.at (100).size(), 3u);
    EXPECT_EQ (d.notes.at (200).size(), 2u);
    EXPECT_EQ (d.notes.at (200)[1].start, 2880);
    EXPECT_EQ (d.notes.at (100)[1].velocity, 127);
    ASSERT_EQ (d.sounds.size(), 2u);
    EXPECT_EQ (d.sounds.at (1000).name, "Kick");
    EXPECT_EQ (d.sounds.at (1100).name, "Snare");
    EXPECT_EQ (d.sounds.at (1000).samples, std::vector<std::string> { "/abs/kick.wav" });
    // The path is handed on as it is written, with its leading double slash.
    EXPECT_EQ (d.sounds.at (1100).samples, std::vector<std::string> { "//Samples/Snare.wav" });
    EXPECT_EQ (d.sounds.at (1000).volume, 0.75);
    EXPECT_EQ (d.sounds.at (1000).pan, 0.0);
    ASSERT_EQ (d.groups.size(), 1u);
    EXPECT_EQ (d.groups[0].sounds, (std::vector<std::int64_t> { 1000, 1100 }));
    EXPECT_EQ (d.groups[0].name, "Drums");
    EXPECT_EQ (d.groups[0].volume, 0.75);
    ASSERT_TRUE (d.scenes);
    ASSERT_EQ (d.scenes->size(), 1u);
    EXPECT_EQ ((*d.scenes)[0].id, 3000);
    EXPECT_EQ ((*d.scenes)[0].name, "Verse");
    EXPECT_EQ ((*d.scenes)[0].patterns, std::vector<std::int64_t> { 2000 });
    ASSERT_TRUE (d.sections);
    ASSERT_EQ (d.sections->size(), 1u);
    EXPECT_EQ ((*d.sections)[0].scene, 3000);
    // Two and a half times the pattern length: a section need not be a multiple of its pattern.
    EXPECT_EQ ((*d.sections)[0].length, 9600);
}

TEST (MaschineReader, ReasonTexts)
{
    struct Case
    {
        const char* what;
        std::function<void (Project&)> change;
        std::string error;
    };
    // Each change aims at one reason, and the full text is compared. The cases that repeat or
    // remove patterns also clear the scenes, which would otherwise refer to patterns by numbers
    // that no longer fit. In the case of 10001 placements, one section is long enough to repeat
    // the pattern of 3840 ticks 10001 times, one more than is allowed.
    const std::vector<Case> cases {
        { "version 21", [] (Project& p) { p.version = 21; }, "unknown Maschine version" },
        { "no events", [] (Project& p) { p.lists.clear(); }, "Maschine project without notes and audio" },
        { "duplicate pattern", [] (Project& p) { p.patterns[1].id = p.patterns[0].id; p.scenes.clear(); },
          "Maschine archive not readable: duplicate pattern" },
        { "list twice", [] (Project& p) { p.lists.push_back (p.lists[1]); }, "Maschine archive not readable: note list 200 found at 2 places" },
        { "list nowhere", [] (Project& p) { p.patterns[1].slots[1].list = 57; },
          "Maschine archive not readable: note list 57 found at 0 places" },
        { "clip events", [] (Project& p) { p.clipEvent = true; }, "Maschine archive not readable: clips in the song" },
        { "10001 placements", [] (Project& p) { p.sections = { { 3000, 3840 * 10001 } }; }, "Maschine archive not readable: song too long" },
        { "no pattern", [] (Project& p) { p.patterns.clear(); p.scenes.clear(); }, "Maschine archive not readable: no pattern" },
        { "group twice in a scene",
          [] (Project& p)
          {
              // The second pattern takes over the sounds of the first, with list 300 in slot 0. A
              // scene that names both would play two patterns in one group, and no such scene is
              // accepted.
              p.patterns[1].slots = p.patterns[0].slots;
              p.patterns[1].slots[0].list = 300;
              p.scenes[0].patterns = { 2000, 2100 };
          },
          "Maschine archive not readable: no scenes" },
        { "pattern state", [] (Project& p) { p.patterns[0].state = 256; }, "Maschine archive not readable: pattern state" },
        { "section of length 0", [] (Project& p) { p.sections[0].length = 0; }, "Maschine archive not readable: section length" },
    };
    for (const auto& c : cases)
    {
        auto project = songProject();
        c.change (project);
        const auto read = readProject (project);
        EXPECT_FALSE (read.document) << c.what;
        EXPECT_EQ (read.error, c.error) << c.what;
    }
}

TEST (MaschineReader, SongsUpToTenThousandPlacementsAndEmptySongs)
{
    auto project = songProject();
    // 9999 repeats and one more make 10000 placements, exactly the limit. The section without a
    // scene between them places nothing; if it counted, the song would be refused.
    project.sections = { { 3000, 3840 * 9999 }, { std::nullopt, 3840 }, { 3000, 3840 } };
    const auto read = readProject (project);
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_EQ (read.document->sections->size(), 3u);
    EXPECT_FALSE ((*read.document->sections)[1].scene);

    project.sections.clear();
    const auto empty = readProject (project);
    ASSERT_TRUE (empty.document) << empty.error;
    // A song without sections gives a list that is present and empty, which is different from
    // having no list.
    ASSERT_TRUE (empty.document->sections);
    EXPECT_TRUE (empty.document->sections->empty());
}

TEST (MaschineReader, OlderArchivesKeepNotesButHaveNoLevels)
{
    // Both versions lie below 20, with which the song project above does give volumes. Notes,
    // names and scenes must come out the same, and the levels must be absent rather than a
    // default.
    for (const int version : { 12, 19 })
    {
        auto project = songProject();
        project.version = version;
        const auto read = readProject (project);
        ASSERT_TRUE (read.document) << version << ": " << read.error;
        const auto& d = *read.document;
        EXPECT_EQ (d.notes.at (100).size(), 3u) << version;
        EXPECT_EQ (d.notes.at (200).size(), 2u) << version;
        EXPECT_FALSE (d.sounds.at (1000).volume) << version;
        EXPECT_FALSE (d.groups.at (0).volume) << version;
        EXPECT_EQ (d.sounds.at (1100).name, "Snare") << version;
        EXPECT_EQ (d.scenes->at (0).patterns, std::vector<std::int64_t> { 2000 }) << version;
    }
}

TEST (MaschineReader, BadNotesAreDroppedAndCounted)
{
    auto project = songProject();
    // Start 3000 comes after the list's last note at 2880, so the list stays sorted and just the
    // velocity, one above 127, is wrong.
    project.lists[1].notes.push_back ({ 3000, 240, 38, 128 });
    // A negative length. This note is in the other list, so the count of 2 below is a sum over
    // both lists.
    project.lists[0].notes.push_back ({ 100, -5, 36, 100 });
    const auto read = readProject (project);
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_EQ (read.document->unreadableNotes, 2);
    EXPECT_EQ (read.document->notes.at (200).size(), 2u);
}

TEST (MaschineReader, LaterListsKeepNotesOfEveryNumberWidth)
{
    // Numbers of one to eight bytes side by side, so that notes read in one go and notes read
    // number by number follow each other in one list.
    struct Case
    {
        Note note;
        bool kept;
    };
    // The starts never fall, since an unsorted list would not be recognised at all; equal starts,
    // as in the last two rows, are fine. The other values sit on the limits: a length of 0 or
    // 100000000 is kept and 100000001 is dropped, and key and velocity may reach 127 but not 128.
    // A dropped note must not disturb the ones after it.
    const std::vector<Case> cases {
        { { 0, 240, 36, 100 }, true },
        { { 960, 0, 0, 0 }, true },
        { { 1 << 20, 100000000, 127, 127 }, true },
        { { 1ll << 48, 100000001, 36, 100 }, false },
        { { 1ll << 50, 240, 128, 100 }, false },
        { { 1ll << 55, 240, 36, 128 }, false },
        { { 1ll << 56, 240, 36, 100 }, true },
        { { (1ll << 56) + 1, 1ll << 60, 36, 100 }, false },
        { { (1ll << 56) + 2, 480, 60, 1 }, true },
        { { (1ll << 56) + 2, 480, 61, 2 }, true },
    };
    for (const int version : { 12, 17, 20 })
    {
        auto project = songProject();
        project.version = version;
        // Holds the kept notes in their order, so a dropped note closes up and leaves no gap.
        std::vector<tonvik::MaschineNote> expected;
        project.lists[1].notes.clear();
        for (const auto& c : cases)
        {
            project.lists[1].notes.push_back (c.note);
            // The casts lose nothing, because a kept key or velocity is at most 127.
            if (c.kept)
                expected.push_back ({ c.note.start, c.note.length, static_cast<std::int32_t> (c.note.key),
                                      static_cast<std::int32_t> (c.note.velocity) });
        }
        const auto read = readProject (project);
        ASSERT_TRUE (read.document) << version << ": " << read.error;
        const auto& notes = read.document->notes.at (200);
        ASSERT_EQ (notes.size(), expected.size()) << version;
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].start, expected[i].start) << version << " note " << i;
            EXPECT_EQ (notes[i].length, expected[i].length) << version << " note " << i;
            EXPECT_EQ (notes[i].key, expected[i].key) << version << " note " << i;
            EXPECT_EQ (notes[i].velocity, expected[i].velocity) << version << " note " << i;
        }
        // The four rows marked false: two with too great a length, one with key 128 and one with
        // velocity 128.
        EXPECT_EQ (read.document->unreadableNotes, 4) << version;
    }
}

TEST (MaschineReader, UnsortedLaterListIsNoList)
{
    auto project = songProject();
    std::swap (project.lists[1].notes[0], project.lists[1].notes[1]);
    // Later lists are recognised by their shape. One that breaks the order is not reported as
    // unsorted but simply not found, and the project fails because a pattern still refers to it.
    EXPECT_EQ (readProject (project).error, "Maschine archive not readable: note list 200 found at 0 places");
}

TEST (MaschineReader, LaterListWhoseObjectNumbersDoNotRunOnIsNoList)
{
    // Each of a later note's four object numbers out of the run, the note otherwise read in one go.
    for (const int object : { 0, 1, 2, 3 })
    {
        auto project = songProject();
        project.wrongObject = Project::WrongObject { 1, 1, object };
        EXPECT_EQ (readProject (project).error, "Maschine archive not readable: note list 200 found at 0 places") << "object " << object;
    }
}

TEST (MaschineReader, AudioSamplesAndPlugins)
{
    auto project = songProject();
    project.sounds[1].audioSample = AudioSample { 1201, "/abs/loop.wav", 8 };
    // List 400 has no notes, just one audio event. It refers to the sample by the number 1201 and
    // has the greatest possible length, which stands for an uncut clip.
    project.lists.push_back ({ 400, {}, { { 0, 0, std::numeric_limits<std::int64_t>::max(), 1201 } } });
    // The pattern has to point to the new list, as the slots are what ties a list to a sound.
    project.patterns[1].slots[1].list = 400;
    Plugin instrument;
    instrument.identifier = "Acme:VST3:INSTR:0123456789ABCDEF0123456789abcdef";
    instrument.name = "Synth";
    instrument.slot = 1000 + 666;
    // A minimal preset: 4 bytes of mark, 4 of version, 32 of class id and 8 for the list's
    // position make 48, which is the position written. The list's mark and its count of 0 add 8,
    // hence the state length of 56 below.
    ByteList state;
    putRaw (state, "VST3");
    putU (state, 1, 4);
    putRaw (state, "0123456789ABCDEF0123456789abcdef");
    putU (state, 48, 8);
    putRaw (state, "List");
    putU (state, 0, 4);
    instrument.state = state;
    Plugin effect;
    effect.identifier = "Acme:VST:FX:1234";
    effect.name = "Echo";
    effect.enabled = false;
    ByteList chunk;
    // The number in front counts what follows: three fields of 4 bytes and 3 bytes of data, 15 in
    // all. The reader must step over the fields, so that the state is just the 3 bytes.
    putNumber (chunk, 3 + 12);
    putU (chunk, 1, 4);
    putU (chunk, 1, 4);
    putU (chunk, 3, 4);
    putRaw (chunk, "abc");
    effect.state = chunk;
    Plugin au;
    au.identifier = "Acme:AU:FX:12a";
    // Three plugins are written and two come back: the AU one gets no entry, and the others keep
    // their order.
    project.sounds[0].plugins = { au, instrument, effect };

    const auto bytes = file (project);
    const auto read = tonvik::readMaschine (bytes.data(), bytes.size());
    ASSERT_TRUE (read.document) << read.error;
    const auto& d = *read.document;
    ASSERT_EQ (d.audioSamples.count (1201), 1u);
    EXPECT_EQ (d.audioSamples.at (1201).sound, 1100);
    EXPECT_EQ (d.audioSamples.at (1201).path, "/abs/loop.wav");
    EXPECT_EQ (d.audioSamples.at (1201).beats, 8);
    EXPECT_TRUE (d.audioSamples.at (1201).playable);
    ASSERT_EQ (d.audioEvents.at (400).size(), 1u);

    ASSERT_EQ (d.plugins.size(), 2u);
    EXPECT_EQ (d.plugins[0].device.format, "vst3");
    EXPECT_EQ (d.plugins[0].device.role, "instrument");
    EXPECT_EQ (d.plugins[0].device.pluginId, "vst3:0123456789ABCDEF0123456789abcdef");
    EXPECT_EQ (d.plugins[0].device.vendor, "Acme");
    EXPECT_EQ (d.plugins[0].device.name, "Synth");
    EXPECT_EQ (d.plugins[0].device.enabled, true);
    EXPECT_EQ (d.plugins[0].slot, 1666);
    EXPECT_EQ (d.plugins[0].stateLength, 56u);
    // The start of a state counts from the payload, not from the file, so the payload's offset has
    // to be added before looking into the file bytes.
    EXPECT_EQ (bytes[d.payloadOffset + d.plugins[0].stateStart], 'V');
    EXPECT_EQ (d.plugins[1].device.pluginId, "vst2:1234");
    EXPECT_EQ (d.plugins[1].device.enabled, false);
    EXPECT_EQ (d.plugins[1].stateLength, 3u);
    // The first byte of the data itself, past the twelve bytes of fields in front of it.
    EXPECT_EQ (bytes[d.payloadOffset + d.plugins[1].stateStart], 'a');
}

TEST (MaschineReader, OverlappingSearchesSpendTheBudget)
{
    // Every group's name is searched from its sound to its pattern; with all sounds first and
    // all patterns after, those stretches overlap and the searches grow with the square.
    const auto projectOf = [] (int count)
    {
        // Gives each sound a pattern of its own, so there are as many groups as the count says.
        // The patterns share one note list, which keeps the notes from adding to the cost.
        Project project;
        project.lists = { { 100, { { 0, 240, 36, 100 } }, {} } };
        for (int i = 0; i < count; ++i)
        {
            Sound sound;
            sound.reference = 10000 + 10 * i;
            sound.name = "S";
            project.sounds.push_back (sound);
            Pattern pattern;
            pattern.id = 100000 + 100 * i;
            pattern.slots = { { sound.reference, 100 } };
            project.patterns.push_back (pattern);
        }
        project.scenes = { { 900000, "A", { 100000 } } };
        return project;
    };
    auto project = projectOf (4000);
    const auto read = readProject (project);
    // The reader gives up with a reason when its budget is spent, instead of searching on.
    EXPECT_EQ (read.error, "Maschine archive not readable: search too long");

    // Past the budget more groups cost only their reading; the square would take 64 times as long.
    const Project sizes[] = { project, projectOf (32000) };
    // The comparison picks index 0 for 4000 and 1 for 32000. Both projects are built beforehand,
    // so the measured work is writing the bytes and reading them.
    const auto growth = tonvik::test::workGrowth ([&] (long long count) { EXPECT_FALSE (readProject (sizes[count == 32000]).document); }, 4000, 32000);
    // Work in proportion to the size would grow 8 times and the square 64 times; 24 lies between
    // them and leaves room for uneven measurements.
    EXPECT_LT (growth, 24.0) << "eight times the groups";

    // The same layout with 50 groups is readable, which shows that the size and not the
    // arrangement spent the budget. The scene's pattern is the first one and survives the cut.
    project.sounds.resize (50);
    project.patterns.resize (50);
    EXPECT_TRUE (readProject (project).document);
}

TEST (MaschineReader, HostileBytesEndInAReason)
{
    // Ones and sound class encodings everywhere make every search try every place.
    ByteList payload = head (20, 120, 4, 2);
    // Begins like a note list with one note event, so the reader has something to follow before
    // the filler starts.
    putNumbers (payload, { listClass, 1, 0, 5, 0, 0, 1, 0, 0, 0, 0, 0, noteClass });
    putText (payload, noteEventName);
    for (int i = 0; i < 300000; ++i)
        putNumbers (payload, { 1, i % 7 == 0 ? 2 : 1 });
    const auto bytes = container (payload);
    const auto read = tonvik::readMaschine (bytes.data(), bytes.size());
    EXPECT_FALSE (read.document);
    // The search ends with the ordinary reason for a project without patterns, not with the one
    // for a spent budget.
    EXPECT_EQ (read.error, "Maschine archive not readable: no pattern");
}

TEST (MaschineReader, ContainerFaultsKeepTheirOwnTexts)
{
    // The length field says 16, and 8 + 4 + 4 bytes are there: a header with nothing behind it.
    ByteList sixteen;
    putU (sixteen, 16, 8);
    putU (sixteen, 1, 4);
    putRaw (sixteen, "hsin");
    // Faults of the container are told without the prefix that faults inside the archive carry.
    EXPECT_EQ (tonvik::readMaschine (sixteen.data(), sixteen.size()).error, "corrupt Maschine container");
    // The archive inside is that of the readable song project, so the wrong mark alone decides the
    // reason.
    const auto wrongMark = container (ArchiveWriter (songProject()).write(), "3.7.0", "2SAMJORQ");
    EXPECT_EQ (tonvik::readMaschine (wrongMark.data(), wrongMark.size()).error, "not a Maschine project");
}
