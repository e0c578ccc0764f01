/*
 * Runs short machine code fragments on the 6502 core and checks registers, flags, cycle counts and
 * memory. Most tests place one instruction in a fresh Bench and step it; others use call, which
 * runs a routine until it returns or reaches its cycle limit. The results separate normal
 * execution, an exhausted limit, an opcode that stops the processor and a program counter that has
 * left RAM. Interrupts are tested with the chips attached, since the KERNAL stubs they pass
 * through exist only then.
 */
#include "Core/Formats/C64/Cpu6502.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::C64Memory;
using tonvik::Cpu6502;
using Bytes = std::vector<std::uint8_t>;

/** A bare machine: RAM with the BASIC and KERNAL visible and no chips. */
struct Bench
{
    // Port value $37 also makes I/O visible, so writes to the sound chip's registers are recorded.
    Bench() : memory (record), cpu (memory) { memory.write (0x0001, 0x37); }

    /** Runs one instruction placed at `at`; returns its cycles. */
    std::uint64_t stepAt (std::uint16_t at, const Bytes& instruction)
    {
        memory.load (at, instruction);
        cpu.pc = at;
        // The counter is not reset by a step, so the cost of one instruction is the difference.
        const auto before = cpu.cycles;
        // From step, this result means that the instruction was executed; from call, it means that
        // the routine has ended.
        EXPECT_EQ (cpu.step(), Cpu6502::returned);
        return cpu.cycles - before;
    }

    // The order of these members matters: memory is constructed with record and cpu with memory,
    // and members are initialised in order of declaration.
    std::vector<tonvik::SidWrite> record;
    C64Memory memory;
    Cpu6502 cpu;
};

TEST (Cpu6502, CallReturnsThroughTheStack)
{
    Bench bench;
    bench.memory.load (0x1000, { 0x60 });
    EXPECT_EQ (bench.cpu.call (0x1000, 7, 1000), Cpu6502::returned);
    EXPECT_EQ (bench.cpu.cycles, 6u);
    // A call starts with a return address already on the stack; the final RTS pulls its two bytes
    // and leaves the pointer at $FF.
    EXPECT_EQ (bench.cpu.sp, 0xFF);
    EXPECT_EQ (bench.cpu.a, 7);

    // JSR and RTS inside the routine, then the final RTS.
    bench.memory.load (0x1100, { 0x20, 0x06, 0x11, 0xA2, 0x05, 0x60, 0xA0, 0x09, 0x60 });
    EXPECT_EQ (bench.cpu.call (0x1100, 0, 1000), Cpu6502::returned);
    EXPECT_EQ (bench.cpu.x, 5);
    EXPECT_EQ (bench.cpu.y, 9);
    // In order of execution: JSR 6, LDY 2, the inner RTS 6, LDX 2 and the final RTS 6. The 6
    // cycles of the earlier call are not included, so each call counts from 0.
    EXPECT_EQ (bench.cpu.cycles, 6u + 2 + 6 + 2 + 6);

    // An endless loop stops at its limit, after finishing its last instruction.
    bench.memory.load (0x1200, { 0x4C, 0x00, 0x12 });
    EXPECT_EQ (bench.cpu.call (0x1200, 0, 10), Cpu6502::limitReached);
    // JMP takes 3 cycles. After three of them 9 is still below the limit of 10, so a fourth runs
    // and the count ends at 12. A limit of 0 runs nothing.
    EXPECT_EQ (bench.cpu.cycles, 12u);
    EXPECT_EQ (bench.cpu.call (0x1200, 0, 0), Cpu6502::limitReached);
    EXPECT_EQ (bench.cpu.cycles, 0u);
}

TEST (Cpu6502, RtiEndsACallOnlyWhenItPullsFfff)
{
    Bench bench;
    // PHA-free: push $FF, $FF and a status byte, then RTI lands on $FFFF itself.
    bench.memory.load (0x1000, { 0xA9, 0xFF, 0x48, 0x48, 0xA9, 0x20, 0x48, 0x40 });
    // RTI takes the pulled address as it is, while RTS adds one. The pushed bytes must therefore
    // be $FFFF itself for the call to end.
    EXPECT_EQ (bench.cpu.call (0x1000, 0, 1000), Cpu6502::returned);
    EXPECT_EQ (bench.cpu.pc, 0xFFFF);
}

TEST (Cpu6502, CyclesOfPageCrossingsAndBranches)
{
    struct Case
    {
        const char* what;
        std::uint16_t at;
        Bytes instruction;
        std::uint8_t x, y, p;
        std::uint64_t cycles;
    };
    // Indexed reads pay one more cycle when the index carries into the next page, as $12FF + 1
    // does, while STA and INC take their longer time in any case. A taken branch costs 3 cycles,
    // or 4 when the target lies in another page than the following instruction: $10F2 + $20 is
    // $1112. The status $22 has Z set, so that BNE falls through.
    const Case cases[] {
        { "LDA abs,X crossing", 0x1000, { 0xBD, 0xFF, 0x12 }, 1, 0, 0x20, 5 },
        { "LDA abs,X same page", 0x1000, { 0xBD, 0x00, 0x12 }, 1, 0, 0x20, 4 },
        { "STA abs,X crossing", 0x1000, { 0x9D, 0xFF, 0x12 }, 1, 0, 0x20, 5 },
        { "LDA abs,Y crossing", 0x1000, { 0xB9, 0xFF, 0x12 }, 0, 1, 0x20, 5 },
        { "LDX abs,Y crossing", 0x1000, { 0xBE, 0xFF, 0x12 }, 0, 1, 0x20, 5 },
        { "LDY abs,X crossing", 0x1000, { 0xBC, 0xFF, 0x12 }, 1, 0, 0x20, 5 },
        { "LDA (zp),Y crossing", 0x1000, { 0xB1, 0x80 }, 0, 0x10, 0x20, 6 },
        { "LDA (zp),Y same page", 0x1000, { 0xB1, 0x80 }, 0, 0x01, 0x20, 5 },
        { "STA (zp),Y crossing", 0x1000, { 0x91, 0x80 }, 0, 0x10, 0x20, 6 },
        { "INC abs,X crossing", 0x1000, { 0xFE, 0xFF, 0x12 }, 1, 0, 0x20, 7 },
        { "LAX abs,Y crossing", 0x1000, { 0xBF, 0xFF, 0x12 }, 0, 1, 0x20, 5 },
        { "LAS abs,Y crossing", 0x1000, { 0xBB, 0xFF, 0x12 }, 0, 1, 0x20, 4 },
        { "NOP abs,X crossing", 0x1000, { 0x1C, 0xFF, 0x12 }, 1, 0, 0x20, 5 },
        { "SLO (zp),Y", 0x1000, { 0x13, 0x80 }, 0, 0x10, 0x20, 8 },
        { "BNE taken, same page", 0x1000, { 0xD0, 0x02 }, 0, 0, 0x20, 3 },
        { "BNE taken, other page", 0x10F0, { 0xD0, 0x20 }, 0, 0, 0x20, 4 },
        { "BNE taken backwards across", 0x1000, { 0xD0, 0xF0 }, 0, 0, 0x20, 4 },
        { "BNE not taken", 0x1000, { 0xD0, 0x02 }, 0, 0, 0x22, 2 },
        { "JMP ($xxxx)", 0x1000, { 0x6C, 0x00, 0x30 }, 0, 0, 0x20, 5 },
        { "JSR", 0x1000, { 0x20, 0x00, 0x30 }, 0, 0, 0x20, 6 },
        { "PLA", 0x1000, { 0x68 }, 0, 0, 0x20, 4 },
        { "ASL A", 0x1000, { 0x0A }, 0, 0, 0x20, 2 },
    };
    for (const auto& c : cases)
    {
        Bench bench;
        // With Y = $10 the target is $1308, in the next page; with Y = 1 it is $12F9, in the same
        // one.
        bench.memory.load (0x0080, { 0xF8, 0x12 }); // pointer $12F8
        bench.cpu.x = c.x;
        bench.cpu.y = c.y;
        bench.cpu.p = c.p;
        // A stack pointer away from both ends leaves room for the pushes of JSR and the pull of
        // PLA.
        bench.cpu.sp = 0xF0;
        EXPECT_EQ (bench.stepAt (c.at, c.instruction), c.cycles) << c.what;
    }
}

TEST (Cpu6502, JumpIndirectStaysInThePointersPage)
{
    Bench bench;
    bench.memory.load (0x10FF, { 0x34 });
    bench.memory.load (0x1000, { 0x12 });
    bench.memory.load (0x1100, { 0x56 });
    bench.stepAt (0x2000, { 0x6C, 0xFF, 0x10 });
    // The high byte comes from $1000, not from $1100: the pointer's low byte wraps from $FF to $00
    // without a carry. Reading across the page would give $5634.
    EXPECT_EQ (bench.cpu.pc, 0x1234);
}

TEST (Cpu6502, DecimalArithmetic)
{
    struct Case
    {
        std::uint8_t opcode; // ADC or SBC immediate
        std::uint8_t a, operand;
        bool carryIn;
        std::uint8_t result;
        bool carryOut;
    };
    // For SBC a set carry means that there is no borrow: $46 - $12 with carry clear gives $33. A
    // clear carry afterwards reports a borrow, as in $00 - $01 = $99.
    const Case cases[] {
        { 0x69, 0x09, 0x01, false, 0x10, false },
        { 0x69, 0x99, 0x01, false, 0x00, true },
        { 0x69, 0x25, 0x48, true, 0x74, false },
        { 0x69, 0x50, 0x50, false, 0x00, true },
        { 0xE9, 0x10, 0x01, true, 0x09, true },
        { 0xE9, 0x00, 0x01, true, 0x99, false },
        { 0xE9, 0x46, 0x12, false, 0x33, true },
        { 0xE9, 0x32, 0x02, true, 0x30, true },
    };
    for (const auto& c : cases)
    {
        Bench bench;
        bench.cpu.a = c.a;
        // $28 sets the decimal flag and the unused bit 5; the carry is added from the case.
        bench.cpu.p = static_cast<std::uint8_t> (0x28 | (c.carryIn ? 1 : 0));
        bench.stepAt (0x1000, { c.opcode, c.operand });
        EXPECT_EQ (bench.cpu.a, c.result) << std::hex << int (c.opcode) << " " << int (c.a) << " " << int (c.operand);
        EXPECT_EQ ((bench.cpu.p & 1) != 0, c.carryOut) << std::hex << int (c.opcode) << " " << int (c.a) << " " << int (c.operand);
    }

    // Z follows the plain binary sum, not the decimal result.
    Bench bench;
    bench.cpu.a = 0x99;
    bench.cpu.p = 0x28;
    bench.stepAt (0x1000, { 0x69, 0x01 });
    // $99 + $01 is $9A in binary, so Z stays clear although the accumulator holds $00.
    EXPECT_EQ (bench.cpu.p & 0x02, 0);
}

TEST (Cpu6502, BinaryFlags)
{
    // The steps share one processor, and each depends on the accumulator and flags left by the one
    // before.
    Bench bench;
    bench.cpu.a = 0x7F;
    bench.cpu.p = 0x20;
    bench.stepAt (0x1000, { 0x69, 0x01 }); // ADC #1 overflows into the sign
    EXPECT_EQ (bench.cpu.a, 0x80);
    // N and V are set, Z and C clear: $7F + 1 is 128, which does not fit a signed byte.
    EXPECT_EQ (bench.cpu.p & 0xC3, 0xC0);
    bench.stepAt (0x1000, { 0xE9, 0x01 }); // SBC #1 with the borrow
    // The addition left the carry clear, so one more is taken off: $80 - 1 - 1 = $7E. V is set
    // because -128 - 2 does not fit, and C because no unsigned borrow occurred.
    EXPECT_EQ (bench.cpu.a, 0x7E);
    EXPECT_EQ (bench.cpu.p & 0x41, 0x41);
    bench.stepAt (0x1000, { 0xC9, 0x7E }); // CMP equal
    EXPECT_EQ (bench.cpu.p & 0x83, 0x03);
    bench.memory.load (0x0010, { 0xC0 });
    bench.stepAt (0x1000, { 0x24, 0x10 }); // BIT $10
    // BIT copies bits 7 and 6 of the operand to N and V. Z is clear because $7E & $C0 is $40.
    EXPECT_EQ (bench.cpu.p & 0xC2, 0xC0);
    bench.stepAt (0x1000, { 0x08 }); // PHP pushes B
    // The stack pointer names the next free byte, so the pushed status lies one above it.
    EXPECT_EQ (bench.memory.peek (static_cast<std::uint16_t> (0x100 + bench.cpu.sp + 1)) & 0x30, 0x30);
}

TEST (Cpu6502, UndocumentedOpcodes)
{
    struct Case
    {
        const char* what;
        Bytes instruction;
        std::uint8_t a, x, y, p;
        std::uint8_t memoryIn;    // at $0010 (or the indexed target)
        std::uint8_t wantA, wantX;
        int wantMemory;           // -1: not checked
        int wantCarry;            // -1: not checked
    };
    // Most of these join two documented steps on one operand. RRA rotates $02 with the carry into
    // $81 and then adds it to $10 with the carry that fell out, giving $91. ARR ands to $C0,
    // rotates the carry in to get $E0 and takes the new carry from bit 6. SBX subtracts from A & X
    // without using the carry: $07 - $02 = $05.
    const Case cases[] {
        { "LAX zp", { 0xA7, 0x10 }, 0, 0, 0, 0x20, 0x85, 0x85, 0x85, -1, -1 },
        { "LAX #imm", { 0xAB, 0x42 }, 0, 0, 0, 0x20, 0, 0x42, 0x42, -1, -1 },
        { "SAX zp", { 0x87, 0x10 }, 0xF0, 0x3C, 0, 0x20, 0, 0xF0, 0x3C, 0x30, -1 },
        { "SLO zp", { 0x07, 0x10 }, 0x01, 0, 0, 0x20, 0x81, 0x03, 0, 0x02, 1 },
        { "RLA zp", { 0x27, 0x10 }, 0xFF, 0, 0, 0x21, 0x81, 0x03, 0, 0x03, 1 },
        { "SRE zp", { 0x47, 0x10 }, 0xFF, 0, 0, 0x20, 0x03, 0xFE, 0, 0x01, 1 },
        { "RRA zp", { 0x67, 0x10 }, 0x10, 0, 0, 0x21, 0x02, 0x91, 0, 0x81, 0 },
        { "DCP zp", { 0xC7, 0x10 }, 0x05, 0, 0, 0x20, 0x06, 0x05, 0, 0x05, 1 },
        { "ISC zp", { 0xE7, 0x10 }, 0x05, 0, 0, 0x21, 0x01, 0x03, 0, 0x02, 1 },
        { "ANC #imm", { 0x0B, 0x80 }, 0xFF, 0, 0, 0x20, 0, 0x80, 0, -1, 1 },
        { "ALR #imm", { 0x4B, 0x03 }, 0xFF, 0, 0, 0x20, 0, 0x01, 0, -1, 1 },
        { "ARR #imm", { 0x6B, 0xFF }, 0xC0, 0, 0, 0x21, 0, 0xE0, 0, -1, 1 },
        { "SBX #imm", { 0xCB, 0x02 }, 0x0F, 0x07, 0, 0x20, 0, 0x0F, 0x05, -1, 1 },
        { "NOP zp reads", { 0x04, 0x10 }, 0x11, 0x22, 0, 0x20, 0x99, 0x11, 0x22, 0x99, -1 },
    };
    for (const auto& c : cases)
    {
        Bench bench;
        bench.memory.load (0x0010, { c.memoryIn });
        bench.cpu.a = c.a;
        bench.cpu.x = c.x;
        bench.cpu.y = c.y;
        bench.cpu.p = c.p;
        bench.stepAt (0x1000, c.instruction);
        EXPECT_EQ (bench.cpu.a, c.wantA) << c.what;
        EXPECT_EQ (bench.cpu.x, c.wantX) << c.what;
        // The wanted value is an int so that -1 can mark a row without a memory check; no byte can
        // equal it.
        if (c.wantMemory >= 0)
        {
            EXPECT_EQ (bench.memory.peek (0x0010), c.wantMemory) << c.what;
        }
        if (c.wantCarry >= 0)
        {
            EXPECT_EQ (bench.cpu.p & 1, c.wantCarry) << c.what;
        }
    }

    Bench stores;
    stores.cpu.a = 0xFF;
    stores.cpu.x = 0xFF;
    stores.cpu.y = 0xFF;
    stores.cpu.sp = 0xF3;
    stores.stepAt (0x1000, { 0x9C, 0x00, 0x20 }); // SHY $2000,X
    // The stored value is the register anded with the high byte of the base address plus one: $FF
    // & $21. The index $FF stays within the page.
    EXPECT_EQ (stores.memory.peek (0x20FF), 0x21);
    stores.stepAt (0x1000, { 0x9E, 0x00, 0x30 }); // SHX $3000,Y
    EXPECT_EQ (stores.memory.peek (0x30FF), 0x31);
    stores.cpu.x = 0x0F;
    stores.stepAt (0x1000, { 0x9F, 0x00, 0x40 }); // SHA $4000,Y
    // A & X is $0F, and $0F & $41 leaves $01.
    EXPECT_EQ (stores.memory.peek (0x40FF), 0x01);
    stores.stepAt (0x1000, { 0x9B, 0x00, 0x50 }); // TAS $5000,Y
    // TAS first puts A & X into the stack pointer and then stores that value anded with $51.
    EXPECT_EQ (stores.cpu.sp, 0x0F);
    EXPECT_EQ (stores.memory.peek (0x50FF), 0x01);
    stores.memory.load (0x6000, { 0x3C });
    stores.cpu.y = 0;
    stores.cpu.sp = 0xF0;
    stores.stepAt (0x1000, { 0xBB, 0x00, 0x60 }); // LAS $6000,Y
    // LAS ands the memory byte with the stack pointer, $3C & $F0 = $30, and loads the result into
    // A, X and the stack pointer.
    EXPECT_EQ (stores.cpu.a, 0x30);
    EXPECT_EQ (stores.cpu.x, 0x30);
    EXPECT_EQ (stores.cpu.sp, 0x30);
}

TEST (Cpu6502, ReadModifyWriteWritesTwice)
{
    Bench bench;
    bench.memory.write (0xD404, 0x40);
    // Drops the entry made by the setup write, so that only what INC itself writes is compared.
    bench.record.clear();
    bench.stepAt (0x1000, { 0xEE, 0x04, 0xD4 }); // INC $D404
    ASSERT_EQ (bench.record.size(), 2u);
    // The old value is written back before the new one, and both writes reach the record. Merging
    // them would hide a write that the sound chip sees.
    EXPECT_EQ (bench.record[0].value, 0x40);
    EXPECT_EQ (bench.record[1].value, 0x41);
    EXPECT_EQ (bench.record[1].reg, 4);
}

TEST (Cpu6502, StopOpcodesLeaveThePcOnThem)
{
    for (const std::uint8_t opcode : { 0x00, 0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xB2, 0xD2, 0xF2, 0x8B, 0xEB })
    {
        Bench bench;
        // The byte after the opcode serves as an operand for those opcodes that have one.
        bench.memory.load (0x1000, { opcode, 0x01 });
        bench.cpu.pc = 0x1000;
        EXPECT_EQ (bench.cpu.step(), Cpu6502::stopped) << std::hex << int (opcode);
        EXPECT_EQ (bench.cpu.pc, 0x1000) << std::hex << int (opcode);
        EXPECT_EQ (bench.cpu.cycles, 0u);
    }
    // Every other opcode executes.
    int executed = 0;
    for (int opcode = 0; opcode < 256; ++opcode)
        if (tonvik::sid_cpu::opcodes[static_cast<std::size_t> (opcode)].operation != tonvik::sid_cpu::Operation::stop)
            ++executed;
    EXPECT_EQ (executed, 256 - 14); // BRK has an entry but never runs
}

TEST (Cpu6502, RomAndIoAreNotExecuted)
{
    Bench bench;
    bench.memory.load (0x1000, { 0x20, 0xD2, 0xFF });
    bench.cpu.pc = 0x1000;
    EXPECT_EQ (bench.cpu.step(), Cpu6502::returned);
    EXPECT_EQ (bench.memory.romReads(), 1u) << "JSR reads the byte at its target";
    // The jump itself succeeds; the next step is refused because the target is visible ROM and no
    // chips are attached to supply stubs. The program counter keeps the refused address.
    EXPECT_EQ (bench.cpu.step(), Cpu6502::leftRam);
    EXPECT_EQ (bench.cpu.pc, 0xFFD2);

    bench.cpu.pc = 0xD000;
    EXPECT_EQ (bench.cpu.step(), Cpu6502::leftRam);
    bench.memory.write (0x0001, 0x34); // all RAM
    bench.memory.load (0xD000, { 0xEA });
    // The refused step left the program counter at $D000, so the same address can be run once the
    // port shows RAM there.
    EXPECT_EQ (bench.cpu.step(), Cpu6502::returned);
}

TEST (Cpu6502, InterruptsPushAndEnterTheirHandlers)
{
    Bench bench;
    tonvik::C64Io io (tonvik::palModel.frameCycles, tonvik::palModel.linesPerFrame, tonvik::palModel.cyclesPerLine);
    // Attaching the chips makes the KERNAL stubs and their vectors readable and executable;
    // without it $FFFE would read from RAM.
    bench.memory.attachIo (&io);
    bench.memory.load (0x0318, { 0xBC, 0xFE });
    bench.cpu.start (0x1000, 0x11);
    bench.cpu.x = 0x22;
    bench.cpu.y = 0x33;
    // A fresh start has the interrupt disable flag set, so a maskable interrupt is turned down.
    EXPECT_FALSE (bench.cpu.interrupt (0xFFFE)) << "I is set";

    bench.cpu.nonMaskableInterrupt();
    EXPECT_EQ (bench.cpu.pc, 0xFEBC);
    EXPECT_EQ (bench.cpu.cycles, 16u);
    // Three bytes are the return address and the status, the other three A, X and Y, which the
    // stub at $FEBC expects to find on the stack.
    EXPECT_EQ (bench.cpu.sp, 0xFD - 6);
    // The stub pulls the registers again and returns.
    bench.cpu.a = bench.cpu.x = bench.cpu.y = 0;
    // Six instructions: three pulls, two transfers to Y and X, and RTI.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ (bench.cpu.step(), Cpu6502::returned);
    EXPECT_EQ (bench.cpu.pc, 0x1000);
    EXPECT_EQ (bench.cpu.a, 0x11);
    EXPECT_EQ (bench.cpu.x, 0x22);
    EXPECT_EQ (bench.cpu.y, 0x33);
    EXPECT_EQ (bench.cpu.sp, 0xFD);

    // A handler of the tune's own is entered directly.
    bench.memory.load (0x0318, { 0x00, 0x40 });
    bench.cpu.nonMaskableInterrupt();
    EXPECT_EQ (bench.cpu.pc, 0x4000);

    // IRQ through the KERNAL entry to the vector at $0314.
    bench.memory.load (0x0314, { 0x00, 0x50 });
    bench.cpu.start (0x1000, 0);
    // Clears the interrupt disable flag, which start had set.
    bench.cpu.p = 0x20;
    EXPECT_TRUE (bench.cpu.interrupt (0xFFFE));
    EXPECT_EQ (bench.cpu.pc, 0xFF48);
    EXPECT_EQ (bench.cpu.p & 0x04, 0x04);
    // Five one-byte instructions from $FF48 save A, X and Y, and the sixth, at $FF4D, is the
    // indirect jump through $0314.
    for (int i = 0; i < 6; ++i)
        bench.cpu.step();
    EXPECT_EQ (bench.cpu.pc, 0x5000);
}
} // namespace
