#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

// Byte searches shared by the scanners that read Cubase data outside the archive walk.
namespace tonvik::cubase
{
/** The first offset in [from, end) where `pattern` lies wholly before `end`; none for an empty
    pattern or range. */
std::optional<std::size_t> findBytes (const std::uint8_t* bytes, std::size_t from, std::size_t end,
                                      std::string_view pattern) noexcept;

/** A pattern of the shared pass below, and where in it the pass first looks: the pass settles
    most of a file on two bytes of each pattern, so a place whose bytes are rare in project files
    keeps it from stopping at every name that begins like the pattern. Without a place, or one
    that leaves too few bytes, it looks from the pattern's first printable byte. */
struct MarkPattern
{
    MarkPattern (std::string_view t) noexcept : text (t) {}
    MarkPattern (const char* t) noexcept : text (t) {}
    MarkPattern (std::string_view t, std::size_t place) noexcept : text (t), fingerprintAt (place) {}

    std::string_view text;
    std::optional<std::size_t> fingerprintAt;
};

/** Every start of a few patterns in a whole file, found in one pass: the scanners that each
    search the whole file for their own patterns then share that pass. The bytes and the
    patterns' texts must outlive the marks. */
class ByteMarks
{
public:
    /** Nothing found beforehand: find() searches the bytes each time. */
    ByteMarks (const std::uint8_t* bytes, std::size_t length) noexcept;

    ByteMarks (const std::uint8_t* bytes, std::size_t length, std::initializer_list<MarkPattern> patterns);

    /** What findBytes (bytes, from, end, pattern) gives, with `end` at most the length. */
    std::optional<std::size_t> find (std::size_t from, std::size_t end, std::string_view pattern) const noexcept;

private:
    struct Marks
    {
        std::string_view pattern;
        std::optional<std::size_t> fingerprintAt;
        std::vector<std::size_t> starts;
    };

    const std::uint8_t* bytes;
    std::size_t length;
    std::vector<Marks> marks;
};

/** True when `pattern` lies at `position` and wholly before `end`. */
inline bool bytesAt (const std::uint8_t* bytes, std::size_t position, std::size_t end, std::string_view pattern) noexcept
{
    return position <= end && end - position >= pattern.size()
        && std::memcmp (bytes + position, pattern.data(), pattern.size()) == 0;
}

/** A big-endian IEEE double; the caller has checked that the 8 bytes are there. */
inline double readBeDouble (const std::uint8_t* p) noexcept
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | p[i];
    return std::bit_cast<double> (bits);
}

/** A big-endian number of `width` bytes (at most 8). */
inline std::uint64_t readBeWidth (const std::uint8_t* p, int width) noexcept
{
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | p[i];
    return value;
}

/** Literal byte sequences with zero bytes inside. */
template <std::size_t N>
constexpr std::string_view sequence (const char (&text)[N]) noexcept
{
    return { text, N - 1 };
}
} // namespace tonvik::cubase
