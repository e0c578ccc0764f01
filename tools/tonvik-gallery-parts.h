#pragma once

// What every page of the gallery builds its samples with.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace galleryParts
{
/** A page that owns the parts it shows, for as long as it lives. */
class OwningPage : public juce::Component
{
protected:
    /** A new T made from args, shown on the page at the given bounds. */
    template <typename T, typename... Args>
    T& make (int x, int y, int w, int h, Args&&... args)
    {
        auto owned = std::make_unique<T> (std::forward<Args> (args)...);
        auto& ref = *owned;
        addAndMakeVisible (ref);
        ref.setBounds (x, y, w, h);
        owned_.push_back (std::move (owned));
        return ref;
    }

    std::vector<std::unique_ptr<juce::Component>> owned_;
};
} // namespace galleryParts
