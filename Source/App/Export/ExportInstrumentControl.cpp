/*
 * Keeps the instrument card of the export window in step with the target format, the installed
 * plugins and the remembered choice, and gives the runs the instrument to use. prepare comes
 * first, since it creates the VST3 and CLAP readers. What these readers learn in the background
 * leads to a refreshed list, after which the choice is set again so that its installed or checking
 * mark is right. A pick goes through choose, which remembers it per format family and ends in
 * finishChoice. Callbacks that may outlive the control test the alive token before touching it.
 */
#include "App/Export/ExportInstrumentControl.h"

#include "App/Export/ExportSoundChoice.h"
#include "App/Export/InstrumentProjectCounts.h"
#include "Core/PluginStates/StockInstruments.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/Clap/ClapDescriptorReader.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/Vst3/Vst3ClassIdProbe.h"
#include "Plugins/Vst3/Vst3VendorReader.h"
#include "UI/Export/ExportInstrumentList.h"

#include <algorithm>

namespace
{
using QueryHelpers::utf8;

// This leans on the numeric order of ExportFormat: 1 and 5 count as DAW formats, 0 and 6 do not.
// Reordering the enum changes the answer.
bool isDawFormat (ExportFormat format)
{
    return (int) format >= 1 && (int) format <= 5;
}

/** A stock identity counts only for the target that knows its key. */
bool stockKnown (const std::string& pluginId, const juce::String& targetKey)
{
    // The key is needed only as an output argument; what counts is whether the lookup succeeds.
    std::string key;
    return tonvik::stockInstrumentKey (pluginId, targetKey.toStdString(), key);
}
} // namespace

// Window, settings, scan and thread pool are held by reference and must outlive the control. The
// scan may still be empty here; one that arrives later is seen without being passed in again.
ExportInstrumentControl::ExportInstrumentControl (ExportWindow& w, AppConfig& c, std::optional<tonvik::InstalledPluginScan>& s,
                                                  juce::File data, juce::File database, juce::ThreadPool& pool,
                                                  std::function<void()> changed)
    : window (w), config (c), scan (s), dataFolder (std::move (data)), databaseFile (std::move (database)), countPool (pool),
      onChanged (std::move (changed))
{
}

ExportInstrumentControl::~ExportInstrumentControl()
{
    closing();
    // The list's callbacks lead back to this control, so an open list is closed along with it.
    if (listBox != nullptr)
        listBox->dismiss();
}

void ExportInstrumentControl::prepare()
{
    ExportInstrumentPicker::setSortMode (config.readText ("export_instrument_sort") == "most_used"
                                             ? ExportInstrumentPicker::SortMode::mostUsed
                                             : ExportInstrumentPicker::SortMode::alphabetic);
    // The callback is set on the picker class and not on an object, so it can outlast this
    // control. The expired token then keeps it from writing to settings that may be gone.
    ExportInstrumentPicker::setSortChangedCallback ([weak = std::weak_ptr<bool> (alive), &settings = config] (auto mode)
    {
        if (! weak.expired())
            settings.writeText ("export_instrument_sort",
                                mode == ExportInstrumentPicker::SortMode::mostUsed ? "most_used" : "alphabetic");
    });

    family = exportInstrumentFamily (window.format);
    vendors = std::make_unique<tonvik::Vst3VendorReader> (dataFolder.getChildFile ("vst3_vendors.tsv"), program());
    claps = std::make_unique<tonvik::ClapDescriptorReader> (dataFolder.getChildFile ("clap_descriptors.tsv"), program());
    reading.executable = program();
    reading.setOnEnded ([this, weak = std::weak_ptr<bool> (alive)]
    {
        if (! weak.expired() && onSettled)
            onSettled();
    });
    // Has to happen before showItems, which builds its rows from the scan.
    if (scan.has_value())
        appendClapInstruments (*scan, *claps);
    showItems();
    setCurrentChoice (rememberedChoice());
    window.instrumentCard().onChange = [this] { showList(); };
    // Lets the window make a pick without onChanged being called; a false result means that the
    // choice was not taken.
    window.chooseInstrumentSilently = [this, weak = std::weak_ptr<bool> (alive)] (int index)
    { return ! weak.expired() && chooseSilently (index); };

    // Once the window shows, the readers and the default-state read start from there.
    if (scan.has_value())
        juce::MessageManager::callAsync ([this, weak = std::weak_ptr<bool> (alive)]
        {
            if (! weak.expired())
                refresh();
        });
}

juce::File ExportInstrumentControl::program() const
{
    // An executable set from outside takes precedence over the running program.
    return executable != juce::File() ? executable : juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

std::vector<ExportInstrumentItem> ExportInstrumentControl::buildItems() const
{
    const auto target = exportTargetKey (window.format);
    // Before a scan exists, the target's own stock instruments are the only rows that can be
    // offered.
    if (! scan.has_value())
        return stockItems (target);
    return instrumentItems (*scan, family, vendors.get(), claps.get(), target, isClapTarget (window.format));
}

void ExportInstrumentControl::showItems()
{
    // The count job is given the rows that were just set, so a new list always needs a new count.
    window.instrumentCard().setItems (buildItems());
    readCounts();
}

void ExportInstrumentControl::readCounts()
{
    // Two guards are at work: the token tells the job whether the control still exists, while the
    // result goes straight to the window and therefore tests the window itself.
    readInstrumentProjectCounts (countPool, databaseFile, window.instrumentCard().getItems(),
                                 [weak = std::weak_ptr<bool> (alive)] { return ! weak.expired(); },
                                 [shown = juce::Component::SafePointer<ExportWindow> (&window)] (const std::vector<int>& counts)
                                 {
                                     if (shown == nullptr)
                                         return;
                                     shown->instrumentCard().setProjectCounts (counts);
                                     if (shown->onInstrumentCounts)
                                         shown->onInstrumentCounts (counts);
                                 });
}

tonvik::ExportInstrumentChoice ExportInstrumentControl::rememberedChoice() const
{
    // A choice made through this control outranks the stored one for the same family.
    const auto pick = taken.find (family);
    auto choice = pick != taken.end() ? pick->second : tonvik::loadExportInstrumentChoice (config, family.toStdString());
    // The CLAP choice is hidden for this target but not erased, so it comes back with a target
    // that takes CLAP.
    if (choice.format == "clap" && ! isClapTarget (window.format))
        return {};
    return choice;
}

void ExportInstrumentControl::remember (const tonvik::ExportInstrumentChoice& choice)
{
    tonvik::saveExportInstrumentChoice (config, choice, family.toStdString());
    auto& kept = taken[family];
    // Only the four identifying fields are kept and the others fall back to their defaults. An
    // empty choice leaves an empty entry, which still outranks the settings, so having no
    // instrument is remembered as well.
    kept = {};
    if (! choice.pluginId.empty())
    {
        kept.format = choice.format;
        kept.pluginId = choice.pluginId;
        kept.name = choice.name;
        kept.vendor = choice.vendor;
    }
}

void ExportInstrumentControl::setCurrentChoice (const tonvik::ExportInstrumentChoice& choice)
{
    auto& card = window.instrumentCard();
    // A stock instrument is shown only for a target that knows it. Otherwise the card shows no
    // choice, while the remembered one stays as it is.
    if (choice.pluginId.rfind ("stock:", 0) == 0)
    {
        if (stockKnown (choice.pluginId, exportTargetKey (window.format)))
            card.setChoice (utf8 (choice.pluginId), utf8 (choice.name), utf8 (choice.vendor), false);
        else
            card.setChoice ({}, {}, {}, false);
        return;
    }
    // Without a scan nothing is called missing. A CLAP choice not found while CLAP files are still
    // unread is shown as being checked; once they are read and it is still not found, the same
    // choice is shown as not installed.
    const auto notInstalled = ! choice.pluginId.empty() && scan.has_value()
                              && ! tonvik::installedInstrumentChoice (*scan, choice);
    const auto checking = notInstalled && beingChecked (choice);
    card.setChoice (utf8 (choice.pluginId), utf8 (choice.name), utf8 (choice.vendor), notInstalled && ! checking, checking);
}

// True while a CLAP choice is absent from the scan but could still turn up in an unread file. It
// turns false when the choice is found or no such file is left to read, so the wait has an end.
bool ExportInstrumentControl::beingChecked (const tonvik::ExportInstrumentChoice& choice) const
{
    if (claps == nullptr || ! scan.has_value() || ! isClapTarget (window.format) || choice.pluginId.rfind ("clap:", 0) != 0
        || tonvik::installedInstrumentChoice (*scan, choice))
        return false;
    // Which file holds an instrument is known only once that file is read.
    return std::any_of (scan->plugins.begin(), scan->plugins.end(), [this] (const tonvik::InstalledPlugin& plugin)
                        { return plugin.format == "clap" && plugin.id.empty() && claps->toRead (utf8 (plugin.path)); });
}

bool ExportInstrumentControl::checkingChoice() const
{
    return isDawFormat (window.format) && beingChecked (shownChoice (family));
}

// A run has to wait for either of two things: a CLAP choice whose presence is undecided, or a
// default state still being read. Formats outside the DAW range never wait.
bool ExportInstrumentControl::choicePending() const
{
    return checkingChoice() || (isDawFormat (window.format) && reading.isReading());
}

juce::String ExportInstrumentControl::selectedFormatFor (const juce::String& familyName) const
{
    const auto& card = window.instrumentCard();
    // The card is not asked for a format, so it is inferred: first from the id's prefix, then from
    // a CLAP row with the same id and name, and failing both the family name is used.
    if (card.shownPluginId().startsWith ("clap:"))
        return "clap";
    for (const auto& item : card.getItems())
        if (item.pluginId == card.shownPluginId() && item.name == card.shownName() && item.format == "clap")
            return "clap";
    return familyName;
}

void ExportInstrumentControl::formatChanged (ExportFormat format)
{
    // The family must change before the list and the choice are looked up with it. window.format
    // must already hold the new format by now, because buildItems and rememberedChoice read it
    // there and not from the argument.
    family = exportInstrumentFamily (format);
    if (window.onSoundFormatChanged)
        window.onSoundFormatChanged (format);
    showItems();
    readMissingVendors();
    readClapDescriptors();
    const auto choice = rememberedChoice();
    setCurrentChoice (choice);
    updateExportSoundAvailability (window, format, scan.has_value());
    reading.readIfNeeded (window, choice, scan, dataFolder);
    // Comes last, when list, choice and sound availability already belong to the new format.
    runPendingPluginSoundUse (window);
}

// A negative index clears the choice, the next indexes are the target's stock instruments, and the
// rest are plugin rows of the same list: with 3 stock instruments, index 2 is the last of them and
// index 3 the first plugin. False means that nothing new was remembered.
bool ExportInstrumentControl::choose (int index)
{
    auto& card = window.instrumentCard();
    const auto target = exportTargetKey (window.format);
    const auto& stock = tonvik::stockInstrumentsOf (target.toStdString());
    if (index < 0)
    {
        remember ({});
        card.setChoice ({}, {}, {}, false);
        reading.stop();
        card.setReading (false, false);
        finishChoice();
        return true;
    }
    if (index < (int) stock.size())
    {
        tonvik::ExportInstrumentChoice choice;
        choice.format = family.toStdString();
        choice.pluginId = tonvik::stockInstrumentId (target.toStdString(), stock[(size_t) index].key);
        choice.name = stock[(size_t) index].name;
        choice.vendor = stock[(size_t) index].vendor;
        remember (choice);
        setCurrentChoice (choice);
        // A stock instrument needs no default-state read, so one still going for the former plugin
        // is stopped and its mark removed from the card.
        reading.stop();
        card.setReading (false, false);
        finishChoice();
        return true;
    }

    // This is a copy on purpose: item refers into it and is still needed after setItems has
    // replaced the card's rows.
    const auto items = card.getItems();
    if (! scan.has_value() || index >= (int) items.size())
        return false;
    const auto& item = items[(size_t) index];
    const auto plugins = instrumentsOf (*scan, family, vendors.get(), claps.get(), isClapTarget (window.format));
    // A row holds no position in the scan, so the plugin is found again by path and name. For CLAP
    // the id must match too, since one file can contain several instruments.
    const auto found = std::find_if (plugins.begin(), plugins.end(), [&item] (const auto& p)
    {
        return juce::File (utf8 (p.path)) == juce::File (item.path) && utf8 (p.name) == item.name
               && (p.format != "clap" || utf8 (p.id) == item.pluginId);
    });
    if (found == plugins.end())
        return false;

    auto id = found->id;
    if (id.empty())
    {
        // The id shown on the card is reused if the card shows this very name and vendor and no
        // second instrument shares them. With two of the same name it could belong to either, so
        // it is left empty and the probe below decides for VST3.
        const auto sameName = std::count_if (plugins.begin(), plugins.end(), [&found] (const auto& p)
                                             { return p.name == found->name && p.vendor == found->vendor; });
        if (sameName == 1 && card.shownName() == utf8 (found->name) && card.shownVendor() == utf8 (found->vendor))
            id = card.shownPluginId().toStdString();
    }
    // Without its class identity a VST3 instrument cannot be remembered; a child asks its
    // factory, and the list marks the instrument when that fails.
    if (id.empty() && found->format == "vst3")
        id = tonvik::probeVst3PluginId (program(), found->path).toStdString();
    if (id.empty() && found->format == "vst3")
    {
        auto rebuilt = buildItems();
        for (auto& i : rebuilt)
            if (juce::File (i.path) == juce::File (item.path) && i.name == item.name)
                i.selectable = false;
        card.setItems (std::move (rebuilt));
        readCounts();
        return false;
    }
    // Other formats have no probe here, so without an identity the pick is refused and the list
    // stays as it was.
    if (id.empty())
        return false;

    tonvik::ExportInstrumentChoice choice;
    choice.format = found->format;
    choice.pluginId = id;
    choice.name = found->name;
    choice.vendor = found->vendor;
    remember (choice);
    auto rebuilt = buildItems();
    // The rebuilt row may still lack an id that was only just found; it is filled in so that the
    // row agrees with the choice set on the card below.
    for (auto& i : rebuilt)
        if (juce::File (i.path) == juce::File (item.path) && i.name == item.name)
            i.pluginId = utf8 (id);
    card.setItems (std::move (rebuilt));
    readCounts();
    setCurrentChoice (choice);
    reading.readIfNeeded (window, choice, scan, dataFolder);
    finishChoice();
    return true;
}

bool ExportInstrumentControl::chooseSilently (int index)
{
    // The setter restores the former value on every way out, including the early returns in
    // choose.
    const juce::ScopedValueSetter<bool> quiet (silent, true);
    return choose (index);
}

void ExportInstrumentControl::finishChoice()
{
    // The sound choice forgets its preset first, so that the run prepared next carries none.
    if (window.onInstrumentChanged)
        window.onInstrumentChanged();
    updateExportSoundAvailability (window, window.format, scan.has_value());
    // Comes last, so that a listener preparing a run finds the new choice complete. A silent pick
    // skips this call but not onInstrumentChanged above.
    if (! silent && onChanged)
        onChanged();
}

void ExportInstrumentControl::refresh()
{
    // While the window is hidden nothing is rebuilt, and the default-state and vendor reads are
    // stopped.
    if (! window.isVisible())
    {
        reading.stop();
        if (vendors != nullptr)
            vendors->cancel();
        return;
    }
    if (! scan.has_value())
        return;
    // Taken from the card and not from memory, so the rebuild keeps what the user sees. It must be
    // read before showItems, because the format is inferred partly from the current rows.
    auto choice = shownChoice (family);
    if (choice.format == "clap" && ! isClapTarget (window.format))
        choice = {};
    // A new scan lacks the instruments opened up from CLAP files; without them a CLAP choice
    // would count as not installed while every descriptor is cached and no reader reports.
    if (claps != nullptr)
        appendClapInstruments (*scan, *claps);
    showItems();
    readMissingVendors();
    readClapDescriptors();
    setCurrentChoice (choice);
    updateExportSoundAvailability (window, window.format, true);
    reading.readIfNeeded (window, choice, scan, dataFolder);
    if (isDawFormat (window.format) && onChanged)
        onChanged();
}

tonvik::ExportInstrumentChoice ExportInstrumentControl::shownChoice (const juce::String& familyName) const
{
    const auto& card = window.instrumentCard();
    tonvik::ExportInstrumentChoice choice;
    choice.format = selectedFormatFor (familyName).toStdString();
    choice.pluginId = card.shownPluginId().toStdString();
    choice.name = card.shownName().toStdString();
    choice.vendor = card.shownVendor().toStdString();
    return choice;
}

void ExportInstrumentControl::readMissingVendors()
{
    if (! scan.has_value() || family != "vst3" || ! isDawFormat (window.format) || vendors == nullptr)
        return;
    // Only files with a missing vendor or identity are asked, and a file holding several
    // instruments is listed once.
    juce::StringArray paths;
    for (const auto& plugin : instrumentsOf (*scan, family, vendors.get(), nullptr, false))
        if ((plugin.vendor.empty() || plugin.id.empty()) && ! plugin.path.empty())
            paths.addIfNotAlreadyThere (utf8 (plugin.path));
    vendors->start (paths, [this, weak = std::weak_ptr<bool> (alive)]
    {
        if (! weak.expired())
            vendorsRead();
    });
}

void ExportInstrumentControl::vendorsRead()
{
    // A switch to Logic Pro meanwhile leaves the VST3 facts for later.
    if (! scan.has_value() || family != "vst3")
        return;
    auto& card = window.instrumentCard();
    auto rebuilt = buildItems();
    const auto& shown = card.getItems();
    // The form of std::equal with both end iterators also compares the lengths, so an added or
    // removed row counts as a change.
    const auto sameList = std::equal (rebuilt.begin(), rebuilt.end(), shown.begin(), shown.end(), [] (const auto& a, const auto& b)
                                      { return a.path == b.path && a.name == b.name && a.format == b.format && a.pluginId == b.pluginId; });
    if (sameList)
    {
        // If the rows are the same, only the vendor texts are updated; the list is not replaced
        // and the projects are not counted again.
        juce::StringArray learned;
        for (const auto& item : rebuilt)
            learned.add (item.displayVendor);
        card.setDisplayVendors (learned);
        card.repaint();
        return;
    }
    // Must be read before setItems, since shownChoice searches the rows still on the card.
    const auto choice = shownChoice ("vst3");
    card.setItems (std::move (rebuilt));
    readCounts();
    setCurrentChoice (choice);
}

void ExportInstrumentControl::readClapDescriptors()
{
    if (! scan.has_value() || ! isClapTarget (window.format) || claps == nullptr)
        return;
    juce::StringArray paths;
    for (const auto& plugin : scan->plugins)
        if (plugin.format == "clap" && ! plugin.path.empty())
            paths.addIfNotAlreadyThere (utf8 (plugin.path));
    // The reader's completions may come after it is gone.
    claps->start (paths, [this, weak = std::weak_ptr<bool> (alive)]
    {
        if (! weak.expired())
            clapsRead();
    });
}

void ExportInstrumentControl::clapsRead()
{
    if (! window.isVisible() || ! scan.has_value())
        return;
    // The new instruments enter the scan first; only then can setCurrentChoice find the remembered
    // CLAP choice installed and end its checking state.
    appendClapInstruments (*scan, *claps);
    showItems();
    const auto choice = rememberedChoice();
    setCurrentChoice (choice);
    reading.readIfNeeded (window, choice, scan, dataFolder);
    // A run prepared while the file was read counted the CLAP choice as not installed.
    if (isDawFormat (window.format) && choice.pluginId.rfind ("clap:", 0) == 0 && onChanged)
        onChanged();
}

// Runs both when the window closes and from the destructor. The null tests cover a control that
// was never prepared.
void ExportInstrumentControl::closing()
{
    reading.stop();
    if (vendors != nullptr)
        vendors->cancel();
    if (claps != nullptr)
        claps->cancel();
}

void ExportInstrumentControl::showList()
{
    auto& card = window.instrumentCard();
    ExportInstrumentList::State state;
    state.pluginId = card.shownPluginId();
    state.name = card.shownName();
    state.vendor = card.shownVendor();
    state.defaultIsOsc = card.defaultIsOscillator();
    const std::weak_ptr<bool> weak = alive;
    auto list = std::make_unique<ExportInstrumentList> (
        card.getItems(), state,
        [this, weak] (int index)
        {
            // False tells the list that the pick was refused, for instance because a VST3 file
            // gave no identity; the box is then not dismissed.
            if (weak.expired() || ! choose (index))
                return false;
            if (listBox != nullptr)
                listBox->dismiss();
            return true;
        },
        [this, weak]
        {
            if (! weak.expired() && listBox != nullptr)
                listBox->dismiss();
        },
        [] {});
    list->setSize (360, 440);
    // The call-out box owns the list and deletes itself after being dismissed, so listBox serves
    // just to reach it while it is open.
    listBox = &juce::CallOutBox::launchAsynchronously (std::move (list), card.getScreenBounds(), nullptr);
}

// Gives a run its instrument, or an empty choice if the format is no DAW format, nothing is
// chosen, or the target cannot use the CLAP or stock instrument shown on the card.
tonvik::ExportInstrumentChoice ExportInstrumentControl::choiceFor (ExportFormat format) const
{
    if (! isDawFormat (format))
        return {};
    auto choice = shownChoice (exportInstrumentFamily (format));
    if (choice.format == "clap" && ! isClapTarget (format))
        return {};
    if (choice.pluginId.empty() && choice.name.empty())
        return {};
    if (choice.pluginId.rfind ("stock:", 0) == 0)
        return stockKnown (choice.pluginId, exportTargetKey (format)) ? choice : tonvik::ExportInstrumentChoice {};
    // The installed test needs an id to look up; without a scan it counts as not installed.
    if (! choice.pluginId.empty())
        choice = tonvik::exportInstrumentChoiceIfInstalled (choice, scan.has_value()
                                                                        && tonvik::installedInstrumentChoice (*scan, choice));
    // The sound is attached last, after the installed test has settled the instrument; stock
    // instruments have already returned above and carry none.
    attachExportSoundChoice (window, format, choice);
    return choice;
}
