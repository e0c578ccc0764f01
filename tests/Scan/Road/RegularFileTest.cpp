/*
 * Checks that opening a file yields a descriptor with one owner at a time, or a stream on top of
 * it, and that anything but a regular file is refused. The tests ask the system itself through
 * fcntl whether a descriptor is still open.
 */
#include "Scan/Road/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace
{
juce::File tenBytes()
{
    const auto file = juce::File::createTempFile ("regular");
    EXPECT_TRUE (file.replaceWithText ("0123456789"));
    return file;
}
} // namespace

TEST (RegularFile, ADescriptorStaysOpenWithItsLastOwnerOnly)
{
    const auto file = tenBytes();
    // Moves the descriptor twice on its way out, so a moved-from object that still closed it would
    // do so before the checks below.
    auto kept = [&]
    {
        auto opened = tonvik::openRegularDescriptor (file);
        return tonvik::RegularFileDescriptor (std::move (opened));
    }();
    const int fd = kept.get();
    ASSERT_GE (fd, 0);
    EXPECT_NE (::fcntl (fd, F_GETFD), -1) << "the moved-from descriptor closed the file";
    EXPECT_EQ (kept.size(), 10);

    char bytes[16] {};
    EXPECT_EQ (kept.read (bytes, 16), 10);
    EXPECT_EQ (std::string (bytes, 10), "0123456789");
    // At the end of the file a read gives 0, not an error.
    EXPECT_EQ (kept.read (bytes, 16), 0);

    { auto gone = std::move (kept); }
    // The new owner has gone out of scope, so the system no longer knows the number.
    EXPECT_EQ (::fcntl (fd, F_GETFD), -1);
    file.deleteFile();
}

TEST (RegularFile, TheStreamReadsThroughTheDescriptorAndOthersAreRefused)
{
    const auto file = tenBytes();
    auto opened = tonvik::openRegularFile (file);
    ASSERT_NE (opened.stream, nullptr);
    EXPECT_EQ (opened.stream->getTotalLength(), 10);
    char bytes[4] {};
    EXPECT_EQ (opened.stream->read (bytes, 4), 4);
    EXPECT_EQ (opened.stream->getPosition(), 4);
    EXPECT_TRUE (opened.stream->setPosition (8));
    // Only two bytes remain after position 8, so a request for four is cut short.
    EXPECT_EQ (opened.stream->read (bytes, 4), 2);
    EXPECT_EQ (std::string (bytes, 2), "89");
    EXPECT_TRUE (opened.stream->isExhausted());

    const auto missing = tonvik::openRegularDescriptor (file.getSiblingFile ("not-there"));
    EXPECT_EQ (missing.get(), -1);
    // A missing file and one of the wrong kind both give -1; notRegular tells them apart.
    EXPECT_FALSE (missing.notRegular);
    for (const auto* other : { "/dev/null", "/tmp" })
    {
        const auto refused = tonvik::openRegularDescriptor (juce::File (other));
        EXPECT_EQ (refused.get(), -1) << other;
        EXPECT_TRUE (refused.notRegular) << other;
    }
    file.deleteFile();
}
