/*
 * A click opens a popup menu, whose chosen id arrives later and is turned into a kind and a
 * program by applyMenuResult(). That path and direct callers both end in apply(), the one place
 * that changes the choice, which then refreshes the caption and calls onChange. The ids given in
 * buildMenu() and read in applyMenuResult() have to stay in step.
 */
#include "UI/Widgets/InstrumentPicker.h"

#include "UI/Widgets/GeneralMidiNames.h"

InstrumentPicker::InstrumentPicker()
    : TonvikButton (TRANS ("Auto"), Tier::Secondary)
{
    setTitle (TRANS ("Instrument"));
    updateLabel();
}

void InstrumentPicker::apply (Kind k, int p)
{
    // The number counts only for Kind::Program: apply (Kind::Drums, 5) while Drums is chosen does
    // nothing, whatever the stored program is.
    if (k == Kind::Program ? (currentKind == Kind::Program && p == currentProgram) : k == currentKind)
        return;
    // Checked before any member changes, so a number outside 0 to 127 leaves the old choice
    // intact.
    if (k == Kind::Program && ! juce::isPositiveAndBelow (p, 128))
        return;
    currentKind = k;
    if (k == Kind::Program)
        currentProgram = p;
    updateLabel();
    if (onChange)
        onChange();
}

juce::PopupMenu InstrumentPicker::buildMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, TRANS ("Auto"), true, currentKind == Kind::Auto);
    menu.addItem (2, TRANS ("Drums"), true, currentKind == Kind::Drums);
    for (int family = 0; family < 16; ++family)
    {
        juce::PopupMenu sub;
        // Family 3 lists programs 24 to 31 under ids 124 to 131, clear of ids 1 and 2.
        for (int p = family * 8; p < family * 8 + 8; ++p)
            sub.addItem (100 + p, tonvikGm::instrumentLabel (p), true, currentKind == Kind::Program && p == currentProgram);
        menu.addSubMenu (tonvikGm::groupNames[family], sub);
    }
    return menu;
}

void InstrumentPicker::applyMenuResult (int result)
{
    if (result == 0)
        return;
    if (result == 1)
        apply (Kind::Auto, currentProgram);
    else if (result == 2)
        apply (Kind::Drums, currentProgram);
    else
        apply (Kind::Program, result - 100);
}

void InstrumentPicker::clicked()
{
    // The picker may be deleted while the menu is open; the callback then finds a null pointer.
    juce::Component::SafePointer<InstrumentPicker> self (this);
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [self] (int result)
    {
        if (self != nullptr)
            self->applyMenuResult (result);
    });
}

void InstrumentPicker::updateLabel()
{
    juce::String label;
    if (currentKind == Kind::Program)
        label = tonvikGm::instrumentLabel (currentProgram);
    else
        label = currentKind == Kind::Drums ? TRANS ("Drums") : TRANS ("Auto");

    setButtonText (label);
    const auto description = currentKind == Kind::Auto
        ? label + ": " + TRANS ("Guessed from the clip or track name, otherwise drums on the drum channel and piano elsewhere")
        : label;
    setTooltip (description);
    setDescription (description);
    repaint();
}
