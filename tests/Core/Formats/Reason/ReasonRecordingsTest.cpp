/*
 * Builds small songs in memory and checks how recordings are collected from a track and how an
 * audio clip finds its sound among them. trackWith puts recording chunks and a lane of clips into
 * one document beside a single embedded audio stream; firstClip collects the recordings, picks the
 * first clip chunk and hands both to audioClip. The expected numbers rest on 15360 ticks to a beat
 * and on an embedded stream of 2 seconds, which is 4 beats at 120 BPM.
 */
#include "Core/Formats/Reason/ReasonChunks.h"
#include "Core/Formats/Reason/ReasonRecordings.h"
#include "ReasonTestSongs.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::reason;
using namespace tonvik::reason;

/** A track with one recording (key 1, stream 2, 120 BPM) and the given audio clips. */
tonvik::ReasonDocument trackWith (const std::vector<Bytes>& clips, const std::vector<Bytes>& recordings = { recordingChunk (1, 2, "Bass", 120000) })
{
    std::vector<Bytes> children = recordings;
    children.push_back (lane (0x5C, clips));
    return documentOf ({ form ("TRFM", children) }, { exampleRecording() });
}

struct ClipResult
{
    std::optional<tonvik::XmlNode> clip;
    bool attached = false;
    std::vector<std::string> fileNames;
};

// Converts the first SNIF chunk below the root; at (0) throws when there is none, so the document
// needs at least one clip. audioClip returns the node and reports the file names and the attached
// flag through its last two arguments.
ClipResult firstClip (const tonvik::ReasonDocument& document)
{
    ClipResult result;
    const auto recordings = recordingsOf (document, 1);
    const auto clip = descendants (document, 0, "SNIF").at (0);
    result.clip = audioClip (document, clip, recordings, result.fileNames, result.attached);
    return result;
}

TEST (ReasonRecordings, NamesLoseOneImportMark)
{
    // One trailing mark is cut at most: "Take (Imported) (Importiert)" loses the German one and
    // keeps the English one. A name that is nothing but the mark stays whole, since cutting it
    // would leave no name.
    const struct
    {
        const char* stored;
        const char* name;
    } cases[] = {
        { "Take (Importiert)", "Take" },
        { "Take (Imported) (Importiert)", "Take (Imported)" },
        { "Take (Imported)", "Take" },
        { " (Imported)", " (Imported)" },
        { " (Importiert)", " (Importiert)" },
    };
    for (const auto& c : cases)
    {
        const auto document = trackWith ({}, { recordingChunk (4, 2, c.stored, 120000) });
        EXPECT_EQ (recordingsOf (document, 0).at (4).name, c.name) << c.stored;
    }
}

TEST (ReasonRecordings, TempoNeedsItsExactPayloadAndKeysMustBeUnique)
{
    // A tempo payload one byte too long or too short counts as no tempo: the recording stays in
    // the map with tempo 0 instead of being dropped.
    Bytes longTempo = recordingTempo (120000);
    longTempo.push_back (0);
    Bytes shortTempo = recordingTempo (120000);
    shortTempo.pop_back();
    const auto document = trackWith ({}, { form ("TREF", { chunk ("TRRI", recordingInfo (5, 2, "a")), chunk ("TRTM", longTempo) }),
                                           form ("TREF", { chunk ("TRRI", recordingInfo (6, 2, "b")), chunk ("TRTM", shortTempo) }),
                                           recordingChunk (7, 2, "c", 100000), recordingChunk (7, 3, "d", 100000),
                                           form ("TREF", {}) });
    const auto recordings = recordingsOf (document, 0);
    // Five TREF forms give three entries: keys 5, 6 and 7. The second 7 falls together with the
    // first, and the empty form has no key to be stored under.
    ASSERT_EQ (recordings.size(), 3u);
    EXPECT_EQ (recordings.at (5).tempo, 0u);
    EXPECT_EQ (recordings.at (6).tempo, 0u);
    // A key used twice can't say which stream it means, so its stream becomes 0 while the first
    // entry's name, "c", remains.
    EXPECT_EQ (recordings.at (7).stream, 0u);
    EXPECT_EQ (recordings.at (7).name, "c");
}

TEST (ReasonRecordings, AnAttachedClipPlaysTheEmbeddedRecording)
{
    const auto result = firstClip (trackWith ({ audioClipChunk (clipHead (15360, 61440), 0, "Bass", 1) }));
    ASSERT_TRUE (result.clip);
    EXPECT_TRUE (result.attached);
    EXPECT_TRUE (result.fileNames.empty());
    const auto& clip = *result.clip;
    // 15360 ticks become time 1 and 61440 ticks become duration 4.
    EXPECT_EQ (clip.attributes, (tonvik::AttributeList { { "time", "1" }, { "duration", "4" }, { "name", "Bass" }, { "contentTimeUnit", "beats" } }));
    ASSERT_EQ (clip.children.size(), 1u);
    const auto& warps = clip.children[0];
    EXPECT_EQ (warps.attributes, (tonvik::AttributeList { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } }));
    ASSERT_EQ (warps.children.size(), 3u);
    EXPECT_EQ (warps.children[0].attributes, (tonvik::AttributeList { { "time", "0" }, { "contentTime", "0" } }));
    // The second warp ties the recording's end in beats to its end in seconds: 4 beats at 120 BPM
    // last 4 * 60 / 120 = 2 seconds.
    EXPECT_EQ (warps.children[1].attributes, (tonvik::AttributeList { { "time", "4" }, { "contentTime", "2" } }));
    const auto& audio = warps.children[2];
    EXPECT_EQ (audio.attributes, (tonvik::AttributeList { { "duration", "2" }, { "sampleRate", "44100" }, { "channels", "1" } }));
    EXPECT_EQ (audio.children.at (0).attributes, (tonvik::AttributeList { { "path", "audio/02 Bass.wav" }, { "external", "false" } }));
}

TEST (ReasonRecordings, WhenAClipGetsItsSound)
{
    // The recording is 4 beats long at its tempo.
    const struct
    {
        const char* what;
        Bytes clip;
        bool attached;
        std::string playStart;
        std::string reach;
    } cases[] = {
        { "whole recording", audioClipChunk (clipHead (0, 61440), 0, "", 1), true, "(none)", "4" },
        { "shorter clip", audioClipChunk (clipHead (0, 15360), 0, "", 1), true, "(none)", "4" },
        { "one beat in", audioClipChunk (clipHead (0, 15360), -15360, "", 1), true, "1", "4" },
        { "one beat longer", audioClipChunk (clipHead (0, 76800), 0, "", 1), false, "(none)", "" },
        { "offset after the start", audioClipChunk (clipHead (0, 15360), 1, "", 1), false, "(none)", "" },
        { "another key", audioClipChunk (clipHead (0, 15360), 0, "", 9), false, "(none)", "" },
        { "another name", audioClipChunk (clipHead (0, 15360), 0, "Drums", 1), false, "(none)", "" },
        { "the name with its mark", audioClipChunk (clipHead (0, 15360), 0, "Bass (Imported)", 1), true, "(none)", "4" },
    };
    for (const auto& c : cases)
    {
        const auto result = firstClip (trackWith ({ c.clip }));
        ASSERT_TRUE (result.clip) << c.what;
        EXPECT_EQ (result.attached, c.attached) << c.what;
        EXPECT_EQ (attribute (*result.clip, "playStart"), c.playStart) << c.what;
        // The second warp stays at beat 4 for a one-beat clip too, because it describes the
        // recording and not the clip's length.
        if (c.attached)
            EXPECT_EQ (attribute (result.clip->children.at (0).children.at (1), "time"), c.reach) << c.what;
        else
            EXPECT_TRUE (result.clip->children.empty()) << c.what;
    }

    // The key matches here, but the recording points to stream 3 and the document holds only
    // stream 2.
    const auto withoutStream = trackWith ({ audioClipChunk (clipHead (0, 15360), 0, "", 1) }, { recordingChunk (1, 3, "Bass", 120000) });
    EXPECT_FALSE (firstClip (withoutStream).attached);
    // With tempo 0 the recording's length in beats can't be worked out, so nothing is attached.
    const auto withoutTempo = trackWith ({ audioClipChunk (clipHead (0, 15360), 0, "", 1) }, { recordingChunk (1, 2, "Bass", 0) });
    EXPECT_FALSE (firstClip (withoutTempo).attached);
}

TEST (ReasonRecordings, NamesAndFileNamesOfSilentClips)
{
    // With an empty name in the head and two file references there is no single name to borrow, so
    // the clip stays unnamed; both files are still listed in stored order.
    const auto twoNames = form ("SNIF", { chunk ("SNIC", clipHead (0, 15360, "", true)), chunk ("SASF", {}),
                                          chunk ("ACRC", audioReference (1, "a.wav")), chunk ("ACRC", audioReference (0, "b.wav")),
                                          chunk ("ARIT", recordingKey (1)) });
    const auto two = firstClip (trackWith ({ twoNames }));
    ASSERT_TRUE (two.clip);
    EXPECT_EQ (attribute (*two.clip, "name"), "(none)");
    EXPECT_EQ (attribute (*two.clip, "enable"), "false");
    EXPECT_EQ (two.fileNames, (std::vector<std::string> { "a.wav", "b.wav" }));

    // A lone file reference does lend its name to a clip whose head has none.
    const auto one = firstClip (trackWith ({ audioClipChunk (clipHead (0, 15360, "", true), 5, "only.wav", 1) }));
    EXPECT_EQ (attribute (*one.clip, "name"), "only.wav");
    EXPECT_EQ (attribute (*one.clip, "enable"), "false");
    EXPECT_EQ (one.fileNames, (std::vector<std::string> { "only.wav" }));

    // Muting only sets enable to false and does not stop the sound from being attached. "Hit"
    // differs from the recording's "Bass", yet the clip matches: the name in the head is not the
    // one compared.
    const auto mutedWithSound = firstClip (trackWith ({ audioClipChunk (clipHead (0, 15360, "Hit", true), 0, "", 1) }));
    EXPECT_TRUE (mutedWithSound.attached);
    EXPECT_EQ (attribute (*mutedWithSound.clip, "enable"), "false");
    EXPECT_EQ (attribute (*mutedWithSound.clip, "name"), "Hit");

    // A clip of length 0 yields no node at all.
    EXPECT_FALSE (firstClip (trackWith ({ audioClipChunk (clipHead (0, 0), 0, "", 1) })).clip);
    // The first head is complete and the second has three bytes; the earlier one is not used as a
    // substitute.
    auto twoHeads = form ("SNIF", { chunk ("SNIC", clipHead (0, 15360)), chunk ("SNIC", Bytes (3, 0)), chunk ("SASF", {}) });
    EXPECT_FALSE (firstClip (trackWith ({ twoHeads })).clip) << "the last head decides";
}
} // namespace
