/*
 * Builds the Instruments tab by turning the samples' lists of uses round: from each sample with
 * its instruments to each instrument with its pads. `setInstruments` reads `sampleRows` for the
 * stored uses and `sampleViews` for the finished cells, by the same index, so both must be filled
 * and in step before it runs. It leaves the groups in `instrumentsData`, whose size
 * `instrumentsTab` puts in the tab's title. The smaller functions supply names, key ranges and the
 * order of pads.
 */
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Project/InstrumentPartText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredText.h"

#include <algorithm>
#include <map>

namespace
{
// Part names listed in a pad's tooltip before the rest are counted.
constexpr std::size_t listedPartTexts = 8;

// One use together with the index of its sample in `sampleRows` and `sampleViews`. The pointer
// leads into `sampleRows`, so it holds only while those rows stay unchanged.
struct PlacedUse
{
    const TonvikQueries::InstrumentUseView* use = nullptr;
    std::size_t sampleRow = 0;
};

bool isMultisample (const std::string& archive)
{
    constexpr std::string_view ending = ".multisample";
    // The size test comes first because the subtraction is unsigned and would wrap round for a
    // shorter path. Case is ignored, so "Piano.MULTISAMPLE" counts too.
    return archive.size() >= ending.size()
        && storedText (std::string_view (archive).substr (archive.size() - ending.size())).equalsIgnoreCase (".multisample");
}

// The archive's file name without its ending; stored paths may use either kind of slash.
juce::String multisampleName (const std::string& archive)
{
    const auto file = storedText (archive).fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    return file.upToLastOccurrenceOf (".", false, false);
}
} // namespace

juce::String ProjectViewModel::instrumentDeviceText (const std::string& device)
{
    if (device == "ableton_drum_rack")
        return TRANS ("Drum Rack");
    if (device == "ableton_simpler")
        return TRANS ("Simpler");
    if (device == "ableton_sampler" || device == "bitwig_sampler")
        return TRANS ("Sampler");
    if (device == "bitwig_drum_machine")
        return TRANS ("Drum Machine");
    if (device == "mpc_pad")
        return TRANS ("MPC drum program");
    if (device == "mpc_keygroup")
        return TRANS ("MPC keygroup program");
    if (device == "fl_sampler")
        return TRANS ("FL Studio sampler channel");
    if (device == "renoise_sampler")
        return TRANS ("Renoise instrument");
    if (device == "maschine_sampler")
        return TRANS ("Maschine sampler");
    if (device == "luna_sampler")
        return TRANS ("LUNA sampler");
    if (device == "tracker_sampler")
        return TRANS ("Tracker instrument");
    // An unlisted device code is shown as stored, so its group still has a heading.
    return storedText (device);
}

// Empty unless both ends of the range are stored. 60 to 72 gives "C4-C5", 60 to 60 just "C4".
// `setInstruments` also uses this text to tell a multisample's zones apart, so a change to it can
// change which zones share a pad.
juce::String ProjectViewModel::keysText (const TonvikQueries::InstrumentUseView& use)
{
    if (! use.keyLow.has_value() || ! use.keyHigh.has_value())
        return {};
    auto text = ClipTexts::noteName (*use.keyLow);
    if (*use.keyHigh != *use.keyLow)
        text << "-" << ClipTexts::noteName (*use.keyHigh);
    return text;
}

// Uses with a full key range come first, by low key and then high key; those without one follow.
// Position settles what is left, and a range with one end missing counts as none.
bool ProjectViewModel::padBefore (const TonvikQueries::InstrumentUseView& a, const TonvikQueries::InstrumentUseView& b)
{
    const bool aKeys = a.keyLow.has_value() && a.keyHigh.has_value();
    const bool bKeys = b.keyLow.has_value() && b.keyHigh.has_value();
    if (aKeys != bKeys)
        return aKeys;
    if (aKeys)
    {
        if (*a.keyLow != *b.keyLow)
            return *a.keyLow < *b.keyLow;
        if (*a.keyHigh != *b.keyHigh)
            return *a.keyHigh < *b.keyHigh;
    }
    return a.position < b.position;
}

void ProjectViewModel::setInstruments()
{
    // Cleared before the early return below, so a project without instrument uses does not keep
    // the groups of an earlier call.
    instrumentsData = {};

    // Uses with the same track and device code form one group, so two Simplers on one track appear
    // together.
    std::map<std::pair<std::int64_t, std::string>, std::vector<PlacedUse>> groups;
    for (std::size_t i = 0; i < sampleRows.size(); ++i)
        for (const auto& use : sampleRows[i].instrumentUses)
            groups[{ use.trackId, use.device }].push_back ({ &use, i });
    if (groups.empty())
        return;

    // Pointers to the map's own lists, which stay where they are while the map is unchanged;
    // sorting the groups then moves only pointers.
    std::vector<std::vector<PlacedUse>*> ordered;
    for (auto& [key, uses] : groups)
    {
        std::stable_sort (uses.begin(), uses.end(),
                          [] (const PlacedUse& a, const PlacedUse& b) { return padBefore (*a.use, *b.use); });
        ordered.push_back (&uses);
    }
    // The first use in a list has the lowest keys, not necessarily the lowest position, so the
    // whole list is searched: with positions 5 and 2 in key order, the group is placed by 2.
    const auto firstPosition = [] (const std::vector<PlacedUse>* uses)
    {
        std::int64_t smallest = (*uses)[0].use->position;
        for (const auto& placed : *uses)
            smallest = std::min (smallest, placed.use->position);
        return smallest;
    };
    std::stable_sort (ordered.begin(), ordered.end(),
                      [&] (const auto* a, const auto* b) { return firstPosition (a) < firstPosition (b); });

    for (const auto* uses : ordered)
    {
        InstrumentGroupView group;
        group.trackText = instrumentTrackText (uses->front().use->trackId, uses->front().use->trackName);
        group.deviceText = instrumentDeviceText (uses->front().use->device);

        struct Pad
        {
            std::size_t sampleRow = 0;
            bool multisample = false;
            std::vector<const TonvikQueries::InstrumentUseView*> uses;
        };
        std::vector<Pad> pads;
        // Maps a pad's key to its index in `pads`, not to its address, because the vector may move
        // its elements as it grows.
        std::map<juce::String, std::size_t> padOfKey;
        for (const auto& placed : *uses)
        {
            const auto& archive = sampleRows[placed.sampleRow].archive;
            const bool multisample = isMultisample (archive);
            // A multisample's zones play one file each; a pad is one zone, not one file.
            const auto key = multisample ? "ms:" + storedText (archive) + "|" + keysText (*placed.use)
                                         : "row:" + juce::String ((juce::int64) placed.sampleRow);
            // The size before adding is the index the new pad will get. A key already present
            // keeps its old index, so the use joins that pad, and the pads stay in the order of
            // their first use.
            const auto [at, added] = padOfKey.try_emplace (key, pads.size());
            // The pad takes the sample row of its first use. For a multisample, whose zone may
            // hold several files, that row supplies the id, the wave picture and the playing for
            // the whole pad.
            if (added)
                pads.push_back ({ placed.sampleRow, multisample, {} });
            pads[at->second].uses.push_back (placed.use);
        }

        for (const auto& pad : pads)
        {
            const auto& row = sampleRows[pad.sampleRow];
            const auto& shown = sampleViews[pad.sampleRow];
            InstrumentPadView view;
            view.sampleId = row.id;

            const auto firstKeys = keysText (*pad.uses.front());
            const bool sameKeys = std::all_of (pad.uses.begin(), pad.uses.end(),
                                               [&] (const auto* use) { return keysText (*use) == firstKeys; });
            // A sample placed on C4 and again on D4 is one pad with two ranges, so no range is
            // shown. Zones of a multisample share a pad only with equal key texts and keep theirs.
            view.keys = sameKeys ? firstKeys : juce::String();
            view.name = pad.multisample ? multisampleName (row.archive) : shown.name;

            juce::StringArray parts;
            // Equal texts are listed once, so the limit and the remainder count different texts,
            // not uses: 11 of them give 8 lines and "and 3 more".
            for (const auto* use : pad.uses)
                parts.addIfNotAlreadyThere (instrumentPartText (use->device, use->part));
            juce::StringArray lines;
            for (int p = 0; p < parts.size() && p < (int) listedPartTexts; ++p)
                lines.add (parts[p]);
            if (parts.size() > (int) listedPartTexts)
                lines.add (TRANS ("and COUNT more").replace ("COUNT", ShownNumber::count (parts.size() - (int) listedPartTexts)));
            if (pad.multisample)
                lines.add (TRANS ("Plays and exports one file of this multisample:") + " " + shown.name);
            // The wave cell's tooltip is added only when there is no picture to draw.
            if (shown.wavePoints.empty())
                lines.add (shown.waveCell.tooltip);
            if (! shown.missing)
            {
                lines.add (shown.playable ? TRANS ("Click to play") : shown.playCell.tooltip);
                lines.add (shown.dragCell.tooltip);
            }
            // Takes out texts that came back empty, which would otherwise show as blank lines.
            lines.removeEmptyStrings();
            view.tooltip = lines.joinIntoString ("\n");

            view.wavePoints = shown.wavePoints;
            view.waveCell = shown.waveCell;
            view.playable = shown.playable;
            view.draggable = shown.draggable;
            view.missing = shown.missing;
            // Counts every use, also those whose part text was already listed in the tooltip.
            view.useCount = (std::int32_t) pad.uses.size();
            group.pads.push_back (std::move (view));
        }

        // Counts pads, so a sample used several times in this group adds one.
        group.countText = countedText ((std::int64_t) group.pads.size(), "1 sample", "COUNT samples");
        instrumentsData.groups.push_back (std::move (group));
    }
}

TabCountView ProjectViewModel::instrumentsTab() const
{
    return { TRANS ("Instruments (COUNT)").replace ("COUNT", ShownNumber::count ((std::int64_t) instrumentsData.groups.size())),
             ProjectTabKind::Instruments };
}
