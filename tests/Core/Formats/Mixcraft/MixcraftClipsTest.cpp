/*
 * Builds small Mixcraft files in memory, reads them back and checks the clip lanes, audio
 * references and counted findings that come out. Most tests go through clipsOf, which chains
 * writer, reader and convertClips; a clip that cannot be carried over shows up as a missing lane
 * and a count under its code. The last two tests run the whole conversion and then
 * applyMixcraftAudio, which needs one resolution for each reference and changes the project tree
 * in place. Stored positions count 500 to the beat, so many expected numbers are a stored value
 * divided by 500.
 */
#include "Core/Formats/Mixcraft/MixcraftAudio.h"
#include "Core/Formats/Mixcraft/MixcraftClips.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "Core/Bytes/NumberText.h"
#include "MixcraftWriter.h"

#include <gtest/gtest.h>

namespace
{
namespace w = tonvik::test::mixcraft;
using tonvik::XmlNode;

// A failed read is reported and then yields an empty document, so the calling test goes on to its
// own checks instead of reading through an empty optional.
tonvik::MixcraftDocument documentOf (const std::vector<w::Bytes>& blocks)
{
    const auto bytes = w::file (blocks);
    auto read = tonvik::readMixcraft (bytes.data(), bytes.size());
    EXPECT_EQ (read.error, "");
    return read.document ? std::move (*read.document) : tonvik::MixcraftDocument {};
}

struct Clips
{
    std::vector<XmlNode> lanes;
    std::vector<tonvik::MixcraftConversion::AudioReference> references;
    tonvik::mixcraft::FindingCounter counter;

    // Gives 0 for a code that was never counted, so tests can ask for absence and presence in the
    // same way.
    std::int64_t count (const std::string& code) const
    {
        const auto found = counter.find (code);
        return found == counter.end() ? 0 : found->second;
    }

    // Null when the lane or clip does not exist. `attribute` accepts that null, but a test that
    // dereferences the clip has to assert it first.
    const XmlNode* clip (std::size_t lane = 0, std::size_t index = 0) const
    {
        if (lane >= lanes.size() || index >= lanes[lane].children.size())
            return nullptr;
        return &lanes[lane].children[index];
    }
};

Clips clipsOf (const std::vector<w::Bytes>& blocks)
{
    Clips clips;
    tonvik::mixcraft::convertClips (documentOf (blocks), clips.lanes, clips.references, clips.counter);
    return clips;
}

// A missing node and a missing attribute both give "(none)", so a lost clip appears as a failed
// comparison with a readable text rather than a crash.
std::string attribute (const XmlNode* node, const std::string& name)
{
    const auto* value = node != nullptr ? node->findAttribute (name) : nullptr;
    return value != nullptr ? *value : "(none)";
}

/** Base tempo 120 with a change to 60 at `beat`. */
w::Bytes tempoChangeAt (double beat)
{
    return w::markers ({ { 0, 120, 4, 4, true, true, "" }, { beat * 500, 60, 4, 4, true, false, "" } });
}

TEST (MixcraftClips, AClipAfterATempoChangeIsScaledByIt)
{
    w::MidiClip midi;
    // The start stays at 4000 / 500 = 8 beats although the tempo halves at beat 4. The loop end is
    // scaled: 1000 / 500 = 2, times 120 / 60, gives 4.
    midi.start = 8 * 500;
    midi.loopEnd = 1000;
    const auto clips = clipsOf ({ tempoChangeAt (4), w::track (false, "K"), w::midiClip (midi) });
    const auto* clip = clips.clip();
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (attribute (clip, "time"), "8");
    EXPECT_EQ (attribute (clip, "duration"), "4");
    EXPECT_EQ (attribute (clip, "loopEnd"), "4");
    EXPECT_EQ (attribute (&clips.lanes[0], "track"), "mixcraft_track_0");
    EXPECT_EQ (attribute (&clips.lanes[0], "timeUnit"), "beats");
}

TEST (MixcraftClips, ACrossedTempoChangeDropsMidiButKeepsAudio)
{
    w::MidiClip midi;
    midi.start = 2 * 500;
    midi.length = midi.loopEnd = 2000;
    w::AudioClip audio;
    audio.start = 2 * 500;
    audio.length = 2000;
    // Both clips cover beats 2 to 6 and so cross the change at 5. Each is counted, but only the
    // audio clip gets a lane.
    const auto crossed = clipsOf ({ tempoChangeAt (5), w::track (false, "K"), w::midiClip (midi), w::track (true, "A"), w::audioClip (audio) });
    EXPECT_EQ (crossed.count ("mixcraft_clip_ueber_tempowechsel"), 2);
    ASSERT_EQ (crossed.lanes.size(), 1u);
    EXPECT_EQ (attribute (&crossed.lanes[0], "track"), "mixcraft_track_1");
    // 3 beats at 120, then one source beat at half the speed.
    EXPECT_EQ (attribute (crossed.clip(), "duration"), "5");
    ASSERT_EQ (crossed.references.size(), 1u);
    // Counts the lanes that were made, not the tracks: the audio is on the second track, yet its
    // lane is the first. applyMixcraftAudio finds the clip through this index.
    EXPECT_EQ (crossed.references[0].laneIndex, 0u);

    // A change exactly at the start only sets the clip's tempo.
    const auto atStart = clipsOf ({ tempoChangeAt (2), w::track (false, "K"), w::midiClip (midi) });
    EXPECT_EQ (atStart.count ("mixcraft_clip_ueber_tempowechsel"), 0);
    // The whole clip plays at 60: 2000 / 500 = 4 beats, doubled to 8.
    EXPECT_EQ (attribute (atStart.clip(), "duration"), "8");
}

TEST (MixcraftClips, NotesArePairedByChannelAndKey)
{
    w::MidiClip midi;
    // Channel 0 presses key 60 twice before its one release at 500. The zero-velocity event at 600
    // ends a note too, but on channel 1; paired by key alone it would close the press at 250 and a
    // third note would appear. On channel 2 the release lies before the press, which gives no
    // note.
    midi.events = { { 0, 0x90, 60, 127 },   { 250, 0x90, 60, 64 }, { 500, 0x80, 60, 0 }, { 600, 0x91, 60, 0 },
                    { 700, 0xB0, 7, 100 },  { 800, 0x92, 62, 10 }, { 750, 0x82, 62, 0 }, { 900, 0x93, 64, 64 },
                    { 1000, 0x93, 64, 0 } };
    const auto clips = clipsOf ({ w::markers ({ {} }), w::track (false, "K"), w::midiClip (midi) });
    const auto* clip = clips.clip();
    ASSERT_NE (clip, nullptr);
    const auto& notes = tonvik::firstChild (*clip, "Notes")->children;
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (attribute (&notes[0], "time"), "0");
    // The release at 500 goes to the earlier of the two open presses, from 0 to 500 and so one
    // beat long. Given to the later press, the note would start at 0.5.
    EXPECT_EQ (attribute (&notes[0], "duration"), "1");
    EXPECT_EQ (attribute (&notes[0], "key"), "60");
    EXPECT_EQ (attribute (&notes[0], "vel"), "1");
    EXPECT_EQ (attribute (&notes[0], "channel"), "0");
    // From 900 / 500. This note is ended by a second 0x93 with velocity 0, which counts as a
    // release.
    EXPECT_EQ (attribute (&notes[1], "time"), "1.8");
    EXPECT_EQ (attribute (&notes[1], "channel"), "3");
    // 64 / 127 has no short decimal form, so the expected text comes from the number formatter
    // instead of being typed out.
    EXPECT_EQ (attribute (&notes[1], "vel"), *tonvik::shortestNumberText (64 / 127.0, false));
    // The order of the attributes is part of the result: time comes first and channel fifth.
    EXPECT_EQ (notes[0].attributes[0].first, "time");
    EXPECT_EQ (notes[0].attributes[4].first, "channel");
    EXPECT_EQ (clips.count ("mixcraft_note_ohne_ende"), 1);
    EXPECT_EQ (clips.count ("mixcraft_ereignis_nicht_gelesen"), 1);
}

TEST (MixcraftClips, NotesThatStartTogetherKeepTheirEventOrder)
{
    w::MidiClip midi;
    for (std::uint8_t key = 40; key < 80; ++key)
        midi.events.push_back ({ 0, 0x90, key, 100 });
    // Releases the keys from the highest down, against the order of the presses. The notes come
    // out in the order of their releases, 79 first and 40 last. As all forty start at 0, sorting
    // by time must keep equal elements in place.
    for (std::uint8_t key = 79; key >= 40; --key)
        midi.events.push_back ({ 250, 0x80, key, 0 });
    const auto clips = clipsOf ({ w::markers ({ {} }), w::track (false, "K"), w::midiClip (midi) });
    const auto& notes = tonvik::firstChild (*clips.clip(), "Notes")->children;
    ASSERT_EQ (notes.size(), 40u);
    for (std::size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ (attribute (&notes[i], "key"), std::to_string (79 - i));
}

TEST (MixcraftClips, MidiClipsThatCannotBeCarriedOverAreCounted)
{
    struct Case
    {
        const char* name;
        w::MidiClip clip;
        const char* code;
    };
    // Each case is a copy with one field changed, so the code counted can be put down to that
    // field.
    w::MidiClip base;
    auto playStart = base;
    playStart.playStart = 10;
    auto loop = base;
    loop.loopEnd = 0;
    auto header = base;
    header.headerVersion = 1.1;
    auto length = base;
    length.length = 0;
    auto start = base;
    start.start = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { "play start off the loop", playStart, "mixcraft_schleife_ungeprueft" },
        { "empty loop", loop, "mixcraft_schleife_ungeprueft" },
        { "header version", header, "mixcraft_fassung_ungeprueft" },
        { "no length", length, "mixcraft_schleife_ungeprueft" },
        { "infinite start", start, "mixcraft_schleife_ungeprueft" },
    };
    for (const auto& c : cases)
    {
        const auto clips = clipsOf ({ w::markers ({ {} }), w::track (false, "K"), w::midiClip (c.clip) });
        EXPECT_TRUE (clips.lanes.empty()) << c.name;
        EXPECT_EQ (clips.count (c.code), 1) << c.name;
    }
    // Built by hand because the fault is in the blocks and not in a clip field: first an event
    // block of 17 bytes, then a clip with no event block at all. Both are counted under the same
    // code as a wrong header version.
    const auto ragged = clipsOf ({ w::markers ({ {} }), w::track (false, "K"),
                                   w::list ("ClpM", { w::midiHeader (base), w::block ("CleM", w::Bytes (17, 0)) }) });
    EXPECT_EQ (ragged.count ("mixcraft_fassung_ungeprueft"), 1);
    const auto noEvents = clipsOf ({ w::markers ({ {} }), w::track (false, "K"), w::list ("ClpM", { w::midiHeader (base) }) });
    EXPECT_EQ (noEvents.count ("mixcraft_fassung_ungeprueft"), 1);
    // Without a marker record there is no tempo to measure the clip by, so even the unchanged clip
    // is refused.
    const auto noTempo = clipsOf ({ w::track (false, "K"), w::midiClip (base) });
    EXPECT_EQ (noTempo.count ("mixcraft_schleife_ungeprueft"), 1);
}

TEST (MixcraftClips, AudioClipsNeedAKnownBlockAndUsableLengths)
{
    struct Case
    {
        const char* name;
        w::AudioClip clip;
        const char* code;
    };
    w::AudioClip base;
    auto wrongVersion = base;
    // Size and version are checked as a pair: 1416 bytes with 1.5 and 1144 bytes with 1.6 are both
    // refused, while 1144 bytes with 1.5 is accepted further down.
    wrongVersion.version = 1.5;
    auto older = base;
    older.size = 1144;
    older.version = 1.6;
    auto noLength = base;
    noLength.length = 0;
    auto noAudio = base;
    noAudio.audioMs = -1;
    auto noTempo = base;
    // NaN is refused, unlike a tempo of 0, which has a meaning of its own and is tested
    // separately.
    noTempo.audioTempo = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "1416 bytes of version 1.5", wrongVersion, "mixcraft_fassung_ungeprueft" },
        { "1144 bytes of version 1.6", older, "mixcraft_fassung_ungeprueft" },
        { "no length", noLength, "mixcraft_audio_laenge_unbekannt" },
        { "no audio length", noAudio, "mixcraft_audio_laenge_unbekannt" },
        { "no audio tempo", noTempo, "mixcraft_audio_laenge_unbekannt" },
    };
    for (const auto& c : cases)
    {
        const auto clips = clipsOf ({ w::markers ({ {} }), w::track (true, "A"), w::audioClip (c.clip) });
        EXPECT_TRUE (clips.lanes.empty()) << c.name;
        EXPECT_EQ (clips.count (c.code), 1) << c.name;
    }
    const auto tooShort = clipsOf ({ w::markers ({ {} }), w::track (true, "A"), w::block ("ClpA", w::Bytes (543, 0)) });
    EXPECT_EQ (tooShort.count ("mixcraft_fassung_ungeprueft"), 1);

    auto fifteen = base;
    fifteen.size = 1144;
    fifteen.version = 1.5;
    fifteen.playStart = 250;
    fifteen.path = "Take.wav";
    const auto kept = clipsOf ({ w::markers ({ {} }), w::track (true, "A"), w::audioClip (fifteen) });
    const auto* clip = kept.clip();
    ASSERT_NE (clip, nullptr);
    // Compared as a whole list, so order counts and an extra attribute fails. A playStart of 250
    // gives half a beat, and the 1000 ms of audio give a loop end of 2.
    const std::vector<std::pair<std::string, std::string>> expected {
        { "time", "0" }, { "duration", "1" }, { "playStart", "0.5" }, { "contentTimeUnit", "beats" }, { "loopStart", "0" }, { "loopEnd", "2" },
    };
    EXPECT_EQ (clip->attributes, expected);
    ASSERT_EQ (kept.references.size(), 1u);
    EXPECT_EQ (kept.references[0].path, "Take.wav");
    EXPECT_EQ (kept.references[0].fileName, "Take.wav");
    EXPECT_EQ (kept.references[0].lengthMs, 1000);
}

TEST (MixcraftClips, AudioOfNoTempoIsMeasuredAtTheSongsTempo)
{
    // A rendered stem stores tempo 0: its two seconds are three beats at the song's 90.
    w::AudioClip stem;
    stem.audioMs = 2000;
    // With no tempo of its own the audio is measured by the song: 2000 ms at 90 are 3 beats. A
    // stored tempo takes precedence, so the copy with 120 gets 4. The duration stays 1 in both,
    // since it comes from the clip's length and not from the audio's.
    stem.audioTempo = 0;
    auto stretched = stem;
    stretched.audioTempo = 120;
    for (const auto& [clip, loopEnd] : { std::pair { stem, "3" }, std::pair { stretched, "4" } })
    {
        const auto clips = clipsOf ({ w::markers ({ { 0, 90, 4, 4, true, true, "" } }), w::track (true, "A"), w::audioClip (clip) });
        EXPECT_EQ (clips.count ("mixcraft_audio_laenge_unbekannt"), 0) << loopEnd;
        EXPECT_EQ (attribute (clips.clip(), "duration"), "1") << loopEnd;
        EXPECT_EQ (attribute (clips.clip(), "loopEnd"), loopEnd);
    }
}

TEST (MixcraftClips, AudioPathsAndLanes)
{
    w::AudioClip latin;
    // E9 followed by a dot is not valid UTF-8. The clip keeps its place in the lane, but it gets
    // no reference and the path is counted as a finding.
    latin.path = "C:\\Takes\\Caf\xE9.wav";
    w::AudioClip second;
    second.path = "D:\\A\\B\\Drums.wav";
    second.start = 1000;
    const auto clips = clipsOf ({ w::markers ({ {} }), w::track (false, "K"), w::track (true, "A"), w::audioClip (latin), w::audioClip (second) });
    ASSERT_EQ (clips.lanes.size(), 1u);
    EXPECT_EQ (clips.lanes[0].children.size(), 2u);
    EXPECT_EQ (clips.count ("mixcraft_textkodierung"), 1);
    ASSERT_EQ (clips.references.size(), 1u);
    EXPECT_EQ (clips.references[0].laneIndex, 0u);
    // The index counts all clips of the lane, including the first one that has no reference.
    // Counting references instead would give 0 and attach the file to the wrong clip.
    EXPECT_EQ (clips.references[0].clipIndex, 1u);
    EXPECT_EQ (clips.references[0].fileName, "Drums.wav");
}

TEST (MixcraftClips, AudioDurationWalksTheTempoChangesAfterTheStart)
{
    const auto document = documentOf ({ tempoChangeAt (4) });
    using tonvik::mixcraft::audioDurationInBeats;
    // Four beats run at 120 up to the change, and the two left take twice as long at 60: 4 + 4 =
    // 8. A length of 4 ends on the change and is not stretched; a start at 5 is past it and
    // doubles throughout.
    EXPECT_EQ (audioDurationInBeats (document, 0, 6), 8.0);
    EXPECT_EQ (audioDurationInBeats (document, 0, 4), 4.0);
    EXPECT_EQ (audioDurationInBeats (document, 5, 1), 2.0);
    EXPECT_EQ (audioDurationInBeats (document, 0, 0), 0.0);
    const tonvik::MixcraftDocument none;
    EXPECT_EQ (audioDurationInBeats (none, 0, 0), 0.0);
    // With no tempo known a length has no answer, while a length of zero needs no tempo and stays
    // 0.
    EXPECT_FALSE (audioDurationInBeats (none, 0, 1));

    // The last record in list order decides, whatever the order of positions.
    const auto unordered = documentOf ({ w::markers ({ { 0, 120, 4, 4, true, true, "" },
                                                       { 2000, 60, 4, 4, true, false, "" },
                                                       { 1000, 240, 4, 4, true, false, "" } }) });
    const tonvik::mixcraft::TempoMap map (unordered);
    EXPECT_EQ (map.tempoAt (1), 120);
    EXPECT_EQ (map.tempoAt (3), 240);
    // Beat 5 is past both changes. The record for beat 2 comes later in the list than the one for
    // beat 4, so 240 still holds.
    EXPECT_EQ (map.tempoAt (5), 240);
    EXPECT_EQ (map.nextChangeAfter (0), 2.0);
    // The search is strictly after the given beat, so 2 does not find itself. The record at beat 4
    // is still reported although it does not alter the tempo in force.
    EXPECT_EQ (map.nextChangeAfter (2), 4.0);
    EXPECT_FALSE (map.nextChangeAfter (4));
}

TEST (MixcraftAudio, ResolvedFilesBecomeWarpsAndTheRestFindings)
{
    const auto bytes = w::file ({ w::markers ({ {} }), w::track (true, "A"), w::audioClip ({}), w::audioClip ({}), w::audioClip ({}) });
    const auto read = tonvik::readMixcraft (bytes.data(), bytes.size());
    auto conversion = tonvik::convertMixcraft (*read.document);
    ASSERT_EQ (conversion.audioReferences.size(), 3u);
    // Brings the reference in line with the header used below, 96000 / 48000 = 2 seconds. The tree
    // was built before this and keeps its loop end of 2 beats.
    conversion.audioReferences[0].lengthMs = 2000;
    const tonvik::AudioHeader stereo { "wav", "pcm", 96000, 2, 48000, 16 };
    // One resolution for each reference, in the same order: a usable file, one marked as ambiguous
    // despite its path, and one with no path. Only the first may be linked.
    std::vector<tonvik::MixcraftAudioResolution> resolutions { { "/x/Vox.wav", stereo, false },
                                                               { "/x/Vox.wav", stereo, true },
                                                               { "", stereo, false } };
    std::vector<tonvik::ImportFinding> findings;
    ASSERT_EQ (tonvik::applyMixcraftAudio (conversion.audioReferences, resolutions, *conversion.project, findings), "");
    const auto& lane = tonvik::firstChild (*tonvik::firstChild (*conversion.project, "Arrangement"), "Lanes")->children[0];
    const auto& warps = lane.children[0].children.at (0);
    EXPECT_EQ (warps.name, "Warps");
    EXPECT_EQ (attribute (&warps, "timeUnit"), "beats");
    EXPECT_EQ (attribute (&warps, "contentTimeUnit"), "seconds");
    // Two warp points and the audio element. The second point ties the clip's loop end, beat 2, to
    // second 2 of the file; the equal numbers are in different units.
    ASSERT_EQ (warps.children.size(), 3u);
    EXPECT_EQ (attribute (&warps.children[1], "time"), "2");
    EXPECT_EQ (attribute (&warps.children[1], "contentTime"), "2");
    const auto& audio = warps.children[2];
    EXPECT_EQ (attribute (&audio, "duration"), "2");
    EXPECT_EQ (attribute (&audio, "sampleRate"), "48000");
    EXPECT_EQ (attribute (&audio, "channels"), "2");
    EXPECT_EQ (attribute (&audio.children.at (0), "path"), "/x/Vox.wav");
    EXPECT_EQ (attribute (&audio.children.at (0), "external"), "true");
    EXPECT_TRUE (lane.children[1].children.empty());
    EXPECT_TRUE (lane.children[2].children.empty());
    // Findings are grouped by code with a count. Their order is not that of the clips: the missing
    // source of the third clip stands before the ambiguous second one.
    EXPECT_EQ (findings, (std::vector<tonvik::ImportFinding> { { "mixcraft_audio_ohne_tonquelle", "1", 1 }, { "mixcraft_audio_mehrdeutig", "1", 1 } }));

    // A header without channels counts as no source.
    std::vector<tonvik::ImportFinding> silent;
    auto fresh = tonvik::convertMixcraft (*read.document);
    const tonvik::AudioHeader noChannels { "wav", "pcm", 96000, 0, 48000, 16 };
    ASSERT_EQ (tonvik::applyMixcraftAudio (fresh.audioReferences, { { "/a", noChannels, false }, {}, {} }, *fresh.project, silent), "");
    EXPECT_EQ (silent, (std::vector<tonvik::ImportFinding> { { "mixcraft_audio_ohne_tonquelle", "3", 3 } }));
}

TEST (MixcraftAudio, ReferencesThatDoNotFitTheTreeAreErrors)
{
    std::vector<tonvik::ImportFinding> findings;
    auto empty = tonvik::xmlElement ("Project");
    // Nothing to apply is a success even in a project without lanes. One reference is enough to
    // make the missing lanes an error, once the two lists agree in length.
    EXPECT_EQ (tonvik::applyMixcraftAudio ({}, {}, empty, findings), "");
    EXPECT_EQ (tonvik::applyMixcraftAudio ({ {} }, {}, empty, findings), "Mixcraft audio references and resolutions differ");
    EXPECT_EQ (tonvik::applyMixcraftAudio ({ {} }, { {} }, empty, findings), "Mixcraft audio lanes missing");

    const auto bytes = w::file ({ w::markers ({ {} }), w::track (true, "A"), w::audioClip ({}) });
    const auto read = tonvik::readMixcraft (bytes.data(), bytes.size());
    auto conversion = tonvik::convertMixcraft (*read.document);
    // Worked on as a copy, because the last check needs the references as they were converted.
    // Index 1 is one past the only clip.
    auto past = conversion.audioReferences;
    past[0].clipIndex = 1;
    EXPECT_EQ (tonvik::applyMixcraftAudio (past, { {} }, *conversion.project, findings), "Mixcraft audio clip missing");
    // The list is shared by all the calls so far, so this shows that a call that ends in an error
    // adds no findings.
    EXPECT_TRUE (findings.empty());

    auto& clip = tonvik::firstInTree (*conversion.project, "Lanes")->children[0].children[0];
    // The end warp point takes its beat from loopEnd, so a clip that has a usable file but lacks
    // this attribute cannot be given warps and must be reported.
    tonvik::eraseAttributes (clip, "loopEnd");
    const tonvik::AudioHeader mono { "wav", "pcm", 44100, 1, 44100, 16 };
    EXPECT_EQ (tonvik::applyMixcraftAudio (conversion.audioReferences, { { "/a.wav", mono, false } }, *conversion.project, findings),
               "Mixcraft audio clip has no loopEnd");
    EXPECT_TRUE (findings.empty());
}
} // namespace
