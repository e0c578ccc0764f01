#pragma once

#include "Core/Formats/C64/C64Memory.h"

#include <array>
#include <cstdint>

namespace tonvik
{
namespace sid_cpu
{
enum class Operation : std::uint8_t
{
    stop,
    adc, and_, asl, bcc, bcs, beq, bit, bmi, bne, bpl, brk, bvc, bvs, clc, cld, cli, clv, cmp, cpx, cpy,
    dec, dex, dey, eor, inc, inx, iny, jmp, jsr, lda, ldx, ldy, lsr, nop, ora, pha, php, pla, plp, rol,
    ror, rti, rts, sbc, sec, sed, sei, sta, stx, sty, tax, tay, tsx, txa, txs, tya,
    // Undocumented
    lax, sax, slo, rla, sre, rra, dcp, isc, anc, alr, arr, sbx, las, sha, tas, shy, shx
};

enum class Mode : std::uint8_t
{
    implied,
    accumulator,
    immediate,
    zeroPage,
    zeroPageX,
    zeroPageY,
    absolute,
    absoluteX,
    absoluteY,
    indirectX,
    indirectY,
    relative
};

struct Code
{
    Operation operation = Operation::stop;
    Mode mode = Mode::implied;
    std::uint8_t cycles = 0;
    /** One more cycle when an indexed read crosses a page. */
    std::uint8_t pageCrossCycle = 0;
};

std::array<Code, 256> makeTable();

/** Built once, before first use. */
extern const std::array<Code, 256> opcodes;
} // namespace sid_cpu

/** The NMOS 6502 of the C64 with decimal mode and most undocumented opcodes, counting cycles;
    every access goes through the memory. */
class Cpu6502
{
public:
    /** Results of step and call. */
    enum Result : int
    {
        returned = 0,
        limitReached = 1,
        stopped = 2,
        leftRam = 3
    };

    static constexpr std::uint8_t flagC = 0x01, flagZ = 0x02, flagI = 0x04, flagD = 0x08, flagB = 0x10,
                                  flagU = 0x20, flagV = 0x40, flagN = 0x80;

    explicit Cpu6502 (C64Memory& memory) noexcept : memory (memory) {}

    /** Runs the routine at `address` until it returns to $FFFF, within `maxCycles`. */
    int call (std::uint16_t address, std::uint8_t a, std::uint64_t maxCycles);
    /** The register and stack set-up of `call`, without running. */
    void start (std::uint16_t address, std::uint8_t a);
    /** One instruction: 0, stopped or leftRam. */
    int step();
    void advanceIdleCycles (std::uint64_t n);
    bool interrupt (std::uint16_t vector);
    void nonMaskableInterrupt();

    std::uint64_t cycles = 0;
    std::uint16_t pc = 0;
    std::uint8_t a = 0, x = 0, y = 0;
    std::uint8_t sp = 0xFF;
    std::uint8_t p = 0x04;

private:
    /** The registers while instructions run: a local copy that the compiler can keep in
        machine registers, since no write to the emulated memory can reach it. */
    struct Registers
    {
        std::uint64_t cycles;
        std::uint16_t pc;
        std::uint8_t a, x, y, sp, p;
    };

    Registers registers() const noexcept { return { cycles, pc, a, x, y, sp, p }; }
    void keep (const Registers& r) noexcept
    {
        cycles = r.cycles;
        pc = r.pc;
        a = r.a;
        x = r.x;
        y = r.y;
        sp = r.sp;
        p = r.p;
    }

    [[gnu::always_inline]] void push (Registers& r, std::uint8_t value) { memory.write (static_cast<std::uint16_t> (0x100 | r.sp--), value); }
    [[gnu::always_inline]] std::uint8_t pull (Registers& r) { return memory.read (static_cast<std::uint16_t> (0x100 | ++r.sp)); }
    [[gnu::always_inline]] static void setNz (Registers& r, std::uint8_t value) noexcept
    {
        r.p = static_cast<std::uint8_t> ((r.p & ~(flagN | flagZ)) | flagU | (value & flagN) | (value == 0 ? flagZ : 0));
    }
    [[gnu::always_inline]] static void setFlag (Registers& r, std::uint8_t flag, bool on) noexcept
    {
        r.p = static_cast<std::uint8_t> (on ? (r.p | flag | flagU) : ((r.p & ~flag) | flagU));
    }
    /** One instruction of a known opcode, decoded at compile time. */
    template <int opcode>
    [[gnu::always_inline]] int execute (Registers& r, std::uint16_t start);
    [[gnu::always_inline]] int dispatch (Registers& r);

    static void addWithCarry (Registers& r, std::uint8_t operand);
    static void subtractWithCarry (Registers& r, std::uint8_t operand);
    static void compare (Registers& r, std::uint8_t reg, std::uint8_t operand);

    C64Memory& memory;
};
} // namespace tonvik
