/*
 * Checks sha256Hex against known digests, then the incremental Sha256 class against sha256Hex.
 */
#include "Core/Bytes/Sha256.h"

#include <gtest/gtest.h>

#include <string>

using namespace tonvik;

TEST (Sha256, PublishedDigests)
{
    const std::pair<std::string, const char*> cases[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
          "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { std::string (1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    for (const auto& [message, digest] : cases)
        EXPECT_EQ (sha256Hex (message.data(), message.size()), digest) << message.size() << " bytes";

    // A null pointer is valid input when the length is 0 and gives the digest of the empty
    // message.
    EXPECT_EQ (sha256Hex (nullptr, 0), cases[0].second);
}

TEST (Sha256, PiecesGiveTheDigestOfTheWhole)
{
    // Lengths around the 55/56/64-byte padding edges, fed in uneven pieces.
    for (std::size_t length : { 55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u })
    {
        std::string message;
        for (std::size_t i = 0; i < length; ++i)
            message.push_back (static_cast<char> (i * 31 + 7));

        Sha256 pieces;
        // Piece sizes run 1, 2, ... 13 and start over. For 56 bytes, the pieces 1 to 10 cover 55
        // and std::min trims the next piece from 11 to the 1 byte left. The step expression reads
        // the old step for the position before changing it.
        for (std::size_t at = 0, step = 1; at < length; at += step, step = step % 13 + 1)
            pieces.update (message.data() + at, std::min (step, length - at));

        EXPECT_EQ (pieces.finishHex(), sha256Hex (message.data(), message.size())) << length;
    }
}
