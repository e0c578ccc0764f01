/*
 * Builds SID tunes as bytes and checks what readPsid makes of them, from header errors to program
 * data, chip addresses and texts. A test changes fields of a Tune, tuneBytes lays it out as a
 * file, and the bytes go through readTune when the tune must be accepted or through readBytes when
 * it may be refused. The song timing test needs no bytes: it calls usesCiaTimer on a PsidFile
 * filled in by hand.
 */
#include "Core/Formats/C64/PsidFile.h"
#include "Core/Formats/C64/SidTunes.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::sid;

tonvik::PsidRead readBytes (const Bytes& bytes)
{
    return tonvik::readPsid (bytes.data(), bytes.size());
}

// Uses EXPECT because the ASSERT macros of gtest need a void function. A refused tune is recorded
// as a failure and an empty PsidFile is returned, so the caller can go on comparing.
tonvik::PsidFile readTune (const Tune& tune)
{
    const auto read = readBytes (tuneBytes (tune));
    EXPECT_EQ (read.error, "");
    return read.file.value_or (tonvik::PsidFile {});
}

Tune with (void (*change) (Tune&))
{
    Tune tune;
    change (tune);
    return tune;
}

TEST (PsidFile, EveryHeaderErrorHasItsText)
{
    const auto bytes = [] (Tune tune) { return tuneBytes (tune); };
    const auto cut = [] (Bytes b, std::size_t size) { b.resize (size); return b; };
    // A version 2 header is 0x7C bytes long, so a cut to 0x7B is one byte short. With a load
    // address of 0 the first two program bytes are the address, low byte first: { 0xFF, 0xFF,
    // 0x60, 0x60 } puts two bytes at 0xFFFF, and the second has no room.
    const std::pair<Bytes, std::string> cases[] {
        { Bytes { 'P', 'S', 'I' }, "SID header is too short" },
        { cut (bytes ({}), 5), "SID header is too short" },
        { bytes (with ([] (Tune& t) { t.magic = "PSIX"; })), "SID format is neither PSID nor RSID" },
        { bytes (with ([] (Tune& t) { t.version = 0; })), "PSID version is unsupported" },
        { bytes (with ([] (Tune& t) { t.version = 6; })), "PSID version is unsupported" },
        { bytes (with ([] (Tune& t) { t.magic = "RSID"; t.version = 1; })), "RSID version is unsupported" },
        { cut (bytes ({}), 0x7B), "SID header is too short" },
        { bytes (with ([] (Tune& t) { t.version = 1; t.dataOffset = 0x7C; })), "SID data offset is invalid" },
        { bytes (with ([] (Tune& t) { t.magic = "RSID"; t.flags = 0x02; })), "RSID C64 BASIC files are not supported" },
        { bytes (with ([] (Tune& t) { t.flags = 0x01; })), "SIDplayer MUS data is not supported" },
        { bytes (with ([] (Tune& t) { t.magic = "RSID"; t.flags = 0x01; })), "SIDplayer MUS data is not supported" },
        { bytes (with ([] (Tune& t) { t.songs = 0; })), "PSID has no songs" },
        { bytes (with ([] (Tune& t) { t.songs = 257; })), "PSID songs count exceeds 256" },
        { bytes (with ([] (Tune& t) { t.magic = "RSID"; t.songs = 257; })), "PSID songs count exceeds 256" },
        { bytes (with ([] (Tune& t) { t.version = 5; t.chipByte2 = 0x61; })), "PSID v5 SID configuration is invalid or exceeds available addresses" },
        { bytes (with ([] (Tune& t) { t.program = {}; })), "SID data is empty" },
        { bytes (with ([] (Tune& t) { t.load = 0; t.program = { 0x00 }; })), "SID load address data is too short" },
        { bytes (with ([] (Tune& t) { t.load = 0; t.program = { 0x00, 0x10 }; })), "SID data is empty" },
        { bytes (with ([] (Tune& t) { t.load = 0xFFFF; t.program = { 0x60, 0x60 }; })), "SID data does not fit in C64 memory" },
        { bytes (with ([] (Tune& t) { t.load = 0; t.program = { 0xFF, 0xFF, 0x60, 0x60 }; })), "SID data does not fit in C64 memory" },
    };
    for (const auto& [input, error] : cases)
    {
        const auto read = readBytes (input);
        EXPECT_EQ (read.error, error) << input.size() << " bytes";
        EXPECT_FALSE (read.file.has_value()) << error;
    }
    // The size claims enough bytes for a header, so the null pointer itself has to be caught
    // before anything is read.
    EXPECT_EQ (tonvik::readPsid (nullptr, 200).error, "SID header is too short");
}

TEST (PsidFile, HeaderFieldsAreTaken)
{
    Tune tune;
    tune.load = 0x1000;
    tune.init = 0x1010;
    tune.play = 0x1020;
    tune.songs = 3;
    tune.start = 2;
    tune.speed = 0x80000005;
    tune.flags = 0x08 | 0x02; // NTSC, PlaySID-specific
    tune.program = { 1, 2, 3 };
    const auto file = readTune (tune);
    EXPECT_EQ (file.version, 2);
    EXPECT_FALSE (file.isRsid);
    EXPECT_EQ (file.loadAddress, 0x1000);
    EXPECT_EQ (file.initAddress, 0x1010);
    EXPECT_EQ (file.playAddress, 0x1020);
    EXPECT_EQ (file.songs, 3);
    EXPECT_EQ (file.startSong, 2);
    EXPECT_EQ (file.speed, 0x80000005u);
    // Bits 2 and 3 of the flags hold the clock: (0x0A >> 2) & 3 = 2.
    EXPECT_EQ (file.clockKind, 2);
    EXPECT_TRUE (file.playSidSpecific);
    EXPECT_EQ (file.name, "Tune");
    EXPECT_EQ (file.author, "Me");
    EXPECT_EQ (file.released, "1987");
    EXPECT_EQ (file.data, (Bytes { 1, 2, 3 }));

    // RSID has no play address; a zero init address is the load address; out-of-range start songs are 1.
    tune.magic = "RSID";
    tune.init = 0;
    tune.start = 4;
    // Bit 1 marks a BASIC file in an RSID header, so the flags left from the PSID part would have
    // the tune refused.
    tune.flags = 0;
    const auto rsid = readTune (tune);
    EXPECT_TRUE (rsid.isRsid);
    EXPECT_EQ (rsid.playAddress, 0);
    EXPECT_EQ (rsid.initAddress, 0x1000);
    EXPECT_EQ (rsid.startSong, 1);
    tune.start = 0;
    EXPECT_EQ (readTune (tune).startSong, 1);
}

TEST (PsidFile, VersionOneHasNoFlags)
{
    Tune tune;
    tune.version = 1;
    tune.flags = 0xFF; // not in a version 1 header
    const auto file = readTune (tune);
    EXPECT_EQ (file.version, 1);
    // Taken as flags, 0xFF would give clock kind 3, and its bit 0 would have the tune refused as
    // MUS data.
    EXPECT_EQ (file.clockKind, 0);
    EXPECT_FALSE (file.playSidSpecific);
    EXPECT_EQ (file.data, (Bytes { 0x60 }));
}

TEST (PsidFile, ProgramLimitsAndLoadAddressPrefix)
{
    Tune tune;
    tune.load = 0xFFFE;
    tune.program = { 0x60, 0x60 };
    EXPECT_EQ (readTune (tune).data.size(), 2u); // ends at $FFFF

    tune.load = 0;
    // A zero init address must take the address found in the prefix, 0x1000, and not the zero of
    // the header, so the prefix has to be resolved first.
    tune.init = 0;
    tune.program = { 0x00, 0x10, 0xA9, 0x60 };
    const auto file = readTune (tune);
    EXPECT_EQ (file.loadAddress, 0x1000);
    EXPECT_EQ (file.initAddress, 0x1000);
    EXPECT_EQ (file.data, (Bytes { 0xA9, 0x60 }));
}

TEST (PsidFile, ExtraChipsOfVersionsThreeAndFour)
{
    // A chip byte gives bits 4 to 11 of the address: 0x42 becomes 0xD420 and 0xFE becomes 0xDFE0.
    // Odd values and values out of range, such as 0x43 and 0x80, add no chip but leave the tune
    // readable.
    const std::tuple<std::uint8_t, std::uint8_t, std::vector<std::uint16_t>> cases[] {
        { 0x42, 0x00, { 0xD420 } },
        { 0x43, 0x00, {} },
        { 0x80, 0x00, {} },
        { 0x00, 0x00, {} },
        { 0x50, 0xE0, { 0xD500, 0xDE00 } },
        { 0x7E, 0xFE, { 0xD7E0, 0xDFE0 } },
        { 0x40, 0xFF, {} },
    };
    for (const auto version : { 3, 4 })
        for (const auto& [second, third, expected] : cases)
        {
            Tune tune;
            tune.version = version;
            tune.chipByte2 = second;
            tune.chipByte3 = third;
            EXPECT_EQ (readTune (tune).extraSidAddresses, expected) << int (second) << " " << int (third);
        }
    Tune two;
    two.chipByte2 = 0x42;
    EXPECT_TRUE (readTune (two).extraSidAddresses.empty()) << "version 2 has no chip bytes";
}

TEST (PsidFile, VersionFiveChipConfiguration)
{
    using Addresses = std::vector<std::uint16_t>;
    // In these rows the low digit counts the chips including the first, so 0x04 lists three more.
    // High digits 0, 1 and 3 space them 0x20, 0x40 and 0x100 apart, and a base byte sets the first
    // extra address: 0x14 with 0x7C starts at 0xD7C0, then skips 0xD800 and goes on at 0xDE00.
    const std::tuple<std::uint8_t, std::uint8_t, std::optional<Addresses>> cases[] {
        { 0x00, 0x00, Addresses {} },
        { 0x00, 0x42, std::nullopt },
        { 0x61, 0x00, std::nullopt },
        { 0x70, 0x00, std::nullopt },
        { 0x02, 0x00, Addresses { 0xD420 } },
        { 0x04, 0x00, Addresses { 0xD420, 0xD440, 0xD460 } },
        { 0x03, 0x50, Addresses { 0xD500, 0xD520 } },
        { 0x33, 0x00, Addresses { 0xD500, 0xD600 } },
        { 0x45, 0x00, Addresses { 0xD420, 0xD440, 0xD4A0, 0xD4C0 } },
        { 0x54, 0x00, Addresses { 0xD420, 0xD440, 0xD520 } },
        { 0x64, 0x00, Addresses { 0xD500, 0xD600, 0xDF00 } },
        { 0x3F, 0x00, std::nullopt }, // runs past $DFE0
        { 0x14, 0x7C, Addresses { 0xD7C0, 0xDE00, 0xDE40 } },
    };
    for (const auto& [configuration, base, expected] : cases)
    {
        Tune tune;
        tune.version = 5;
        tune.chipByte2 = configuration;
        tune.chipByte3 = base;
        const auto read = readBytes (tuneBytes (tune));
        // A refused tune is compared as { 1 }, an address that no row expects, so it cannot pass
        // for an empty list.
        if (! expected)
            EXPECT_EQ (read.error, "PSID v5 SID configuration is invalid or exceeds available addresses") << int (configuration);
        else
            EXPECT_EQ (read.file ? read.file->extraSidAddresses : Addresses { 1 }, *expected) << int (configuration);
    }
}

TEST (PsidFile, VersionFiveTextArea)
{
    // Lays the given bytes over the 96-byte text area at 0x16; more than 96 would run into the
    // header fields behind it. A refusal returns the error as the name, so a failed comparison
    // shows it.
    const auto area = [] (const Bytes& packed)
    {
        Tune tune;
        tune.version = 5;
        tune.name = tune.author = tune.released = {};
        auto bytes = tuneBytes (tune);
        std::copy (packed.begin(), packed.end(), bytes.begin() + 0x16);
        const auto read = tonvik::readPsid (bytes.data(), bytes.size());
        return read.file ? std::tuple { read.file->name, read.file->author, read.file->released } : std::tuple { read.error, std::string(), std::string() };
    };
    using Texts = std::tuple<std::string, std::string, std::string>;
    const auto packed = [] (const std::string& s) { return Bytes (s.begin(), s.end()); };
    // The explicit length keeps the zeros inside the string, and the split literal keeps the last
    // zero and the "1" from merging into one octal escape. The second zero after the author is
    // skipped instead of giving an empty release text.
    EXPECT_EQ (area (packed (std::string ("Tune\0Me\0\0" "1987", 13))), (Texts { "Tune", "Me", "1987" }));

    Bytes toTheEnd = packed (std::string ("A\0B\0", 4));
    // 4 + 92 = 96 bytes: the last text may run to the end of the area without a zero, and is not
    // held to 32 bytes.
    toTheEnd.resize (96, 'x');
    EXPECT_EQ (area (toTheEnd), (Texts { "A", "B", std::string (92, 'x') }));

    // Layouts the packed form cannot hold fall back to the three fixed fields.
    Bytes fixed (96, 0);
    fixed[1] = 'N';
    fixed[0x20] = 'A';
    fixed[0x40] = 'R';
    EXPECT_EQ (area (fixed), (Texts { "", "A", "R" })) << "starts with a zero byte";
    EXPECT_EQ (area (packed (std::string ("Name\0", 5))), (Texts { "Name", "", "" })) << "nothing after the name";
    Bytes noAuthorEnd = packed (std::string ("N\0", 2));
    noAuthorEnd.resize (96, 'y');
    EXPECT_EQ (std::get<0> (area (noAuthorEnd)), "N");
    EXPECT_EQ (std::get<1> (area (noAuthorEnd)), std::string (32, 'y')) << "the author runs to the end";
}

TEST (PsidFile, FixedTextsKeepAllBytesAndConvertTheCodePage)
{
    Tune tune;
    tune.name = Bytes (32, 'n');
    // In Windows-1252, 0x9A is an s with caron and 0x80 the euro sign; as UTF-8 they take two and
    // three bytes.
    tune.author = { 'J', 0x9A, 'r', 0x80 };
    const auto file = readTune (tune);
    EXPECT_EQ (file.name, std::string (32, 'n'));
    EXPECT_EQ (file.author, "J\xC5\xA1r\xE2\x82\xAC");
}

TEST (PsidFile, SongTimingBits)
{
    tonvik::PsidFile file;
    file.version = 2;
    file.speed = 0x80000002;
    EXPECT_FALSE (file.usesCiaTimer (-1));
    EXPECT_FALSE (file.usesCiaTimer (0));
    EXPECT_TRUE (file.usesCiaTimer (1));
    EXPECT_TRUE (file.usesCiaTimer (31));
    EXPECT_TRUE (file.usesCiaTimer (32)) << "bit 31 for the songs past 32";
    EXPECT_TRUE (file.usesCiaTimer (200));
    // PlaySID-specific tunes wrap around after 32 songs, so index 32 reads bit 0, which is clear,
    // and no longer bit 31.
    file.playSidSpecific = true;
    EXPECT_FALSE (file.usesCiaTimer (32)) << "bit 0";
    EXPECT_TRUE (file.usesCiaTimer (33)) << "bit 1";
    file.playSidSpecific = false;
    file.version = 1;
    // Bit 31 is set in the speed, so a false result shows that version 1 does not reuse it for
    // later songs.
    EXPECT_FALSE (file.usesCiaTimer (32));
}
} // namespace
