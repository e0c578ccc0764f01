/*
 * Checks how a FLAC header is turned into frames, channels, rate and bits, using files built in
 * memory and probed whole or by prefix. The length comes from the total in STREAMINFO, so a file
 * that leaves the total or the rate at 0 is refused instead of measured. Error texts are compared
 * in full, so rewording one in the reader means changing it here.
 */
#include "Core/AudioFixtures.h"
#include "Core/AudioProbe.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace test;

TEST (FlacHeader, ReadsStreamInfo)
{
    const AudioHeader expected { "flac", "flac", 1234567, 2, 44100, 16 };
    EXPECT_EQ (probeHeader (flacFile (44100, 2, 16, 1234567)).header, expected);
    // STREAMINFO alone is the last block; the flag must not matter.
    EXPECT_EQ (probeHeader (flacFile (44100, 2, 16, 1234567, 0x00)).header, expected);
    // All 20 rate bits, 8 channels, 24 bits, all 36 bits of the total.
    EXPECT_EQ (probeHeader (flacFile (655350, 8, 24, 0xFFFFFFFFFull)).header, (AudioHeader { "flac", "flac", 0xFFFFFFFFFull, 8, 655350, 24 }));
}

TEST (FlacHeader, RefusesWhatItCannotMeasure)
{
    struct Case
    {
        const char* name;
        Bytes file;
        std::string error;
    };
    // The last literal is split because \x22 would otherwise swallow the digits after it as hex.
    // It states a block of 34 bytes and holds ten.
    const Case cases[] = {
        { "first block is a comment", flacFile (44100, 2, 16, 100, 0x04), "FLAC: STREAMINFO fehlt oder hat falsche Laenge" },
        { "STREAMINFO of 18 bytes", flacFile (44100, 2, 16, 100, 0x80, 18), "FLAC: STREAMINFO fehlt oder hat falsche Laenge" },
        { "total not stated", flacFile (44100, 2, 16, 0), "FLAC: Abtastrate oder Framezahl unbekannt" },
        { "rate 0", flacFile (0, 2, 16, 100), "FLAC: Abtastrate oder Framezahl unbekannt" },
        { "file ends inside STREAMINFO", bytesOf ("fLaC\x80\x00\x00\x22" "0123456789"), "Audio: Kopf reicht ueber das Dateiende" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (probeHeader (c.file).error, c.error) << c.name;
}

TEST (FlacHeader, NeedsOnlyItsFirst42Bytes)
{
    const auto file = flacFile (48000, 1, 24, 999);
    // The requests grow in two steps: 4 bytes of magic and 4 of block header make 8, then the 34
    // bytes of STREAMINFO make 42.
    auto probe = probeHeader (file, 6);
    EXPECT_EQ (probe.error, "Audio: weiterer Dateianfang noetig");
    EXPECT_EQ (probe.needed, 8u);
    probe = probeHeader (file, 8);
    EXPECT_EQ (probe.needed, 42u);
    probe = probeHeader (file, 42);
    EXPECT_EQ (probe.error, "");
    EXPECT_EQ (probe.header.frames, 999u);
}
} // namespace
} // namespace tonvik
