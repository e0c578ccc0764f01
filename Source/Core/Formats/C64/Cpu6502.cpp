#include "Core/Formats/C64/Cpu6502.h"

namespace tonvik
{
namespace sid_cpu
{
namespace
{
using O = Operation;
using M = Mode;

constexpr void set (std::array<Code, 256>& table, int opcode, O operation, M mode, int cycles, bool pageCross = false)
{
    table[static_cast<std::size_t> (opcode)] = { operation, mode, static_cast<std::uint8_t> (cycles), static_cast<std::uint8_t> (pageCross ? 1 : 0) };
}

/** ORA, AND, EOR, ADC, LDA, CMP and SBC share one encoding; the shifts, INC and DEC another. */
constexpr void addArithmeticCodes (std::array<Code, 256>& t)
{
    for (const auto& [base, operation] : { std::pair { 0x00, O::ora }, { 0x20, O::and_ }, { 0x40, O::eor }, { 0x60, O::adc },
                                          { 0xA0, O::lda }, { 0xC0, O::cmp }, { 0xE0, O::sbc } })
    {
        set (t, base + 0x01, operation, M::indirectX, 6);
        set (t, base + 0x05, operation, M::zeroPage, 3);
        set (t, base + 0x09, operation, M::immediate, 2);
        set (t, base + 0x0D, operation, M::absolute, 4);
        set (t, base + 0x11, operation, M::indirectY, 5, true);
        set (t, base + 0x15, operation, M::zeroPageX, 4);
        set (t, base + 0x19, operation, M::absoluteY, 4, true);
        set (t, base + 0x1D, operation, M::absoluteX, 4, true);
    }
    for (const auto& [base, operation] : { std::pair { 0x00, O::asl }, { 0x20, O::rol }, { 0x40, O::lsr }, { 0x60, O::ror } })
    {
        set (t, base + 0x0A, operation, M::accumulator, 2);
        set (t, base + 0x06, operation, M::zeroPage, 5);
        set (t, base + 0x16, operation, M::zeroPageX, 6);
        set (t, base + 0x0E, operation, M::absolute, 6);
        set (t, base + 0x1E, operation, M::absoluteX, 7);
    }
    for (const auto& [base, operation] : { std::pair { 0xC0, O::dec }, { 0xE0, O::inc } })
    {
        set (t, base + 0x06, operation, M::zeroPage, 5);
        set (t, base + 0x16, operation, M::zeroPageX, 6);
        set (t, base + 0x0E, operation, M::absolute, 6);
        set (t, base + 0x1E, operation, M::absoluteX, 7);
    }
}

constexpr void addLoadStoreCodes (std::array<Code, 256>& t)
{
    set (t, 0x81, O::sta, M::indirectX, 6);
    set (t, 0x85, O::sta, M::zeroPage, 3);
    set (t, 0x8D, O::sta, M::absolute, 4);
    set (t, 0x91, O::sta, M::indirectY, 6);
    set (t, 0x95, O::sta, M::zeroPageX, 4);
    set (t, 0x99, O::sta, M::absoluteY, 5);
    set (t, 0x9D, O::sta, M::absoluteX, 5);
    set (t, 0x86, O::stx, M::zeroPage, 3);
    set (t, 0x96, O::stx, M::zeroPageY, 4);
    set (t, 0x8E, O::stx, M::absolute, 4);
    set (t, 0x84, O::sty, M::zeroPage, 3);
    set (t, 0x94, O::sty, M::zeroPageX, 4);
    set (t, 0x8C, O::sty, M::absolute, 4);
    set (t, 0xA2, O::ldx, M::immediate, 2);
    set (t, 0xA6, O::ldx, M::zeroPage, 3);
    set (t, 0xB6, O::ldx, M::zeroPageY, 4);
    set (t, 0xAE, O::ldx, M::absolute, 4);
    set (t, 0xBE, O::ldx, M::absoluteY, 4, true);
    set (t, 0xA0, O::ldy, M::immediate, 2);
    set (t, 0xA4, O::ldy, M::zeroPage, 3);
    set (t, 0xB4, O::ldy, M::zeroPageX, 4);
    set (t, 0xAC, O::ldy, M::absolute, 4);
    set (t, 0xBC, O::ldy, M::absoluteX, 4, true);
    set (t, 0xE0, O::cpx, M::immediate, 2);
    set (t, 0xE4, O::cpx, M::zeroPage, 3);
    set (t, 0xEC, O::cpx, M::absolute, 4);
    set (t, 0xC0, O::cpy, M::immediate, 2);
    set (t, 0xC4, O::cpy, M::zeroPage, 3);
    set (t, 0xCC, O::cpy, M::absolute, 4);
    set (t, 0x24, O::bit, M::zeroPage, 3);
    set (t, 0x2C, O::bit, M::absolute, 4);
}

constexpr void addSingleByteCodes (std::array<Code, 256>& t)
{
    for (const auto& [opcode, operation] : { std::pair { 0x18, O::clc }, { 0x38, O::sec }, { 0x58, O::cli }, { 0x78, O::sei },
                                            { 0xB8, O::clv }, { 0xD8, O::cld }, { 0xF8, O::sed }, { 0xAA, O::tax },
                                            { 0x8A, O::txa }, { 0xA8, O::tay }, { 0x98, O::tya }, { 0xBA, O::tsx },
                                            { 0x9A, O::txs }, { 0xE8, O::inx }, { 0xC8, O::iny }, { 0xCA, O::dex },
                                            { 0x88, O::dey }, { 0xEA, O::nop } })
        set (t, opcode, operation, M::implied, 2);
    for (const auto& [opcode, operation] : { std::pair { 0x10, O::bpl }, { 0x30, O::bmi }, { 0x50, O::bvc }, { 0x70, O::bvs },
                                            { 0x90, O::bcc }, { 0xB0, O::bcs }, { 0xD0, O::bne }, { 0xF0, O::beq } })
        set (t, opcode, operation, M::relative, 2);
}

constexpr void addUnofficialCodes (std::array<Code, 256>& t)
{
    for (const auto opcode : { 0x80, 0x82, 0x89, 0xC2, 0xE2 })
        set (t, opcode, O::nop, M::immediate, 2);
    for (const auto opcode : { 0x04, 0x44, 0x64 })
        set (t, opcode, O::nop, M::zeroPage, 3);
    for (const auto opcode : { 0x14, 0x34, 0x54, 0x74, 0xD4, 0xF4 })
        set (t, opcode, O::nop, M::zeroPageX, 4);
    set (t, 0x0C, O::nop, M::absolute, 4);
    for (const auto opcode : { 0x1C, 0x3C, 0x5C, 0x7C, 0xDC, 0xFC })
        set (t, opcode, O::nop, M::absoluteX, 4, true);
    for (const auto opcode : { 0x1A, 0x3A, 0x5A, 0x7A, 0xDA, 0xFA })
        set (t, opcode, O::nop, M::implied, 2);

    set (t, 0xAB, O::lax, M::immediate, 2);
    set (t, 0xA7, O::lax, M::zeroPage, 3);
    set (t, 0xB7, O::lax, M::zeroPageY, 4);
    set (t, 0xAF, O::lax, M::absolute, 4);
    set (t, 0xBF, O::lax, M::absoluteY, 4, true);
    set (t, 0xA3, O::lax, M::indirectX, 6);
    set (t, 0xB3, O::lax, M::indirectY, 5, true);

    set (t, 0x87, O::sax, M::zeroPage, 3);
    set (t, 0x97, O::sax, M::zeroPageY, 4);
    set (t, 0x8F, O::sax, M::absolute, 4);
    set (t, 0x83, O::sax, M::indirectX, 6);

    for (const auto& [base, operation] : { std::pair { 0x00, O::slo }, { 0x20, O::rla }, { 0x40, O::sre }, { 0x60, O::rra },
                                          { 0xC0, O::dcp }, { 0xE0, O::isc } })
    {
        set (t, base + 0x07, operation, M::zeroPage, 5);
        set (t, base + 0x17, operation, M::zeroPageX, 6);
        set (t, base + 0x0F, operation, M::absolute, 6);
        set (t, base + 0x1F, operation, M::absoluteX, 7);
        set (t, base + 0x1B, operation, M::absoluteY, 7);
        set (t, base + 0x03, operation, M::indirectX, 8);
        set (t, base + 0x13, operation, M::indirectY, 8);
    }

    set (t, 0x0B, O::anc, M::immediate, 2);
    set (t, 0x2B, O::anc, M::immediate, 2);
    set (t, 0x4B, O::alr, M::immediate, 2);
    set (t, 0x6B, O::arr, M::immediate, 2);
    set (t, 0xCB, O::sbx, M::immediate, 2);
    set (t, 0xBB, O::las, M::absoluteY, 4);
    set (t, 0x9F, O::sha, M::absoluteY, 5);
    set (t, 0x93, O::sha, M::indirectY, 6);
    set (t, 0x9B, O::tas, M::absoluteY, 5);
    set (t, 0x9C, O::shy, M::absoluteX, 5);
    set (t, 0x9E, O::shx, M::absoluteY, 5);
}
constexpr std::array<Code, 256> buildTable()
{
    std::array<Code, 256> table {};
    addArithmeticCodes (table);
    addLoadStoreCodes (table);
    addSingleByteCodes (table);
    addUnofficialCodes (table);
    set (table, 0x00, O::brk, M::implied, 7);
    set (table, 0x4C, O::jmp, M::absolute, 3);
    set (table, 0x6C, O::jmp, M::absolute, 5);
    set (table, 0x20, O::jsr, M::absolute, 6);
    set (table, 0x60, O::rts, M::implied, 6);
    set (table, 0x40, O::rti, M::implied, 6);
    set (table, 0x48, O::pha, M::implied, 3);
    set (table, 0x08, O::php, M::implied, 3);
    set (table, 0x68, O::pla, M::implied, 4);
    set (table, 0x28, O::plp, M::implied, 4);
    return table;
}

/** The table the instructions are compiled from. */
constexpr auto decoded = buildTable();
} // namespace

std::array<Code, 256> makeTable()
{
    return buildTable();
}

const std::array<Code, 256> opcodes = makeTable();
} // namespace sid_cpu

using sid_cpu::Mode;
using sid_cpu::Operation;

namespace
{
// The internal result of an RTS or RTI that landed on $FFFF, which ends a call.
constexpr int returnedToEnd = 4;
} // namespace

void Cpu6502::start (std::uint16_t address, std::uint8_t accumulator)
{
    pc = address;
    a = accumulator;
    x = y = 0;
    sp = 0xFF;
    p = 0x24;
    cycles = 0;
    // A return address of $FFFE, so that the routine's last RTS lands on $FFFF.
    memory.write (0x01FF, 0xFF);
    memory.write (0x01FE, 0xFE);
    sp = 0xFD;
}

void Cpu6502::advanceIdleCycles (std::uint64_t n)
{
    cycles += n;
    memory.setCycle (cycles);
}

bool Cpu6502::interrupt (std::uint16_t vector)
{
    if ((p & flagI) != 0)
        return false;
    auto r = registers();
    push (r, static_cast<std::uint8_t> (r.pc >> 8));
    push (r, static_cast<std::uint8_t> (r.pc & 0xFF));
    push (r, static_cast<std::uint8_t> ((r.p & 0xCF) | flagU));
    r.p |= flagI | flagU;
    const auto low = memory.read (vector);
    r.pc = static_cast<std::uint16_t> (low | (memory.read (static_cast<std::uint16_t> (vector + 1)) << 8));
    r.cycles += 7;
    keep (r);
    return true;
}

void Cpu6502::nonMaskableInterrupt()
{
    auto r = registers();
    push (r, static_cast<std::uint8_t> (r.pc >> 8));
    push (r, static_cast<std::uint8_t> (r.pc & 0xFF));
    push (r, static_cast<std::uint8_t> ((r.p & 0xCF) | flagU));
    r.p |= flagI | flagU;
    const auto low = memory.read (0xFFFA);
    const auto vector = static_cast<std::uint16_t> (low | (memory.read (0xFFFB) << 8));
    if (! memory.isKernalStub (0xFFFA))
    {
        r.pc = vector;
        r.cycles += 7;
        keep (r);
        return;
    }
    // The tune's own handler, when it installed one, is entered as the KERNAL would reach it.
    const auto own = static_cast<std::uint16_t> (memory.peek (0x0318) | (memory.peek (0x0319) << 8));
    if (own != 0 && own != vector)
    {
        r.pc = own;
        r.cycles += 7;
        keep (r);
        return;
    }
    push (r, r.a);
    push (r, r.x);
    push (r, r.y);
    memory.read (0xDD0D);
    r.pc = vector;
    r.cycles += 16;
    keep (r);
}

[[gnu::always_inline]] inline void Cpu6502::addWithCarry (Registers& r, std::uint8_t operand)
{
    const unsigned carry = r.p & flagC;
    const unsigned sum = r.a + operand + carry;
    // Z, N and V always follow the binary sum.
    auto flags = static_cast<unsigned> (r.p & ~(flagN | flagV | flagZ | flagC)) | flagU | (sum & flagN) | ((sum & 0xFF) == 0 ? flagZ : 0)
               | ((~(r.a ^ operand) & (r.a ^ sum) & 0x80) != 0 ? flagV : 0);
    if ((r.p & flagD) == 0)
    {
        r.a = static_cast<std::uint8_t> (sum);
        r.p = static_cast<std::uint8_t> (flags | (sum > 0xFF ? flagC : 0));
        return;
    }
    unsigned digit = carry + (r.a & 0x0F) + (operand & 0x0F);
    if (digit > 9)
        digit += 6;
    unsigned result = (r.a & 0xF0) + (operand & 0xF0) + digit;
    if (result >= 0xA0)
        result += 0x60;
    r.a = static_cast<std::uint8_t> (result);
    r.p = static_cast<std::uint8_t> (flags | (result >= 0x100 ? flagC : 0));
}

[[gnu::always_inline]] inline void Cpu6502::subtractWithCarry (Registers& r, std::uint8_t operand)
{
    const int carry = r.p & flagC;
    const unsigned inverted = static_cast<std::uint8_t> (~operand);
    const unsigned sum = r.a + inverted + static_cast<unsigned> (carry);
    setFlag (r, flagC, sum > 0xFF);
    setFlag (r, flagV, ((~(r.a ^ inverted) & (r.a ^ sum)) & 0x80) != 0);
    setFlag (r, flagZ, (sum & 0xFF) == 0);
    setFlag (r, flagN, (sum & 0x80) != 0);
    if ((r.p & flagD) == 0)
    {
        r.a = static_cast<std::uint8_t> (sum);
        return;
    }
    int low = (r.a & 0x0F) - (operand & 0x0F) - (1 - carry);
    const bool borrow = low < 0;
    if (borrow)
        low = (low + 10) & 0x0F;
    const int high = (r.a >> 4) - (operand >> 4) - (borrow ? 1 : 0);
    int shifted = high * 16;
    if (high < 0)
        shifted += 0xA0;
    r.a = static_cast<std::uint8_t> ((shifted & 0xF0) | low);
}

[[gnu::always_inline]] inline void Cpu6502::compare (Registers& r, std::uint8_t reg, std::uint8_t operand)
{
    const auto difference = static_cast<std::uint8_t> (reg - operand);
    setFlag (r, flagC, reg >= operand);
    setFlag (r, flagZ, reg == operand);
    setFlag (r, flagN, (difference & 0x80) != 0);
}

int Cpu6502::step()
{
    auto r = registers();
    const auto result = dispatch (r);
    keep (r);
    return result == returnedToEnd ? returned : result;
}

// Each opcode is compiled on its own, so that an instruction costs one jump to its code.
#define TONVIK_SID_OPCODE(n) \
    case n: return execute<n> (r, start);
#define TONVIK_SID_OPCODES(n)                                                                                   \
    TONVIK_SID_OPCODE (n) TONVIK_SID_OPCODE (n + 1) TONVIK_SID_OPCODE (n + 2) TONVIK_SID_OPCODE (n + 3)         \
    TONVIK_SID_OPCODE (n + 4) TONVIK_SID_OPCODE (n + 5) TONVIK_SID_OPCODE (n + 6) TONVIK_SID_OPCODE (n + 7)     \
    TONVIK_SID_OPCODE (n + 8) TONVIK_SID_OPCODE (n + 9) TONVIK_SID_OPCODE (n + 10) TONVIK_SID_OPCODE (n + 11)   \
    TONVIK_SID_OPCODE (n + 12) TONVIK_SID_OPCODE (n + 13) TONVIK_SID_OPCODE (n + 14) TONVIK_SID_OPCODE (n + 15)

inline int Cpu6502::dispatch (Registers& r)
{
    const auto start = r.pc;
    if (r.pc >= 0xA000)
    {
        if (memory.romVisibleAt (r.pc) && ! memory.isKernalStub (r.pc))
            return leftRam;
        if ((r.pc & 0xF000) == 0xD000 && memory.ioVisible())
            return leftRam;
    }
    switch (memory.peek (r.pc++))
    {
        TONVIK_SID_OPCODES (0x00) TONVIK_SID_OPCODES (0x10) TONVIK_SID_OPCODES (0x20) TONVIK_SID_OPCODES (0x30)
        TONVIK_SID_OPCODES (0x40) TONVIK_SID_OPCODES (0x50) TONVIK_SID_OPCODES (0x60) TONVIK_SID_OPCODES (0x70)
        TONVIK_SID_OPCODES (0x80) TONVIK_SID_OPCODES (0x90) TONVIK_SID_OPCODES (0xA0) TONVIK_SID_OPCODES (0xB0)
        TONVIK_SID_OPCODES (0xC0) TONVIK_SID_OPCODES (0xD0) TONVIK_SID_OPCODES (0xE0) TONVIK_SID_OPCODES (0xF0)
        default: break;
    }
    return stopped;
}

#undef TONVIK_SID_OPCODES
#undef TONVIK_SID_OPCODE

template <int opcode>
inline int Cpu6502::execute (Registers& r, std::uint16_t start)
{
    constexpr auto code = sid_cpu::decoded[opcode];
    constexpr auto operation = code.operation;
    constexpr auto mode = code.mode;
    std::uint16_t address = 0;
    std::uint8_t value = 0;
    bool hasAddress = true;
    bool crossed = false;
    // The operand bytes are read from a local counter; the PC is stored once.
    auto next = r.pc;
    const auto fetch = [this, &next] { return memory.peek (next++); };
    const auto word = [this] (std::uint8_t pointer)
    {
        const auto low = memory.read (pointer);
        return static_cast<std::uint16_t> (low | (memory.read (static_cast<std::uint8_t> (pointer + 1)) << 8));
    };
    const auto indexed = [&] (std::uint16_t base, std::uint8_t index)
    {
        address = static_cast<std::uint16_t> (base + index);
        crossed = ((address ^ base) & 0xFF00) != 0;
    };
    switch (mode)
    {
        case Mode::implied:
        case Mode::accumulator: hasAddress = false; break;
        case Mode::immediate:
        case Mode::relative:
            value = fetch();
            hasAddress = false;
            break;
        case Mode::zeroPage: address = fetch(); break;
        case Mode::zeroPageX: address = static_cast<std::uint8_t> (fetch() + r.x); break;
        case Mode::zeroPageY: address = static_cast<std::uint8_t> (fetch() + r.y); break;
        case Mode::absolute:
        case Mode::absoluteX:
        case Mode::absoluteY:
        {
            const auto low = fetch();
            address = static_cast<std::uint16_t> (low | (fetch() << 8));
            if constexpr (mode == Mode::absoluteX)
                indexed (address, r.x);
            else if constexpr (mode == Mode::absoluteY)
                indexed (address, r.y);
            break;
        }
        case Mode::indirectX: address = word (static_cast<std::uint8_t> (fetch() + r.x)); break;
        case Mode::indirectY: indexed (word (fetch()), r.y); break;
    }
    r.pc = next;

    bool operandRead = false;
    if (hasAddress)
    {
        switch (operation)
        {
            case Operation::sta:
            case Operation::stx:
            case Operation::sty:
            case Operation::sax:
            case Operation::sha:
            case Operation::tas:
            case Operation::shy:
            case Operation::shx: break;
            default:
                value = memory.read (address);
                operandRead = true;
                break;
        }
    }

    if constexpr (operation == Operation::stop || opcode == 0x00)
    {
        r.pc = start;
        return stopped;
    }

    unsigned extra = 0;
    const auto branch = [&] (bool taken)
    {
        if (! taken)
            return;
        const auto target = static_cast<std::uint16_t> (r.pc + static_cast<std::int8_t> (value));
        extra = ((target ^ r.pc) & 0xFF00) != 0 ? 2 : 1;
        r.pc = target;
    };
    // Read-modify-write instructions write the unchanged value before the result.
    const auto modify = [&] (std::uint8_t result)
    {
        memory.write (address, value);
        memory.write (address, result);
        return result;
    };
    const bool carry = (r.p & flagC) != 0;
    const auto high = static_cast<std::uint8_t> ((address >> 8) + 1);

    switch (operation)
    {
        case Operation::stop:
        case Operation::brk: break;
        case Operation::adc: addWithCarry (r, value); break;
        case Operation::sbc: subtractWithCarry (r, value); break;
        case Operation::and_: setNz (r, r.a &= value); break;
        case Operation::ora: setNz (r, r.a |= value); break;
        case Operation::eor: setNz (r, r.a ^= value); break;
        case Operation::cmp: compare (r, r.a, value); break;
        case Operation::cpx: compare (r, r.x, value); break;
        case Operation::cpy: compare (r, r.y, value); break;
        case Operation::bit:
            setFlag (r, flagZ, (r.a & value) == 0);
            setFlag (r, flagN, (value & 0x80) != 0);
            setFlag (r, flagV, (value & 0x40) != 0);
            break;
        case Operation::lda: setNz (r, r.a = value); break;
        case Operation::ldx: setNz (r, r.x = value); break;
        case Operation::ldy: setNz (r, r.y = value); break;
        case Operation::sta: memory.write (address, r.a); break;
        case Operation::stx: memory.write (address, r.x); break;
        case Operation::sty: memory.write (address, r.y); break;
        case Operation::asl:
            if (mode == Mode::accumulator)
            {
                setFlag (r, flagC, (r.a & 0x80) != 0);
                setNz (r, r.a = static_cast<std::uint8_t> (r.a << 1));
            }
            else
            {
                setFlag (r, flagC, (value & 0x80) != 0);
                setNz (r, modify (static_cast<std::uint8_t> (value << 1)));
            }
            break;
        case Operation::lsr:
            if (mode == Mode::accumulator)
            {
                setFlag (r, flagC, (r.a & 1) != 0);
                setNz (r, r.a = static_cast<std::uint8_t> (r.a >> 1));
            }
            else
            {
                setFlag (r, flagC, (value & 1) != 0);
                setNz (r, modify (static_cast<std::uint8_t> (value >> 1)));
            }
            break;
        case Operation::rol:
            if (mode == Mode::accumulator)
            {
                setFlag (r, flagC, (r.a & 0x80) != 0);
                setNz (r, r.a = static_cast<std::uint8_t> ((r.a << 1) | (carry ? 1 : 0)));
            }
            else
            {
                setFlag (r, flagC, (value & 0x80) != 0);
                setNz (r, modify (static_cast<std::uint8_t> ((value << 1) | (carry ? 1 : 0))));
            }
            break;
        case Operation::ror:
            if (mode == Mode::accumulator)
            {
                setFlag (r, flagC, (r.a & 1) != 0);
                setNz (r, r.a = static_cast<std::uint8_t> ((r.a >> 1) | (carry ? 0x80 : 0)));
            }
            else
            {
                setFlag (r, flagC, (value & 1) != 0);
                setNz (r, modify (static_cast<std::uint8_t> ((value >> 1) | (carry ? 0x80 : 0))));
            }
            break;
        case Operation::inc: setNz (r, modify (static_cast<std::uint8_t> (value + 1))); break;
        case Operation::dec: setNz (r, modify (static_cast<std::uint8_t> (value - 1))); break;
        case Operation::inx: setNz (r, ++r.x); break;
        case Operation::iny: setNz (r, ++r.y); break;
        case Operation::dex: setNz (r, --r.x); break;
        case Operation::dey: setNz (r, --r.y); break;
        case Operation::tax: setNz (r, r.x = r.a); break;
        case Operation::tay: setNz (r, r.y = r.a); break;
        case Operation::txa: setNz (r, r.a = r.x); break;
        case Operation::tya: setNz (r, r.a = r.y); break;
        case Operation::tsx: setNz (r, r.x = r.sp); break;
        case Operation::txs: r.sp = r.x; break;
        case Operation::clc: setFlag (r, flagC, false); break;
        case Operation::sec: setFlag (r, flagC, true); break;
        case Operation::cli: setFlag (r, flagI, false); break;
        case Operation::sei: setFlag (r, flagI, true); break;
        case Operation::clv: setFlag (r, flagV, false); break;
        case Operation::cld: setFlag (r, flagD, false); break;
        case Operation::sed: setFlag (r, flagD, true); break;
        case Operation::bpl: branch ((r.p & flagN) == 0); break;
        case Operation::bmi: branch ((r.p & flagN) != 0); break;
        case Operation::bvc: branch ((r.p & flagV) == 0); break;
        case Operation::bvs: branch ((r.p & flagV) != 0); break;
        case Operation::bcc: branch (! carry); break;
        case Operation::bcs: branch (carry); break;
        case Operation::bne: branch ((r.p & flagZ) == 0); break;
        case Operation::beq: branch ((r.p & flagZ) != 0); break;
        case Operation::jmp:
            if constexpr (opcode == 0x6C)
            {
                // The pointer's high byte does not carry into the next page.
                const auto next = static_cast<std::uint16_t> ((address & 0xFF00) | ((address + 1) & 0x00FF));
                r.pc = static_cast<std::uint16_t> (value | (memory.read (next) << 8));
            }
            else
                r.pc = address;
            break;
        case Operation::jsr:
        {
            const auto back = static_cast<std::uint16_t> (r.pc - 1);
            push (r, static_cast<std::uint8_t> (back >> 8));
            push (r, static_cast<std::uint8_t> (back & 0xFF));
            r.pc = address;
            break;
        }
        case Operation::rts:
        {
            const auto low = pull (r);
            r.pc = static_cast<std::uint16_t> ((low | (pull (r) << 8)) + 1);
            r.cycles += code.cycles;
            return r.pc == 0xFFFF ? returnedToEnd : returned;
        }
        case Operation::rti:
        {
            r.p = pull (r) | flagU;
            const auto low = pull (r);
            r.pc = static_cast<std::uint16_t> (low | (pull (r) << 8));
            r.cycles += code.cycles;
            return r.pc == 0xFFFF ? returnedToEnd : returned;
        }
        case Operation::pha: push (r, r.a); break;
        case Operation::php: push (r, r.p | flagB | flagU); break;
        case Operation::pla: setNz (r, r.a = pull (r)); break;
        case Operation::plp: r.p = pull (r) | flagU; break;
        case Operation::nop: break;
        case Operation::lax: setNz (r, r.a = r.x = value); break;
        case Operation::sax: memory.write (address, r.a & r.x); break;
        case Operation::slo:
            setFlag (r, flagC, (value & 0x80) != 0);
            setNz (r, r.a |= modify (static_cast<std::uint8_t> (value << 1)));
            break;
        case Operation::rla:
            setFlag (r, flagC, (value & 0x80) != 0);
            setNz (r, r.a &= modify (static_cast<std::uint8_t> ((value << 1) | (carry ? 1 : 0))));
            break;
        case Operation::sre:
            setFlag (r, flagC, (value & 1) != 0);
            setNz (r, r.a ^= modify (static_cast<std::uint8_t> (value >> 1)));
            break;
        case Operation::rra:
        {
            const auto result = modify (static_cast<std::uint8_t> ((carry ? 0x80 : 0) | (value >> 1)));
            setFlag (r, flagC, (value & 1) != 0);
            addWithCarry (r, result);
            break;
        }
        case Operation::dcp: compare (r, r.a, modify (static_cast<std::uint8_t> (value - 1))); break;
        case Operation::isc: subtractWithCarry (r, modify (static_cast<std::uint8_t> (value + 1))); break;
        case Operation::anc:
            setNz (r, r.a &= value);
            setFlag (r, flagC, (r.a & 0x80) != 0);
            break;
        case Operation::alr:
            r.a &= value;
            setFlag (r, flagC, (r.a & 1) != 0);
            setNz (r, r.a = static_cast<std::uint8_t> (r.a >> 1));
            break;
        case Operation::arr:
            r.a = static_cast<std::uint8_t> ((carry ? 0x80 : 0) | ((r.a & value) >> 1));
            setNz (r, r.a);
            setFlag (r, flagC, (r.a & 0x40) != 0);
            setFlag (r, flagV, (((r.a >> 6) ^ (r.a >> 5)) & 1) != 0);
            break;
        case Operation::sbx:
        {
            const auto both = static_cast<std::uint8_t> (r.a & r.x);
            setFlag (r, flagC, both >= value);
            setNz (r, r.x = static_cast<std::uint8_t> (both - value));
            break;
        }
        case Operation::las: setNz (r, r.a = r.x = r.sp = static_cast<std::uint8_t> (value & r.sp)); break;
        case Operation::sha: memory.write (address, static_cast<std::uint8_t> (r.a & r.x & high)); break;
        case Operation::tas:
            r.sp = static_cast<std::uint8_t> (r.a & r.x);
            memory.write (address, static_cast<std::uint8_t> (r.sp & high));
            break;
        case Operation::shy: memory.write (address, static_cast<std::uint8_t> (r.y & high)); break;
        case Operation::shx: memory.write (address, static_cast<std::uint8_t> (r.x & high)); break;
    }

    r.cycles += code.cycles + extra + ((code.pageCrossCycle != 0 && crossed && operandRead) ? 1 : 0);
    return returned;
}
int Cpu6502::call (std::uint16_t address, std::uint8_t accumulator, std::uint64_t maxCycles)
{
    start (address, accumulator);
    const bool chips = memory.attachedIo() != nullptr;
    auto r = registers();
    auto result = static_cast<int> (limitReached);
    while (r.cycles < maxCycles)
    {
        const auto stepped = dispatch (r);
        if (stepped == stopped || stepped == leftRam)
        {
            result = stepped;
            break;
        }
        if (chips)
            memory.setCycle (r.cycles);
        if (stepped == returnedToEnd)
        {
            result = returned;
            break;
        }
    }
    keep (r);
    return result;
}

} // namespace tonvik
