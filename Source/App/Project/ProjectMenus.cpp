/*
 * Decides which entries the menu of a project, a folder or the removed section has, purely from
 * the facts passed in, and turns such a list into a JUCE popup menu. The ids are the contract with
 * the code that runs a chosen entry, and their meaning depends on the state: id 1 opens a listed
 * project but puts a removed one back. A project menu requested under a folder also carries folder
 * entries, shifted by folderBase so that the two id ranges do not collide.
 */
#include "App/Project/ProjectMenus.h"

#include "ViewModel/ShownNumber.h"

namespace ProjectMenus
{
namespace
{
juce::String counted (const juce::String& text, int count)
{
    // COUNT is replaced after translation and with case taken into account, so a translated text
    // has to keep the word in capitals.
    return text.replace ("COUNT", ShownNumber::count (count));
}
} // namespace

Items projectMenu (const ProjectFacts& facts)
{
    if (facts.count <= 0)
        return {};

    if (facts.count >= 2)
    {
        if (facts.removed)
            return { { 1, counted (TRANS ("Put COUNT projects back in library"), facts.count) },
                     { 3, counted (TRANS ("Delete COUNT projects from database..."), facts.count) } };
        return { { 12, counted (TRANS ("Export COUNT projects"), facts.count), facts.exportIdle },
                 { 5, counted (TRANS ("Remove COUNT projects from library"), facts.count) } };
    }

    if (facts.removed)
        return { { 1, TRANS ("Put back in library") },
                 { 2, TRANS ("Show in folder") },
                 { 3, TRANS ("Delete from database...") } };

    Items items { { 1, TRANS ("Open") },
                  { 11, TRANS ("Open in DAW"), facts.fileExists },
                  { 2, TRANS ("Rename...") },
                  { 3, TRANS ("Read this project again") } };
    if (facts.underFolder)
        items.push_back ({ folderBase, TRANS ("Read folder again (finds new projects)") });
    // The empty braces make an Item with id 0, which toPopupMenu shows as a separator.
    items.insert (items.end(), { { 4, TRANS ("Show in folder") },
                                 { 10, TRANS ("Change location..."), facts.libraryIdle },
                                 { 12, TRANS ("Export"), facts.exportIdle },
                                 {},
                                 { 6, facts.favorite ? TRANS ("Remove from favorites") : TRANS ("Add to favorites") },
                                 { 7, TRANS ("Choose master file...") } });
    if (facts.hasChosenMaster)
        items.push_back ({ 8, TRANS ("Forget chosen master") });
    items.push_back ({ 5, TRANS ("Remove from library") });
    if (facts.underFolder)
    {
        items.push_back ({});
        // With full false this adds only the remove entry, as id 100 + 2 = 102; the read-again
        // entry, id 100, was already placed further up.
        const auto folder = folderItems (folderBase, false, facts.libraryIdle, facts.exportIdle);
        items.insert (items.end(), folder.begin(), folder.end());
    }
    return items;
}

Items folderItems (int base, bool full, bool libraryIdle, bool exportIdle)
{
    Items items;
    if (full)
        items = { { base, TRANS ("Read folder again (finds new projects)") },
                  { base + 1, TRANS ("Show in folder") },
                  { base + 4, TRANS ("Change location..."), libraryIdle },
                  { base + 5, TRANS ("Export"), exportIdle } };
    items.push_back ({ base + 2, TRANS ("Remove folder from library"), libraryIdle });
    return items;
}

Items removedSectionMenu()
{
    return { { 1, TRANS ("Delete all from database...") } };
}

juce::PopupMenu toPopupMenu (const Items& items)
{
    juce::PopupMenu menu;
    for (const auto& item : items)
    {
        if (item.isSeparator())
            menu.addSeparator();
        else
            menu.addItem (item.id, item.text, item.enabled);
    }
    return menu;
}
} // namespace ProjectMenus
