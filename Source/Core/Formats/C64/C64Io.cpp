#include "Core/Formats/C64/C64Io.h"

#include <algorithm>

namespace tonvik
{
C64Io::C64Io (std::uint32_t frameCycles, std::uint16_t linesPerFrame, std::uint16_t cyclesPerLine) noexcept
    : frameCycles (frameCycles), linesPerFrame (linesPerFrame), cyclesPerLine (cyclesPerLine)
{
}

std::uint16_t C64Io::rasterLine() const noexcept
{
    if (frameCycles == 0 || linesPerFrame == 0)
        return 0;
    return static_cast<std::uint16_t> (static_cast<std::uint64_t> (linesPerFrame) * (currentCycle % frameCycles) / frameCycles);
}

bool C64Io::irqPending() const noexcept
{
    return (cia1Mask & cia1Flags) != 0 || (vicMask & vicFlags) != 0;
}

bool C64Io::nmiPending() const noexcept
{
    return (cia2Mask & cia2Flags) != 0 && ! nmiDelivered;
}

void C64Io::writeControl (Timer& timer, std::uint8_t value) noexcept
{
    const bool load = (value & 0x10) != 0 || ((value & 1) != 0 && (timer.control & 1) == 0);
    timer.control = value & 0xEF;
    if (load)
        timer.counter = timer.latch;
}

void C64Io::write (std::uint16_t address, std::uint8_t value) noexcept
{
    const auto setLow = [] (std::uint16_t& word, std::uint8_t v) { word = static_cast<std::uint16_t> ((word & 0xFF00) | v); };
    const auto setHigh = [] (std::uint16_t& word, std::uint8_t v) { word = static_cast<std::uint16_t> ((word & 0x00FF) | (v << 8)); };
    const auto setMask = [] (std::uint8_t& mask, std::uint8_t v)
    {
        if ((v & 0x80) != 0)
            mask = static_cast<std::uint8_t> (mask | (v & 0x1F));
        else
            mask = static_cast<std::uint8_t> (mask & ~v);
    };

    if (address >= 0xDC00 && address <= 0xDCFF)
    {
        switch (address & 0x0F)
        {
            case 0x4: setLow (cia1A.latch, value); break;
            case 0x5: setHigh (cia1A.latch, value); break;
            case 0x6: setLow (cia1B.latch, value); break;
            case 0x7: setHigh (cia1B.latch, value); break;
            case 0xD: setMask (cia1Mask, value); break;
            case 0xE: writeControl (cia1A, value); break;
            case 0xF: writeControl (cia1B, value); break;
            default: break;
        }
        return;
    }
    if (address >= 0xDD00 && address <= 0xDDFF)
    {
        switch (address & 0x0F)
        {
            case 0x4: setLow (cia2A.latch, value); break;
            case 0x5: setHigh (cia2A.latch, value); break;
            case 0xD: setMask (cia2Mask, value); break;
            case 0xE: writeControl (cia2A, value); break;
            default: break;
        }
        return;
    }
    if (address >= 0xD000 && address <= 0xD3FF)
    {
        const auto reg = address & 0x3F;
        switch (reg)
        {
            case 0x11:
                vic[reg] = value & 0x7F;
                rasterCompare = static_cast<std::uint16_t> ((rasterCompare & 0xFF) | ((value & 0x80) << 1));
                break;
            case 0x12: rasterCompare = static_cast<std::uint16_t> ((rasterCompare & 0x100) | value); break;
            case 0x19: vicFlags = static_cast<std::uint8_t> (vicFlags & ~value); break;
            case 0x1A:
                vicMask = value & 0x0F;
                if ((value & 1) != 0 && rasterLine() == rasterCompare)
                    vicFlags |= 1;
                break;
            default: vic[reg] = value; break;
        }
    }
}

std::uint8_t C64Io::read (std::uint16_t address) noexcept
{
    const auto low = [] (std::uint16_t word) { return static_cast<std::uint8_t> (word & 0xFF); };
    const auto high = [] (std::uint16_t word) { return static_cast<std::uint8_t> (word >> 8); };
    const auto takeFlags = [] (std::uint8_t& flags, std::uint8_t mask)
    {
        const auto value = static_cast<std::uint8_t> (flags | ((flags & mask) != 0 ? 0x80 : 0));
        flags = 0;
        return value;
    };

    if (address >= 0xDC00 && address <= 0xDCFF)
    {
        switch (address & 0x0F)
        {
            case 0x4: return low (cia1A.counter);
            case 0x5: return high (cia1A.counter);
            case 0x6: return low (cia1B.counter);
            case 0x7: return high (cia1B.counter);
            case 0xD: return takeFlags (cia1Flags, cia1Mask);
            case 0xE: return cia1A.control;
            case 0xF: return cia1B.control;
            default: return 0;
        }
    }
    if (address >= 0xDD00 && address <= 0xDDFF)
    {
        switch (address & 0x0F)
        {
            case 0x4: return low (cia2A.counter);
            case 0x5: return high (cia2A.counter);
            case 0xD: nmiDelivered = false; return takeFlags (cia2Flags, cia2Mask);
            case 0xE: return cia2A.control;
            default: return 0;
        }
    }
    if (address >= 0xD000 && address <= 0xD3FF)
    {
        const auto reg = address & 0x3F;
        switch (reg)
        {
            case 0x11: return static_cast<std::uint8_t> ((vic[reg] & 0x7F) | ((rasterLine() & 0x100) >> 1));
            case 0x12: return static_cast<std::uint8_t> (rasterLine() & 0xFF);
            case 0x19: return static_cast<std::uint8_t> (vicFlags | ((vicFlags & vicMask) != 0 ? 0x80 : 0));
            case 0x1A: return vicMask;
            default: return vic[reg];
        }
    }
    return 0;
}

std::uint64_t C64Io::advanceTimer (Timer& timer, std::uint64_t pulses) noexcept
{
    const std::uint64_t counter = timer.counter;
    if (counter >= pulses)
    {
        timer.counter = static_cast<std::uint16_t> (counter - pulses);
        return 0;
    }
    if ((timer.control & 0x08) != 0)
    {
        timer.control &= static_cast<std::uint8_t> (~1);
        timer.counter = timer.latch;
        return 1;
    }
    const std::uint64_t period = static_cast<std::uint64_t> (timer.latch) + 1;
    const auto rest = pulses - counter - 1;
    timer.counter = static_cast<std::uint16_t> (timer.latch - rest % period);
    return 1 + rest / period;
}

void C64Io::setCycle (std::uint64_t now) noexcept
{
    if (now <= currentCycle)
        return;
    const auto n = now - currentCycle;

    std::uint64_t underflowsA = 0;
    if ((cia1A.control & 0x21) == 0x01)
    {
        underflowsA = advanceTimer (cia1A, n);
        if (underflowsA > 0)
            cia1Flags |= 1;
    }
    if ((cia1B.control & 1) != 0)
    {
        std::uint64_t pulses = 0;
        if ((cia1B.control & 0x40) != 0)
            pulses = underflowsA;
        else if ((cia1B.control & 0x20) == 0)
            pulses = n;
        if (pulses > 0 && advanceTimer (cia1B, pulses) > 0)
            cia1Flags |= 2;
    }
    if ((cia2A.control & 0x21) == 0x01 && advanceTimer (cia2A, n) > 0)
        cia2Flags |= 1;

    const auto from = currentCycle;
    currentCycle = now;
    updateRasterIrq (from, now);
}

void C64Io::updateRasterIrq (std::uint64_t from, std::uint64_t to) noexcept
{
    if (cyclesPerLine == 0 || linesPerFrame == 0 || rasterCompare >= linesPerFrame)
        return;
    const auto p = from / cyclesPerLine;
    const auto q = to / cyclesPerLine;
    if (q == p)
        return;
    auto d = (rasterCompare + linesPerFrame - p % linesPerFrame) % linesPerFrame;
    if (d == 0)
        d = linesPerFrame;
    if (q - p >= d)
        vicFlags |= 1;
}

std::uint64_t C64Io::cyclesUntilInterrupt() const noexcept
{
    if (irqPending())
        return 0;
    auto best = never;
    if ((cia1Mask & 1) != 0 && (cia1A.control & 1) != 0)
        best = std::min<std::uint64_t> (best, cia1A.counter + 1ULL);
    if ((cia1Mask & 2) != 0 && (cia1B.control & 1) != 0)
    {
        if ((cia1B.control & 0x60) == 0)
            best = std::min<std::uint64_t> (best, cia1B.counter + 1ULL);
        else if ((cia1B.control & 0x40) != 0 && (cia1A.control & 1) != 0)
            best = std::min<std::uint64_t> (best, (cia1A.counter + 1ULL) * (cia1B.counter + 1ULL));
    }
    if ((vicMask & 1) != 0 && cyclesPerLine != 0 && linesPerFrame != 0)
    {
        const auto line = (currentCycle / cyclesPerLine) % linesPerFrame;
        auto d = (linesPerFrame - line + rasterCompare) % linesPerFrame;
        if (d == 0)
            d = linesPerFrame;
        best = std::min<std::uint64_t> (best, (d - 1) * cyclesPerLine + cyclesPerLine - currentCycle % cyclesPerLine);
    }
    return best;
}

std::uint64_t C64Io::cyclesUntilNmi() const noexcept
{
    if (nmiPending())
        return 0;
    if ((cia2Mask & 1) != 0 && (cia2A.control & 1) != 0)
        return cia2A.counter + 1ULL;
    return never;
}
} // namespace tonvik
