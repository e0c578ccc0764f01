#include "Core/Formats/Cubase/CubaseBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using tonvik::cubase::findBytes;
using tonvik::cubase::sequence;

/** The first start in [from, end) the pattern wholly fits behind, compared byte by byte. */
std::optional<std::size_t> plainFind (const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t end, std::string_view pattern)
{
    for (auto i = from; ! pattern.empty() && i + pattern.size() <= end; ++i)
        if (std::memcmp (bytes.data() + i, pattern.data(), pattern.size()) == 0)
            return i;
    return std::nullopt;
}

// The block search must neither miss a match nor let one run past `end`, wherever the match and
// the range ends fall against the blocks: every range of a short buffer with matches close together.
TEST (CubaseBytes, FindsWhatAPlainSearchFinds)
{
    const std::string_view patterns[] { "VST Multitrack", sequence ("\0\0\0\x0F" "Output Channel\0"), sequence ("\0\0\x02"),
                                        "k", sequence ("\0"), "kk" };
    std::mt19937 random (7);
    for (const auto pattern : patterns)
    {
        SCOPED_TRACE (std::string (pattern));
        // Few byte values, so that the anchors often coincide without the whole pattern there.
        std::vector<std::uint8_t> bytes (150);
        const std::string alphabet = std::string (pattern) + std::string ("\0x", 2);
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t> (alphabet[random() % alphabet.size()]);
        for (const auto at : { 3u, 31u, 64u, 95u, 150u - static_cast<unsigned> (pattern.size()) })
            std::memcpy (bytes.data() + at, pattern.data(), pattern.size());

        for (std::size_t from = 0; from <= bytes.size(); ++from)
            for (auto end = from; end <= bytes.size(); ++end)
                ASSERT_EQ (findBytes (bytes.data(), from, end, pattern), plainFind (bytes, from, end, pattern))
                    << "from " << from << " end " << end;
    }
}

// The shared pass must give each pattern exactly the starts its own search gives, for patterns
// that share leading bytes, are longer than the rest, overlap themselves, or are too short to share.
TEST (CubaseBytes, MarksAnswerAsTheSearchDoes)
{
    const std::string_view patterns[] { "Plugin UID", "Plugin Name", "aaa", "Synth ", sequence ("PArrangeSetup\0"), "ab",
                                        "Output Channels", "VST Multitrack", "Slot", "x" };
    std::mt19937 random (11);
    std::vector<std::uint8_t> bytes (700);
    const std::string alphabet = std::string ("aPlugin UIDSynth x\0", 20);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t> (alphabet[random() % alphabet.size()]);
    for (std::size_t at = 5; at + 20 < bytes.size(); at += 11)
    {
        const auto pattern = patterns[at % std::size (patterns)];
        std::memcpy (bytes.data() + at, pattern.data(), pattern.size());
    }

    // Lengths that move where the shared pass stops against the planted patterns.
    for (std::size_t length = 640; length <= bytes.size(); length += 3)
    {
        SCOPED_TRACE (length);
        const tonvik::cubase::ByteMarks marks (bytes.data(), length,
                                               { patterns[0], patterns[1], patterns[2], patterns[3], patterns[4], patterns[5],
                                                 patterns[6], patterns[7], patterns[8], patterns[9] });
        for (const auto pattern : patterns)
        {
            SCOPED_TRACE (std::string (pattern));
            for (std::size_t from = 0; from <= length; from += 7)
                for (const auto end : { from, std::min (from + 9, length), std::min (from + 40, length), length })
                    ASSERT_EQ (marks.find (from, end, pattern), findBytes (bytes.data(), from, end, pattern))
                        << "from " << from << " end " << end;
        }
    }
    const tonvik::cubase::ByteMarks marks (bytes.data(), bytes.size(), { patterns[0] });
    EXPECT_EQ (marks.find (0, bytes.size(), "not among them"), findBytes (bytes.data(), 0, bytes.size(), "not among them"));
}

// Patterns that begin with zeros and counts are fingerprinted from their first printable byte, and
// patterns whose fingerprints begin alike share a bucket: the pass must still give each exactly its
// own starts, including one whose fingerprint lies too close to the start of the file, and patterns
// past the buckets the pass can tell apart.
TEST (CubaseBytes, MarksOfPatternsSharingBucketsOrBehindCounts)
{
    const std::string_view patterns[] { sequence ("\0\0\0\x0F" "Output Channel\0"), "Output Channels", "OwnInputBus",
                                        sequence ("\0\0\0\x07" "Active\0"), "Standard Panner", "Synth ", sequence ("\0\0\x02"),
                                        "Bz1", "Cz2", "Dz3", "Ez4", "Fz5", "Gz6", "Hz7" };
    std::mt19937 random (13);
    std::vector<std::uint8_t> bytes (900);
    const std::string alphabet = std::string ("OutpAcSaynwB\0\x0F\x07\x02 ", 20);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t> (alphabet[random() % alphabet.size()]);
    // "Output Channel" with the count cut off by the start of the file.
    std::memcpy (bytes.data(), patterns[0].data() + 2, patterns[0].size() - 2);
    for (std::size_t at = 20; at + 20 < bytes.size(); at += 13)
    {
        const auto pattern = patterns[at % std::size (patterns)];
        std::memcpy (bytes.data() + at, pattern.data(), pattern.size());
    }

    for (std::size_t length = 830; length <= bytes.size(); length += 5)
    {
        SCOPED_TRACE (length);
        const tonvik::cubase::ByteMarks marks (bytes.data(), length,
                                               { patterns[0], patterns[1], patterns[2], patterns[3], patterns[4], patterns[5],
                                                 patterns[6], patterns[7], patterns[8], patterns[9], patterns[10], patterns[11],
                                                 patterns[12], patterns[13] });
        for (const auto pattern : patterns)
        {
            SCOPED_TRACE (std::string (pattern));
            for (std::size_t from = 0; from <= length; from += 5)
                for (const auto end : { from, std::min (from + 25, length), length })
                    ASSERT_EQ (marks.find (from, end, pattern), findBytes (bytes.data(), from, end, pattern))
                        << "from " << from << " end " << end;
        }
    }
}

// Patterns looked for from a place inside them, sharing a bucket with others looked for from
// their start, and one whose place leaves too few bytes: each must get exactly its own starts,
// also where it begins the file, so that its place lies past the file's first bytes, and where
// it ends the file, past the last block the pass reads.
TEST (CubaseBytes, MarksOfPatternsLookedForFromInside)
{
    const std::pair<std::string_view, std::size_t> placed[] { { "VST Multitrack", 4 }, { "Output Channels", 7 },
                                                              { sequence ("\0\0\0\x0F" "Output Channel\0"), 11 },
                                                              { "Plugin UID", 2 }, { "InsertFolder", 5 }, { "Mul", 0 },
                                                              { "Channel", 5 }, { "ugly", 9 } };
    std::mt19937 random (17);
    std::vector<std::uint8_t> bytes (800);
    const std::string alphabet (sequence ("MulChanePginUID OutputVST\0\x0F"));
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t> (alphabet[random() % alphabet.size()]);
    for (std::size_t at = 0, k = 0; at + 20 < bytes.size(); at += 9 + random() % 17, ++k)
    {
        const auto pattern = placed[k % std::size (placed)].first;
        std::memcpy (bytes.data() + at, pattern.data(), pattern.size());
    }

    const std::pair<std::string_view, std::size_t> endings[] { { placed[0].first, 800 }, { placed[3].first, 797 }, { placed[6].first, 791 } };
    for (const auto& [last, length] : endings)
    {
        std::memcpy (bytes.data() + length - last.size(), last.data(), last.size());
        SCOPED_TRACE (length);
        const tonvik::cubase::ByteMarks marks (bytes.data(), length,
                                               { { placed[0].first, placed[0].second }, { placed[1].first, placed[1].second },
                                                 { placed[2].first, placed[2].second }, { placed[3].first, placed[3].second },
                                                 { placed[4].first, placed[4].second }, { placed[5].first, placed[5].second },
                                                 { placed[6].first, placed[6].second }, { placed[7].first, placed[7].second },
                                                 "Standard Panner" });
        for (const auto& entry : placed)
        {
            const auto pattern = entry.first;
            SCOPED_TRACE (std::string (pattern));
            for (std::size_t from = 0; from <= length; from += 3)
                for (const auto end : { from, std::min (from + 20, length), length })
                    ASSERT_EQ (marks.find (from, end, pattern), findBytes (bytes.data(), from, end, pattern))
                        << "from " << from << " end " << end;
        }
    }
}

// Real archives hold a pattern in few blocks, and the shared pass settles the others on their
// first bytes: one pattern alone among zeros, at every place against the blocks, also one whose
// fingerprint starts behind a count and ones looked for from inside.
TEST (CubaseBytes, MarksFindALonePatternWhereverItLies)
{
    const tonvik::cubase::MarkPattern patterns[] { "VST Multitrack", "Synth ", sequence ("PArrangeSetup\0"), "MParamEvent",
                                                   sequence ("\0\0\0\x0F" "Output Channel\0"), sequence ("\0\0\0\x07" "Active\0"),
                                                   { "Plugin UID", 2 }, { "Standard Panner", 7 } };
    for (const auto& entry : patterns)
        for (std::size_t at = 0; at + entry.text.size() <= 160; ++at)
        {
            const auto pattern = entry.text;
            SCOPED_TRACE (std::string (pattern) + " at " + std::to_string (at));
            std::vector<std::uint8_t> bytes (160, 0);
            std::memcpy (bytes.data() + at, pattern.data(), pattern.size());
            const tonvik::cubase::ByteMarks marks (bytes.data(), bytes.size(),
                                                   { patterns[0], patterns[1], patterns[2], patterns[3], patterns[4], patterns[5],
                                                     patterns[6], patterns[7] });
            EXPECT_EQ (marks.find (0, bytes.size(), pattern), at);
            EXPECT_EQ (marks.find (at + 1, bytes.size(), pattern), std::nullopt);
        }
}

TEST (CubaseBytes, NothingInAnEmptyPatternOrRange)
{
    const std::vector<std::uint8_t> bytes (40, 'a');
    EXPECT_FALSE (findBytes (bytes.data(), 0, bytes.size(), ""));
    EXPECT_FALSE (findBytes (bytes.data(), 10, 10, "a"));
    EXPECT_FALSE (findBytes (bytes.data(), 12, 10, "a"));
    EXPECT_FALSE (findBytes (nullptr, 0, 10, "a"));
}
} // namespace
