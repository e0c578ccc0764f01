/*
 * Exercises the C64 memory map and the model of its timer, raster and interrupt chips. The port
 * byte at $0001 decides whether an address reaches RAM, ROM or I/O, and sound chip writes land in
 * a record owned by the caller. Without an attached C64Io, reads of ROM and timing registers fall
 * back to RAM and are counted; with one attached, the chips and small KERNAL stubs answer. The
 * C64Io tests drive the chips alone by moving an absolute cycle forward.
 */
#include "Core/Formats/C64/C64Io.h"
#include "Core/Formats/C64/C64Memory.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::C64Io;
using tonvik::C64Memory;
using tonvik::SidWrite;

C64Io palIo()
{
    return { tonvik::palModel.frameCycles, tonvik::palModel.linesPerFrame, tonvik::palModel.cyclesPerLine };
}

TEST (C64Memory, SoundChipWritesAreRecordedOnlyWhereIoIsVisible)
{
    std::vector<SidWrite> record;
    C64Memory memory (record);
    EXPECT_EQ (memory.peek (0x0001), 0);
    memory.write (0xD418, 0x0F);
    EXPECT_TRUE (record.empty()) << "port 0 hides the I/O area";
    EXPECT_EQ (memory.peek (0xD418), 0x0F) << "the RAM beneath keeps the byte";

    memory.write (0x0001, 0x37);
    // The number given here becomes the first member of each following record entry, so it has to
    // be set before the writes it should label.
    memory.beginCall (3);
    memory.write (0xD418, 0x0F);
    // The register is the low five bits of the address: $D438 & $1F is $18, and $D7FF & $1F is
    // $1F.
    memory.write (0xD438, 0x0E); // a mirror
    memory.write (0xD7FF, 0x01);
    memory.write (0xD800, 0x01); // colour RAM
    EXPECT_EQ (record, (std::vector<SidWrite> { { 3, 0x18, 0x0F }, { 3, 0x18, 0x0E }, { 3, 0x1F, 0x01 } }));

    // $D438 lies in the 32 bytes from $D420, so its write is dropped, while $D418 still reaches
    // the record as the fourth entry.
    memory.ignoreChipAt (0xD420);
    memory.write (0xD438, 0x0D);
    memory.write (0xD418, 0x0C);
    EXPECT_EQ (record.size(), 4u);
    EXPECT_EQ (record.back(), (SidWrite { 3, 0x18, 0x0C }));
}

TEST (C64Memory, StateHashFollowsTheBytes)
{
    std::vector<SidWrite> record;
    C64Memory memory (record);
    // The hash depends on the contents and not on the history of writes: cleared RAM hashes to 0,
    // rewriting a byte with its own value changes nothing, and putting the 0 back returns the hash
    // to 0.
    EXPECT_EQ (memory.stateHash(), 0u);
    memory.write (0x1234, 0);
    EXPECT_EQ (memory.stateHash(), 0u);
    memory.write (0x1234, 5);
    const auto five = memory.stateHash();
    EXPECT_NE (five, 0u);
    memory.write (0x1234, 5);
    EXPECT_EQ (memory.stateHash(), five);
    memory.write (0x1234, 0);
    EXPECT_EQ (memory.stateHash(), 0u);

    memory.write (0x0002, 9);
    auto copy = memory.ramCopy();
    EXPECT_TRUE (memory.sameRam (copy));
    // The difference is put in the very last byte, so a comparison that stops short of $FFFF would
    // be noticed.
    copy[0xFFFF] = 1;
    EXPECT_FALSE (memory.sameRam (copy));
}

TEST (C64Memory, BankForARoutine)
{
    std::vector<SidWrite> record;
    C64Memory memory (record);
    // Each address gets a port value that shows RAM there: $37 below $A000, $36 from $A000 to hide
    // BASIC, $35 from $E000 to hide the KERNAL too, and $34 at $D000, where I/O must go as well.
    const std::pair<std::uint16_t, std::uint8_t> cases[] { { 0x1003, 0x37 }, { 0x9FFF, 0x37 }, { 0xA000, 0x36 }, { 0xC000, 0x36 },
                                                           { 0xD000, 0x34 }, { 0xE000, 0x35 }, { 0xFFFF, 0x35 } };
    for (const auto& [address, port] : cases)
    {
        memory.setBankFor (address);
        EXPECT_EQ (memory.peek (1), port) << std::hex << address;
    }
}

TEST (C64Memory, RomReadsAndKernalStubs)
{
    std::vector<SidWrite> record;
    C64Memory memory (record);
    // The port is set before the writes to $FFFE and $FFFF to show that writes under visible ROM
    // still reach the RAM beneath.
    memory.write (0x0001, 0x37);
    memory.write (0xFFFE, 0x11);
    memory.write (0xFFFF, 0x22);
    EXPECT_EQ (memory.read (0xFFFE), 0x11);
    EXPECT_EQ (memory.read (0xFFFF), 0x22);
    EXPECT_EQ (memory.read (0xA000), 0x00);
    EXPECT_EQ (memory.romReads(), 3u) << "without the chips every visible ROM read is counted";
    EXPECT_FALSE (memory.isKernalStub (0xEA31));

    auto io = palIo();
    memory.attachIo (&io);
    // With the chips attached, the IRQ vector reads as $FF48 from the stubs, hiding the $2211
    // stored in RAM.
    EXPECT_EQ (memory.read (0xFFFE), 0x48);
    EXPECT_EQ (memory.read (0xFFFF), 0xFF);
    EXPECT_EQ (memory.peek (0xEA31), 0xAD);
    EXPECT_EQ (memory.peek (0xFF4D), 0x6C);
    EXPECT_TRUE (memory.isKernalStub (0xFFDB));
    EXPECT_FALSE (memory.isKernalStub (0xFFDC));
    EXPECT_EQ (memory.read (0xE000), 0x00);
    EXPECT_EQ (memory.romReads(), 4u) << "stubs are not counted; other ROM is";

    memory.write (0x0001, 0x35); // KERNAL off: RAM
    EXPECT_EQ (memory.read (0xFFFE), 0x11);
    EXPECT_FALSE (memory.isKernalStub (0xFFFE));
    memory.write (0x0001, 0x36); // BASIC needs both low port bits
    EXPECT_FALSE (memory.romVisibleAt (0xA000));
    EXPECT_TRUE (memory.romVisibleAt (0xE000));
}

TEST (C64Memory, TimingRegistersWithoutChipsAreCounted)
{
    std::vector<SidWrite> record;
    C64Memory memory (record);
    memory.write (0x0001, 0x37);
    memory.write (0xD012, 0x40);
    // Without chips the read returns the RAM byte written just before, yet it counts as time
    // dependent because a real raster line would have moved on.
    EXPECT_EQ (memory.read (0xD012), 0x40);
    EXPECT_EQ (memory.timeDependentReads(), 1u);
    memory.read (0xD418);
    memory.read (0xDC00);
    EXPECT_EQ (memory.timeDependentReads(), 1u);
    // One register of each kind: oscillator, raster control, raster flags, timer and interrupt
    // flags. The five reads take the count from 1 to 6.
    for (const std::uint16_t address : { 0xD41B, 0xD011, 0xD019, 0xDC04, 0xDD0D })
        memory.read (address);
    EXPECT_EQ (memory.timeDependentReads(), 6u);

    auto io = palIo();
    memory.attachIo (&io);
    memory.read (0xD012);
    memory.read (0xDC04);
    EXPECT_EQ (memory.timeDependentReads(), 6u) << "the chips answer these";
    memory.read (0xD41C);
    EXPECT_EQ (memory.timeDependentReads(), 7u) << "the sound chip is never answered";
}

TEST (C64Memory, ChipAccessesGoToTheIoModel)
{
    std::vector<SidWrite> record;
    C64Memory memory (record);
    auto io = palIo();
    memory.attachIo (&io);
    memory.write (0x0001, 0x37);
    // Low and high byte form the latch $4025, and $11 in the control register starts the timer and
    // force-loads the latch.
    memory.write (0xDC04, 0x25);
    memory.write (0xDC05, 0x40);
    memory.write (0xDC0E, 0x11);
    EXPECT_EQ (io.cia1A.latch, 0x4025);
    EXPECT_EQ (memory.read (0xDC04), 0x25);
    // After $25 cycles the counter has fallen from $4025 to $4000, so its low byte reads 0.
    memory.setCycle (0x25);
    EXPECT_EQ (memory.read (0xDC04), 0x00);
    EXPECT_EQ (memory.peek (0xDC0E), 0x11) << "RAM keeps what was written";
    EXPECT_TRUE (record.empty());
}

TEST (C64Memory, DiagnosticsCountTheChipArea)
{
    std::vector<SidWrite> record;
    C64Memory memory (record);
    std::array<std::uint64_t, C64Memory::diagnosedArea> reads {}, writes {};
    std::array<std::uint8_t, C64Memory::diagnosedArea> last {};
    // Index 0 of the arrays stands for $D000. Accesses are counted although the port is still 0
    // and hides the I/O area; $C418 has the same low bits but lies outside, so the read count
    // stays at 1.
    memory.setDiagnostics ({ &reads, &writes, &last });
    memory.write (0xD418, 7);
    memory.write (0xD418, 9);
    memory.read (0xD418);
    memory.read (0xC418);
    EXPECT_EQ (writes[0x418], 2u);
    EXPECT_EQ (last[0x418], 9);
    EXPECT_EQ (reads[0x418], 1u);
}

TEST (C64Io, TimerUnderflowsAndInterrupt)
{
    auto io = palIo();
    io.write (0xDC04, 0x25);
    io.write (0xDC05, 0x40);
    // Bit 7 of the written value means that the other set bits are enabled; here that is timer A.
    io.write (0xDC0D, 0x81);
    io.write (0xDC0E, 0x11);
    // A timer runs through its latch value and then 0, so the period is the latch plus one: $4025
    // gives $4026 cycles.
    EXPECT_EQ (io.cyclesUntilInterrupt(), 0x4026u);
    io.setCycle (0x4025);
    EXPECT_FALSE (io.irqPending());
    io.setCycle (0x4026);
    EXPECT_TRUE (io.irqPending());
    EXPECT_EQ (io.cyclesUntilInterrupt(), 0u);
    EXPECT_EQ (io.read (0xDC0D), 0x81);
    EXPECT_FALSE (io.irqPending()) << "reading the flags clears them";
    EXPECT_EQ (io.read (0xDC0D), 0x00);
    io.setCycle (2 * 0x4026 - 1);
    EXPECT_FALSE (io.irqPending());
    io.setCycle (2 * 0x4026);
    EXPECT_TRUE (io.irqPending()) << "then every $4026 cycles";

    // Several periods in one step count as they should and leave the counter in phase.
    C64Io::Timer timer { 9, 9, 0x01 };
    // The period is 10, so 35 cycles hold underflows at 10, 20 and 30. The 5 cycles left take the
    // reloaded counter from 9 to 4.
    EXPECT_EQ (C64Io::advanceTimer (timer, 35), 3u);
    EXPECT_EQ (timer.counter, 4);
}

TEST (C64Io, OneShotTimerStops)
{
    auto io = palIo();
    io.write (0xDC04, 0x10);
    io.write (0xDC05, 0x00);
    io.write (0xDC0E, 0x19); // start, one-shot, force load
    // The underflow comes at cycle 17, well before 100. It clears the start bit and reloads the
    // latch, and the counter then stands still.
    io.setCycle (100);
    EXPECT_EQ (io.read (0xDC0E) & 1, 0);
    EXPECT_EQ (io.cia1A.counter, 0x10);
    io.setCycle (200);
    EXPECT_EQ (io.cia1A.counter, 0x10);
}

TEST (C64Io, TimerBCountsUnderflowsOfTimerA)
{
    auto io = palIo();
    io.write (0xDC04, 9);
    io.write (0xDC05, 0);
    io.write (0xDC06, 2);
    io.write (0xDC07, 0);
    io.write (0xDC0D, 0x82);
    io.write (0xDC0E, 0x11);
    io.write (0xDC0F, 0x51); // counts timer A underflows
    // Timer A underflows every 10 cycles and timer B needs 2 + 1 of those underflows, which makes
    // 30 cycles.
    EXPECT_EQ (io.cyclesUntilInterrupt(), 30u);
    io.setCycle (29);
    EXPECT_FALSE (io.irqPending());
    io.setCycle (30);
    EXPECT_TRUE (io.irqPending());
}

TEST (C64Io, RasterInterrupt)
{
    auto io = palIo();
    io.write (0xD012, 0);
    io.write (0xD01A, 0x01);
    EXPECT_TRUE (io.irqPending()) << "the raster is on the compare line now";
    io.write (0xD019, 0x01);
    EXPECT_FALSE (io.irqPending());
    EXPECT_EQ (io.cyclesUntilInterrupt(), 19656u) << "the next frame's line 0";

    io.write (0xD012, 100);
    EXPECT_EQ (io.cyclesUntilInterrupt(), 100u * 63);
    io.setCycle (100 * 63 - 1);
    EXPECT_FALSE (io.irqPending());
    EXPECT_EQ (io.read (0xD012), 99);
    io.setCycle (100 * 63);
    EXPECT_TRUE (io.irqPending());
    EXPECT_EQ (io.read (0xD019), 0x81);
    EXPECT_EQ (io.read (0xD012), 100);

    io.write (0xD011, 0x9B);
    EXPECT_EQ (io.read (0xD011), 0x1B) << "bit 7 reads bit 8 of the raster line";
}

TEST (C64Io, NmiAfterReadingItsFlags)
{
    auto io = palIo();
    io.write (0xDD04, 0x05);
    io.write (0xDD05, 0x00);
    io.write (0xDD0D, 0x81);
    io.write (0xDD0E, 0x11);
    EXPECT_EQ (io.cyclesUntilNmi(), 6u);
    io.setCycle (6);
    EXPECT_TRUE (io.nmiPending());
    io.markNmiDelivered();
    EXPECT_FALSE (io.nmiPending());
    // The second underflow finds the flag of the first still set. An NMI needs a new edge, so none
    // follows until the flags are read and the timer underflows again at 18.
    io.setCycle (12);
    EXPECT_FALSE (io.nmiPending()) << "not again before the flags were read";
    io.read (0xDD0D);
    io.setCycle (18);
    EXPECT_TRUE (io.nmiPending());
}
} // namespace
