#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <functional>

/** Chooses the instrument clips are played with through the built-in General MIDI sound:
    guessed ("Auto"), the drum kit, or one of the 128 programs from a menu grouped by family. */
class InstrumentPicker : public TonvikButton
{
public:
    enum class Kind { Auto, Drums, Program };

    InstrumentPicker();

    /** Called after the choice changed through the menu or apply(). */
    std::function<void()> onChange;

    static int fixedWidth() { return 150; }

    Kind kind() const noexcept { return currentKind; }
    int program() const noexcept { return currentProgram; }

    /** Sets the choice and calls onChange, unless it equals the current one. The program is
        kept when the kind changes to Auto or Drums. */
    void apply (Kind kind, int program);
    void chooseForTest (Kind k, int p) { apply (k, p); }

    /** The menu: 1 Auto, 2 Drums, then sixteen family submenus with ids 100 + program. */
    juce::PopupMenu buildMenu() const;

    /** Applies a menu result: 0 nothing, 1 Auto, 2 Drums, r the program r - 100. */
    void applyMenuResult (int result);

    void clicked() override;

private:
    void updateLabel();

    Kind currentKind = Kind::Auto;
    int currentProgram = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentPicker)
};
