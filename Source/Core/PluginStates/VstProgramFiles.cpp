#include "Core/PluginStates/VstProgramFiles.h"

#include "Core/Bytes/BigEndian.h"

#include <algorithm>
#include <cstring>

namespace tonvik
{
namespace
{
/*  VST2 program and bank files, numbers 32-bit big-endian:
      0    "CcnK"
      4    byte size: file size minus 8
      8    kind: "FxCk" parameter program, "FPCh" program with chunk, "FBCh" bank with chunk
      12   format version
      16   the plugin's unique id
      20   the plugin's version
      24   parameter count ("FxCk", "FPCh") or program count ("FBCh")
    "FxCk": 28 program name (28 bytes, zero-filled), 56 the values as float bits.
    "FPCh": 28 program name, 56 chunk size S, 60 the chunk.
    "FBCh": 28 current program (version 2) and zeros up to 156, 156 chunk size S, 160 the chunk. */
constexpr std::size_t commonHeadBytes = 28;
constexpr std::size_t parameterHeadBytes = 56;
constexpr std::size_t programChunkHeadBytes = 60;
constexpr std::size_t bankChunkHeadBytes = 160;

bool tagAt (const std::uint8_t* bytes, std::size_t offset, const char (&tag)[5])
{
    return std::memcmp (bytes + offset, tag, 4) == 0;
}

/** "CcnK" with a byte size that matches the file. */
bool framed (const std::uint8_t* bytes, std::size_t size)
{
    return tagAt (bytes, 0, "CcnK") && std::uint64_t { readBe32 (bytes + 4) } == std::uint64_t { size } - 8;
}
} // namespace

bool isVstParameterProgram (const std::uint8_t* bytes, std::size_t size, std::uint32_t uniqueId)
{
    if (bytes == nullptr || size < parameterHeadBytes || ! framed (bytes, size) || ! tagAt (bytes, 8, "FxCk"))
        return false;
    if (readBe32 (bytes + 12) != 1 || readBe32 (bytes + 16) != uniqueId)
        return false;
    const auto count = readBe32 (bytes + 24);
    return count >= 1 && count <= maxVstParameters && std::uint64_t { size } == parameterHeadBytes + 4 * std::uint64_t { count };
}

bool readVstChunk (const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& chunkOut)
{
    if (bytes == nullptr || size < commonHeadBytes || ! framed (bytes, size))
        return false;

    std::size_t head = 0;
    if (tagAt (bytes, 8, "FPCh"))
        head = programChunkHeadBytes;
    else if (tagAt (bytes, 8, "FBCh"))
        head = bankChunkHeadBytes;
    else
        return false;

    if (size < head)
        return false;
    const auto chunkSize = readBe32 (bytes + head - 4);
    if (chunkSize == 0 || chunkSize != size - head)
        return false;

    chunkOut.assign (bytes + head, bytes + size);
    return true;
}

std::uint32_t vstBankProgram (const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < bankChunkHeadBytes || ! tagAt (bytes, 0, "CcnK") || ! tagAt (bytes, 8, "FBCh")
        || readBe32 (bytes + 12) != 2)
        return 0;
    return readBe32 (bytes + commonHeadBytes);
}

bool writeVstBankChunk (std::uint32_t uniqueId, std::uint32_t pluginVersion, std::uint32_t currentProgram,
                        std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out)
{
    if (chunk.empty() || chunk.size() > maxVstBankChunkBytes)
        return false;

    const auto chunkSize = static_cast<std::uint32_t> (chunk.size());
    std::vector<std::uint8_t> file;
    file.reserve (bankChunkHeadBytes + chunk.size());
    appendTag (file, "CcnK");
    appendBe32 (file, chunkSize + static_cast<std::uint32_t> (bankChunkHeadBytes - 8));
    appendTag (file, "FBCh");
    appendBe32 (file, 2);
    appendBe32 (file, uniqueId);
    appendBe32 (file, pluginVersion);
    appendBe32 (file, 1);
    appendBe32 (file, currentProgram);
    file.resize (bankChunkHeadBytes - 4, 0);
    appendBe32 (file, chunkSize);
    file.insert (file.end(), chunk.begin(), chunk.end());
    out = std::move (file);
    return true;
}

bool writeVstParameterProgram (std::uint32_t uniqueId, std::uint32_t pluginVersion, std::string_view name,
                               std::span<const std::uint32_t> parameterWords, std::vector<std::uint8_t>& out)
{
    if (parameterWords.empty() || parameterWords.size() > maxVstParameters)
        return false;

    const auto count = static_cast<std::uint32_t> (parameterWords.size());
    std::vector<std::uint8_t> file;
    file.reserve (parameterHeadBytes + 4 * parameterWords.size());
    appendTag (file, "CcnK");
    appendBe32 (file, 4 * count + static_cast<std::uint32_t> (parameterHeadBytes - 8));
    appendTag (file, "FxCk");
    appendBe32 (file, 1);
    appendBe32 (file, uniqueId);
    appendBe32 (file, pluginVersion);
    appendBe32 (file, count);
    const auto kept = name.substr (0, maxVstProgramNameBytes);
    file.insert (file.end(), kept.begin(), kept.end());
    file.resize (parameterHeadBytes, 0);
    for (const auto word : parameterWords)
        appendBe32 (file, word);
    out = std::move (file);
    return true;
}
} // namespace tonvik
