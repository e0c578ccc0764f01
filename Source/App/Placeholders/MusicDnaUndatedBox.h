#pragma once

#include "MusicDna/DnaYearRows.h"
#include "UI/MusicDna/MusicDnaUndatedList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Stands in for the box of the "Years of your songs" dialog until it is built: it keeps the
    songs it is given, and the owner's year writer is called with what a test hands it. */
class MusicDnaUndatedBox : public juce::Component
{
public:
    explicit MusicDnaUndatedBox (std::vector<MusicDnaUndated> rows) : songs (std::move (rows)) { setSize (780, 300); }

    /** The year changes the user made, one request per song. */
    std::function<void (std::vector<YearRequest>)> onYears;

    void setSongs (std::vector<MusicDnaUndated> rows)
    {
        songs = std::move (rows);
        ++songsSet;
    }

    std::vector<MusicDnaUndated> songs;
    int songsSet = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaUndatedBox)
};
