#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The top bar's pill that says project files are being read or the library is being
    updated, with a progress ring and a count, and keeps a short note after an update until it
    is cleared. Visible only while it has something to say. */
class ReadingProgressChip : public juce::Component
{
public:
    enum class ReadingKind { Folders, LibraryUpdate };
    enum class UpdateNote { None, Paused, Finished, Failed };
    enum class Form { Full, NumbersOnly, RingOnly };

    ReadingProgressChip();

    /** Called on a click while the chip shows something. */
    std::function<void()> onClick;

    /** Called whenever the chip turns visible or hidden (not on every update). */
    std::function<void()> onVisibilityChanged;

    void setReadingKind (ReadingKind);
    void setReading (bool reading);
    void setReadingProgress (int done, int total);
    void setUpdateNote (UpdateNote, int done, int total);
    void setForm (Form);

    /** The text the chip stands for (also shown by the import dialog). */
    juce::String progressText() const;
    juce::String progressTextForTest() const { return progressText(); }

    bool isReading() const noexcept { return reading; }
    UpdateNote getUpdateNote() const noexcept { return note; }

    /** The ring's share of a full turn, 0 to 1. */
    float ringFraction() const;

    /** What paint draws in place of a text (exposed for tests): the text, or empty. */
    juce::String shownText() const;

    /** True when paint would draw the note symbol instead of the text. */
    bool showsNoteSymbol() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void refreshVisibility();
    bool hasSomethingToSay() const { return reading || note != UpdateNote::None; }
    bool showsRing() const { return reading && total > 0 && form != Form::NumbersOnly; }
    juce::Rectangle<float> pillBounds() const;
    juce::Colour textColour() const;
    void paintNoteSymbol (juce::Graphics&, juce::Rectangle<float> pill) const;

    ReadingKind kind = ReadingKind::Folders;
    UpdateNote note = UpdateNote::None;
    Form form = Form::Full;
    int noteDone = 0, noteTotal = 0, done = 0, total = 0;
    bool reading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReadingProgressChip)
};
