#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Maschine/MaschineNameWalk.h"

#include <gtest/gtest.h>

#include <random>

using namespace tonvik::maschine;

namespace
{
struct Walked
{
    std::vector<std::uint64_t> names;
    std::uint64_t steps = 0;
};

/** The walk as a group's name search took it, position by position. */
Walked plainWalk (Bytes bytes, int version, std::uint64_t from, std::uint64_t to)
{
    Walked walked;
    for (auto p = from; p < to;)
    {
        ++walked.steps;
        std::uint64_t after = 0;
        std::int64_t k = 0;
        if (namedTextMayStart (bytes, p, version) && namedTextAt (bytes, p, version, after, k))
        {
            walked.names.push_back (p);
            p = after;
        }
        else
            ++p;
    }
    return walked;
}
} // namespace

TEST (MaschineNameWalk, AWalkFromAnywhereFindsAndSpendsWhatItsOwnWalkWould)
{
    // Names among small numbers, some of them overlapping, so that walks from different places
    // may first go different ways.
    // Between the names, either bytes dense with zeros and size bytes, or size bytes and values
    // without zeros, as note data writes them: most blocks of the second hold no name's zero.
    std::mt19937 random (7);
    for (const bool zeros : { true, false })
    for (const int version : { 12, 20 })
    {
        maschinebytes::ByteList payload;
        while (payload.size() < 20000)
        {
            if (random() % 4 == 0)
            {
                // Now and then a number of up to eight bytes and a text whose length takes two.
                const auto k = random() % 8 == 0 ? static_cast<std::int64_t> ((std::uint64_t { 1 } << (random() % 62)) + random() % 300)
                                                 : static_cast<std::int64_t> (1 + random() % 300);
                maschinebytes::putNumber (payload, k);
                if (version >= 17)
                    payload.push_back (0);
                const auto length = random() % 10 == 0 ? 256 + random() % 300 : 1 + random() % 40;
                maschinebytes::putText (payload, std::string (length, static_cast<char> ('A' + random() % 26)));
                maschinebytes::putNumber (payload, random() % 8 == 0 ? k + 2 : k + 1);
            }
            else if (zeros)
                payload.push_back (static_cast<std::uint8_t> (random() % 10 == 0 ? 40 + random() % 60 : random() % 9));
            else
                for (int filler = 0; filler < 24; ++filler)
                    payload.push_back (static_cast<std::uint8_t> (random() % 3 == 0 ? 32 + random() % 200 : 1 + random() % 8));
        }
        const Bytes plain { payload.data(), payload.size() };
        const NameWalk names (plain, version, 100, payload.size());
        for (int c = 0; c < 400; ++c)
        {
            const auto from = 100 + random() % (payload.size() - 100);
            const auto to = from + random() % (payload.size() - from + 1);
            const auto expected = plainWalk (plain, version, from, to);

            Work work (payload.size());
            const auto budget = work.remaining();
            std::vector<std::uint64_t> found;
            names.walk ({ payload.data(), payload.size(), &work }, from, to, [&] (const NamedText& name) { found.push_back (name.at); });
            ASSERT_EQ (found, expected.names) << "zeros " << zeros << ", version " << version << ", from " << from << " to " << to;
            ASSERT_EQ (budget - work.remaining(), expected.steps) << "zeros " << zeros << ", version " << version << ", from " << from << " to " << to;
        }
    }
}
