#pragma once

#include "App/Export/InstrumentStateRead.h"
#include "Library/Places/AppConfig.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "UI/Export/ExportWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tonvik
{
class ClapDescriptorReader;
class Vst3VendorReader;
} // namespace tonvik

/** The export window's instrument card for one opening of the window: the instruments on offer
    with their project counts, the choice remembered per plugin family, the default-state read
    where the target needs it, and the choice each run takes. Message thread only. */
class ExportInstrumentControl
{
public:
    ExportInstrumentControl (ExportWindow& window, AppConfig& config, std::optional<tonvik::InstalledPluginScan>& scan,
                             juce::File dataFolder, juce::File databaseFile, juce::ThreadPool& countPool,
                             std::function<void()> onChanged);
    /** Stops the default-state read and the cache readers. */
    ~ExportInstrumentControl();

    /** Fills the card for the window's format and shows the remembered choice. */
    void prepare();
    void formatChanged (ExportFormat format);
    /** An item of the card's list, -1 for none; false when it cannot be taken. */
    bool choose (int index);
    /** As choose, without telling the owner. */
    bool chooseSilently (int index);
    /** Everything again for the window as it is now. */
    void refresh();
    void closing();
    /** Opens the searchable list over the card. */
    void showList();

    /** What a run of the format gives MIDI tracks; empty for the single files. */
    tonvik::ExportInstrumentChoice choiceFor (ExportFormat format) const;

    /** The card's choice is a CLAP instrument that the scan does not hold yet while the CLAP
        descriptor reader still has files of the scan to read, one of which may hold it: a run
        started now would count it as not installed. Ends with a call of the owner's change
        callback once the file that holds it, or the last file, is read. */
    bool checkingChoice() const;

    /** The choice is being checked, or the default state its target needs is being read: a run
        started now would go without the instrument. */
    bool choicePending() const;
    /** Called when a default-state read ends by itself; a check ends with the change callback. */
    std::function<void()> onSettled;

    /** "clap" when the shown choice is a CLAP instrument, else the family. */
    juce::String selectedFormatFor (const juce::String& family) const;
    const juce::String& currentFamily() const noexcept { return family; }
    InstrumentStateRead& stateRead() noexcept { return reading; }

    /** The program whose child modes learn vendors, descriptors, class ids and default states;
        this one unless set before prepare. */
    juce::File executable;

private:
    std::vector<ExportInstrumentItem> buildItems() const;
    void showItems();
    void readCounts();
    tonvik::ExportInstrumentChoice rememberedChoice() const;
    /** Saves the user's choice for the current family, and keeps it for this window. */
    void remember (const tonvik::ExportInstrumentChoice& choice);
    void setCurrentChoice (const tonvik::ExportInstrumentChoice& choice);
    /** A CLAP choice the scan lacks while the reader has CLAP files of the scan left to read. */
    bool beingChecked (const tonvik::ExportInstrumentChoice& choice) const;
    void finishChoice();
    /** The card's shown choice, as a plugin of the family or CLAP. */
    tonvik::ExportInstrumentChoice shownChoice (const juce::String& familyName) const;
    /** Asks the VST3 vendor reader about the listed instruments that lack a vendor or an identity. */
    void readMissingVendors();
    void vendorsRead();
    /** Asks the CLAP descriptor reader about every CLAP file of the scan, for a CLAP target. */
    void readClapDescriptors();
    void clapsRead();
    juce::File program() const;

    ExportWindow& window;
    AppConfig& config;
    std::optional<tonvik::InstalledPluginScan>& scan;
    const juce::File dataFolder, databaseFile;
    juce::ThreadPool& countPool;
    std::function<void()> onChanged;

    juce::String family { "vst3" };
    /** The choices taken in this window, by family: the settings' writes are queued, so that a
        reader finishing right after a pick would otherwise show the choice before it. */
    std::map<juce::String, tonvik::ExportInstrumentChoice> taken;
    bool silent = false;
    std::unique_ptr<tonvik::Vst3VendorReader> vendors;
    std::unique_ptr<tonvik::ClapDescriptorReader> claps;
    InstrumentStateRead reading;
    juce::Component::SafePointer<juce::CallOutBox> listBox;
    /** Expires with this object, so that posted counts come too late. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (ExportInstrumentControl)
};
