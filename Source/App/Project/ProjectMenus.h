#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The context menus of projects and folders as plain items, so that their identifiers,
    texts and enabled states are known without a window; `toPopupMenu` turns them into the
    menu that is shown. Texts are translated here. */
namespace ProjectMenus
{
/** One entry; an entry with id 0 is a separator. */
struct Item
{
    int id = 0;
    juce::String text;
    bool enabled = true;

    bool isSeparator() const noexcept { return id == 0; }
    bool operator== (const Item&) const = default;
};

using Items = std::vector<Item>;

/** The first folder item of a project menu; the folder items run as id - folderBase. */
constexpr int folderBase = 100;

/** What the project menu depends on, gathered by the controller. */
struct ProjectFacts
{
    int count = 0;
    /** The first project is not listed: the menu offers putting back and deleting. */
    bool removed = false;
    /** The projects were chosen under a folder entry of the tree. */
    bool underFolder = false;
    /** The first project's file is known and exists. */
    bool fileExists = false;
    bool favorite = false;
    bool hasChosenMaster = false;
    /** No scan runs or waits and no write is pending: a folder may change location or go. */
    bool libraryIdle = false;
    bool exportIdle = true;
};

Items projectMenu (const ProjectFacts& facts);

/** The items of a folder entry from `base` on: with `full` also reading again, showing the
    folder, changing its location and exporting it; removing it always. */
Items folderItems (int base, bool full, bool libraryIdle, bool exportIdle);

/** The removed section's one item, shown only when there is something to delete. */
Items removedSectionMenu();

juce::PopupMenu toPopupMenu (const Items& items);
} // namespace ProjectMenus
