/*
 * Writes plans with signature changes through the project writers and reads the changes back from
 * the written files. Each reader brings its format to the same "beat=numerator/denominator" text,
 * so one expected list serves several formats. A change that a format cannot hold must be absent
 * from its bytes and present in the writer's list of omissions, while the write itself still
 * succeeds. One plan is made by hand, the other comes from a Pro Tools session.
 */
#include "ExportWriterFixtures.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicBytes.h"
#include "Export/FlStudio/FlStudioProjectWriter.h"
#include "Export/Logic/LogicProjectWriter.h"
#include "Export/Reaper/ReaperProjectWriter.h"
#include "Scan/Road/ProjectFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace writerTest;

namespace
{
/** A plan at 120 BPM in 4/4 whose signature changes at beats 8, 20 and 40; 5/32 is beyond what
    Live and FL Studio hold. */
tonvikExport::Plan changingPlan()
{
    auto p = plan();
    p.signatureAutomated = true;
    p.tempoChanges = { signaturePoint ("8", 3, 4), signaturePoint ("20", 7, 8), signaturePoint ("40", 5, 32) };
    return p;
}

// The beat is rounded to a whole number, halves away from zero, which hides small errors from
// seconds or ticks: 199825.5 reads as 199826. Expected and found changes must both pass through
// here to be comparable.
std::string change (double beat, long numerator, long denominator)
{
    return std::to_string (std::lround (beat)) + "=" + std::to_string (numerator) + "/" + std::to_string (denominator);
}

/** Each "PT" line with a signature, the seconds at 120 BPM given back as beats. */
std::vector<std::string> reaperChanges (const juce::File& file)
{
    std::vector<std::string> found;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        const auto words = juce::StringArray::fromTokens (line.trim(), " ", "");
        // The fifth word holds the signature; a point where it is absent or 0 is passed over.
        if (words.size() >= 5 && words[0] == "PT" && words[4].getLargeIntValue() > 0)
        {
            // The denominator sits above the low 16 bits and the numerator within them: 3/4 is 4 *
            // 65536 + 3 = 262147. At 120 BPM a beat lasts half a second, so 4 seconds times 2 is
            // beat 8; a plan at another tempo would read wrongly.
            const auto code = words[4].getLargeIntValue();
            found.push_back (change (words[1].getDoubleValue() * 2, (long) (code % 65536), (long) (code / 65536)));
        }
    }
    return found;
}

std::vector<std::string> dawProjectChanges (const juce::File& file)
{
    std::vector<std::string> found;
    const auto document = projectDocument (file);
    for (auto* point : allNamed (*document, "TimeSignaturePoint"))
        found.push_back (change (point->getDoubleAttribute ("time"), point->getIntAttribute ("numerator"),
                                 point->getIntAttribute ("denominator")));
    return found;
}

/** The master track's signature envelope; Live numbers a signature as numerator - 1 plus 99
    times the denominator's power of two. */
std::vector<std::string> liveChanges (juce::XmlElement& set)
{
    std::vector<std::string> found;
    auto* envelopes = set.getChildByName ("LiveSet")->getChildByName ("MasterTrack")->getChildByName ("AutomationEnvelopes")->getChildByName ("Envelopes");
    // The signature envelope is the second child, so the index depends on the order in which the
    // envelopes are written.
    auto* events = envelopes->getChildElement (1)->getChildByName ("Automation")->getChildByName ("Events");
    for (auto* event : events->getChildIterator())
    {
        // For 3/4 the value is 2 + 99 * 2 = 200: 200 % 99 + 1 gives 3, and 200 / 99 = 2 gives 1 <<
        // 2 = 4. Events at or before beat 0 are left out, so only changes after the start are
        // returned.
        const auto value = event->getIntAttribute ("Value");
        if (event->getDoubleAttribute ("Time") > 0)
            found.push_back (change (event->getDoubleAttribute ("Time"), value % 99 + 1, 1L << (value / 99)));
    }
    return found;
}

/** The base signature (the first bar's, at beat 0) and the change events behind its 80 bytes in
    the signature sequence. */
std::vector<std::string> logicChanges (const juce::File& package)
{
    juce::MemoryBlock data;
    package.getChildFile ("Alternatives/000/ProjectData").loadFileAsData (data);
    const auto file = tonvik::parseLogicFile (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
    std::vector<std::string> found;
    for (const auto& block : file.blocks)
    {
        // Picks the signature sequence by its tag and two numbers in the head. A number that
        // cannot be read compares unequal, so such a block is skipped too.
        if (block.tag != "qSvE" || tonvik::logic::read32 (block.head, 6) != 1u || tonvik::logic::read32 (block.head, 10) != 0u)
            continue;
        // The denominator is stored as a power of two: 4/4 has 4 in byte 12 and 2 in byte 11.
        found.push_back (change (0, block.payload[12], 1L << block.payload[11]));
        // Changes are 48 bytes apart from byte 80 on, and the last 16 bytes of the payload are not
        // read as one; three changes thus need 80 + 3 * 48 + 16 = 240 bytes. Positions count 960
        // to the beat from 38400, so beat 8 is stored as 46080.
        for (std::size_t at = 80; at + 48 + 16 <= block.payload.size(); at += 48)
            found.push_back (change ((tonvik::logic::read32 (block.payload, at + 4).value_or (0) - 38400.0) / 960.0, block.payload[at + 12],
                                     1L << block.payload[at + 11]));
        break;
    }
    return found;
}

/** Each event 148 of marker kind 8 with its numerator (33) and denominator (34) after it. */
std::vector<std::string> flChanges (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    const auto split = tonvikExport::splitFlEvents ({ static_cast<const std::uint8_t*> (data.getData()),
                                                      static_cast<const std::uint8_t*> (data.getData()) + data.getSize() });
    std::vector<std::string> found;
    // Puts up to four payload bytes together with the lowest first, so one-byte and four-byte
    // events can be read alike.
    const auto value = [] (const tonvikExport::FlEvent& e)
    {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < e.payload.size() && i < 4; ++i)
            v |= static_cast<std::uint32_t> (e.payload[i]) << (8 * i);
        return v;
    };
    const auto& events = split.events;
    // The top byte is the marker kind and the low 24 bits the position at 96 ticks to the beat:
    // 0x08000300 is kind 8 at tick 768, beat 8. The signature counts only when both its events
    // follow directly, hence the bound of i + 2.
    for (std::size_t i = 0; i + 2 < events.size(); ++i)
        if (events[i].id == 148 && (value (events[i]) >> 24) == 8 && events[i + 1].id == 33 && events[i + 2].id == 34)
            found.push_back (change ((value (events[i]) & 0xFFFFFF) / 96.0, value (events[i + 1]), value (events[i + 2])));
    return found;
}
} // namespace

TEST (SignatureChanges, StandInTheWrittenBytesOfEveryTargetOrAreNamedWhereItHasNone)
{
    const auto p = changingPlan();
    const auto folder = freshFolder ("signature-changes");
    const std::vector<std::string> all { "8=3/4", "20=7/8", "40=5/32" }, withoutLast { "8=3/4", "20=7/8" };
    const std::vector<std::string> named { "Time signature change 5/32 | timeline, beat 40" };
    const auto namedIn = [] (const std::vector<tonvikExport::Omitted>& omitted)
    {
        std::vector<std::string> out;
        for (const auto& entry : omitted)
            out.push_back (entry.item + " | " + entry.where);
        return out;
    };

    const auto rpp = folder.getChildFile ("Song.rpp");
    const auto reaper = writeReaperProject (p, rpp);
    ASSERT_EQ (reaper.error, "");
    EXPECT_EQ (reaperChanges (rpp), all);

    const auto dawProject = writtenDawProject (p);
    ASSERT_EQ (dawProject.result.error, "");
    EXPECT_EQ (dawProjectChanges (dawProject.file), all);

    const auto live = writtenLiveSet (p);
    ASSERT_EQ (live.result.error, "");
    EXPECT_EQ (liveChanges (*live.set), withoutLast);
    EXPECT_EQ (namedIn (live.result.omitted), named);

    const auto package = folder.getChildFile ("Song.logicx");
    const auto logic = writeLogicProject (p, "Song", package);
    ASSERT_EQ (logic.error, "");
    // The Logic reader also returns the first bar's signature, which the plan does not list as a
    // change.
    auto withBase = all;
    withBase.insert (withBase.begin(), "0=4/4");
    EXPECT_EQ (logicChanges (package), withBase);
    EXPECT_TRUE (namedIn (logic.omitted).empty());

    // Logic holds only denominators that are powers of two: that change is named where it stood.
    auto beyond = p;
    beyond.tempoChanges.push_back (signaturePoint ("48", 3, 3));
    const auto refused = writeLogicProject (beyond, "Song", folder.getChildFile ("Beyond.logicx"));
    ASSERT_EQ (refused.error, "");
    // The list holds this one entry, which also shows that 5/32 was not refused: 32 is a power of
    // two, 3 is not.
    EXPECT_EQ (namedIn (refused.omitted), (std::vector<std::string> { "Time signature change 3/3 | timeline, beat 48" }));

    const auto flp = folder.getChildFile ("Song.flp");
    const auto fl = writeFlStudioProject (p, flp, folder);
    ASSERT_EQ (fl.error, "");
    EXPECT_EQ (flChanges (flp), withoutLast);
    EXPECT_EQ (namedIn (fl.omitted), named);
}

TEST (SignatureChanges, AProToolsSessionsMeterChangesReachTheLogicAndFlStudioBytes)
{
    TONVIK_REQUIRE_FIXTURES (protools, "protools");
    // Nine meters, 4/4 at the start; its SOURCES.md lists them.
    auto read = ProjectScan::readAnyProjectFile (juce::File ((protools / "skirsdeda-TempoTimeKeySig.ptx").string()), nullptr,
                                                 nullptr, {});
    ASSERT_EQ (read.error, "") << read.diagnosis;
    const auto p = tonvikExport::buildArrangementPlan (read.project, tonvikExport::exportRunSwitches (true));
    ASSERT_TRUE (p.complete);
    std::vector<std::string> meters;
    // The plan keeps tempo and signature changes in one list. A time that cannot be read becomes
    // beat -1, which would show up in the comparisons instead of passing as a real position.
    for (const auto& c : p.tempoChanges)
        if (c.kind == "signature")
            meters.push_back (change (tonvik::readFiniteDouble (c.time.value_or ("")).value_or (-1), c.numerator, c.denominator));
    ASSERT_EQ (meters.size(), 9u);

    const auto folder = freshFolder ("protools-meters");
    const auto package = folder.getChildFile ("Meters.logicx");
    const auto logic = writeLogicProject (p, "Meters", package);
    ASSERT_EQ (logic.error, "");
    // The lists match only if the meter at beat 0 is written as the base and not a second time as
    // a change event.
    EXPECT_EQ (logicChanges (package), meters) << "the meter at the start is the first bar's";

    // The change at beat 0 is the project's own signature, not a marker; the last four lie
    // beyond the last tick a marker holds, and are named.
    const auto flp = folder.getChildFile ("Meters.flp");
    const auto fl = writeFlStudioProject (p, flp, folder);
    ASSERT_EQ (fl.error, "");
    // The end of the range is exclusive, so these are the second to the fifth meter. The largest
    // 24-bit tick, 16777215, is about beat 174762, while beat 199825.5 would need tick 19183248.
    EXPECT_EQ (flChanges (flp), std::vector<std::string> (meters.begin() + 1, meters.begin() + 5));
    std::vector<std::string> named;
    // The session may have other things left out, so only the signature entries are compared. With
    // one meter at the start, four markers and four omissions, all nine are accounted for.
    for (const auto& entry : fl.omitted)
        if (entry.item.starts_with ("Time signature change"))
            named.push_back (entry.item + " @ " + entry.where);
    EXPECT_EQ (named, (std::vector<std::string> { "Time signature change 3/8 @ timeline, beat 199825.5", "Time signature change 5/2 @ timeline, beat 199827",
                                                  "Time signature change 6/16 @ timeline, beat 199837", "Time signature change 2/4 @ timeline, beat 199838.5" }));
}
