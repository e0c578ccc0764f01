#pragma once

#include "MusicDna/DnaSendRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** What a description request would send, one line per piece of data under its section
    headings, every text wrapped in full; or one message instead. The owner sets the bounds
    from `heightForWidth`. Message thread. */
class MusicDnaSendTable : public juce::Component
{
public:
    MusicDnaSendTable() = default;

    /** Clears the message. */
    void setRows (std::vector<MusicDnaSendRow> rows);

    /** Removes the rows. */
    void setMessage (const juce::String& text);

    int rowHeight (const MusicDnaSendRow& row, int width) const;

    /** 40 with a message; else 8 above and below the rows. */
    int heightForWidth (int width) const;

    /** Lines the text needs at the table's 11-pt font in the width; at least 1. */
    static int linesFor (const juce::String& text, int width);

    const std::vector<MusicDnaSendRow>& shownRows() const noexcept { return rows; }
    const juce::String& shownMessage() const noexcept { return message; }

    void paint (juce::Graphics&) override;

private:
    std::vector<MusicDnaSendRow> rows;
    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaSendTable)
};
