/*
 * Builds small track objects byte by byte and checks that their pattern events are rolled out into
 * parts with the help of the track's attribute tree. trackFile writes the archive and notes the
 * positions that matter, and rollOut then drives Archive by hand: it reads the track, collects its
 * events, looks for the attributes and calls drumTrack. The parts and the counts of unread events
 * in the document show the outcome.
 */
#include "Core/Formats/Cubase/CubaseArchive.h"

#include "ArchiveWriter.h"
#include "NamedValueTrees.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::cubase;
using tonvik::CubaseDocument;
using tonvik::CubaseTrack;
using tonvik::cubase::Archive;

// One bar with a single hit: 16 steps of 120 ticks fill the 1920 ticks that the placements below
// ask for.
NamedValue kickPattern (std::int64_t number)
{
    return listValue (std::to_string (number),
                      { integerValue ("StepResolution", 3),
                        listValue ("Lanes", { listValue ("1", { integerValue ("NrOfSteps", 16), listValue ("Steps", { activeStep (0) }) }) }) });
}

NamedValue kickAttributes()
{
    // Patterns 0 and 1 exist, so a placement of any other number has nothing to roll out.
    return attributeTree ({ kickPattern (0), kickPattern (1) }, { listValue ("1", { integerValue ("Pitch", 36) }) });
}

// How the class of the attribute object is written: with its name on the spot, as a reference to
// an earlier declaration, or no attribute object at all.
enum class Attributes
{
    inPlace,
    byReference,
    none
};

struct TrackFile
{
    ArchiveWriter archive { 4 };
    // Where the event list ends; the search for the attributes starts here.
    std::uint64_t from = 0;
    // Position of the attribute object's length field, from which the expected span is worked out.
    std::size_t sizeField = 0;
};

/** A track event holding the given pattern events and, after the end of its event list, its
    attribute tree. */
TrackFile trackFile (const char* className, const std::vector<Bytes>& events, Attributes attributes, const Bytes& tail = {})
{
    TrackFile file;
    auto& a = file.archive;
    // Taken before the track is opened, because the byReference case needs a class to refer back
    // to.
    const auto declared = a.declare ("FAttributes", false);
    a.open (className);
    for (const auto& event : events)
    {
        a.open ("MPatternEvent");
        a.bytes.insert (a.bytes.end(), event.begin(), event.end());
        a.close();
    }
    file.from = a.size();
    a.zeros (8);
    if (attributes != Attributes::none)
    {
        if (attributes == Attributes::inPlace)
            a.declare ("FAttributes");
        else
            a.classReference (declared);
        file.sizeField = a.openLength();
        const auto tree = encode (kickAttributes());
        a.bytes.insert (a.bytes.end(), tree.begin(), tree.end());
        a.close();
    }
    // Written before the track is closed, so the tail counts as part of the track and follows the
    // finished attribute object.
    a.bytes.insert (a.bytes.end(), tail.begin(), tail.end());
    a.close();
    return file;
}

struct Rolled
{
    CubaseTrack track;
    CubaseDocument document;
    std::vector<Archive::Span> spans;
};

// Archive writes its counts into rolled.document, so the document has to outlive the archive and
// is returned with the result.
Rolled rollOut (const TrackFile& file)
{
    Rolled rolled;
    const auto& a = file.archive;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, rolled.document);
    std::uint64_t p = 0;
    const auto track = archive.object (p);
    p = track.begin;
    // object() moves p past the object it read, so the loop ends at `from`, where the events stop.
    while (p < file.from)
        archive.patternEvents.push_back (archive.object (p));
    rolled.spans = archive.objectsEndingAt ("FAttributes", file.from, track.end);
    // Stands for a part that is there already: rolled out parts are appended after it, so sizes
    // below are one higher than the number of placements read.
    rolled.track.parts.resize (1);
    archive.drumTrack (track, file.from, rolled.track);
    // drumTrack has to use up the collected events, also when it cannot read them; leftovers would
    // reach the next track.
    EXPECT_TRUE (archive.patternEvents.empty());
    return rolled;
}

TEST (CubaseDrumTracks, PatternEventsRollOutWithTheTracksAttributes)
{
    const auto first = encode (placement (0, 1920));
    const auto second = encode (placement (1, 1920, 1920));

    for (const auto attributes : { Attributes::inPlace, Attributes::byReference })
    {
        const auto file = trackFile ("MDrumTrackEvent", { first, second }, attributes);
        const auto rolled = rollOut (file);
        ASSERT_EQ (rolled.spans.size(), 1u);
        // The data follows the 4-byte length field directly. A class reference is 4 bytes long,
        // hence the start at sizeField - 4 in the other case.
        EXPECT_EQ (rolled.spans[0].dataStart, file.sizeField + 4);
        // Written in place the class tag stands 22 bytes before the size field.
        EXPECT_EQ (rolled.spans[0].start, attributes == Attributes::inPlace ? file.sizeField - 22 : file.sizeField - 4);

        ASSERT_EQ (rolled.track.parts.size(), 3u);
        // Parts are named from 1, so pattern 0 becomes "1".
        EXPECT_EQ (rolled.track.parts[1].name, "1");
        EXPECT_EQ (rolled.track.parts[2].name, "2");
        EXPECT_EQ (rolled.track.parts[2].start, 1920.0);
        EXPECT_EQ (rolled.track.parts[1].notes.size(), 1u);
        EXPECT_TRUE (rolled.document.counts.empty());
    }

    // Without attributes no event can be resolved, and the count goes up once per event, not once
    // per track.
    const auto missing = rollOut (trackFile ("MDrumTrackEvent", { first, second }, Attributes::none));
    EXPECT_EQ (missing.track.parts.size(), 1u);
    EXPECT_EQ (missing.document.counts.at ("cubase_drumspur_nicht_gelesen"), 2);

    auto longer = first;
    // Four bytes left over after a complete tree spoil this event alone; the second one still
    // gives its part.
    longer.insert (longer.end(), 4, 0);
    const auto tooLong = rollOut (trackFile ("MDrumTrackEvent", { longer, second }, Attributes::inPlace));
    EXPECT_EQ (tooLong.track.parts.size(), 2u);
    EXPECT_EQ (tooLong.document.counts.at ("cubase_drumspur_nicht_gelesen"), 1);

    // The event is readable but names pattern 5, which does not exist, so it is counted under a
    // different key than unreadable ones.
    const auto refused = rollOut (trackFile ("MDrumTrackEvent", { encode (placement (5, 1920)) }, Attributes::inPlace));
    EXPECT_EQ (refused.document.counts.at ("cubase_drumspur_ungelesen"), 1);
}

TEST (CubaseDrumTracks, SamplerTracksKeepTheirListNodeAfterTheAttributes)
{
    const auto event = encode (placement (0, 1920));
    // Not four zero bytes at the end: no attribute tree.
    const auto open = rollOut (trackFile ("MSamplerTrackEvent", { event }, Attributes::inPlace, { 0, 0, 0, 1 }));
    EXPECT_EQ (open.document.counts.at ("cubase_drumspur_nicht_gelesen"), 1);

    ArchiveWriter node;
    node.declare ("SamplerTrackListNode");
    node.integer (2).zeros (2);
    // These four zero bytes close the track, which is what the tail of the first case lacks.
    node.zeros (4);
    const auto found = rollOut (trackFile ("MSamplerTrackEvent", { event }, Attributes::inPlace, node.bytes));
    EXPECT_EQ (found.track.parts.size(), 2u);
    EXPECT_TRUE (found.document.counts.empty());
}
} // namespace
