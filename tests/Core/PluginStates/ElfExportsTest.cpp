// The dynamic symbols of ELF files that the test writes byte by byte.
#include "Core/ElfFixtures.h"
#include "Core/PluginStates/ElfExports.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using test::ElfBuilder;
using Answer = ElfExportAnswer;

Answer vst2EntryIn (const ElfBuilder::Bytes& bytes)
{
    return elfExportsAny (bytes, { "VSTPluginMain", "main" });
}

ElfBuilder library (std::vector<ElfBuilder::Symbol> symbols, bool wide = true, bool bigEndian = false)
{
    ElfBuilder b;
    b.wide = wide;
    b.bigEndian = bigEndian;
    b.symbols = std::move (symbols);
    return b;
}

TEST (ElfExports, OnlyADefinedGlobalOrWeakSymbolOfTheNameCounts)
{
    struct Case
    {
        const char* what;
        ElfBuilder file;
        Answer answer;
    };
    const ElfBuilder::Symbol helper { "lsp_core_init" };
    const Case cases[] = {
        { "the entry point", library ({ helper, { "VSTPluginMain" } }), Answer::exported },
        { "the older entry point, weak", library ({ { "main", true, 2 } }), Answer::exported },
        { "32 bits, big-endian", library ({ helper, { "main" } }, false, true), Answer::exported },
        { "64 bits, big-endian", library ({ { "VSTPluginMain" } }, true, true), Answer::exported },
        { "32 bits", library ({ helper, { "VSTPluginMain" } }, false), Answer::exported },
        { "neither", library ({ helper, { "VSTPluginMainX" }, { "_main" }, { "mai" } }), Answer::notExported },
        { "taken from another library", library ({ { "VSTPluginMain", false }, { "main", false } }), Answer::notExported },
        { "local", library ({ { "main", true, 0 } }), Answer::notExported },
        { "no symbols at all", library ({}), Answer::notExported },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vst2EntryIn (c.file.build()), c.answer) << c.what;

    auto without = library ({ { "main" } });
    without.withDynamicSymbols = false;
    EXPECT_EQ (vst2EntryIn (without.build()), Answer::notExported) << "section headers but no dynamic symbols";
}

TEST (ElfExports, TablesOutsideTheFileOrPastTheLimitsCannotTell)
{
    struct Case
    {
        const char* what;
        void (*spoil) (ElfBuilder&);
        Answer answer;
    };
    const Case cases[] = {
        { "no section headers", [] (ElfBuilder& b) { b.sectionCount = 0; }, Answer::unreadable },
        // Section headers past the end are what a cut leaves.
        { "more section headers than the file holds", [] (ElfBuilder& b) { b.sectionCount = 0xffff; }, Answer::notElf },
        { "section headers shorter than their fields", [] (ElfBuilder& b) { b.sectionStride = 16; }, Answer::unreadable },
        { "symbols past the end", [] (ElfBuilder& b) { b.symbolsOffset = 1u << 30; }, Answer::unreadable },
        { "symbols longer than the file", [] (ElfBuilder& b) { b.symbolsSize = ~std::uint64_t {}; }, Answer::unreadable },
        { "symbols shorter than their fields", [] (ElfBuilder& b) { b.symbolEntrySize = 8; }, Answer::unreadable },
        { "names that are no string table", [] (ElfBuilder& b) { b.namesType = 1; }, Answer::unreadable },
        { "names in a section that does not exist", [] (ElfBuilder& b) { b.symbolsLink = 9; }, Answer::unreadable },
    };
    for (const auto& c : cases)
    {
        auto b = library ({ { "VSTPluginMain" } });
        c.spoil (b);
        EXPECT_EQ (vst2EntryIn (b.build()), c.answer) << c.what;
    }

    // In a file large enough for them, tables past their limits are not read.
    const auto inLargeFile = [] (const ElfBuilder& b)
    {
        const auto bytes = b.build();
        const auto read = [&bytes] (std::uint64_t offset, std::uint8_t* into, std::size_t size)
        {
            for (std::size_t i = 0; i < size; ++i)
                into[i] = offset + i < bytes.size() ? bytes[offset + i] : 0;
            return true;
        };
        return elfExportsAny (read, std::uint64_t { 1 } << 30, { "main" });
    };
    auto names = library ({ { "main" } });
    names.namesSize = maxElfSymbolNameBytes;
    EXPECT_EQ (inLargeFile (names), Answer::exported);
    names.namesSize = maxElfSymbolNameBytes + 1;
    EXPECT_EQ (inLargeFile (names), Answer::unreadable);
    auto headers = library ({ { "main" } });
    headers.sectionStride = 64 * 1024 - 1;
    headers.sectionCount = maxElfSectionHeaderBytes / *headers.sectionStride + 1;
    EXPECT_EQ (inLargeFile (headers), Answer::unreadable);

}

TEST (ElfExports, WhatIsNoElfFileSaysSo)
{
    const auto whole = library ({ { "main" } }).build();
    auto otherClass = whole, otherOrder = whole, otherStart = whole;
    otherClass[4] = 3;
    otherOrder[5] = 0;
    otherStart[0] = '#';
    ElfBuilder::Bytes text (200, 'x');
    const std::pair<const char*, ElfBuilder::Bytes> cases[] = {
        { "empty", {} }, { "text", text }, { "another class", otherClass }, { "another byte order", otherOrder },
        { "another start", otherStart }, { "a 64-bit header cut", { whole.begin(), whole.begin() + 60 } },
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ (vst2EntryIn (bytes), Answer::notElf) << what;
}

TEST (ElfExports, AnyCutOfAFileGivesAnAnswer)
{
    // A name offset past the names is no name; a cut anywhere takes the section headers at the
    // end of the file, which then is no whole ELF file, never a wrong yes.
    for (const bool wide : { true, false })
    {
        const auto whole = library ({ { "lsp_core_init" }, { "main" } }, wide).build();
        ASSERT_EQ (vst2EntryIn (whole), Answer::exported);
        for (std::size_t size = 0; size < whole.size(); ++size)
        {
            const ElfBuilder::Bytes cut (whole.begin(), whole.begin() + (std::ptrdiff_t) size);
            EXPECT_EQ (vst2EntryIn (cut), Answer::notElf) << size;
        }
    }
    auto unnamed = library ({ { "main" } });
    unnamed.namesSize = 3; // the name "main" begins at 1 and has no end inside
    EXPECT_EQ (vst2EntryIn (unnamed.build()), Answer::notExported);
}
} // namespace
} // namespace tonvik
