// FL Studio projects that others saved, with stretches zeroed as a crash while saving or a bad
// disk leaves them, read as a scan reads them: none comes in as a smaller sound project.
#include "DamagedReads.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

ProjectScan::FileResult readPath (const fs::path& path)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {});
}

Bytes zeroed (Bytes bytes, std::size_t from, std::size_t to)
{
    std::fill (bytes.begin() + static_cast<std::ptrdiff_t> (from), bytes.begin() + static_cast<std::ptrdiff_t> (std::min (to, bytes.size())), 0);
    return bytes;
}

/** Where each event begins: behind the one before it, the first behind the 22-byte head. */
std::vector<std::size_t> eventStarts (const tonvik::FlDocument& document)
{
    std::vector<std::size_t> starts;
    std::size_t next = 22;
    for (const auto& event : document.events)
    {
        starts.push_back (next);
        next = static_cast<std::size_t> (event.offset + event.size);
    }
    return starts;
}
} // namespace

TEST (FlStudioDamagedFiles, ZeroedTailsThirdsAndPagesAreRefused)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    const auto copy = tonvik::test::freshFolder ("fldamaged") / "Song.flp";
    bool evenTail = false, oddTail = false;
    for (const auto& entry : fs::directory_iterator (folder))
    {
        if (entry.path().extension() != ".flp")
            continue;
        const auto name = entry.path().filename().string();
        const auto bytes = tonvik::test::readBytes (entry.path());
        tonvik::test::writeBytes (copy, bytes);
        const auto whole = readPath (copy);
        const auto document = tonvik::readFlStudio (bytes.data(), bytes.size()).document;
        if (! whole.error.empty() || ! document)
            continue;

        // Zeroed from an event's start to the end: even lengths parse as whole zero events, odd
        // ones end inside one. The last events, and some through the file.
        const auto starts = eventStarts (*document);
        std::vector<std::size_t> tails (starts.end() - std::min<std::ptrdiff_t> (8, static_cast<std::ptrdiff_t> (starts.size()) - 1), starts.end());
        for (const std::size_t percent : { 10, 50, 90 })
            tails.push_back (starts[1 + (starts.size() - 2) * percent / 100]);
        for (const auto from : tails)
        {
            const bool even = (bytes.size() - from) % 2 == 0;
            (even ? evenTail : oddTail) = true;
            tonvik::test::writeBytes (copy, zeroed (bytes, from, bytes.size()));
            const auto read = readPath (copy);
            const auto what = name + ", zeroed from byte " + std::to_string (from);
            EXPECT_EQ (read.project, tonvik::Project()) << what;
            if (even)
                EXPECT_NE (read.error.find ("nur Nullbytes statt Ereignissen, die Datei ist beschaedigt"), std::string::npos) << what << ": " << read.error;
            else
                EXPECT_NE (read.error, "") << what;
        }

        std::vector<std::pair<std::string, Bytes>> wiped { { "its middle third zeroed", zeroed (bytes, bytes.size() / 3, bytes.size() * 2 / 3) } };
        for (std::size_t page = 0; page * 4096 < bytes.size(); ++page)
            wiped.emplace_back ("page " + std::to_string (page) + " zeroed", zeroed (bytes, std::max<std::size_t> (page * 4096, 22), (page + 1) * 4096));
        for (const auto& [what, damaged] : wiped)
        {
            tonvik::test::writeBytes (copy, damaged);
            tonvik::test::damaged::expectRefusedOrWhole (readPath (copy), whole, name + ", " + what);
        }
    }
    EXPECT_TRUE (evenTail && oddTail) << "tails of both lengths were zeroed";
}
