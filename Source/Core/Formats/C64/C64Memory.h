#pragma once

#include "Core/Formats/C64/C64Io.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** One write to the traced sound chip. */
struct SidWrite
{
    /** 0 for the init call, then the play call or video frame. */
    std::uint32_t frame = 0;
    /** Register 0..31: the address's low five bits. */
    std::uint8_t reg = 0;
    std::uint8_t value = 0;

    bool operator== (const SidWrite&) const = default;
};

/** The 64 KiB of a C64 as the processor sees them: bank switching through the processor port,
    a few KERNAL bytes in place of the missing ROMs, the timing chips when attached, and a record
    of every write to the sound chip. */
class C64Memory
{
public:
    static constexpr std::size_t size = 65536;
    static constexpr std::size_t diagnosedArea = 4096;

    /** Counts of the $D000-$DFFF area, indexed by address & $FFF. */
    struct Diagnostics
    {
        std::array<std::uint64_t, diagnosedArea>* reads = nullptr;
        std::array<std::uint64_t, diagnosedArea>* writes = nullptr;
        std::array<std::uint8_t, diagnosedArea>* lastWritten = nullptr;
    };

    explicit C64Memory (std::vector<SidWrite>& record);

    void load (std::uint16_t address, const std::vector<std::uint8_t>& bytes);

    [[gnu::always_inline]] void write (std::uint16_t address, std::uint8_t value)
    {
        const auto old = ram[address];
        if (old != value)
        {
            hash += (static_cast<std::uint64_t> (address) + 1) * hashFactor * (static_cast<std::uint64_t> (value) - old);
            ram[address] = value;
        }
        if ((address & 0xF000) != 0xD000)
            return;
        // The common case of a play call: a write to the one traced chip, nothing else to serve.
        if (address >= 0xD400 && address <= 0xD7FF && plainRecording && ioVisible())
            record.push_back ({ currentFrame, static_cast<std::uint8_t> (address & 0x1F), value });
        else
            writeChipArea (address, value);
    }

    [[gnu::always_inline]] std::uint8_t read (std::uint16_t address)
    {
        if (address < 0xA000 || (address & 0xF000) == 0xC000)
            return ram[address];
        return readBanked (address);
    }

    /** The byte without counting or touching the chips: a KERNAL stub where one is served. */
    [[gnu::always_inline]] std::uint8_t peek (std::uint16_t address) const noexcept
    {
        if (address < 0xE000)
            return ram[address];
        return peekHigh (address);
    }

    void setBankFor (std::uint16_t address);
    void ignoreChipAt (std::uint16_t address)
    {
        ignoredChips.push_back (address);
        updatePlainRecording();
    }
    void beginCall (std::uint32_t frame) noexcept { currentFrame = frame; }

    bool romVisibleAt (std::uint16_t address) const noexcept;
    bool isKernalStub (std::uint16_t address) const noexcept;
    [[gnu::always_inline]] bool ioVisible() const noexcept { return (ram[1] & 7) >= 5; }

    void attachIo (C64Io* chips) noexcept
    {
        io = chips;
        updatePlainRecording();
    }
    C64Io* attachedIo() const noexcept { return io; }
    void setCycle (std::uint64_t cycle) noexcept
    {
        if (io != nullptr)
            io->setCycle (cycle);
    }
    void setDiagnostics (const Diagnostics& arrays) noexcept
    {
        diagnostics = arrays;
        updatePlainRecording();
    }

    std::uint64_t timeDependentReads() const noexcept { return timeDependent; }
    std::uint64_t romReads() const noexcept { return romCount; }
    std::uint64_t stateHash() const noexcept { return hash; }

    bool sameRam (const std::vector<std::uint8_t>& copy) const noexcept;
    std::vector<std::uint8_t> ramCopy() const;
    std::size_t recordedWrites() const noexcept { return record.size(); }

private:
    static constexpr std::uint64_t hashFactor = 0x9E3779B185EBCA87ULL;

    void writeChipArea (std::uint16_t address, std::uint8_t value);
    std::uint8_t readBanked (std::uint16_t address);
    std::uint8_t peekHigh (std::uint16_t address) const noexcept;
    bool diagnosed() const noexcept { return diagnostics.reads != nullptr; }
    void updatePlainRecording() noexcept { plainRecording = io == nullptr && ! diagnosed() && ignoredChips.empty(); }

    // A plain array: its accesses are the hot path of the emulation.
    std::uint8_t ram[size] {};
    std::vector<SidWrite>& record;
    std::vector<std::uint16_t> ignoredChips;
    std::uint32_t currentFrame = 0;
    std::uint64_t timeDependent = 0;
    std::uint64_t romCount = 0;
    std::uint64_t hash = 0;
    C64Io* io = nullptr;
    Diagnostics diagnostics;
    /** No chips, diagnostics or ignored chips: a sound-chip write only needs recording. */
    bool plainRecording = true;
};
} // namespace tonvik
