#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace tonvik
{
/** The timing side of the C64's I/O chips as tunes use it: CIA 1 timers A and B, CIA 2 timer A
    (the NMI source) and the VIC's raster interrupt and register file. Nothing else of the chips
    is modelled. */
class C64Io
{
public:
    struct Timer
    {
        std::uint16_t latch = 0xFFFF;
        std::uint16_t counter = 0xFFFF;
        std::uint8_t control = 0;
    };

    static constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();

    C64Io (std::uint32_t frameCycles, std::uint16_t linesPerFrame, std::uint16_t cyclesPerLine) noexcept;

    std::uint8_t read (std::uint16_t address) noexcept;
    void write (std::uint16_t address, std::uint8_t value) noexcept;

    /** Advances the timers and the raster to an absolute cycle count; earlier counts do nothing. */
    void setCycle (std::uint64_t now) noexcept;
    std::uint64_t cycle() const noexcept { return currentCycle; }

    std::uint16_t rasterLine() const noexcept;
    bool irqPending() const noexcept;
    bool nmiPending() const noexcept;
    void markNmiDelivered() noexcept { nmiDelivered = true; }

    /** Cycles that can pass before an interrupt may become pending: 0 when one is, `never` when
        none can come. */
    std::uint64_t cyclesUntilInterrupt() const noexcept;
    std::uint64_t cyclesUntilNmi() const noexcept;

    /** Counts one timer down by `pulses`; returns how often it underflowed. */
    static std::uint64_t advanceTimer (Timer& timer, std::uint64_t pulses) noexcept;

    Timer cia1A, cia1B, cia2A;

private:
    void updateRasterIrq (std::uint64_t from, std::uint64_t to) noexcept;
    static void writeControl (Timer& timer, std::uint8_t value) noexcept;

    std::uint64_t currentCycle = 0;
    std::uint32_t frameCycles;
    std::uint16_t linesPerFrame;
    std::uint16_t cyclesPerLine;
    std::uint8_t cia1Mask = 0, cia1Flags = 0;
    std::uint8_t cia2Mask = 0, cia2Flags = 0;
    bool nmiDelivered = false;
    std::uint8_t vicMask = 0, vicFlags = 0;
    std::uint16_t rasterCompare = 0;
    std::array<std::uint8_t, 64> vic {};
};

/** Clock and video timing of the two machine models. */
struct C64Model
{
    double clock;
    std::uint32_t frameCycles;
    std::uint16_t linesPerFrame;
    std::uint16_t cyclesPerLine;
};

inline constexpr C64Model palModel { 985248.0, 19656, 312, 63 };
inline constexpr C64Model ntscModel { 1022727.0, 17095, 263, 65 };
} // namespace tonvik
