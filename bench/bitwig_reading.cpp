// A Bitwig object stream of 1,000,000 objects read into its document, against a bare walk over
// the same bytes that reads each type byte and length and skips the payload without storing
// anything. The reader should stay within 3 times the walk: its tables must cost little more
// than looking at the bytes.
#include "Core/BigEndian.h"
#include "Core/Formats/Bitwig/BitwigReader.h"

#include "../tests/Support/BwStreamWriter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using tonvik::test::bitwig::Bytes;
using tonvik::test::bitwig::StreamWriter;
using W = StreamWriter;

constexpr int groups = 999;
constexpr int pointsPerGroup = 1000;

/** The root, 999 clip-like groups, and 1,000 automation-point-like objects in each. */
const Bytes& projectStream()
{
    static const Bytes file = []
    {
        const StreamWriter w;
        Bytes list { 18 };

        for (int g = 0; g < groups; ++g)
        {
            Bytes points { 18 };

            for (int p = 0; p < pointsPerGroup; ++p)
            {
                std::vector<tonvik::test::bitwig::Field> fields { { 687, W::float64 (p * 0.25) },
                                                                  { 655, W::float64 ((p % 100) / 100.0) },
                                                                  { 13726, W::int8 (static_cast<std::uint8_t> (p % 2)) },
                                                                  { 2982, W::float32 (0.0f) } };
                if (p % 50 == 0)
                    fields.push_back ({ 6, w.text ("Point " + std::to_string (p)) });
                tonvik::test::bitwig::append (points, W::obj (264, fields));
            }

            tonvik::test::bitwig::append (points, W::nullObject());
            tonvik::test::bitwig::append (
                list, W::obj (3472, { { 687, W::float64 (g * 4.0) }, { 38, W::int32 (4) }, { 1, w.text ("Clip " + std::to_string (g)) },
                                      { 2, W::floats4 (0.2f, 0.4f, 0.6f, 1.0f) }, { 3, W::boolean (g % 3 == 0) },
                                      { 4, w.namedReference (1, "project") }, { 543, points } }));
        }

        tonvik::test::bitwig::append (list, W::nullObject());
        return w.file (W::obj (1000, { { 1, w.text ("Bench") }, { 2, list } }), w.meta ({ { "application_version_name", w.text ("5.0") } }));
    }();

    return file;
}

/** Follows the stream's structure without keeping anything of it. */
class BareWalk
{
public:
    explicit BareWalk (const Bytes& file) : bytes (file.data()), length (file.size()) {}

    bool run()
    {
        std::uint64_t start = 0;
        for (int i = 16; i < 24; ++i)
            start = start * 16 + static_cast<std::uint64_t> (bytes[i] <= '9' ? bytes[i] - '0' : (bytes[i] | 0x20) - 'a' + 10);
        position = start;
        object();
        return ok;
    }

private:
    const std::uint8_t* bytes;
    std::size_t length;
    std::size_t position = 0;
    bool ok = true;

    void skip (std::uint64_t n)
    {
        if (n > length - position)
        {
            ok = false;
            position = length;
            return;
        }
        position += n;
    }

    std::uint32_t u32()
    {
        if (4 > length - position)
        {
            ok = false;
            position = length;
            return 0;
        }
        position += 4;
        return tonvik::readBe32 (bytes + position - 4);
    }

    std::uint8_t u8()
    {
        if (position >= length)
        {
            ok = false;
            return 0;
        }
        return bytes[position++];
    }

    void string()
    {
        const auto n = u32();
        skip ((n & 0x80000000u) != 0 ? 2ull * (n & 0x7FFFFFFFu) : n);
    }

    /** False for the null marker. */
    bool object()
    {
        const auto classId = u32();
        if (classId == 3 || ! ok)
            return false;
        if (classId == 1)
        {
            skip (4);
            return true;
        }
        while (u32() != 0 && ok)
            value();
        return true;
    }

    void value()
    {
        switch (u8())
        {
            case 1: case 5: skip (1); break;
            case 2: skip (2); break;
            case 3: case 6: case 11: skip (4); break;
            case 4: case 7: skip (8); break;
            case 8: string(); break;
            case 9: object(); break;
            case 10: break;
            case 13: skip (u32()); break;
            case 15: case 23: skip (4ull * u32()); break;
            case 24: skip (8ull * u32()); break;
            case 18: while (object() && ok) {} break;
            case 20: while (u8() == 1 && ok) { string(); object(); } break;
            case 21: case 22: skip (16); break;
            case 25: for (auto n = u32(); n > 0 && ok; --n) string(); break;
            case 26:
                if (position + 4 <= length && tonvik::readBe32 (bytes + position) == 1)
                    skip (8);
                else
                    object();
                string();
                break;
            default: ok = false; break;
        }
    }
};

void report (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (projectStream().size()));
}

void bareWalk (benchmark::State& state)
{
    const auto& file = projectStream();
    for (auto _ : state)
    {
        BareWalk walk (file);
        if (! walk.run())
            state.SkipWithError ("the walk lost its way");
        benchmark::ClobberMemory();
    }
    report (state);
}

void readBitwig (benchmark::State& state)
{
    const auto& file = projectStream();
    for (auto _ : state)
    {
        auto result = tonvik::readBitwig (file.data(), file.size());
        if (! result.document || result.document->objects.size() != 1000001)
            state.SkipWithError (result.error.empty() ? "not all objects were read" : result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    report (state);
}
} // namespace

BENCHMARK (bareWalk)->Unit (benchmark::kMillisecond);
BENCHMARK (readBitwig)->Unit (benchmark::kMillisecond);
