// The Settings window, the shortcut editor and the guided tour of tonvik-viewshot: each shown by
// the main window's controller on a library file, as the program shows them, and described as JSON.
#pragma once

#include "App/MainContent.h"
#include "App/MainContentCommands.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Tour/TourFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/Settings/ShortcutsWindow.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikPaths.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/Settings/ShortcutList.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikToggle.h"
#include "UI/Widgets/Overlays/TourOverlay.h"

#include "tonvik-viewshot-bounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace viewshotsettings
{
/** The main window's controller on the library whose file is given. It plays on the offline
    device and opens nothing on the desktop, so a picture touches no sound card or browser. */
struct Program
{
    // The library is built from the folder alone and does not get the file's name, so open()
    // compares that name first. Members are initialised in the order they are declared below,
    // which puts `paths` ahead of the `library` that needs it.
    explicit Program (const juce::File& database) : paths (database.getParentDirectory()), library (paths), file (database) {}

    /** Empty once the controller runs; the reason otherwise. */
    juce::String open()
    {
        if (! file.existsAsFile() || file.getFileName() != "tonvik.db")
            return "not a library file: " + file.getFullPathName();
        // A failure here leaves `content` null, so a caller may use `content` only after an empty
        // return.
        if (const auto error = library.open(); error.isNotEmpty())
            return error;
        MainContent::Options options;
        // The factory builds a new list on each call, because the list owns its device types
        // through unique pointers that cannot be shared between calls. The offline type is its one
        // entry.
        options.audioDeviceTypes = []
        {
            AudioSetup::DeviceTypes types;
            types.push_back (std::make_unique<OfflineAudioDeviceType> (juce::StringArray { OfflineAudioDeviceType::defaultDeviceName }));
            return types;
        };
        options.launch = [] (const juce::StringArray&) { return false; };
        content = std::make_unique<MainContent> (library, false, options);
        return {};
    }

    // Destruction runs from the bottom up: `content` goes before the `library` it was created on,
    // and `library` before `paths`. Reordering these members would break that as well as the
    // construction.
    TonvikPaths paths;
    TonvikLibrary library;
    juce::File file;
    std::unique_ptr<MainContent> content;
};

/** What a row's control shows: a choice's item, a switch's state, a button's caption or a
    field's text. */
inline juce::String captionOf (const juce::Component* control)
{
    if (control == nullptr)
        return {};
    // The casts run from the specific widgets to the general ones. The toggle comes before
    // juce::Button so that a toggle which is also a button reads as "on" or "off" and not as its
    // caption.
    if (const auto* choice = dynamic_cast<const TonvikChoice*> (control))
        return choice->selectedText();
    if (const auto* toggle = dynamic_cast<const TonvikToggle*> (control))
        return toggle->getToggleState() ? "on" : "off";
    if (const auto* button = dynamic_cast<const juce::Button*> (control))
        return button->getButtonText();
    if (const auto* field = dynamic_cast<const juce::TextEditor*> (control))
        return field->getText();
    if (const auto* label = dynamic_cast<const juce::Label*> (control))
        return label->getText();
    if (const auto* slider = dynamic_cast<const juce::Slider*> (control))
        return juce::String (slider->getValue());
    return control->getTitle();
}

/** The visible rows under `root`, depth first, in the coordinates of `window`. */
inline void collectRows (juce::Component& root, juce::Component& window, juce::Array<juce::var>& rows)
{
    for (auto* child : root.getChildren())
    {
        // A hidden child takes its whole subtree out of the result, even rows whose own visible
        // flag is set.
        if (! child->isVisible())
            continue;
        if (auto* row = dynamic_cast<SettingRow*> (child))
        {
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("label", row->label());
            entry->setProperty ("explanation", row->explanation());
            entry->setProperty ("control", captionOf (row->control()));
            // JUCE counts a component as enabled only if its parents are too, so a control inside
            // a disabled row also reports false. A row without a control answers for itself.
            entry->setProperty ("enabled", row->control() != nullptr ? row->control()->isEnabled() : row->isEnabled());
            // Visible means the component's flag, not scrolled into view: a row further down the
            // page is still listed, with bounds that can lie outside the window.
            entry->setProperty ("bounds", boundsOf (window.getLocalArea (row, row->getLocalBounds())));
            rows.add (juce::var (entry));
            // A row is a leaf here: its control is already described, so its children are not
            // searched.
            continue;
        }
        collectRows (*child, window, rows);
    }
}

// Serves both windows. Texts and values are read by the same index, so the sidebar's two lists
// must run in parallel.
inline juce::var sidebarOf (const SettingsSidebar& sidebar, juce::Component& window)
{
    juce::Array<juce::var> items;
    for (int i = 0; i < sidebar.items().size(); ++i)
    {
        auto* item = new juce::DynamicObject();
        item->setProperty ("text", sidebar.items()[i]);
        item->setProperty ("value", sidebar.values()[i]);
        item->setProperty ("selected", sidebar.selected() == i);
        item->setProperty ("bounds", boundsOf (window.getLocalArea (&sidebar, sidebar.itemArea (i))));
        items.add (juce::var (item));
    }
    return items;
}

// Walks the shown page alone, so the caller has to switch pages before describing.
inline juce::var describe (SettingsWindow& window)
{
    auto& body = window.body();
    juce::Array<juce::var> rows;
    collectRows (body.page (body.shownPage()), window, rows);
    auto* shown = new juce::DynamicObject();
    shown->setProperty ("title", window.getName());
    shown->setProperty ("size", boundsOf (window.getLocalBounds()));
    shown->setProperty ("page", body.shownPage());
    shown->setProperty ("sidebar", sidebarOf (body.sidebar, window));
    shown->setProperty ("rows", rows);
    shown->setProperty ("body", boundsOf (window.getLocalArea (&body.viewport, body.viewport.getLocalBounds())));
    shown->setProperty ("scrolls", body.viewport.getVerticalScrollBar().isVisible());
    return juce::var (shown);
}

inline juce::var describe (ShortcutsWindow& window)
{
    auto& body = window.body();
    juce::Array<juce::var> rows;
    for (int i = 0; i < body.list.rowCount(); ++i)
    {
        const auto* row = body.list.row (i);
        // An index may have no row component or a hidden one. Both are left out, so a position in
        // the JSON array need not equal the list's index.
        if (row == nullptr || ! row->isVisible())
            continue;
        auto* entry = new juce::DynamicObject();
        const auto& record = row->record();
        entry->setProperty ("heading", record.heading);
        entry->setProperty ("name", record.name);
        // A command without a shortcut gets an empty array rather than a missing property.
        juce::Array<juce::var> keys;
        for (const auto& key : record.keys)
            keys.add (key);
        entry->setProperty ("keys", keys);
        entry->setProperty ("changed", record.differsFromDefaults);
        entry->setProperty ("bounds", boundsOf (window.getLocalArea (row, row->getLocalBounds())));
        rows.add (juce::var (entry));
    }
    auto* shown = new juce::DynamicObject();
    shown->setProperty ("title", window.getName());
    shown->setProperty ("size", boundsOf (window.getLocalBounds()));
    shown->setProperty ("sidebar", sidebarOf (body.sidebar, window));
    shown->setProperty ("search", boundsOf (window.getLocalArea (&body.searchField, body.searchField.getLocalBounds())));
    shown->setProperty ("rows", rows);
    return juce::var (shown);
}

inline juce::var describe (TourOverlay& overlay)
{
    auto* shown = new juce::DynamicObject();
    const auto index = overlay.currentStep();
    // Counts from 0, while the command line's --step counts from 1: `--step 3` is printed as step
    // 2.
    shown->setProperty ("step", index);
    shown->setProperty ("steps", overlay.stepCount());
    // Without a current step the texts, points and formats are left out, while the counts, bounds
    // and buttons are still written.
    if (index >= 0 && index < overlay.stepCount())
    {
        const auto& step = overlay.stepAt (index);
        shown->setProperty ("title", step.title);
        shown->setProperty ("body", step.body);
        shown->setProperty ("note", step.note);
        juce::Array<juce::var> points;
        for (const auto& [label, text] : step.points)
            points.add (juce::Array<juce::var> { label, text });
        shown->setProperty ("points", points);
        shown->setProperty ("formats", step.showFormats);
    }
    // Both rectangles go out unconverted, in the coordinates the overlay reports, so they fit the
    // picture as long as the overlay starts at its top left corner.
    shown->setProperty ("card", boundsOf (overlay.cardBounds()));
    shown->setProperty ("highlight", boundsOf (overlay.highlightBounds()));
    juce::Array<juce::var> buttons;
    for (auto* button : { &overlay.backButton(), &overlay.nextButton(), &overlay.skipButton() })
        if (button->isVisible())
            buttons.add (button->getButtonText());
    shown->setProperty ("buttons", buttons);
    return juce::var (shown);
}
} // namespace viewshotsettings
