#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "UI/Export/ExportFormatCatalog.h"
#include "UI/Export/ExportInstrumentSort.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace tonvik
{
class ClapDescriptorReader;
class Vst3VendorReader;
} // namespace tonvik

/** The instruments an export may give MIDI tracks, and how many library projects use each.
    Message thread, but for the count query, which runs on the caller's connection. */

/** "ableton", "reaper", "logic", "flstudio", or empty for the formats without stock instruments. */
juce::String exportTargetKey (ExportFormat format);
/** "au" for Logic Pro, else "vst3". */
juce::String exportInstrumentFamily (ExportFormat format);
/** REAPER, FL Studio and DAWproject take CLAP instruments. */
bool isClapTarget (ExportFormat format);

std::vector<ExportInstrumentItem> stockItems (const juce::String& targetKey);

/** The installed instruments of the family that run here and give sound; CLAP bundles are
    opened up into their instruments for a CLAP target. */
std::vector<tonvik::InstalledPlugin> instrumentsOf (const tonvik::InstalledPluginScan& scan, const juce::String& family,
                                                    const tonvik::Vst3VendorReader* vendorReader, const tonvik::ClapDescriptorReader* clapReader,
                                                    bool clapTarget);

/** The stock instruments first, then the installed ones. */
std::vector<ExportInstrumentItem> instrumentItems (const tonvik::InstalledPluginScan& scan, const juce::String& family,
                                                   const tonvik::Vst3VendorReader* vendorReader, const tonvik::ClapDescriptorReader* clapReader,
                                                   const juce::String& targetKey, bool clapTarget);

/** Adds each instrument inside a CLAP bundle of the scan as a plugin of its own, once. */
void appendClapInstruments (tonvik::InstalledPluginScan& scan, const tonvik::ClapDescriptorReader& clapReader);

/** One count per item, -1 for items that are not VST3 or CLAP; the error text, empty on success. */
juce::String loadInstrumentProjectCounts (TonvikDatabase& database, const std::vector<ExportInstrumentItem>& items,
                                          std::vector<int>& counts);

/** Counts on the pool's thread; only the newest request's counts reach `done`, and only while
    `alive` still answers true. */
void readInstrumentProjectCounts (juce::ThreadPool& pool, const juce::File& databaseFile, std::vector<ExportInstrumentItem> items,
                                  std::function<bool()> alive, std::function<void (const std::vector<int>&)> done);
