#pragma once

#include "UI/Export/ExportFormatCatalog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The "Where to?" row: five DAW tiles and, apart on the right, the single-files tile. A click
    on an enabled tile picks its format; a disabled tile is faded and explains itself in its
    tooltip. Message thread only. */
class ExportFormatTiles : public juce::Component,
                          public juce::TooltipClient
{
public:
    ExportFormatTiles();

    std::function<void (ExportFormat)> onPick;

    /** Ignored for a disabled format; otherwise selects it and raises `onPick`, also when it
        already is the selected one. */
    void setFormat (ExportFormat);
    bool formatEnabled (ExportFormat) const;
    /** Leaves the selection alone: the window falls back itself. */
    void setEnabled (ExportFormat, bool on, const juce::String& reason);
    ExportFormat selectedFormat() const noexcept { return selected; }
    juce::Rectangle<int> tileBounds (ExportFormat) const;
    /** x of the line between the DAW row and the single-files tile. */
    int separatorX() const;

    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    /** The reason of the disabled tile at a point; empty elsewhere. */
    juce::String tooltipAt (juce::Point<int>) const;
    juce::String getTooltip() override;
    void paint (juce::Graphics&) override;

private:
    int tileWidth() const;

    ExportFormat selected = ExportFormat::midiAndAudio;
    std::array<bool, ExportFormatCatalog::count> enabled {};
    std::array<juce::String, ExportFormatCatalog::count> disabledReason;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportFormatTiles)
};
