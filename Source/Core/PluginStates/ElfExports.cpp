#include "Core/PluginStates/ElfExports.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tonvik
{
namespace
{
constexpr std::uint32_t dynamicSymbols = 11, stringTable = 3;
constexpr std::uint8_t globalBinding = 1, weakBinding = 2, uniqueBinding = 10;
constexpr std::size_t symbolsPerPiece = 4096;

/** The numbers of one file's class and byte order. */
struct Layout
{
    bool wide = false, bigEndian = false;

    std::uint64_t number (const std::uint8_t* p, int bytes) const
    {
        if (bytes == 2)
            return bigEndian ? readBe16 (p) : readLe16 (p);
        if (bytes == 4)
            return bigEndian ? readBe32 (p) : readLe32 (p);
        return bigEndian ? readBe64 (p) : readLe64 (p);
    }

    /** An address-sized field. */
    std::uint64_t word (const std::uint8_t* p) const { return number (p, wide ? 8 : 4); }
    std::size_t sectionHeaderSize() const { return wide ? 64 : 40; }
    std::size_t symbolSize() const { return wide ? 24 : 16; }
};

struct Section
{
    std::uint32_t type = 0, link = 0;
    std::uint64_t offset = 0, size = 0, entrySize = 0;
};

Section sectionAt (const Layout& layout, const std::uint8_t* p)
{
    Section section;
    section.type = static_cast<std::uint32_t> (layout.number (p + 4, 4));
    const auto fields = p + (layout.wide ? 24 : 16);
    const auto word = layout.wide ? 8 : 4;
    section.offset = layout.word (fields);
    section.size = layout.word (fields + word);
    section.link = static_cast<std::uint32_t> (layout.number (fields + 2 * word, 4));
    section.entrySize = layout.word (fields + 2 * word + 8 + word);
    return section;
}

bool within (std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

/** The name at `at` of the table, when a zero byte ends it inside the table. */
std::string_view nameAt (const std::vector<std::uint8_t>& names, std::uint64_t at)
{
    if (at >= names.size())
        return {};
    const auto* start = reinterpret_cast<const char*> (names.data() + at);
    const auto* end = static_cast<const char*> (std::memchr (start, 0, names.size() - at));
    return end == nullptr ? std::string_view() : std::string_view (start, static_cast<std::size_t> (end - start));
}
} // namespace

ElfExportAnswer elfExportsAny (const ElfReadAt& read, std::uint64_t fileSize, std::initializer_list<std::string_view> names)
{
    std::array<std::uint8_t, 64> header {};
    if (fileSize < 52)
        return ElfExportAnswer::notElf;
    if (! read (0, header.data(), std::min<std::uint64_t> (fileSize, header.size())))
        return ElfExportAnswer::unreadable;
    if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F' || (header[4] != 1 && header[4] != 2)
        || (header[5] != 1 && header[5] != 2))
        return ElfExportAnswer::notElf;
    const Layout layout { header[4] == 2, header[5] == 2 };
    if (layout.wide && fileSize < 64)
        return ElfExportAnswer::notElf;

    const auto tableOffset = layout.wide ? layout.number (&header[0x28], 8) : layout.number (&header[0x20], 4);
    const auto stride = layout.number (&header[layout.wide ? 0x3a : 0x2e], 2);
    const auto count = layout.number (&header[layout.wide ? 0x3c : 0x30], 2);
    if (tableOffset == 0 || count == 0 || stride < layout.sectionHeaderSize() || count * stride > maxElfSectionHeaderBytes)
        return ElfExportAnswer::unreadable;
    // Linkers write the section headers last: a download cut short loses them first.
    if (! within (tableOffset, count * stride, fileSize))
        return ElfExportAnswer::notElf;
    std::vector<std::uint8_t> table (static_cast<std::size_t> (count * stride));
    if (! read (tableOffset, table.data(), table.size()))
        return ElfExportAnswer::unreadable;

    const auto sectionOf = [&] (std::uint64_t index) { return sectionAt (layout, table.data() + index * stride); };
    std::uint64_t symbolIndex = 0;
    while (symbolIndex < count && sectionOf (symbolIndex).type != dynamicSymbols)
        ++symbolIndex;
    if (symbolIndex == count)
        return ElfExportAnswer::notExported;

    const auto symbols = sectionOf (symbolIndex);
    if (symbols.link >= count)
        return ElfExportAnswer::unreadable;
    const auto strings = sectionOf (symbols.link);
    if (strings.type != stringTable || symbols.entrySize < layout.symbolSize() || symbols.entrySize > 1024
        || ! within (symbols.offset, symbols.size, fileSize) || ! within (strings.offset, strings.size, fileSize)
        || strings.size > maxElfSymbolNameBytes)
        return ElfExportAnswer::unreadable;
    std::vector<std::uint8_t> symbolNames (static_cast<std::size_t> (strings.size));
    if (! symbolNames.empty() && ! read (strings.offset, symbolNames.data(), symbolNames.size()))
        return ElfExportAnswer::unreadable;

    const auto total = symbols.size / symbols.entrySize;
    std::vector<std::uint8_t> piece;
    for (std::uint64_t first = 0; first < total; first += symbolsPerPiece)
    {
        const auto inPiece = std::min<std::uint64_t> (symbolsPerPiece, total - first);
        piece.resize (static_cast<std::size_t> (inPiece * symbols.entrySize));
        if (! read (symbols.offset + first * symbols.entrySize, piece.data(), piece.size()))
            return ElfExportAnswer::unreadable;
        for (std::uint64_t i = 0; i < inPiece; ++i)
        {
            const auto* symbol = piece.data() + i * symbols.entrySize;
            const auto info = symbol[layout.wide ? 4 : 12];
            const auto sectionIndex = layout.number (symbol + (layout.wide ? 6 : 14), 2);
            const auto binding = static_cast<std::uint8_t> (info >> 4);
            // An undefined symbol is one the library takes from another.
            if (sectionIndex == 0 || (binding != globalBinding && binding != weakBinding && binding != uniqueBinding))
                continue;
            const auto name = nameAt (symbolNames, layout.number (symbol, 4));
            if (std::find (names.begin(), names.end(), name) != names.end() && ! name.empty())
                return ElfExportAnswer::exported;
        }
    }
    return ElfExportAnswer::notExported;
}

ElfExportAnswer elfExportsAny (std::span<const std::uint8_t> bytes, std::initializer_list<std::string_view> names)
{
    const auto read = [bytes] (std::uint64_t offset, std::uint8_t* into, std::size_t size)
    {
        if (! within (offset, size, bytes.size()))
            return false;
        std::copy_n (bytes.data() + offset, size, into);
        return true;
    };
    return elfExportsAny (read, bytes.size(), names);
}
} // namespace tonvik
