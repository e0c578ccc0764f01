#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tonvik
{
/** SHA-256 fed in pieces, for checksums over more than one buffer. */
class Sha256
{
public:
    Sha256() noexcept;

    void update (const void* data, std::size_t size) noexcept;

    /** The digest as 64 lower-case hex digits; the object is spent afterwards. */
    std::string finishHex();

private:
    /** Every whole 64-byte block of `blocks`, in order. */
    void compress (const std::uint8_t* blocks, std::size_t count) noexcept;

    std::array<std::uint32_t, 8> state {};
    std::array<std::uint8_t, 64> pending {};
    std::size_t pendingSize = 0;
    std::uint64_t totalBytes = 0;
};

/** SHA-256 of exactly the given bytes (none is fine) as 64 lower-case hex digits. */
std::string sha256Hex (const void* data, std::size_t size);
} // namespace tonvik
