/*
 * Turns query rows into the lines of the studio dock. appendStudioOccurrences must run before
 * appendInstrumentPlaces on the same dock, because the second looks for the project entries made
 * by the first and rewrites their counts. The remaining functions choose the texts for missing
 * facts and note names and keep no state.
 */
#include "App/FilterStudio/StudioDockPlaces.h"

#include "Library/Database/QueryHelpers.h"
#include "ViewModel/Project/InstrumentPartText.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <algorithm>

namespace
{
using TonvikStudioQueries::Occurrence;

using QueryHelpers::utf8;

/** An instrument's place has a narrower dot than the dock's lines. */
const juce::String narrowDot = juce::String::fromUTF8 (" \xc2\xb7 ");

juce::String countText (int count)
{
    return juce::String (count) + "x";
}

StudioProjectView projectEntry (std::int64_t projectId, const std::map<std::int64_t, juce::String>& names,
                                const std::map<std::int64_t, std::string>& formats)
{
    StudioProjectView project;
    project.projectId = projectId;
    // A project without a known name or format still gets an entry; that field just stays at its
    // default.
    if (const auto name = names.find (projectId); name != names.end())
        project.name = name->second;
    if (const auto format = formats.find (projectId); format != formats.end())
        project.daw = utf8 (format->second);
    return project;
}

StudioPlaceAddress addressOf (const Occurrence& row)
{
    return { utf8 (row.useKey), utf8 (row.contentHash), utf8 (row.placement), utf8 (row.sceneName), row.useOrdinal };
}

bool isArrangement (const Occurrence& row)
{
    return row.placement == "arrangement";
}

/** One track's line: its uses in order, the first spelled out, the later ones short. */
StudioPlaceView trackPlace (std::vector<const Occurrence*> uses, const std::vector<StudioPlaceAddress>& addresses)
{
    // Uses with an arrangement bar come first in bar order. Two uses without one compare as equal,
    // so the stable sort leaves them in row order.
    std::stable_sort (uses.begin(), uses.end(), [] (const Occurrence* a, const Occurrence* b)
    {
        const bool aBar = isArrangement (*a) && a->bar.has_value();
        const bool bBar = isArrangement (*b) && b->bar.has_value();
        if (aBar != bBar)
            return aBar;
        return aBar && *a->bar < *b->bar;
    });

    // The list must not be empty, because front() is read here. The caller ensures this by listing
    // a track only together with its first use. For a track "Bass" with bars 5 and 9 and a scene
    // "Drop", the English text after the dot is "Arrangement, bar 5, 9, Drop".
    juce::String text = utf8 (uses.front()->trackName) + studioDockDot();
    for (std::size_t i = 0; i < uses.size(); ++i)
    {
        const auto& use = *uses[i];
        if (i > 0)
            text << ", ";
        if (! isArrangement (use))
            text << (i == 0 ? TRANS ("Scene NAME").replace ("NAME", utf8 (use.sceneName)) : utf8 (use.sceneName));
        else if (! use.bar)
            text << TRANS ("Arrangement");
        else if (i == 0)
            text << TRANS ("Arrangement") << ", " << TRANS ("bar COUNT").replace ("COUNT", juce::String (*use.bar));
        else
            text << juce::String (*use.bar);
    }

    // The place points to the first use after sorting, the same one the text spells out.
    const auto& first = *uses.front();
    StudioPlaceView place;
    place.text = text;
    place.projectUid = utf8 (first.projectUid);
    place.useKey = utf8 (first.useKey);
    place.contentHash = utf8 (first.contentHash);
    place.placement = utf8 (first.placement);
    place.sceneName = utf8 (first.sceneName);
    place.useOrdinal = first.useOrdinal;
    // These are the addresses of all the project's uses, not just this track's, so each place of a
    // project carries the same list.
    place.addresses = addresses;
    return place;
}
} // namespace

const juce::String& studioDockDot()
{
    static const juce::String dot = juce::String::fromUTF8 ("  \xc2\xb7  ");
    return dot;
}

void appendStudioOccurrences (StudioDockData& dock, const std::vector<Occurrence>& rows,
                              const std::map<std::int64_t, juce::String>& projectNames,
                              const std::map<std::int64_t, std::string>& projectFormats)
{
    for (std::size_t start = 0; start < rows.size();)
    {
        auto end = start;
        // The first comparison is a row with itself, so end moves at least one past start and the
        // outer loop cannot stall. Rows of one project that are not adjacent would give two
        // entries.
        while (end < rows.size() && rows[end].projectId == rows[start].projectId)
            ++end;

        auto project = projectEntry (rows[start].projectId, projectNames, projectFormats);
        project.countText = countText ((int) (end - start));

        std::vector<StudioPlaceAddress> addresses;
        // The map iterates by track id, so the order in which tracks first appear is kept
        // separately.
        std::vector<std::int64_t> trackOrder;
        std::map<std::int64_t, std::vector<const Occurrence*>> usesByTrack;
        for (auto i = start; i < end; ++i)
        {
            addresses.push_back (addressOf (rows[i]));
            auto& uses = usesByTrack[rows[i].trackId];
            if (uses.empty())
                trackOrder.push_back (rows[i].trackId);
            // The pointers refer into rows, which stays unchanged while they are in use.
            uses.push_back (&rows[i]);
        }
        for (const auto trackId : trackOrder)
            project.places.push_back (trackPlace (usesByTrack[trackId], addresses));

        dock.projects.push_back (std::move (project));
        start = end;
    }
}

void appendInstrumentPlaces (StudioDockData& dock, const std::vector<Occurrence>& occurrences,
                             const std::vector<TonvikStudioQueries::InstrumentOccurrence>& instrumentOccurrences,
                             const std::map<std::int64_t, juce::String>& projectNames,
                             const std::map<std::int64_t, std::string>& projectFormats)
{
    // Counting starts from the clip uses, so a project with three clip uses and one instrument use
    // ends at "4x".
    std::map<std::int64_t, int> uses;
    for (const auto& row : occurrences)
        ++uses[row.projectId];

    for (const auto& use : instrumentOccurrences)
    {
        auto project = std::find_if (dock.projects.begin(), dock.projects.end(),
                                     [&use] (const StudioProjectView& p) { return p.projectId == use.projectId; });
        if (project == dock.projects.end())
        {
            dock.projects.push_back (projectEntry (use.projectId, projectNames, projectFormats));
            // push_back may move the elements, so the iterator is taken anew from the end.
            project = std::prev (dock.projects.end());
        }

        StudioPlaceView place;
        place.text = instrumentPartText (use.device, use.part) + narrowDot + instrumentTrackText (use.trackId, use.trackName);
        place.projectUid = utf8 (use.projectUid);
        place.placement = "instrument";
        project->places.push_back (std::move (place));
        // The count is rewritten after each use, so the last one added leaves the full total.
        project->countText = countText (++uses[use.projectId]);
    }
}

juce::String reasonText (const juce::String& reason, const juce::String& fallback)
{
    // The stored reason is matched by a case-sensitive word within it, not by its whole text.
    return reason.contains ("Rechenweg") ? TRANS ("Calculation is not recorded") : fallback;
}

juce::String unknownText (const juce::String& prefix, const juce::String& reason, const juce::String& fallback)
{
    return prefix + " (" + reasonText (reason, fallback) + ")";
}

juce::String playbackReason (const TonvikStudioQueries::PlaybackRow& row)
{
    // Outdated notes or uses outrank the checks below, even when note data is present.
    if (! row.notesCurrent || ! row.usesCurrent)
        return TRANS ("Calculation is not recorded");
    // Stored notes alone are not enough: without a used length above zero there is still a reason
    // to show.
    if (! row.usedNotes.empty())
        return row.usedTicks && *row.usedTicks > 0 ? juce::String() : TRANS ("Used length is unknown");
    if (const auto shown = ProjectViewModel::shownNoteReason (row.usedNotesReason); shown.isNotEmpty())
        return shown;
    return TRANS ("No sounding notes are stored for this clip");
}

juce::String noteName (int pitch)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Values outside 0 to 127 are clamped first, so the table index stays valid and -5 reads as
    // "C-1". For 61, the remainder 1 gives "C#" and 61 / 12 - 1 gives 4, so the text is "C#4".
    const int clamped = juce::jlimit (0, 127, pitch);
    return juce::String (names[clamped % 12]) + juce::String (clamped / 12 - 1);
}
