#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik::sonar
{
/** A block found by a byte scan. */
struct Block
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t id = 0;
};

/** The Latin-1 text of at most `maxLength` bytes, up to the first zero byte, as UTF-8. */
std::string latin1 (const std::uint8_t* bytes, std::size_t maxLength);

/** True when a block head at `at` fits in [at, end): 12 bytes there, a size of at least 12
    that does not run past `end`. */
bool fits (const std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t end);

std::uint64_t blockSize (const std::vector<std::uint8_t>& bytes, std::uint64_t at);
std::uint32_t blockId (const std::vector<std::uint8_t>& bytes, std::uint64_t at);

/** The upper 16 bits of a block id. */
inline std::uint32_t kindOf (std::uint32_t id)
{
    return id >> 16;
}

/** Every position from `from` (while 12 bytes remain before `end`) where a block head with
    exactly this id and a size that fits up to `end` stands; nested and overlapping ones too. */
std::vector<Block> knownFields (const std::vector<std::uint8_t>& bytes, std::uint64_t from, std::uint64_t end, std::uint32_t id);

/** The leading decimal number of a version text, blanks skipped; 0 without digits. */
std::uint32_t leadingNumber (const std::string& text);

/** The bytes the per-block scans of one read may visit together. The index may name one large
    block many times, which would make a small file cost quadratic time. */
class ScanBudget
{
public:
    explicit ScanBudget (std::uint64_t limit) : limit (limit) {}

    /** Charges a scan of `bytes` bytes; false (from then on always) once the limit is passed. */
    bool spend (std::uint64_t bytes)
    {
        used = bytes > limit - used ? limit + 1 : used + bytes;
        return ! exhausted();
    }

    bool exhausted() const { return used > limit; }

private:
    std::uint64_t limit;
    std::uint64_t used = 0;
};
} // namespace tonvik::sonar
