#pragma once

#include "Plugins/ExportSounds/ExportSoundRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class PluginSoundList;

/** The component inside the sound list's viewport: the parent of the track rows, painting
    between them one 32 px head per project (open arrow, DAW badge, name with the search
    match, DAW name). A click on the head opens or closes the project; the badge and name
    open it in the Project library. Message thread only. */
class PluginSoundHeads : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    struct Head
    {
        std::int64_t projectId = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int nameWidth = 0;
        juce::Rectangle<int> bounds() const noexcept { return { x, y, width, height }; }
    };

    explicit PluginSoundHeads (PluginSoundList& list);

    /** Rebuilt by the list's layout, in display order. */
    std::vector<Head> heads;

    /** The room the project name may take in a head of the given width; 0 when below 1. */
    static int shownNameWidth (const ExportSoundProject&, int width);
    /** The name's width at 13 px bold, rounded up, plus 2. */
    static int nameWidth (const ExportSoundProject&);

    /** The project whose link (badge and name, or a whole head without tracks) holds the point. */
    std::int64_t projectAt (juce::Point<int>) const;
    /** A click at the point: the link opens the project, the rest opens or closes it. */
    void activateHead (const Head&, juce::Point<int>);
    /** The part of a head that opens the project. */
    juce::Rectangle<int> linkArea (const Head&) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;

private:
    void paintHead (juce::Graphics&, const Head&, const ExportSoundProject&) const;
    void hover (std::int64_t project);

    PluginSoundList& list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSoundHeads)
};
