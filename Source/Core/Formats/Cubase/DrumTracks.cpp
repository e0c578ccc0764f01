// Pattern tracks: the pattern events set aside while a track's event list was read, rolled out
// with the track's attribute tree. That tree sits in a part of the track object the walk does
// not parse, so it is found backwards from the track object's end.
#include "Core/Bytes/BigEndian.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseBytes.h"
#include "Core/Formats/Cubase/PatternRollOut.h"

#include <algorithm>
#include <cstring>

namespace tonvik::cubase
{
// Finds objects of a class by their end alone: every position is tried as a length field, and it
// fits when its value reaches exactly to `end`. The spans come highest position first, and chance
// matches are possible, so callers must check the content.
std::vector<Archive::Span> Archive::objectsEndingAt (const std::string& className, std::uint64_t from, std::uint64_t end)
{
    const auto w = static_cast<std::uint64_t> (width);
    const auto nameLength = static_cast<std::uint64_t> (className.size()) + 1;
    std::vector<Span> spans;

    // A declaration of the class: a -1 or -2 tag, the name's length with its zero, the name.
    const auto nameAt = [&] (std::uint64_t p)
    {
        // The first test leaves room to read the tag and name length in front of p; subtracting
        // from limit keeps the last one from overflowing.
        if (p < w + 4 || p > limit || nameLength > limit - p)
            return false;
        if (readBe32 (bytes + p - 4) != nameLength || std::memcmp (bytes + p, className.c_str(), static_cast<std::size_t> (nameLength)) != 0)
            return false;
        const auto tag = readBeWidth (bytes + p - 4 - w, width);
        return tag == allOnes || tag == allOnes - 1;
    };

    // Testing `end` against 2 * w first keeps the unsigned `end - w` from wrapping around.
    if (end < 2 * w || end - w < from + w)
        return spans;

    for (auto i = end - w; i >= from + w; --i)
    {
        if (integer (i) != end - i - w)
            continue;

        // The word before the length is either a reference to an earlier declaration, with the top
        // bit set and the declaration's position in the rest, or the tail of a declaration
        // standing right here.
        const auto f = integer (i - w);
        if (marked (f))
        {
            const auto r = f & ~topBit;
            if (r < i && nameAt (r + w + 4))
                spans.push_back ({ i - w, i + w });
        }
        else if (i >= from + 6 + 2 * w + nameLength && nameAt (i - nameLength - 2))
        {
            // In front of the length lie the tag, the 4-byte name length, the name and 2 more
            // bytes. For "FAttributes" (12 with its zero) and a width of 4, the name starts at i -
            // 14 and the object at i - 22.
            spans.push_back ({ i - w - nameLength - 6, i + w });
        }
    }

    return spans;
}

std::optional<NamedValue> Archive::drumAttributes (const Object& trackEvent, std::uint64_t from)
{
    auto end = std::min (trackEvent.end, length);

    // A sampler track's list node follows its attributes.
    if (trackEvent.className == "MSamplerTrackEvent")
    {
        if (end < from + 4)
            return std::nullopt;
        require (end - 4, 4);
        if (readBe32 (bytes + end - 4) != 0)
            return std::nullopt;
        const auto nodes = objectsEndingAt ("SamplerTrackListNode", from, end - 4);
        if (nodes.empty())
            return std::nullopt;
        // The attributes must end where the list node begins; front() is the node nearest the end.
        end = nodes.front().start;
    }

    for (const auto& span : objectsEndingAt ("FAttributes", from, end))
    {
        try
        {
            auto position = static_cast<std::size_t> (span.dataStart);
            auto tree = readNamedValues (bytes, position, static_cast<std::size_t> (end));
            // Only a tree that uses up its bytes exactly to `end` is accepted; a shorter one, or
            // one that throws, was a chance match, and the next candidate is tried.
            if (position == end)
                return tree;
        }
        catch (const Failure&)
        {
        }
    }

    return std::nullopt;
}

// Uses up the pattern events gathered for this track and adds the parts rolled out from them.
// Failures are caught and counted here, so a damaged pattern does not stop the reading of the
// archive.
void Archive::drumTrack (const Object& trackEvent, std::uint64_t from, CubaseTrack& track)
{
    std::vector<NamedValue> events;
    int unread = 0;

    for (const auto& event : patternEvents)
    {
        try
        {
            const auto end = static_cast<std::size_t> (std::min (event.end, length));
            auto position = static_cast<std::size_t> (event.begin);
            auto tree = readNamedValues (bytes, position, end);
            // Compares with the unclamped end, so an event reaching past the archive's data is
            // refused too.
            if (position < event.end)
                throw Failure ("MPatternEvent is longer than its values");
            events.push_back (std::move (tree));
        }
        catch (const Failure&)
        {
            ++unread;
        }
    }
    // Emptied even after failures, or the next track would receive this track's patterns.
    patternEvents.clear();

    // A failed search counts the same as finding no attributes.
    std::optional<NamedValue> attributes;
    try
    {
        attributes = drumAttributes (trackEvent, from);
    }
    catch (const Failure&)
    {
    }

    if (attributes)
    {
        auto result = rollOutDrumPatterns (*attributes, events);
        for (auto& part : result.parts)
            track.parts.push_back (std::move (part));
        if (result.refused > 0)
            document.counts[tonvik::finding ("cubase_drumspur_ungelesen")] += result.refused;
        if (result.dropped > 0)
            document.counts[tonvik::finding ("cubase_drumspur_noten_ungueltig")] += result.dropped;
    }
    else
    {
        // Without attributes no event can be rolled out, so those that were read well join the
        // unread ones and the count covers all of the track's patterns.
        unread += static_cast<int> (events.size());
    }

    if (unread > 0)
        document.counts[tonvik::finding ("cubase_drumspur_nicht_gelesen")] += unread;
}
} // namespace tonvik::cubase
