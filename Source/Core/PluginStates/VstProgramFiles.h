#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Most parameters a parameter program ("FxCk") holds here. */
inline constexpr std::uint32_t maxVstParameters = 65536;

/** Largest chunk a bank file can carry: its byte size field (chunk + 152) must fit 32 bits. */
inline constexpr std::uint64_t maxVstBankChunkBytes = 4294967143;

/** Longest program name stored; the 28-byte field always ends in a zero byte. */
inline constexpr std::size_t maxVstProgramNameBytes = 27;

/** True for a complete VST2 parameter program ("CcnK"/"FxCk", version 1) of this plugin with 1
    to maxVstParameters values and nothing after them. */
bool isVstParameterProgram (const std::uint8_t* bytes, std::size_t size, std::uint32_t uniqueId);

/** The opaque chunk of a program-chunk ("FPCh", 60-byte head) or bank-chunk ("FBCh", 160-byte
    head) file; the chunk must fill the rest of the file and not be empty. Version, unique id
    and counts are not looked at. `chunkOut` is set only on success. */
bool readVstChunk (const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& chunkOut);

/** The current program of a version-2 bank-chunk file; 0 for anything else. */
std::uint32_t vstBankProgram (const std::uint8_t* bytes, std::size_t size);

/** Writes a version-2 bank-chunk file ("FBCh", one program) around the chunk, which must hold 1
    to maxVstBankChunkBytes bytes. On success `out` is replaced by the file; else it is untouched. */
bool writeVstBankChunk (std::uint32_t uniqueId, std::uint32_t pluginVersion, std::uint32_t currentProgram,
                        std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out);

/** Writes a version-1 parameter program of 1 to maxVstParameters values, each given as the
    32 bits of its float; the name is cut to maxVstProgramNameBytes. On success `out` is
    replaced by the file; else it is untouched. */
bool writeVstParameterProgram (std::uint32_t uniqueId, std::uint32_t pluginVersion, std::string_view name,
                               std::span<const std::uint32_t> parameterWords, std::vector<std::uint8_t>& out);
} // namespace tonvik
