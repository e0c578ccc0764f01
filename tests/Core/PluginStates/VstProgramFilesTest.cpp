/*
 * Checks the VST2 program and bank files: opaque chunks wrapped in a head, and programs that list
 * their parameters one by one. Expected files come from the fixture builders, and the poke helpers
 * then change single big-endian fields by offset. Written files go back through the matching
 * reader or check. A refused call must return false and, where it has an output buffer, leave that
 * buffer alone.
 */
#include "Core/PluginStates/VstProgramFiles.h"

#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

constexpr std::uint32_t uniqueId = 0x53794F6E; // 'SyOn'

// Needs four bytes from at onwards; nothing checks the range. The casts come before the shifts
// because a byte is otherwise promoted to a signed int, which cannot hold 0x80 or more shifted by
// 24.
std::uint32_t be32At (const Bytes& bytes, std::size_t at)
{
    return (std::uint32_t (bytes[at]) << 24) | (std::uint32_t (bytes[at + 1]) << 16) | (std::uint32_t (bytes[at + 2]) << 8)
         | bytes[at + 3];
}

TEST (VstProgramFiles, BankAroundAChunk)
{
    const auto chunk = bytesOf ("0123456789");
    Bytes out = bytesOf ("old");
    ASSERT_TRUE (writeVstBankChunk (uniqueId, 3, 2, chunk, out));
    // A bank head of 160 bytes plus the 10 bytes of the chunk.
    ASSERT_EQ (out.size(), 170u);
    auto expected = vst2BankChunk (uniqueId, chunk, 2, 2);
    pokeBe (expected, 20, 3, 4); // the plugin version the writer was given
    EXPECT_EQ (out, expected);
    // The byte size leaves out the first 8 bytes, the magic and the size field itself: 170 - 8 =
    // 162.
    EXPECT_EQ (be32At (out, 4), 162u);

    Bytes read;
    ASSERT_TRUE (readVstChunk (out.data(), out.size(), read));
    EXPECT_EQ (read, chunk);
    EXPECT_EQ (vstBankProgram (out.data(), out.size()), 2u);

    Bytes kept = bytesOf ("kept");
    // The writer turns down an empty chunk just as readVstChunk does, so it makes no bank that
    // could not be read back.
    EXPECT_FALSE (writeVstBankChunk (uniqueId, 1, 0, {}, kept));
    EXPECT_EQ (kept, bytesOf ("kept"));
}

TEST (VstProgramFiles, ChunkFilesAndTheirRefusals)
{
    const auto programChunk = vst2ProgramChunk (uniqueId, bytesOf ("opaque"));
    Bytes chunk;
    ASSERT_TRUE (readVstChunk (programChunk.data(), programChunk.size(), chunk));
    EXPECT_EQ (chunk, bytesOf ("opaque")) << "the head of a program chunk file is 60 bytes";
    EXPECT_EQ (chunk.size(), programChunk.size() - 60);
    EXPECT_EQ (vstBankProgram (programChunk.data(), programChunk.size()), 0u);

    struct Case
    {
        const char* what;
        Bytes file;
    };
    auto shortSize = vst2BankChunk (uniqueId, bytesOf ("ab"));
    // The right value is the file size minus 8, so minus 9 is off by one while the bytes stay
    // complete.
    pokeBe (shortSize, 4, shortSize.size() - 9, 4);
    auto wrongChunkSize = vst2BankChunk (uniqueId, bytesOf ("ab"));
    // The field at 156 says 3 where 2 bytes follow. The total size stays right, which leaves the
    // chunk size as the only contradiction.
    pokeBe (wrongChunkSize, 156, 3, 4);
    auto cutProgram = vst2ProgramChunk (uniqueId, {});
    cutProgram.resize (59);
    // The size field is corrected to 59 - 8 = 51, so the file is refused for its short head and
    // not for a wrong byte size.
    pokeBe (cutProgram, 4, 51, 4);
    const Case refused[] = {
        { "empty chunk in a 160-byte bank", vst2BankChunk (uniqueId, {}) },
        { "empty chunk in a program", vst2ProgramChunk (uniqueId, {}) },
        { "byte size one short", shortSize },
        { "chunk size not the rest", wrongChunkSize },
        { "program head cut", cutProgram },
        { "parameter program", vst2ParameterProgram (uniqueId, 2) },
        { "parameter bank", vst2File ("FxBk", 1, uniqueId, 1, Bytes (200, 0)) },
        { "no CcnK", [] { auto b = vst2BankChunk (uniqueId, bytesOf ("ab")); pokeText (b, 0, "CcnX"); return b; }() },
        { "27 bytes", Bytes (27, 0) },
    };
    for (const auto& c : refused)
    {
        Bytes untouched = bytesOf ("kept");
        EXPECT_FALSE (readVstChunk (c.file.data(), c.file.size(), untouched)) << c.what;
        EXPECT_EQ (untouched, bytesOf ("kept")) << c.what;
    }
    EXPECT_EQ (refused[0].file.size(), 160u);

    // The last two arguments are the bank version and the current program. Both files carry 9, yet
    // a version 1 bank reports 0.
    const auto versionOne = vst2BankChunk (uniqueId, bytesOf ("ab"), 1, 9);
    EXPECT_EQ (vstBankProgram (versionOne.data(), versionOne.size()), 0u) << "only version 2 keeps a current program";
    const auto versionTwo = vst2BankChunk (uniqueId, bytesOf ("ab"), 2, 9);
    EXPECT_EQ (vstBankProgram (versionTwo.data(), versionTwo.size()), 9u);
}

TEST (VstProgramFiles, ParameterPrograms)
{
    const auto largest = vst2ParameterProgram (uniqueId, maxVstParameters);
    // The head of a parameter program takes 56 bytes and each parameter 4.
    EXPECT_EQ (largest.size(), 56u + 4u * maxVstParameters);
    EXPECT_TRUE (isVstParameterProgram (largest.data(), largest.size(), uniqueId));

    const auto pastLimit = vst2ParameterProgram (uniqueId, maxVstParameters + 1);
    EXPECT_FALSE (isVstParameterProgram (pastLimit.data(), pastLimit.size(), uniqueId));

    struct Case
    {
        const char* what;
        void (*spoil) (Bytes&);
    };
    // The file has 3 parameters and so 68 bytes: a byte size of 59 instead of 60, or a count of 4,
    // no longer agrees with its length.
    const Case refused[] = {
        { "byte size one short", [] (Bytes& b) { pokeBe (b, 4, b.size() - 9, 4); } },
        { "version 2", [] (Bytes& b) { pokeBe (b, 12, 2, 4); } },
        { "another plugin", [] (Bytes& b) { pokeBe (b, 16, uniqueId + 1, 4); } },
        { "no parameters", [] (Bytes& b) { pokeBe (b, 24, 0, 4); } },
        { "count past the values", [] (Bytes& b) { pokeBe (b, 24, 4, 4); } },
        { "program chunk kind", [] (Bytes& b) { pokeText (b, 8, "FPCh"); } },
    };
    for (const auto& c : refused)
    {
        auto file = vst2ParameterProgram (uniqueId, 3);
        // Accepting the file before it is spoiled ties the refusal below to that one change.
        ASSERT_TRUE (isVstParameterProgram (file.data(), file.size(), uniqueId));
        c.spoil (file);
        EXPECT_FALSE (isVstParameterProgram (file.data(), file.size(), uniqueId)) << c.what;
    }
}

TEST (VstProgramFiles, WritingAParameterProgram)
{
    // The values are passed as 32-bit words and must arrive bit for bit, stored big-endian from
    // offset 56.
    const std::vector<std::uint32_t> words { 0x3F000000, 0x3F800000 };
    Bytes out;
    ASSERT_TRUE (writeVstParameterProgram (uniqueId, 7, std::string (30, 'n'), words, out));
    ASSERT_EQ (out.size(), 64u);
    EXPECT_TRUE (isVstParameterProgram (out.data(), out.size(), uniqueId));
    // The name field covers bytes 28 to 55. Of the 30 characters given, 27 fit in front of the
    // closing zero.
    EXPECT_EQ (std::string (out.begin() + 28, out.begin() + 55), std::string (27, 'n'));
    EXPECT_EQ (out[55], 0) << "the name keeps 27 characters and a zero byte";
    EXPECT_EQ (be32At (out, 20), 7u);
    EXPECT_EQ (be32At (out, 56), 0x3F000000u);
    EXPECT_EQ (be32At (out, 60), 0x3F800000u);

    Bytes named;
    ASSERT_TRUE (writeVstParameterProgram (uniqueId, 7, "Init", { words.data(), 1 }, named));
    // The explicit length of 5 keeps the zero byte in the expected string; built from the literal
    // alone it would end after Init.
    EXPECT_EQ (std::string (named.begin() + 28, named.begin() + 33), std::string ("Init\0", 5));

    // One below and one above the permitted range; the call after the loop shows that
    // maxVstParameters itself is still accepted.
    for (const std::size_t count : { std::size_t { 0 }, std::size_t { maxVstParameters + 1 } })
    {
        Bytes kept = bytesOf ("kept");
        EXPECT_FALSE (writeVstParameterProgram (uniqueId, 1, "x", std::vector<std::uint32_t> (count, 0), kept)) << count;
        EXPECT_EQ (kept, bytesOf ("kept"));
    }
    ASSERT_TRUE (writeVstParameterProgram (uniqueId, 1, "x", std::vector<std::uint32_t> (maxVstParameters, 0), out));
    EXPECT_TRUE (isVstParameterProgram (out.data(), out.size(), uniqueId));
}
} // namespace
