/*
 * Turns a project's flat list of track tokens into nested track elements, with one clip list for
 * each track that has clips. readFolderParents comes first and leaves each track's parent index in
 * the shared ConversionState. convertTrack then reads that parent for the channel's destination
 * and appends one element per call, so it has to run for the tracks in ascending order. nestTracks
 * comes last, matches elements to parents by position and moves them into their folders. The two
 * bool functions return false to stop the conversion, while unclear folder nesting only sets a
 * flag and flattens the tree.
 */
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reaper/ReaperConversionState.h"
#include "Core/Formats/Reaper/ReaperDevices.h"
#include "Core/Formats/Reaper/ReaperLevels.h"
#include "Core/Data/XmlReader.h"

#include <algorithm>
#include <cstdio>

namespace tonvik::reaper
{
namespace
{
/** The open folders: a folder opened d levels deep at once is one run of d, so a damaged
    depth of billions costs nothing. */
class FolderStack
{
public:
    bool empty() const noexcept { return runs.empty(); }
    // Needs an open folder, as back() on an empty vector is undefined; callers test empty() first.
    std::int32_t top() const noexcept { return runs.back().track; }

    void push (std::int32_t track, std::int64_t times)
    {
        runs.push_back ({ track, times });
        size += times;
    }

    /** False (and empty) when fewer than `times` folders are open. */
    bool pop (std::int64_t times)
    {
        if (size < times)
        {
            runs.clear();
            size = 0;
            return false;
        }
        // The size test above guarantees that the loop never reaches an empty vector. With runs of
        // 2 for track A and 1 for track B, pop (2) uses up B, takes one from A and leaves A open
        // once.
        size -= times;
        while (times > 0)
        {
            auto& run = runs.back();
            const auto taken = std::min (run.count, times);
            run.count -= taken;
            times -= taken;
            // A used-up run has to go at once, or top() would name a folder that is already
            // closed.
            if (run.count == 0)
                runs.pop_back();
        }
        return true;
    }

private:
    struct Run
    {
        std::int32_t track;
        std::int64_t count;
    };
    std::vector<Run> runs;
    // The sum of all run counts, kept so that pop() can refuse before it changes a run.
    std::int64_t size = 0;
};

/** "#rrggbb" of a track colour, whose low byte is red. */
std::string trackColour (std::int64_t n)
{
    // Room for "#", six hex digits and the closing null. 0x1FF8000 gives "#0080ff": red 00, green
    // 80, blue ff; the bits above 23 are masked away.
    char text[8] {};
    std::snprintf (text, sizeof text, "#%02x%02x%02x", static_cast<unsigned> (n & 0xFF), static_cast<unsigned> ((n >> 8) & 0xFF),
                   static_cast<unsigned> ((n >> 16) & 0xFF));
    return text;
}

// Looks at the clip's own children and at those directly inside a "Lanes" node; anything deeper is
// not searched.
bool hasNotes (const XmlNode& clip)
{
    for (const auto& child : clip.children)
    {
        if (child.name == "Notes")
            return true;
        if (child.name == "Lanes")
            for (const auto& inner : child.children)
                if (inner.name == "Notes")
                    return true;
    }
    return false;
}

/** The "tracks" word a folder gains in front of what it holds itself. */
void markAsFolder (XmlNode& track)
{
    // "audio" becomes "tracks audio"; a type that already contains the word stays as it is.
    auto* type = firstAttribute (track.attributes, "contentType");
    if (type == nullptr)
        track.attributes.emplace_back ("contentType", "tracks");
    else if (type->find ("tracks") == std::string::npos)
        *type = "tracks " + *type;
}
} // namespace

// Runs once over the tracks with a stack of open folders. Depth values 1, 0, -1 give the parents
// -1, 0, 0. False means an error text is set; nesting that does not balance still returns true,
// with every parent at -1.
bool readFolderParents (ConversionState& state)
{
    const auto trackCount = state.tracks.size();
    state.parents.assign (trackCount, -1);
    FolderStack open;
    for (std::size_t i = 0; i < trackCount; ++i)
    {
        // The last track of a folder still lies in it: its own line closes the folder after it.
        if (! open.empty())
            state.parents[i] = open.top();
        const auto* isbus = entry (*state.tracks[i], "ISBUS");
        if (isbus == nullptr || isbus->values.empty())
            continue;
        if (isbus->values.size() == 1 && (isbus->values[0] == "1" || isbus->values[0] == "2"))
        {
            // Sets the flag without leaving the loop, so an unreadable depth on a later track is
            // still reported as an error.
            state.folderUnclear = true;
            continue;
        }
        if (isbus->values.size() < 2)
            continue;
        // Clamped to 32 bits and held in 64, so that negating the lowest value, -2147483648,
        // cannot overflow.
        const std::int64_t depth = truncatedInt32 (number (*isbus, 1, state.result.error));
        if (! state.result.error.empty())
            return false;
        // The track is pushed only after its own parent was read above, so a folder never becomes
        // its own parent.
        if (depth > 0)
            open.push (static_cast<std::int32_t> (i), depth);
        else if (depth < 0 && ! open.pop (-depth))
            state.folderUnclear = true;
    }
    if (! open.empty())
        state.folderUnclear = true;

    if (state.folderUnclear)
    {
        // One doubtful folder discards all parents, including those that were read without
        // trouble, and every track ends up at the top level.
        std::fill (state.parents.begin(), state.parents.end(), -1);
        return true;
    }

    // Tracks nested past what the project check takes would only make every later walk of the
    // tree deep; such a file fails here instead of there.
    std::vector<std::int32_t> depths (trackCount, 0);
    for (std::size_t i = 0; i < trackCount; ++i)
    {
        const auto parent = state.parents[i];
        // A parent stands at a lower index than its children, so its depth is already known here
        // and one forward pass is enough.
        depths[i] = parent < 0 ? 0 : depths[static_cast<std::size_t> (parent)] + 1;
        if (depths[i] > maxXmlLevels)
        {
            state.result.error = "Zeile " + std::to_string (state.tracks[i]->line) + ": Ordner zu tief verschachtelt";
            return false;
        }
    }
    return true;
}

// Converts one track with its items. The element and the clip list are appended only at the end,
// so a failed call adds neither of them.
bool convertTrack (ConversionState& state, std::size_t index)
{
    const auto& track = *state.tracks[index];
    const auto id = trackKey (index);
    // The position this track's clip list will take if it gets any clips; nothing may be added to
    // clipLists before the push at the end. A track without clips leaves the index to the next
    // one.
    const auto laneIndex = state.clipLists.size();
    const auto referencesBefore = state.result.audio.size();

    std::vector<XmlNode> clips;
    for (const auto* item : entries (track, "ITEM"))
        if (! convertItem (state, track, *item, clips, laneIndex))
            return false;

    XmlNode element { "Track", { { "id", id }, { "name", std::string (first (entry (track, "NAME"))) } }, {}, {} };
    if (! clips.empty())
    {
        // Growth of the shared audio list during the item loop is what marks the track as having
        // audio. Without growth the type is "notes", whatever the clips contain.
        const bool audio = state.result.audio.size() > referencesBefore;
        const bool notes = std::any_of (clips.begin(), clips.end(), hasNotes);
        element.attributes.emplace_back ("contentType", ! audio ? "notes" : notes ? "notes audio" : "audio");
    }

    if (const auto* colour = entry (track, "PEAKCOL"); colour != nullptr && ! state.fromLinux)
    {
        // 16777471 is 0x10000FF: bit 24 is set and the low byte is ff, which gives "#ff0000".
        // Without that bit no colour is written.
        const auto n = truncatedInt64 (number (*colour, 0, state.result.error));
        if (! state.result.error.empty())
            return false;
        // A set bit 24 marks a chosen colour.
        if ((n & 0x1000000) != 0)
            element.attributes.emplace_back ("color", trackColour (n));
    }

    XmlNode channel { "Channel", {}, {}, {} };
    const auto* muteSolo = entry (track, "MUTESOLO");
    if (muteSolo != nullptr && ! muteSolo->values.empty())
        channel.children.push_back ({ "Mute", { { "value", muteSolo->values[0] == "1" ? "true" : "false" } }, {}, {} });
    for (auto& level : mixNodes (track, state.document.root))
        channel.children.push_back (std::move (level));
    // A destination is written only for a track inside a folder that also sends to its parent.
    if (const auto parent = state.parents[index]; parent >= 0 && sendsToParent (track))
        channel.attributes.emplace_back ("destination", trackKey (static_cast<std::size_t> (parent)));
    if (! channel.attributes.empty() || ! channel.children.empty())
        element.children.push_back (std::move (channel));

    if (muteSolo != nullptr && muteSolo->values.size() >= 2)
    {
        const auto solo = number (*muteSolo, 1, state.result.error);
        if (! state.result.error.empty())
            return false;
        if (solo != 0.0)
            state.count (tonvik::finding ("reaper_solo_nicht_uebernommen"), 1);
    }

    // Appended even for a track without clips, because nestTracks relies on element i belonging to
    // track i.
    state.trackElements.push_back (std::move (element));
    if (! clips.empty())
        state.clipLists.push_back ({ "Clips", { { "track", id } }, std::move (clips), {} });
    return true;
}

// Moves the elements out of the state, so it can be used only once per conversion.
std::vector<XmlNode> nestTracks (ConversionState& state)
{
    auto& elements = state.trackElements;
    // Children gathered last to first, so each folder takes them in track order in one go.
    std::vector<std::vector<XmlNode>> gathered (elements.size());
    std::vector<XmlNode> top;
    // Children have higher indices than their folder, so going backwards a folder's list is
    // complete, with its subfolders already filled, before the folder itself is moved.
    for (auto i = elements.size(); i-- > 0;)
    {
        auto& element = elements[i];
        if (auto& children = gathered[i]; ! children.empty())
        {
            markAsFolder (element);
            std::reverse (children.begin(), children.end());
            // The folder's own nodes, such as its channel, are placed behind the nested tracks.
            for (auto& own : element.children)
                children.push_back (std::move (own));
            element.children = std::move (children);
        }
        const auto parent = state.parents[i];
        (parent < 0 ? top : gathered[static_cast<std::size_t> (parent)]).push_back (std::move (element));
    }
    std::reverse (top.begin(), top.end());
    return top;
}
} // namespace tonvik::reaper
