#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The application-wide look-and-feel: the framework's own controls (menus, tooltips, text
    editors, combo boxes, sliders, alert windows, text buttons) in the palette, the one
    interface font, DAW badges and the shared icon paths. Installed once as the default for
    the whole run. */
class TonvikLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TonvikLookAndFeel();

    /** Registers the palette under the framework's colour identifiers. */
    void applyPalette();

    /** The one text font of the interface: `size` is the height in pixels. */
    static juce::Font font (float size, bool bold);

    /** The framework's typeface for the font, drawing the characters its family lacks from a
        family that has them (FallbackTypeface). */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** 12 px regular for a button exactly 28 px high, else the framework's default. */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    /** The framework's file chooser layout, with the box at its foot labelled "Name:" (it
        holds a file's or a folder's name; the framework says "file:" in folder choosers too)
        and moved right as far as the label needs to show whole. */
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    //==============================================================================
    // Table headers and call-out boxes.

    /** What a column's sort triangle shows. */
    enum class SortMark { None = 0, Ascending = 1, Descending = 2 };

    /** `background` with a one-pixel `outline` rule along the bottom. */
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;

    /** One column: press or hover fill, separator, label (centred or beside a filter button for
        a TonvikTableHeader's chosen columns) and the sort triangle of the sorted column. */
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    /** Shadow (made once into the cached image), `raised` body and `outlineStrong` border. */
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;

    /** A small triangle centred in the area: up for ascending, down otherwise; faint for None. */
    static void drawSortMark (juce::Graphics&, juce::Rectangle<int> area, SortMark);

    /** A rounded filter button with a funnel; filled with the accent while a filter is set.
        Draws nothing into an area less than one pixel wide or high. */
    static void drawTableHeaderFilterButton (juce::Graphics&, juce::Rectangle<int> area, bool active, bool hovered);

    //==============================================================================
    // DAW badges: a lower-case DAW key ("ableton", "reaper", ...) matched exactly.

    /** The badge's two-character code, or empty for an unknown key. */
    static juce::String dawBadgeCode (const juce::String& dawKey);

    /** The badge's colour, or transparent black for an unknown key. */
    static juce::Colour dawBadgeColour (const juce::String& dawKey);

    /** Paints one badge into the area; nothing for an unknown key. */
    static void drawDawBadge (juce::Graphics&, juce::Rectangle<float> area, const juce::String& dawKey,
                              float fontSize);

    //==============================================================================
    // Track meters.

    /** The level bar of a track's volume slider, from a faint grey at x0 to the bright
        accent at x1, along the line at y. */
    static juce::ColourGradient trackMeterGradient (float x0, float x1, float y);

    //==============================================================================
    // Icon outlines on a 14 px grid (origin top left); callers scale, move, stroke or fill.

    static juce::Path filterIcon();
    static juce::Path dnaIcon();
    static juce::Path exportIcon();
    static juce::Path exportUpIcon();

    /** Two four-pointed stars spanning x 0 to 12.5 and y -6.5 to 6.5; callers fill it. */
    static juce::Path sparkleIcon();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikLookAndFeel)
};
