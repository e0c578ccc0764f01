#pragma once

#include "Support/MessagePump.h"

#include "UI/Widgets/TonvikDialog.h"

#include <vector>

namespace tonvik::test
{
/** The dialog cards shown over the component (a controller without a window hosts them). */
inline std::vector<TonvikDialog*> openCards (const juce::Component* host)
{
    std::vector<TonvikDialog*> found;
    if (host != nullptr)
        for (auto* child : host->getChildren())
            if (auto* card = dynamic_cast<TonvikDialog*> (child); card != nullptr && card->isVisible())
                found.push_back (card);
    return found;
}

/** The one open card, once it is there; null when none or several show. */
inline TonvikDialog* theOpenCard (const juce::Component* host)
{
    pumpMessagesUntil ([host] { return ! openCards (host).empty(); }, 5000);
    const auto open = openCards (host);
    return open.size() == 1 ? open.front() : nullptr;
}
} // namespace tonvik::test
