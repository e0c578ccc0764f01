#include "UI/Widgets/FocusCycle.h"

namespace FocusCycle
{
bool tabWithin (juce::Component& container, bool forwards)
{
    jassert (container.isKeyboardFocusContainer());
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && container.isParentOf (focused))
    {
        // Inside a focus container the framework already wraps around.
        focused->moveKeyboardFocusToSibling (forwards);
        return true;
    }

    const auto all = juce::KeyboardFocusTraverser().getAllComponents (&container);
    if (all.empty())
        return false;
    // Stepping from the far end makes the framework report the move as a Tab move, which is
    // what shows the focus ring.
    auto* from = forwards ? all.back() : all.front();
    from->grabKeyboardFocus();
    if (all.size() > 1)
        from->moveKeyboardFocusToSibling (forwards);
    return true;
}
} // namespace FocusCycle
