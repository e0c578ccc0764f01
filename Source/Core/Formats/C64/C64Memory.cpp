#include "Core/Formats/C64/C64Memory.h"

#include <algorithm>
#include <cstring>

namespace tonvik
{
namespace
{
/** The KERNAL's interrupt entry and exit paths, the only ROM code a tune may run here. */
struct Stub
{
    std::uint16_t address;
    std::uint8_t bytes[8];
    std::uint8_t length;
};

constexpr Stub stubs[] {
    { 0xEA31, { 0xAD, 0x0D, 0xDC, 0x4C, 0x81, 0xEA }, 6 },
    { 0xEA7B, { 0xEA, 0xEA, 0xEA, 0x4C, 0x31, 0xEA }, 6 },
    { 0xEA81, { 0x68, 0xA8, 0x68, 0xAA, 0x68, 0x40 }, 6 },
    { 0xFEBC, { 0x68, 0xA8, 0x68, 0xAA, 0x68, 0x40 }, 6 },
    { 0xFF48, { 0x48, 0x8A, 0x48, 0x98, 0x48, 0x6C, 0x14, 0x03 }, 8 },
    { 0xFFDB, { 0x60 }, 1 },
    { 0xFFFA, { 0xBC, 0xFE }, 2 },
    { 0xFFFE, { 0x48, 0xFF }, 2 },
};

const Stub* stubAt (std::uint16_t address) noexcept
{
    for (const auto& stub : stubs)
        if (address >= stub.address && address < stub.address + stub.length)
            return &stub;
    return nullptr;
}

bool timeDependentSidRegister (std::uint16_t address) noexcept
{
    const auto reg = address & 0x1F;
    return address >= 0xD400 && address <= 0xD7FF && reg >= 0x19 && reg <= 0x1C;
}

/** Registers whose real value changes by itself, which RAM cannot answer. */
bool timeDependentChipRegister (std::uint16_t address) noexcept
{
    if (address >= 0xD000 && address <= 0xD3FF)
    {
        const auto reg = address & 0x3F;
        return reg == 0x11 || reg == 0x12 || reg == 0x19;
    }
    if (address >= 0xDC00 && address <= 0xDDFF)
    {
        const auto reg = address & 0x0F;
        return (reg >= 4 && reg <= 7) || reg == 0xD;
    }
    return false;
}

bool answeredByChips (std::uint16_t address) noexcept
{
    if (address >= 0xD000 && address <= 0xD3FF)
        return true;
    if (address >= 0xDC00 && address <= 0xDDFF)
    {
        const auto reg = address & 0x0F;
        return (reg >= 4 && reg <= 7) || reg >= 0xD;
    }
    return false;
}
} // namespace

C64Memory::C64Memory (std::vector<SidWrite>& record) : record (record)
{
}

void C64Memory::load (std::uint16_t address, const std::vector<std::uint8_t>& bytes)
{
    const auto count = std::min (size - address, bytes.size());
    for (std::size_t i = 0; i < count; ++i)
        write (static_cast<std::uint16_t> (address + i), bytes[i]);
}

void C64Memory::setBankFor (std::uint16_t address)
{
    std::uint8_t port = 0x35;
    if (address < 0xA000)
        port = 0x37;
    else if (address < 0xD000)
        port = 0x36;
    else if (address < 0xE000)
        port = 0x34;
    write (1, port);
}

bool C64Memory::romVisibleAt (std::uint16_t address) const noexcept
{
    const auto port = ram[1];
    if (address >= 0xA000 && address <= 0xBFFF)
        return (port & 3) == 3;
    if (address >= 0xE000)
        return (port & 2) != 0;
    return false;
}

bool C64Memory::isKernalStub (std::uint16_t address) const noexcept
{
    return io != nullptr && address >= 0xE000 && romVisibleAt (address) && stubAt (address) != nullptr;
}

std::uint8_t C64Memory::peekHigh (std::uint16_t address) const noexcept
{
    if (io != nullptr && romVisibleAt (address))
        if (const auto* stub = stubAt (address))
            return stub->bytes[address - stub->address];
    return ram[address];
}

void C64Memory::writeChipArea (std::uint16_t address, std::uint8_t value)
{
    if (diagnosed())
    {
        ++(*diagnostics.writes)[address & 0xFFF];
        (*diagnostics.lastWritten)[address & 0xFFF] = value;
    }
    if (io == nullptr && address < 0xD400)
        return;
    if (! ioVisible())
        return;
    if (io != nullptr && (address <= 0xD3FF || (address >= 0xDC00 && address <= 0xDDFF)))
    {
        io->write (address, value);
        return;
    }
    if (address > 0xD7FF)
        return;
    const auto block = static_cast<std::uint16_t> (address & 0xD7E0);
    if (std::find (ignoredChips.begin(), ignoredChips.end(), block) != ignoredChips.end())
        return;
    record.push_back ({ currentFrame, static_cast<std::uint8_t> (address & 0x1F), value });
}

std::uint8_t C64Memory::readBanked (std::uint16_t address)
{
    const bool chipArea = (address & 0xF000) == 0xD000;
    if (chipArea && diagnosed())
        ++(*diagnostics.reads)[address & 0xFFF];

    if (romVisibleAt (address))
    {
        if (io != nullptr)
            if (const auto* stub = stubAt (address))
                return stub->bytes[address - stub->address];
        ++romCount;
        return ram[address];
    }
    if (! chipArea || ! ioVisible())
        return ram[address];
    if (io != nullptr && answeredByChips (address))
        return io->read (address);
    if (timeDependentSidRegister (address) || (io == nullptr && timeDependentChipRegister (address)))
        ++timeDependent;
    return ram[address];
}

bool C64Memory::sameRam (const std::vector<std::uint8_t>& copy) const noexcept
{
    return copy.size() == size && std::memcmp (copy.data(), ram, size) == 0;
}

std::vector<std::uint8_t> C64Memory::ramCopy() const
{
    return { ram, ram + size };
}
} // namespace tonvik
