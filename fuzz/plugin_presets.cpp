// Any bytes as a plugin settings file: the VST3, VST2 and CLAP preset readers must not crash,
// and whatever they accept must survive being written again.
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tonvik::VstPreset preset;
    if (tonvik::readVstPreset (data, size, preset))
    {
        std::vector<std::uint8_t> written;
        tonvik::VstPreset again;
        if (! tonvik::writeVstPreset (preset, written) || ! tonvik::readVstPreset (written.data(), written.size(), again)
            || again != preset)
            std::abort();
    }

    std::vector<std::uint8_t> chunk;
    if (tonvik::readVstChunk (data, size, chunk))
    {
        // The chunk taken out must not be empty, and it must come back byte for byte after being
        // wrapped in a new bank, whose program data is drawn from the same input.
        std::vector<std::uint8_t> bank, back;
        if (chunk.empty() || ! tonvik::writeVstBankChunk (1, 1, tonvik::vstBankProgram (data, size), chunk, bank)
            || ! tonvik::readVstChunk (bank.data(), bank.size(), back) || back != chunk)
            std::abort();
    }

    // Bytes 16 to 19 are joined high byte first, so 41 42 43 44 in hex gives 0x41424344; shorter
    // inputs use 0. The widening casts come before the shifts because a plain byte becomes a
    // signed int, which a top byte of 0x80 or more would overflow.
    const auto uniqueId = size >= 20 ? (std::uint32_t (data[16]) << 24) | (std::uint32_t (data[17]) << 16)
                                           | (std::uint32_t (data[18]) << 8) | data[19]
                                     : 0u;
    // Past the first 56 bytes an accepted file holds whole groups of four: 64 bytes leave 8 and
    // pass, 66 leave 10 and abort.
    if (tonvik::isVstParameterProgram (data, size, uniqueId) && (size - 56) % 4 != 0)
        std::abort();

    std::string id;
    std::size_t stateOffset = 0;
    // The state starts right after 8 bytes and the id, so a ten-character id puts it at 18. An
    // offset equal to the size is allowed and means an empty state.
    if (tonvik::readClapPreset (data, size, id, stateOffset) && (stateOffset > size || stateOffset != 8 + id.size()))
        std::abort();
    return 0;
}
