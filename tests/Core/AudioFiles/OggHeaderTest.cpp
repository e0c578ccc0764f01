/*
 * Checks how the length of Ogg Vorbis audio is found, both in plain Ogg files and in a WAV whose
 * data chunk holds an Ogg stream. The length is the last valid granule position of a stream, and
 * matching chained streams are added up, so the reader has to see the pages through to the end.
 * The WAV tests wrap the same generated streams and also require the fmt chunk to agree with the
 * Vorbis header. Several fixtures are damaged by byte offset and depend on the page layout that
 * the helpers produce.
 */
#include "Core/AudioFixtures.h"
#include "Core/AudioProbe.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace test;

AudioHeader vorbis (std::uint64_t frames, std::int32_t channels, std::uint64_t rate, std::string format = "ogg")
{
    // Vorbis states no sample width, so the bit depth is 0. The format names the outer container
    // and becomes "wav" for the wrapped streams.
    return { std::move (format), "vorbis", frames, channels, rate, 0 };
}

TEST (OggHeader, LengthIsTheLastGranulePosition)
{
    EXPECT_EQ (probeHeader (vorbisStream (7, 2, 44100, 123456)).header, vorbis (123456, 2, 44100));

    // Pages whose granule is -1 (no packet ends there) do not count.
    auto withOpenPage = vorbisStream (7, 1, 48000, 5000);
    appendBytes (withOpenPage, oggPage (0, -1, 7, 4, zeros (10)));
    EXPECT_EQ (probeHeader (withOpenPage).header, vorbis (5000, 1, 48000));
}

TEST (OggHeader, ChainedStreamsAddUpWhenTheyMatch)
{
    // The two streams have serials 1 and 2 but equal channels and rate, so their lengths add up:
    // 1000 + 2500 = 3500.
    const auto chained = joined ({ vorbisStream (1, 2, 44100, 1000), vorbisStream (2, 2, 44100, 2500) });
    EXPECT_EQ (probeHeader (chained).header, vorbis (3500, 2, 44100));

    // A stream of another codec interleaved with ours is skipped.
    const auto theora = oggPage (oggBegin, 0, 99, 0, bytesOf ("\x80theora and more"));
    auto interleaved = vorbisStream (1, 2, 44100, 1000);
    // Ogg wants the begin pages of all interleaved streams ahead of any data page, so the foreign
    // page goes right behind the first one. Building that first page again gives its size, which
    // holds as long as it matches what vorbisStream writes.
    interleaved.insert (interleaved.begin() + static_cast<std::ptrdiff_t> (oggPage (oggBegin, 0, 1, 0, vorbisIdentification (2, 44100)).size()),
                        theora.begin(), theora.end());
    EXPECT_EQ (probeHeader (interleaved).header, vorbis (1000, 2, 44100));
}

TEST (OggHeader, RefusesLengthsTheFileDoesNotState)
{
    const auto first = oggPage (oggBegin, 0, 1, 0, vorbisIdentification (2, 44100));
    auto notEnded = vorbisStream (1, 2, 44100, 1000);
    // Byte 5 of a page holds its flags.
    notEnded[notEnded.size() - 68 + 5] = 0; // the last page (68 bytes) loses its end flag
    Bytes allOpen = first;
    // The stream ends properly, but its end page has granule -1, so no position states a length.
    appendBytes (allOpen, oggPage (oggEnd, -1, 1, 1, zeros (10)));
    auto versionOne = vorbisStream (1, 2, 44100, 1000);
    versionOne[4] = 1;
    auto cutBody = vorbisStream (1, 2, 44100, 1000);
    cutBody.resize (cutBody.size() - 1);
    auto cutTable = first;
    appendBytes (cutTable, bytesOf ("OggS"));
    // Four bytes of mark and 22 zeros reach byte 26, the segment count. It says 3 and a single
    // table entry follows, so the page breaks off inside its table.
    appendBytes (cutTable, zeros (22));
    cutTable.push_back (3);
    cutTable.push_back (10);
    // The zeros make the packet longer than a Vorbis identification header, so the refusal comes
    // from its content and not its size.
    const auto notVorbis = oggPage (oggBegin, 0, 1, 0, joined ({ bytesOf ("\x01opus..."), zeros (30) }));
    // One page that both begins and ends the stream and states 100 frames, which leaves the
    // channel count as the sole fault.
    const auto noChannels = oggPage (oggBegin | oggEnd, 100, 1, 0, vorbisIdentification (0, 44100));

    struct Case
    {
        const char* name;
        Bytes file;
        std::string error;
    };
    // Streams may follow one another only if the earlier one has ended, its serial does not return
    // later, and channels and rate are equal. Otherwise adding the lengths would be a guess.
    const Case cases[] = {
        { "chained with another rate", joined ({ vorbisStream (1, 2, 44100, 1000), vorbisStream (2, 2, 48000, 1000) }),
          "Ogg: mehrere Vorbis-Stroeme, Laenge nicht belegt" },
        { "chained with other channels", joined ({ vorbisStream (1, 2, 44100, 1000), vorbisStream (2, 1, 44100, 1000) }),
          "Ogg: mehrere Vorbis-Stroeme, Laenge nicht belegt" },
        { "second stream before the first ended", joined ({ notEnded, vorbisStream (2, 2, 44100, 1000) }),
          "Ogg: mehrere Vorbis-Stroeme, Laenge nicht belegt" },
        { "a finished stream comes back", joined ({ vorbisStream (1, 2, 44100, 1000), vorbisStream (2, 2, 44100, 1000), oggPage (0, 5, 1, 9, zeros (5)) }),
          "Ogg: mehrere Vorbis-Stroeme, Laenge nicht belegt" },
        { "only open granules", allOpen, "Ogg: letzte Vorbis-Granulposition fehlt" },
        { "stray byte after the last page", joined ({ vorbisStream (1, 2, 44100, 1000), Bytes { 0 } }), "Ogg: Seite ungueltig" },
        { "version 1", versionOne, "Ogg: unbekannte Seitenfassung" },
        { "last page cut short", cutBody, "Ogg: Seite unvollstaendig" },
        { "segment table cut short", cutTable, "Ogg: Segmenttabelle unvollstaendig" },
        { "no Vorbis header", notVorbis, "Ogg: kein Vorbis-Kopf" },
        { "no channels", noChannels, "Ogg: Kanaele oder Abtastrate fehlen" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (probeHeader (c.file).error, c.error) << c.name;
}

TEST (OggHeader, NeedsTheWholeFile)
{
    const auto file = vorbisStream (3, 2, 44100, 777);
    const auto firstPage = oggPage (oggBegin, 0, 3, 0, vorbisIdentification (2, 44100)).size();
    const auto probe = probeHeader (file, firstPage);
    EXPECT_EQ (probe.error, "Ogg: letzte Seite fuer Laenge noetig");
    EXPECT_EQ (probe.needed, file.size());
    // A page has 27 fixed bytes, the last of which counts the segments. The short identification
    // packet takes one segment, so the next request is 27 + 1 = 28.
    EXPECT_EQ (probeHeader (file, 20).needed, 27u);
    EXPECT_EQ (probeHeader (file, 27).needed, 28u);
}

Bytes oggInWav (std::uint32_t fmtChannels, std::uint32_t fmtRate, const Bytes& stream, std::uint32_t tag = 0x674F)
{
    auto fmt = fmtBody ({ .tag = tag, .channels = fmtChannels, .rate = fmtRate, .bits = 16 });
    // The fact chunk claims 1 frame on purpose; the tests expect 4321, so the length must come
    // from the Ogg pages and not from fact.
    return wavFile ({ riffChunk ("fmt ", fmt), riffChunk ("fact", Bytes { 1, 0, 0, 0 }), riffChunk ("data", stream) });
}

TEST (OggInWav, ReadsTheStreamInsideTheDataChunk)
{
    const auto stream = vorbisStream (5, 1, 22050, 4321);
    // These format tags are all treated as Ogg, and the result must not depend on which one is
    // used.
    for (const std::uint32_t tag : { 0x674F, 0x6750, 0x6751, 0x676F, 0x6770, 0x6771 })
    {
        const auto file = oggInWav (1, 22050, stream, tag);
        EXPECT_EQ (probeHeader (file).header, vorbis (4321, 1, 22050, "wav")) << tag;
        EXPECT_TRUE (wavCarriesOgg (file.data(), file.size())) << tag;
    }
    // Both temporaries live until the end of the full expression, so the pointer stays valid
    // during the call.
    EXPECT_FALSE (wavCarriesOgg (pcmWav ({}, 2).data(), pcmWav ({}, 2).size()));

    // The whole data chunk is needed, and asked for.
    const auto file = oggInWav (1, 22050, stream);
    // RIFF pads a chunk of odd size with one byte that its size field leaves out, and the reader
    // does not ask for it.
    const auto dataEnd = file.size() - (stream.size() & 1); // without the pad byte
    // The RIFF header, fmt, fact and the data chunk's header take 12 + 24 + 12 + 8 = 56 bytes, so
    // 60 are enough to know where data ends.
    const auto probe = probeHeader (file, 60);
    EXPECT_EQ (probe.error, "WAV mit Ogg-Kennung: der gelesene Anfang reicht nicht, noetig sind " + std::to_string (dataEnd) + " Bytes");
    EXPECT_EQ (probe.needed, dataEnd);
}

TEST (OggInWav, RefusalsSayWhy)
{
    struct Case
    {
        const char* name;
        Bytes file;
        std::string error;
    };
    const auto stream = vorbisStream (5, 1, 22050, 4321);
    // 26 bytes are one short of a page header, while 100 zeros are long enough but lack the page
    // mark. An error from inside the stream keeps its Ogg text behind the WAV prefix.
    const Case cases[] = {
        { "fmt says stereo", oggInWav (2, 22050, stream), "WAV mit Ogg-Kennung: Kanaele oder Rate im fmt-Block widersprechen dem Ogg-Strom" },
        { "fmt says another rate", oggInWav (1, 44100, stream), "WAV mit Ogg-Kennung: Kanaele oder Rate im fmt-Block widersprechen dem Ogg-Strom" },
        { "data of 26 bytes", oggInWav (1, 22050, zeros (26)), "WAV mit Ogg-Kennung: data-Block zu kurz fuer eine Ogg-Seite" },
        { "data is no Ogg", oggInWav (1, 22050, zeros (100)), "WAV mit Ogg-Kennung: data-Block ist kein Ogg-Strom" },
        { "stream with a stray byte", oggInWav (1, 22050, joined ({ stream, Bytes { 7 } })), "WAV mit Ogg-Kennung: Ogg: Seite ungueltig" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (probeHeader (c.file).error, c.error) << c.name;
}

TEST (OggInWav, RangeCoversThePagesOfTheFirstStream)
{
    const auto stream = vorbisStream (5, 1, 22050, 4321);
    const auto file = oggInWav (1, 22050, stream);
    std::uint64_t offset = 0, length = 0;
    ASSERT_EQ (oggInWavRange (file.data(), file.size(), offset, length), "");
    EXPECT_EQ (length, stream.size());
    // The offset counts from the start of the WAV file, so the range can be cut out of it
    // unchanged.
    EXPECT_TRUE (std::equal (stream.begin(), stream.end(), file.begin() + static_cast<std::ptrdiff_t> (offset)));

    // Pages after the end of the stream are left out.
    const auto chained = joined ({ stream, vorbisStream (6, 1, 22050, 10) });
    // The second stream is complete and matches the first, yet the range still ends after the
    // first one.
    const auto twoStreams = oggInWav (1, 22050, chained);
    ASSERT_EQ (oggInWavRange (twoStreams.data(), twoStreams.size(), offset, length), "");
    EXPECT_EQ (length, stream.size());

    const auto pcm = pcmWav ({}, 4);
    EXPECT_EQ (oggInWavRange (pcm.data(), pcm.size(), offset, length), "WAV: keine Ogg-Kennung");
    const auto broken = oggInWav (2, 22050, stream);
    EXPECT_EQ (oggInWavRange (broken.data(), broken.size(), offset, length),
               "WAV mit Ogg-Kennung: Kanaele oder Rate im fmt-Block widersprechen dem Ogg-Strom");
}
} // namespace
} // namespace tonvik
