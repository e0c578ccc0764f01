#pragma once

#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/X11AtomGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonvik::bench
{
/** The framework with the program's look, for benchmarks that paint views. */
struct GuiFramework
{
    GuiFramework() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    juce::ScopedJuceInitialiser_GUI juce;
    TonvikLookAndFeel lookAndFeel;
};

/** Made once and never ended: the framework's shutdown at exit would run after statics it
    needs are gone. */
inline GuiFramework& guiFramework()
{
    static GuiFramework* shared = []
    {
        ensureWindowManagerAtoms();
        return new GuiFramework();
    }();
    return *shared;
}
} // namespace tonvik::bench
