#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

namespace tonvik
{
/** What the dynamic symbol table of an ELF file says of some names. */
enum class ElfExportAnswer
{
    exported,
    notExported,
    /** Its tables do not lie within it, or they are past the limits: it cannot tell. */
    unreadable,
    /** No ELF file at all (empty, text, another header), or one cut short before the section
        headers its header names. */
    notElf
};

/** Reads `size` bytes from `offset` of one file into `into`; false when they are not all there. */
using ElfReadAt = std::function<bool (std::uint64_t offset, std::uint8_t* into, std::size_t size)>;

/** The largest table of section headers and of dynamic symbol names read. */
inline constexpr std::uint64_t maxElfSectionHeaderBytes = 4u << 20, maxElfSymbolNameBytes = 16u << 20;

/** Whether an ELF file (32 or 64 bits, either byte order) of `fileSize` bytes defines any of
    `names` as a global or weak symbol of its dynamic symbol table, which its section headers
    locate. A file with section headers but no dynamic symbol table exports nothing; one without
    section headers cannot tell; one whose section headers lie past its end was cut short. Reads only the file header, the section headers, the symbols
    (in pieces) and their names; no code is loaded. Any bytes; any thread. */
ElfExportAnswer elfExportsAny (const ElfReadAt& read, std::uint64_t fileSize, std::initializer_list<std::string_view> names);

/** The same over a file's bytes in memory. */
ElfExportAnswer elfExportsAny (std::span<const std::uint8_t> bytes, std::initializer_list<std::string_view> names);
} // namespace tonvik
