/*
 * Finds the desktop window around a component and lays an overlay over it as a modal child.
 */
#include "UI/Widgets/Overlays/WindowOverlay.h"

namespace WindowOverlay
{
juce::Component* windowOf (juce::Component* anyComponent)
{
    if (anyComponent == nullptr)
        return nullptr;
    auto* top = anyComponent->getTopLevelComponent();
    // Components outside any window have a top-level component too, so being on the desktop
    // decides.
    return top != nullptr && top->isOnDesktop() ? top : nullptr;
}

void showModal (juce::Component& window, juce::Component* overlay)
{
    window.addAndMakeVisible (overlay);
    overlay->setBounds (window.getLocalBounds());
    overlay->toFront (true);
    overlay->enterModalState (true, nullptr, true);
    overlay->grabKeyboardFocus();
}
} // namespace WindowOverlay
