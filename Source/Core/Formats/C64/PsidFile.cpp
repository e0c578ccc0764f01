/*
 * Checks a SID file's header step by step and copies its fields, texts and program into one
 * record, or returns an error text at the first check that fails. The header version decides the
 * header size, where extra chips are listed and how the three texts are stored; version 5 has its
 * own helpers for the last two. The checks run in order of offset need: identifier, version,
 * header size, and only then the fixed offsets. The timer query later works from the speed bits
 * and flags kept in the record.
 */
#include "Core/Formats/C64/PsidFile.h"

#include "Core/Text/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tonvik
{
namespace
{
constexpr std::size_t versionOneHeader = 0x76;
constexpr std::size_t laterHeader = 0x7C;
constexpr std::size_t textField = 32;
constexpr std::size_t textArea = 96;
constexpr std::uint32_t memoryEnd = 0x10000;

PsidRead failure (std::string text)
{
    PsidRead read;
    read.error = std::move (text);
    return read;
}

// Header numbers have their high byte first, unlike the load address that may lead the program
// data. The caller makes sure that two bytes are there.
std::uint16_t bigEndian16 (const std::uint8_t* at) noexcept
{
    return static_cast<std::uint16_t> ((at[0] << 8) | at[1]);
}

// A field without a zero byte is used in full, all 32 bytes.
std::string fixedText (const std::uint8_t* field)
{
    const auto* end = std::find (field, field + textField, std::uint8_t { 0 });
    return cp1252ToUtf8 (field, static_cast<std::size_t> (end - field));
}

// A chip byte holds the middle two hex digits of an address $Dxx0. The even values allowed here
// give $D420 to $D7E0 and $DE00 to $DFE0, so $D400, the first chip's place, cannot be named again.
bool validChipByte (std::uint8_t b) noexcept
{
    return (b & 1) == 0 && ((b >= 0x42 && b <= 0x7E) || (b >= 0xE0 && b <= 0xFE));
}

std::uint16_t chipAddressOf (std::uint8_t b) noexcept
{
    return static_cast<std::uint16_t> (0xD000 + b * 16);
}

bool inChipRange (std::uint32_t address) noexcept
{
    return (address >= 0xD400 && address <= 0xD7E0) || (address >= 0xDE00 && address <= 0xDFE0);
}

/** The extra chips of a version 5 header from its configuration byte c and base byte b; false
    when the configuration cannot be laid out. */
bool readVersionFiveChips (std::uint8_t c, std::uint8_t b, std::vector<std::uint16_t>& addresses)
{
    // The upper half of the byte indexes two tables of seven entries, so modes above 6 have to
    // stop here.
    if (c > 0x6F)
        return false;
    // The lower half counts all chips, the first one included. A count of 0 is accepted only when
    // both bytes are 0 and adds nothing.
    const int count = c & 0x0F;
    if (count == 1)
        return false;
    if (count == 0)
        return c == 0 && b == 0;

    constexpr std::array<std::uint8_t, 7> defaultBase { 0x42, 0x44, 0x48, 0x50, 0x42, 0x42, 0x50 };
    // The two steps of a mode alternate. With c = 0x44 and b = 0 the mode is 4 and three extra
    // chips are placed: $D420, then +32 to $D440, then +96 to $D4A0.
    constexpr std::array<std::array<std::uint32_t, 2>, 7> steps { { { 32, 32 }, { 64, 64 }, { 128, 128 }, { 256, 256 },
                                                                     { 32, 96 }, { 32, 224 }, { 256, 768 } } };
    const int mode = c >> 4;
    std::uint32_t address = validChipByte (b) ? chipAddressOf (b) : chipAddressOf (defaultBase[static_cast<std::size_t> (mode)]);
    for (int i = 0; i < count - 1; ++i)
    {
        if (! inChipRange (address))
            return false;
        addresses.push_back (static_cast<std::uint16_t> (address));
        address += steps[static_cast<std::size_t> (mode)][static_cast<std::size_t> (i % 2)];
        // Jumps the gap between the two chip areas: $D800 becomes $DE00. With c = 0x36 and b = 0
        // the bases are $D500, $D600, $D700, $DE00 and $DF00. One chip more would land on $E000
        // and fail the range check.
        if (address >= 0xD800 && address <= 0xDDFF)
            address += 0x600;
    }
    return true;
}

/** The three texts packed one after another into the 96-byte area of a version 5 header, or
    the fixed fields when the area does not hold that layout. */
void readVersionFiveText (const std::uint8_t* header, PsidFile& file)
{
    const auto* area = header + 0x16;
    const auto* end = area + textArea;
    const auto fallBack = [&]
    {
        file.name = fixedText (header + 0x16);
        file.author = fixedText (header + 0x36);
        file.released = fixedText (header + 0x56);
    };
    // Zero bytes only separate the packed texts, so an empty name cannot be expressed there and
    // points to the fixed fields.
    if (area[0] == 0)
        return fallBack();

    const auto* nameEnd = std::find (area, end, std::uint8_t { 0 });
    if (nameEnd == end)
        return fallBack();
    // Skips a whole run of zeros, not just one. Fixed fields padded with zeros therefore give the
    // same three texts, provided that none is empty or fills its 32 bytes.
    const auto* authorStart = std::find_if (nameEnd, end, [] (std::uint8_t v) { return v != 0; });
    if (authorStart == end)
        return fallBack();
    const auto* authorEnd = std::find (authorStart, end, std::uint8_t { 0 });
    if (authorEnd == end)
        return fallBack();
    const auto* releasedStart = std::find_if (authorEnd, end, [] (std::uint8_t v) { return v != 0; });
    if (releasedStart == end)
        return fallBack();
    // The last text may run to the end of the area without a zero byte.
    const auto* releasedEnd = std::find (releasedStart, end, std::uint8_t { 0 });

    const auto text = [] (const std::uint8_t* from, const std::uint8_t* to)
    { return cp1252ToUtf8 (from, static_cast<std::size_t> (to - from)); };
    file.name = text (area, nameEnd);
    file.author = text (authorStart, authorEnd);
    file.released = text (releasedStart, releasedEnd);
}
} // namespace

bool PsidFile::usesCiaTimer (int song) const noexcept
{
    if (song < 0)
        return false;
    // The first 32 songs have a bit of their own. From song 32 on the bits either repeat, so that
    // song 40 uses bit 8, or bit 31 stands for all the rest.
    if (song < 32)
        return ((speed >> song) & 1U) != 0;
    if (version == 1 || playSidSpecific)
        return ((speed >> (song % 32)) & 1U) != 0;
    return ((speed >> 31) & 1U) != 0;
}

PsidRead readPsid (const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < 4)
        return failure ("SID header is too short");
    const bool isPsid = std::memcmp (bytes, "PSID", 4) == 0;
    const bool isRsid = std::memcmp (bytes, "RSID", 4) == 0;
    if (! isPsid && ! isRsid)
        return failure ("SID format is neither PSID nor RSID");
    if (size < 6)
        return failure ("SID header is too short");

    const int version = bigEndian16 (bytes + 4);
    if (version > 5 || version < (isRsid ? 2 : 1))
        return failure (isRsid ? "RSID version is unsupported" : "PSID version is unsupported");
    // From here on the size check covers every fixed offset read below, up to 0x75 in version 1
    // and 0x7B in later versions.
    const auto headerSize = version == 1 ? versionOneHeader : laterHeader;
    if (size < headerSize)
        return failure ("SID header is too short");
    if (bigEndian16 (bytes + 6) != headerSize)
        return failure ("SID data offset is invalid");

    // A version 1 header ends at 0x76, so this offset would already be program data; its flags
    // count as 0. Bit 1 has two meanings: it refuses an RSID file here and becomes
    // `playSidSpecific` for PSID.
    const std::uint8_t flags = version >= 2 ? bytes[0x77] : 0;
    if (isRsid && (flags & 2) != 0)
        return failure ("RSID C64 BASIC files are not supported");
    if ((flags & 1) != 0)
        return failure ("SIDplayer MUS data is not supported");

    PsidFile file;
    file.version = version;
    file.isRsid = isRsid;
    file.loadAddress = bigEndian16 (bytes + 0x08);
    file.initAddress = bigEndian16 (bytes + 0x0A);
    file.playAddress = isRsid ? 0 : bigEndian16 (bytes + 0x0C);
    file.songs = bigEndian16 (bytes + 0x0E);
    file.startSong = bigEndian16 (bytes + 0x10);
    file.speed = (static_cast<std::uint32_t> (bigEndian16 (bytes + 0x12)) << 16) | bigEndian16 (bytes + 0x14);
    file.playSidSpecific = (flags & 2) != 0;

    if (file.songs == 0)
        return failure ("PSID has no songs");
    if (file.songs > 256)
        return failure ("PSID songs count exceeds 256");
    // A start song outside the range does not fail the file; song 1 is used instead.
    if (file.startSong == 0 || file.startSong > file.songs)
        file.startSong = 1;
    // Two bits above the lowest two: flags 0x14 give 5 after the shift and 1 after the mask, which
    // is PAL.
    if (version >= 2)
        file.clockKind = (flags >> 2) & 3;

    if (version == 3 || version == 4)
    {
        // Each byte is judged by itself, and one that names no valid address is skipped without an
        // error.
        for (const auto b : { bytes[0x7A], bytes[0x7B] })
            if (validChipByte (b))
                file.extraSidAddresses.push_back (chipAddressOf (b));
    }
    if (version == 5)
    {
        if (! readVersionFiveChips (bytes[0x7A], bytes[0x7B], file.extraSidAddresses))
            return failure ("PSID v5 SID configuration is invalid or exceeds available addresses");
        readVersionFiveText (bytes, file);
    }
    else
    {
        file.name = fixedText (bytes + 0x16);
        file.author = fixedText (bytes + 0x36);
        file.released = fixedText (bytes + 0x56);
    }

    const auto* data = bytes + headerSize;
    auto length = size - headerSize;
    if (length == 0)
        return failure ("SID data is empty");
    if (file.loadAddress == 0)
    {
        if (length == 1)
            return failure ("SID load address data is too short");
        // The program then starts with its own address, low byte first: 0x01 0x08 means $0801.
        // Both bytes are removed so that `data` begins at `loadAddress`.
        file.loadAddress = static_cast<std::uint16_t> (data[0] | (data[1] << 8));
        data += 2;
        length -= 2;
        if (length == 0)
            return failure ("SID data is empty");
    }
    // The sum is wider than 16 bits and cannot wrap at $10000. One byte at $FFFF still fits.
    if (file.loadAddress + length > memoryEnd)
        return failure ("SID data does not fit in C64 memory");
    file.data.assign (data, data + length);
    // Has to wait until the load address is final, as that may have come from the data.
    if (file.initAddress == 0)
        file.initAddress = file.loadAddress;

    PsidRead read;
    read.file = std::move (file);
    return read;
}
} // namespace tonvik
