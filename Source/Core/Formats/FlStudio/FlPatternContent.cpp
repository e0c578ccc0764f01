/*
 * Builds the notes and curves of a pattern as XML nodes, keeps them, and copies them into clips. A
 * pattern is looked up by number, its content is built on the first request, and each clip then
 * receives its own copy of a channel's nodes. The cache refers to the gathered data and finds a
 * pattern's slot by its position there, so that data must outlive it and its pattern list must not
 * change meanwhile.
 */
#include "Core/Formats/FlStudio/FlPatternContent.h"

#include "Core/Formats/FlStudio/FlCurves.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlStudioConversion.h"

#include <algorithm>
#include <optional>

namespace tonvik::flstudio
{
namespace
{
XmlNode element (std::string name, AttributeList attributes = {})
{
    return { std::move (name), std::move (attributes), {}, {} };
}

std::optional<PatternContent> contentOf (const FlGathered& gathered, const FlPattern& pattern, std::int32_t ppq, std::string& error)
{
    PatternContent content;
    const auto channels = noteChannels (pattern);
    // The blank id has to stay the first attribute, because `addContent` fills in whichever comes
    // first.
    for (const auto channel : channels)
        content.channels.push_back ({ channel, element ("Notes", { { "id", {} } }), {} });

    for (const auto& note : pattern.notes)
    {
        auto time = flTicksToBeats (note.position, ppq);
        auto duration = flTicksToBeats (note.length, ppq);
        // One note that cannot be written gives up the whole pattern, so a clip never holds part
        // of one.
        if (! time || ! duration)
        {
            error = "Muster " + std::to_string (pattern.number) + ": Zeit oder Dauer nicht schreibbar";
            return std::nullopt;
        }
        auto node = element ("Note", { { "time", std::move (*time) }, { "duration", std::move (*duration) }, { "channel", "0" },
                                       { "key", std::to_string (note.key) } });
        // Capping at 1000 before the cast keeps a huge unsigned value from turning negative.
        if (auto velocity = flVelocityText (static_cast<int> (std::min<std::uint32_t> (note.velocity, 1000))))
            node.attributes.emplace_back ("vel", std::move (*velocity));
        if (note.release)
            if (auto release = flVelocityText (static_cast<int> (std::min<std::uint32_t> (*note.release, 1000))))
                node.attributes.emplace_back ("rel", std::move (*release));
        // Relies on `noteChannels` giving an ascending list that holds the channel of every note;
        // the position found is also the index into the content.
        const auto at = std::lower_bound (channels.begin(), channels.end(), note.channel) - channels.begin();
        content.channels[static_cast<std::size_t> (at)].notes.children.push_back (std::move (node));
    }

    auto curves = patternCurves (gathered, pattern, channels, ppq);
    content.copied = static_cast<std::int64_t> (pattern.notes.size());
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        // One child of each curve is not counted as a point, so a curve with five children adds
        // four.
        for (const auto& curve : curves.curves[i])
            content.copied += static_cast<std::int64_t> (curve.children.size()) - 1;
        content.channels[i].curves = std::move (curves.curves[i]);
    }
    return content;
}
} // namespace

PatternContents::PatternContents (const FlGathered& gathered, std::int32_t ppq) : gathered (gathered), ppq (ppq)
{
    // `try_emplace` keeps the entry already there, so of patterns sharing a number the first is
    // found.
    for (std::size_t i = 0; i < gathered.patterns.size(); ++i)
        index.try_emplace (gathered.patterns[i].number, i);
    contents.resize (gathered.patterns.size());
}

const FlPattern* PatternContents::find (std::int32_t number) const
{
    const auto found = index.find (number);
    return found == index.end() ? nullptr : &gathered.patterns[found->second];
}

const PatternContent* PatternContents::content (const FlPattern& pattern, std::string& error)
{
    // The slot comes from the address, so the argument must be the element inside the gathered
    // list, such as `find` returns, and not a copy.
    auto& cached = contents[static_cast<std::size_t> (&pattern - gathered.patterns.data())];
    if (! cached)
    {
        // A failure is not kept: asking again builds again and sets the error again.
        auto built = contentOf (gathered, pattern, ppq, error);
        if (! built)
            return nullptr;
        cached = std::make_unique<PatternContent> (std::move (*built));
    }
    return cached.get();
}

void addContent (XmlNode& clip, const ChannelContent& content, std::string notesId)
{
    // Works on a copy, so the cached notes keep their blank id for the next placement.
    auto notes = content.notes;
    notes.attributes.front().second = std::move (notesId);
    if (content.curves.empty())
    {
        clip.children.push_back (std::move (notes));
        return;
    }
    auto lanes = element ("Lanes");
    lanes.children.push_back (std::move (notes));
    lanes.children.insert (lanes.children.end(), content.curves.begin(), content.curves.end());
    clip.children.push_back (std::move (lanes));
}
} // namespace tonvik::flstudio
