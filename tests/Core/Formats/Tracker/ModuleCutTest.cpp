#include "Core/Formats/Tracker/ModuleCut.h"
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/TrackerConversion.h"
#include "Core/Formats/FindingPrinter.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

/** Two patterns with a note each and one sample of 400 frames, which both formats store last. */
ModuleSpec twoPatterns()
{
    ModuleSpec spec;
    spec.patterns = 2;
    spec.orders = { 0, 1 };
    spec.cells = { { 0, 0, 0, 61, 1 }, { 1, 0, 0, 63, 1 } };
    spec.samples = { { "ramp", rampValues (400) } };
    return spec;
}

ModuleSpec eightChannels()
{
    auto spec = twoPatterns();
    spec.channels = 8;
    return spec;
}

Bytes xmOf (const ModuleSpec& spec)
{
    XmInstrumentSpec instrument;
    instrument.samples = spec.samples;
    return xmFile (spec, { instrument });
}

Bytes cutTo (const Bytes& bytes, std::size_t size)
{
    return Bytes (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (size));
}

// Both kinds, whole and cut: in the sample data the patterns stay, in the header or the
// patterns none is left.
TEST (ModuleCut, TheFileEndsBeforeTheDataTheHeadersDeclare)
{
    for (const auto& [kind, module] : { std::pair { "xm", xmOf (twoPatterns()) }, std::pair { "it", itFile (twoPatterns()) },
                                         std::pair { "s3m", s3mFile (twoPatterns()) }, std::pair { "mod", modFile (twoPatterns()) },
                                         std::pair { "mod 8CHN", modFile (eightChannels(), "8CHN") } })
    {
        SCOPED_TRACE (kind);
        const auto whole = tonvik::tracker::moduleCut (module.data(), module.size());
        EXPECT_FALSE (whole.cut);
        EXPECT_FALSE (whole.noPatternLeft);

        const auto inSamples = cutTo (module, module.size() - 100);
        const auto samplesCut = tonvik::tracker::moduleCut (inSamples.data(), inSamples.size());
        EXPECT_TRUE (samplesCut.cut);
        EXPECT_FALSE (samplesCut.noPatternLeft);

        // A MOD's tag ends at byte 1084, so only a cut after it can be told from other bytes.
        const bool mod = kind[0] == 'm';
        for (const std::size_t size : { std::size_t { mod ? 1084u : 60u }, std::size_t { mod ? 1500u : 150u } })
        {
            const auto head = cutTo (module, size);
            const auto headCut = tonvik::tracker::moduleCut (head.data(), head.size());
            EXPECT_TRUE (headCut.cut && headCut.noPatternLeft) << size;
        }
    }
    // Orders left over past the song's length name patterns the file need not hold.
    auto leftover = modFile (twoPatterns());
    leftover[952 + 5] = 40;
    EXPECT_FALSE (tonvik::tracker::moduleCut (leftover.data(), leftover.size()).cut);

    const Bytes notAModule (300, 7);
    EXPECT_FALSE (tonvik::tracker::moduleCut (notAModule.data(), notAModule.size()).cut);
    EXPECT_FALSE (tonvik::tracker::moduleCut (nullptr, 0).cut);
}

// A cut module with its patterns reads and says so; one without them is refused as cut off,
// not as something that is no module.
TEST (ModuleCut, ACutModuleIsReadWithItsDamageOrRefused)
{
    const auto module = xmOf (twoPatterns());
    const auto inSamples = cutTo (module, module.size() - 100);
    const auto read = tonvik::readTrackerSong (inSamples.data(), inSamples.size());
    ASSERT_TRUE (read.song) << read.error;
    EXPECT_TRUE (read.song->cutOff);
    EXPECT_EQ (tonvik::findingCountOf (tonvik::convertTracker (*read.song).findings, "tracker_datei_abgeschnitten"), 1);
    EXPECT_EQ (tonvik::findingCountOf (tonvik::convertTracker (module.data(), module.size()).findings, "tracker_datei_abgeschnitten"), 0);

    const auto header = cutTo (module, 70);
    const auto refused = tonvik::readTrackerSong (header.data(), header.size());
    EXPECT_FALSE (refused.song);
    EXPECT_EQ (refused.error, "file is cut off");
    EXPECT_FALSE (refused.notTracker);
}

// The shared IT, XM, S3M and MOD modules cut as a damaged copy would be: so short that no pattern is left,
// or cut in their samples, where the patterns stay.
TEST (ModuleCut, CutCopiesOfTheSharedModules)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    TONVIK_REQUIRE_FIXTURES (more, "tracker-modules-more");
    struct Copies
    {
        std::filesystem::path file;
        /** Percentages of the file a copy keeps, and whether patterns are left in it. */
        std::vector<std::pair<int, bool>> cuts;
    };
    const Copies modules[] = {
        { folder / "biniax2-biniax_common02.it", { { 1, false }, { 10, false }, { 50, true }, { 90, true } } },
        { folder / "pingus-gd-matth.it", { { 1, false }, { 10, false }, { 50, true }, { 90, true } } },
        { folder / "pingus-success_2.it", { { 1, false }, { 10, true }, { 50, true }, { 90, true } } },
        { folder / "njam-dali.xm", { { 1, false }, { 10, true }, { 50, true }, { 90, true } } },
        { more / "njam-satisfy.xm", { { 1, true }, { 10, true }, { 50, true }, { 90, true } } },
        { folder / "njam-ritam.s3m", { { 1, false }, { 10, true }, { 50, true }, { 90, true } } },
        { folder / "tecnoballz-high-score.mod", { { 1, false }, { 10, true }, { 50, true }, { 90, true } } },
        { folder / "freedroid-starpaws.mod", { { 1, false }, { 10, true }, { 50, true }, { 90, true } } },
    };
    for (const auto& module : modules)
    {
        const auto bytes = readBytes (module.file);
        const auto whole = tonvik::readTrackerSong (bytes.data(), bytes.size());
        ASSERT_TRUE (whole.song) << module.file;
        EXPECT_FALSE (whole.song->cutOff) << module.file;
        for (const auto& [percent, patternsLeft] : module.cuts)
        {
            SCOPED_TRACE (module.file.filename().string() + " cut to " + std::to_string (percent) + " %");
            const auto copy = cutTo (bytes, bytes.size() * static_cast<std::size_t> (percent) / 100);
            const auto read = tonvik::readTrackerSong (copy.data(), copy.size());
            if (! patternsLeft)
            {
                EXPECT_FALSE (read.song);
                // Cut before its tag at byte 1080, a MOD is no module that can be told.
                if (module.file.extension() != ".mod")
                {
                    EXPECT_EQ (read.error, "file is cut off");
                }
                continue;
            }
            ASSERT_TRUE (read.song) << read.error;
            EXPECT_TRUE (read.song->cutOff);
        }
    }
}
} // namespace
