#pragma once

#include "MusicDna/DnaExtraCards.h"
#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaViewModel.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** The body of a description request: what the Music DNA tab shows, as JSON made only of
    strings, arrays, objects and the null of a card without detail. Pure. */
namespace DnaSummaryPayload
{
inline constexpr int maxNames = 300;
inline constexpr int maxNameCharacters = 80;
inline constexpr int maxNameBytes = 16000;

struct Extras
{
    std::vector<DnaExtraCard> extraCards;
    juce::String myMusic;
    juce::String wantToExplore;
    juce::StringArray projectNames;
};

juce::var page (const MusicDnaViewData& view, bool sampleNamesOn, const Extras& extras);

/** "lang", "mode" and "page" on one line. */
juce::String request (const juce::var& page, const juce::String& language, const juce::String& mode);

/** The user's own song names, newest first, cut to the limits; `total` is how many qualified. */
juce::StringArray projectNames (const std::vector<DnaSongRef>& songs, std::int32_t& total);

/** The count line with the chosen folders' labels replaced, so that no folder name leaves. */
juce::String countLineWithoutFolder (const MusicDnaViewData& view);
} // namespace DnaSummaryPayload
