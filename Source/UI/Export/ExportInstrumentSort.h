#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** One instrument that MIDI tracks can receive in an export. */
struct ExportInstrumentItem
{
    juce::String name;
    /** May be empty. */
    juce::String vendor;
    /** The inventory's identifier, or "stock:DAW:KEY"; empty when none is known (then matched
        by name and vendor). */
    juce::String pluginId;
    /** The bundle; empty for stock instruments. */
    juce::String path;
    bool selectable = false;
    /** "vst3", "clap", "au" or "stock". */
    juce::String format;
    /** Learned later from the plugin's own file; shown when `vendor` is empty. */
    juce::String displayVendor;
    /** Library projects that use it; -1 while not counted. */
    int projectCount = -1;

    bool isStock() const { return format == "stock"; }
    const juce::String& shownVendor() const { return vendor.isNotEmpty() ? vendor : displayVendor; }
};

/** The order of the instrument list: one mode for the whole process, remembered by the owner
    through the changed callback. Message thread only. */
namespace ExportInstrumentSort
{
enum class SortMode { alphabetic = 0, mostUsed = 1 };

SortMode mode();
/** Raises nothing. */
void setMode (SortMode);
void setChangedCallback (std::function<void (SortMode)>);
/** Tells the changed callback the current mode. */
void notifyChanged();
/** Stock instruments first in their given order, then the rest by use (in most-used mode)
    and name; a stable order. */
std::vector<int> sortedIndices (const std::vector<ExportInstrumentItem>&, SortMode);
} // namespace ExportInstrumentSort

/** The shared operations of the instrument picker. */
struct ExportInstrumentPicker
{
    using SortMode = ExportInstrumentSort::SortMode;

    static SortMode sortMode() { return ExportInstrumentSort::mode(); }
    static void setSortMode (SortMode m) { ExportInstrumentSort::setMode (m); }
    static void setSortChangedCallback (std::function<void (SortMode)> c)
    {
        ExportInstrumentSort::setChangedCallback (std::move (c));
    }
    /** The name without a final ".vst3" in any letter case. */
    static juce::String displayName (const juce::String& name);
};
