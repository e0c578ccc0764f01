#pragma once

// A small writer of ELF files for tests: the file header, the dynamic symbols with their names
// and the section headers that locate them, in either class and byte order. Every field the
// reader checks can be overridden to make broken files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
struct ElfBuilder
{
    using Bytes = std::vector<std::uint8_t>;

    struct Symbol
    {
        std::string name;
        /** False for a symbol the library takes from another. */
        bool defined = true;
        /** 0 local, 1 global, 2 weak. */
        std::uint8_t binding = 1;
    };

    bool wide = true, bigEndian = false;
    std::vector<Symbol> symbols;
    /** Without it the file has a null section and the names only. */
    bool withDynamicSymbols = true;

    /** Written in place of the true values. */
    std::optional<std::uint64_t> sectionCount, sectionStride, symbolsOffset, symbolsSize, symbolEntrySize, namesSize;
    std::optional<std::uint32_t> symbolsLink, namesType;

    Bytes build() const
    {
        const std::size_t headerSize = wide ? 64 : 52, sectionSize = wide ? 64 : 40, symbolSize = wide ? 24 : 16;
        Bytes names { 0 };
        std::vector<std::uint32_t> nameAt;
        for (const auto& symbol : symbols)
        {
            nameAt.push_back ((std::uint32_t) names.size());
            names.insert (names.end(), symbol.name.begin(), symbol.name.end());
            names.push_back (0);
        }

        Bytes out (headerSize, 0);
        const auto namesAt = out.size();
        out.insert (out.end(), names.begin(), names.end());
        const auto symbolsAt = out.size();
        out.resize (out.size() + symbolSize); // the null symbol
        for (std::size_t i = 0; i < symbols.size(); ++i)
        {
            Bytes entry (symbolSize, 0);
            put (entry, 0, 4, nameAt[i]);
            entry[wide ? 4 : 12] = (std::uint8_t) ((symbols[i].binding << 4) | 2);
            put (entry, wide ? 6 : 14, 2, symbols[i].defined ? 12 : 0);
            out.insert (out.end(), entry.begin(), entry.end());
        }
        const auto symbolsEnd = out.size();

        const auto tableAt = out.size();
        const std::uint32_t namesIndex = withDynamicSymbols ? 2 : 1;
        out.resize (out.size() + sectionSize); // the null section
        if (withDynamicSymbols)
            section (out, 11, symbolsOffset.value_or (symbolsAt), symbolsSize.value_or (symbolsEnd - symbolsAt),
                     symbolsLink.value_or (namesIndex), symbolEntrySize.value_or (symbolSize));
        section (out, namesType.value_or (3), namesAt, namesSize.value_or (names.size()), 0, 0);

        const auto count = (out.size() - tableAt) / sectionSize;
        out[0] = 0x7f;
        out[1] = 'E';
        out[2] = 'L';
        out[3] = 'F';
        out[4] = wide ? 2 : 1;
        out[5] = bigEndian ? 2 : 1;
        out[6] = 1;
        put (out, 16, 2, 3); // a shared object
        put (out, wide ? 0x28 : 0x20, wide ? 8 : 4, tableAt);
        put (out, wide ? 0x3a : 0x2e, 2, sectionStride.value_or (sectionSize));
        put (out, wide ? 0x3c : 0x30, 2, sectionCount.value_or (count));
        return out;
    }

private:
    void put (Bytes& out, std::size_t at, int size, std::uint64_t value) const
    {
        for (int i = 0; i < size; ++i)
            out[at + (std::size_t) (bigEndian ? size - 1 - i : i)] = (std::uint8_t) (value >> (8 * i));
    }

    void section (Bytes& out, std::uint32_t type, std::uint64_t offset, std::uint64_t size, std::uint32_t link,
                  std::uint64_t entrySize) const
    {
        const auto at = out.size();
        out.resize (at + (wide ? 64 : 40), 0);
        const std::size_t word = wide ? 8 : 4, fields = at + (wide ? 24 : 16);
        put (out, at + 4, 4, type);
        put (out, fields, (int) word, offset);
        put (out, fields + word, (int) word, size);
        put (out, fields + 2 * word, 4, link);
        put (out, fields + 2 * word + 8 + word, (int) word, entrySize);
    }
};
} // namespace tonvik::test
