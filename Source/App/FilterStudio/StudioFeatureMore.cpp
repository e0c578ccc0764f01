/*
 * Keeps the panel's menus and studio.filters in step, in both directions. updateStudioMore reads
 * the counts, the filters and the mode, fills one StudioMoreMenus value and hands it to the view
 * in a single call. chooseStudioMore takes a pick from those menus, writes it into studio.filters
 * and then calls updateStudio. Both rely on a tempo band's number being its row in the tempo menu.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "Audio/Players/SamplePlayer.h"
#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Music/Bands.h"
#include "Core/Bytes/NumberText.h"
#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Project/ProjectDetailView.h"
#include "ViewModel/CountedText.h"
#include <algorithm>
#include <map>

// The Tempo, Key and DAW sections and the two switches of the studio's filter panel, built
// from the counts of the last selection, and the user's choice in them.

namespace
{
using QueryHelpers::utf8;

// A value without an entry counts as 0, which lets a chosen value that the counts lack still be
// listed.
template <typename Map, typename Key>
std::int32_t countOf (const Map& counts, const Key& key)
{
    const auto found = counts.find (key);
    return found != counts.end() ? found->second : 0;
}

/** Keys that read first, by tonic from C and major before minor; the rest in byte order. */
bool keyBefore (const std::string& a, const std::string& b)
{
    // A name that does not parse sorts after the ones that do. Equal keys give false both ways
    // round, as std::sort requires of its comparison.
    const auto ka = tonvik::parseKeyName (a);
    const auto kb = tonvik::parseKeyName (b);
    if (ka.has_value() != kb.has_value())
        return ka.has_value();
    if (! ka)
        return a < b;
    if (ka->tonic != kb->tonic)
        return ka->tonic < kb->tonic;
    return ! ka->minor && kb->minor;
}
} // namespace

void StudioFeature::updateStudioMore (const FilterStudioModel::Counts& counts)
{
    // Counts over the plugin sets that refreshStudioPluginFilters built, so that refresh has to
    // come first.
    showStudioPluginChoices (counts.projects);
    const auto& filters = studio.filters;

    StudioMoreMenus menus;
    static const char* const bandNames[] = { "Under 90", "90-109", "110-129", "130-149", "150+" };
    // The loop index is the band number, and chooseStudioMore stores a picked row index as the
    // band, so the names must stay in band order.
    for (int band = 0; band < 5; ++band)
    {
        StudioTempoMenu row;
        row.text = juce::translate (bandNames[band]);
        row.count = studioCountText (countOf (counts.tempoBands, band));
        row.selected = filters.tempoBand == band;
        menus.tempo.push_back (std::move (row));
    }

    // Of two texts of one value the later stands for it; a chosen tempo no clip has stays listed.
    std::map<double, std::string> tempos;
    for (const auto& [text, n] : counts.tempos)
        if (const auto value = tonvik::readFiniteDouble (text))
            tempos[*value] = text;
    if (filters.tempo)
        tempos[*filters.tempo] = tonvik::shortestNumberText (*filters.tempo, false).value_or (std::string());
    for (const auto& [value, text] : tempos)
    {
        // A tempo whose band lies outside 0 to 4 is left out; without the test the index below
        // could run past the menu's rows.
        const auto band = tonvik::tempoBand (value);
        if (band < 0 || band >= (int) menus.tempo.size())
            continue;
        menus.tempo[(std::size_t) band].options.push_back (
            { utf8 (text), studioCountText (countOf (counts.tempos, text)), filters.tempo == value, {}, {} });
    }
    menus.tempoNote = countedText (studio.data.tempoProjectCount, "known for 1 project", "known for COUNT projects");

    std::vector<std::string> keys;
    for (const auto& entry : counts.keys)
        keys.push_back (entry.first);
    // A chosen key that the counts lack is added here and shows 0, so the active filter stays
    // visible in the menu.
    if (filters.key && ! counts.keys.contains (*filters.key))
        keys.push_back (*filters.key);
    std::sort (keys.begin(), keys.end(), keyBefore);
    for (const auto& key : keys)
        menus.keys.push_back ({ utf8 (key), studioCountText (countOf (counts.keys, key)), filters.key == key, {}, {} });

    const auto clips = (std::int64_t) studio.data.keyFitClipCount;
    const auto files = (std::int64_t) studio.keyKnownFiles;
    if (studio.mode == StudioMode::audioFiles)
        menus.keyNote = countedText (files, "known for 1 file", "known for COUNT files");
    else if (studio.mode == StudioMode::both)
        menus.keyNote = TRANS ("known for CLIPS clips and FILES files")
                            .replace ("CLIPS", studioCountText (clips))
                            .replace ("FILES", studioCountText (files));
    else
        menus.keyNote = countedText (clips, "known for 1 clip", "known for COUNT clips");

    const auto formatOf = [this] (const std::string& name)
    {
        const auto found = studio.data.applicationFormats.find (name);
        return found != studio.data.applicationFormats.end() ? utf8 (found->second) : juce::String();
    };
    for (const auto& [name, n] : counts.programs)
        if (! name.empty())
            menus.daws.push_back ({ utf8 (name), studioCountText (n), filters.program == name, {}, formatOf (name) });
    // The same for the chosen program. It is added before the sort below, so it lands at its place
    // by name and not at the end.
    if (filters.program && ! counts.programs.contains (*filters.program))
        menus.daws.push_back ({ utf8 (*filters.program), "0", true, {}, formatOf (*filters.program) });
    std::sort (menus.daws.begin(), menus.daws.end(),
               [] (const StudioMenuValue& a, const StudioMenuValue& b) { return a.text.compare (b.text) < 0; });

    menus.severalProjects = { TRANS ("Only in 2+ projects"), studioCountText (countOf (counts.several, std::string ("yes"))),
                              filters.several, {}, {} };
    menus.hideUnnamed = { TRANS ("Hide unnamed clips"), studioCountText (counts.unnamed), filters.hideUnnamed, {}, {} };

    studioView.setMoreMenus (std::move (menus));
    // In the both mode this method leaves the type menu untouched.
    if (studio.mode != StudioMode::both)
        studioView.setTypeMenu (studioTypeMenu (counts));
}

// A negative index clears the filter named by type, and 0 or more sets it. Type 0 is the tempo
// band, 1 an exact tempo, 2 the key, 3 the program, 4 the switch for several projects, and any
// other value the switch for unnamed clips.
void StudioFeature::chooseStudioMore (int type, int index)
{
    auto& filters = studio.filters;
    const auto chosen = [this] (int kind, int at) { return studioView.filterPanel().moreChoice (kind, at); };
    switch (type)
    {
        case 0:
            // Band and exact tempo exclude each other, so a pick of either one clears both before
            // it is stored.
            filters.tempo.reset();
            filters.tempoBand = index >= 0 ? std::optional<std::int32_t> (index) : std::nullopt;
            break;
        case 1:
            filters.tempo.reset();
            filters.tempoBand.reset();
            // Text that does not read as a finite number leaves the tempo filter empty.
            if (index >= 0)
                filters.tempo = tonvik::readFiniteDouble (chosen (1, index).toStdString());
            break;
        case 2:
        case 3:
        {
            // Key and program are stored alike, so one reference serves both. The text comes from
            // the panel's own menu, so clearing the filter first loses nothing.
            auto& filter = type == 2 ? filters.key : filters.program;
            filter.reset();
            if (index >= 0)
                filter = chosen (type, index).toStdString();
            break;
        }
        case 4: filters.several = index >= 0; break;
        default: filters.hideUnnamed = index >= 0; break;
    }
    updateStudio();
}
