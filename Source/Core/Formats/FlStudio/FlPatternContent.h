#pragma once

#include "Core/Formats/FlStudio/FlGathered.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tonvik::flstudio
{
/** What one pattern plays on one of its channels. */
struct ChannelContent
{
    std::uint32_t channel = 0;

    /** "Notes" whose first attribute, the id, each use fills in. */
    XmlNode notes;

    /** The channel's "Points" curves, possibly none. */
    std::vector<XmlNode> curves;
};

struct PatternContent
{
    /** Ascending by channel. */
    std::vector<ChannelContent> channels;

    /** Notes and curve points that one use of the pattern copies. */
    std::int64_t copied = 0;
};

/** The patterns of a project by number, each one's content built once however often it is
    placed: a project places the same pattern many times. */
class PatternContents
{
public:
    PatternContents (const FlGathered& gathered, std::int32_t ppq);

    /** The first pattern with this number, or null. */
    const FlPattern* find (std::int32_t number) const;

    /** The pattern's content; null with `error` set when a note's time cannot be written. */
    const PatternContent* content (const FlPattern& pattern, std::string& error);

private:
    const FlGathered& gathered;
    std::int32_t ppq;
    std::unordered_map<std::int32_t, std::size_t> index;
    std::vector<std::unique_ptr<PatternContent>> contents;
};

/** Puts a channel's notes, with `notesId`, into a clip; inside "Lanes" beside the curves
    when the channel has any. */
void addContent (XmlNode& clip, const ChannelContent& content, std::string notesId);
} // namespace tonvik::flstudio
