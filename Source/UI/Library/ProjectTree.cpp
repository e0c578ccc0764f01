/*
 * Turns lists of projects and folders into one flat list of entries and draws it as a scrolling
 * tree. Either setSections (collapsible, movable sections) or setRoots (plain headers with tempo
 * values) replaces the list, and sectionsMode records which one did. Both then run layoutRows,
 * updateScrollRange and repaint in that order, as the scroll range depends on the content height
 * and painting on both. Entry tops are stored in content coordinates; rowBounds, indexAt and paint
 * apply scrollPosition, truncated to whole pixels, so a click hits the row drawn there. The hover
 * row is kept as an index into the entries and is reset when they are replaced or scrolled.
 */
#include "UI/Library/ProjectTree.h"

#include "Library/Places/UpperCase.h"
#include "UI/Library/MissingDrive.h"
#include "UI/Library/ProjectRowPainter.h"
#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <optional>

namespace
{
// These are the section keys that may be moved, in the order used until setSectionOrder gives
// another. "earlier" and "removed" are not among them, so those two sections stay fixed at the
// end.
const char* const defaultOrder[] = { "all", "recent", "favorites", "folders" };
// Pixels scrolled per unit of wheel delta: a deltaY of 0.25 moves the content by 56 pixels.
constexpr double wheelStep = 224.0;

juce::Font valueFont() { return TonvikLookAndFeel::font (10.0f, false); }
juce::Font labelFont() { return TonvikLookAndFeel::font (12.0f, false); }
juce::Font headerFont() { return TonvikLookAndFeel::font (13.0f, true).withExtraKerningFactor (0.06f); }

juce::String lastPathComponent (juce::String path)
{
    // Trailing slashes go first, otherwise "/music/songs/" would give an empty name instead of
    // "songs". The length test leaves a lone "/" as it is.
    while (path.length() > 1 && path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);
    return path.fromLastOccurrenceOf ("/", false, false);
}

// Two spaces in a row separate a label from its fainter suffix: "Song  v2" has the head "Song" and
// the suffix "v2". Text without them is all head.
juce::String labelHead (const juce::String& text) { return text.upToFirstOccurrenceOf ("  ", false, false); }

juce::String labelSuffix (const juce::String& text)
{
    return text.contains ("  ") ? text.fromFirstOccurrenceOf ("  ", false, false) : juce::String();
}
} // namespace

ProjectTree::ProjectTree()
    : order (std::begin (defaultOrder), std::end (defaultOrder))
{
    // The title is what accessibility clients such as screen readers announce for the component.
    setTitle (TRANS ("All projects"));
    setWantsKeyboardFocus (true);
    scrollBar.setAutoHide (false);
    scrollBar.addListener (this);
    // Added hidden; updateScrollRange shows the bar once the content is taller than the component.
    addChildComponent (scrollBar);
}

ProjectTree::~ProjectTree()
{
    scrollBar.removeListener (this);
}

bool ProjectTree::isMovableSection (const juce::String& key)
{
    return std::find (std::begin (defaultOrder), std::end (defaultOrder), key) != std::end (defaultOrder);
}

//==============================================================================
ProjectTree::Entry ProjectTree::projectEntry (const ProjectRowView& row, int depth)
{
    // The key stays empty here, so setReadingTexts passes over ordinary project rows. addFolder
    // sets it afterwards for a project that stands in for its folder.
    Entry entry;
    entry.text = row.nameText;
    entry.uid = row.uid;
    entry.removed = row.removed;
    entry.favorite = row.favorite;
    entry.dawKey = row.sourceFormat;
    entry.depth = depth;
    entry.height = rowHeight;
    return entry;
}

void ProjectTree::addHeader (const juce::String& text, const juce::String& value, const juce::String& key,
                             bool collapsible, bool expanded)
{
    Entry entry;
    entry.text = text;
    entry.value = value;
    entry.key = key;
    entry.header = true;
    entry.collapsible = collapsible;
    // A header that cannot collapse is never marked expanded, whatever the caller passes.
    entry.expanded = collapsible && expanded;
    entry.height = headerHeight;
    entries.push_back (std::move (entry));
}

// Adds either one folder row, followed by its projects when open, or a single project row in its
// place. The mount places are looked up at the first missing folder and reused for later ones in
// the same setSections call, so a list without missing folders never asks the system for them.
void ProjectTree::addFolder (const Folder& folder, std::optional<MountPlaces>& places)
{
    auto name = lastPathComponent (folder.path);
    if (folder.missing)
    {
        if (! places)
            places = MountPlaces::ofThisSystem();
        // The test for an absolute path must come first: a path from another platform is not
        // absolute here, and juce::File expects an absolute one. Such a folder is reported as
        // being on a missing drive.
        const bool drive = ! juce::File::isAbsolutePath (folder.path) || isOnMissingDrive (juce::File (folder.path), *places);
        name << " (" << (drive ? TRANS ("drive missing") : TRANS ("folder missing")) << ")";
    }

    juce::String detail;
    // A read in progress wins over the date of the last one; with a readTime of 0 and no read
    // running, the detail stays empty.
    if (folder.reading)
        detail = folder.readingText;
    else if (folder.readTime != 0)
        detail = TRANS ("read DATE").replace ("DATE", juce::Time (folder.readTime).formatted ("%d.%m.%Y"));

    // A folder that holds just its one project gets no folder row. The project takes the folder's
    // depth, shows the reading text or read date as its value, and carries the folder path as key
    // so that setReadingTexts can still find it.
    if (folder.singleProject && folder.projects.size() == 1)
    {
        auto entry = projectEntry (folder.projects.front(), folder.depth + 1);
        entry.value = detail;
        entry.key = folder.path;
        entries.push_back (std::move (entry));
        return;
    }

    Entry entry;
    entry.text = name;
    entry.value = folder.reading ? folder.readingText : ShownNumber::count ((std::int64_t) folder.projects.size());
    entry.depth = folder.depth + 1;
    entry.folder = entry.collapsible = true;
    entry.key = folder.path;
    entry.expanded = folder.expanded;
    entry.detail = detail;
    entry.height = rowHeight;
    entries.push_back (std::move (entry));

    if (folder.expanded)
        for (const auto& project : folder.projects)
        {
            // Projects sit one level below their folder row: a folder of depth 0 has its row at
            // depth 1 and its projects at depth 2. The inFolder flag adds the guide line and a
            // little extra indent.
            auto row = projectEntry (project, folder.depth + 2);
            row.inFolder = true;
            entries.push_back (std::move (row));
        }
}

void ProjectTree::setSections (const std::vector<ProjectRowView>& all, const std::vector<ProjectRowView>& recent,
                               const std::vector<ProjectRowView>& favorites, const std::vector<Folder>& folders,
                               const std::vector<ProjectRowView>& earlier, const std::vector<ProjectRowView>& removed,
                               const juce::String& active, int totalCount, const std::set<juce::String>& expandedSections,
                               int shownCount)
{
    sectionsMode = true;
    activeSection = active;
    // The hover index refers to the old entries and would light up an unrelated row in the new
    // list.
    hover = -1;
    entries.clear();
    // The spare 8 covers up to six section headers and the favorites hint. Projects inside open
    // folders are not counted, so the vector may still grow.
    entries.reserve (all.size() + recent.size() + favorites.size() + earlier.size() + removed.size() + folders.size() + 8);

    // A negative shownCount means the size of the full list is used. With 12 shown and a total of
    // 40 the header reads "12 of 40"; with a total below 1 it reads just "12".
    const int shown = shownCount < 0 ? (int) all.size() : shownCount;
    const auto allValue = totalCount < 1 ? ShownNumber::count (shown)
                                         : withPlaceholders (TRANS ("COUNT of TOTAL"), { { "COUNT", ShownNumber::count (shown) },
                                                                                        { "TOTAL", ShownNumber::count (totalCount) } });
    auto open = [&expandedSections] (const char* key) { return expandedSections.count (key) > 0; };
    auto addRows = [this] (const std::vector<ProjectRowView>& rows)
    {
        for (const auto& row : rows)
            entries.push_back (projectEntry (row, 1));
    };

    std::optional<MountPlaces> places;
    // Sections follow the user's order. "recent" and "folders" are left out when they are empty,
    // while "all" and "favorites" keep their header even with nothing to list.
    for (const auto& key : order)
    {
        if (key == "all")
        {
            addHeader (TRANS ("All projects"), allValue, key, true, open ("all"));
            if (open ("all"))
                addRows (all);
        }
        else if (key == "recent" && ! recent.empty())
        {
            addHeader (TRANS ("Recent"), ShownNumber::count ((std::int64_t) recent.size()), key, true, open ("recent"));
            if (open ("recent"))
                addRows (recent);
        }
        else if (key == "favorites")
        {
            addHeader (TRANS ("Favorites"), ShownNumber::count ((std::int64_t) favorites.size()), key, true, open ("favorites"));
            if (open ("favorites"))
            {
                addRows (favorites);
                // An open but empty favorites section explains itself with a hint row, which
                // indexAt treats as no row at all.
                if (favorites.empty())
                {
                    Entry hint;
                    hint.text = TRANS ("Click the star next to a project to keep it here.");
                    hint.hint = true;
                    hint.depth = 1;
                    hint.height = hintHeight;
                    entries.push_back (std::move (hint));
                }
            }
        }
        else if (key == "folders" && ! folders.empty())
        {
            addHeader (TRANS ("Imported folders"), {}, key, true, open ("folders"));
            if (open ("folders"))
                for (const auto& folder : folders)
                    addFolder (folder, places);
        }
    }
    // The two fixed sections come after all movable ones. They cannot collapse, so their rows are
    // always listed.
    if (! earlier.empty())
    {
        addHeader (TRANS ("Imported earlier"), ShownNumber::count ((std::int64_t) earlier.size()), "earlier", false, false);
        addRows (earlier);
    }
    if (! removed.empty())
    {
        addHeader (TRANS ("Removed"), ShownNumber::count ((std::int64_t) removed.size()), "removed", false, false);
        // This must come before addRows, while the header is still the last entry.
        entries.back().removedSection = true;
        addRows (removed);
    }

    layoutRows();
    updateScrollRange();
    repaint();
}

// Updates the progress text in place while folders are being read, without rebuilding the list.
// Row heights do not depend on the text, so a repaint is enough and the scroll position and hover
// row survive.
void ProjectTree::setReadingTexts (const std::map<juce::String, juce::String>& textsByPath)
{
    for (auto& entry : entries)
    {
        // Headers keep their section name in the same key field that folder rows use for their
        // path, so they are skipped. What remains are folder rows and single projects standing in
        // for a folder.
        if (entry.header || entry.key.isEmpty() || (! entry.folder && entry.uid.isEmpty()))
            continue;
        const auto found = textsByPath.find (entry.key);
        if (found == textsByPath.end() || entry.value == found->second)
            continue;
        entry.value = found->second;
        // A folder row also shows its detail in the tooltip, so both texts must change together.
        if (entry.folder)
            entry.detail = found->second;
        repaint();
    }
}

// Accepts a saved order of any quality: unknown keys and repeats are dropped, and missing sections
// are appended in default order. For example { "folders", "x", "folders" } becomes folders, all,
// recent, favorites. The entries are not rebuilt here, so the new order shows after the next
// setSections.
void ProjectTree::setSectionOrder (const std::vector<juce::String>& keys)
{
    order.clear();
    for (const auto& key : keys)
        if (isMovableSection (key) && std::find (order.begin(), order.end(), key) == order.end())
            order.push_back (key);
    for (const auto* key : defaultOrder)
        if (std::find (order.begin(), order.end(), juce::String (key)) == order.end())
            order.emplace_back (key);
}

// Fills the tree in its plain form. Headers get no key and cannot collapse, so they have neither
// grip nor chevron, and project rows show their tempo where section rows may show a reading text.
void ProjectTree::setRoots (const juce::File& root, const std::vector<ProjectRowView>& rootList,
                            const std::vector<ProjectRowView>& otherList, const std::vector<ProjectRowView>& removedList)
{
    sectionsMode = false;
    rootFolder = root;
    rootRows = rootList;
    otherRows = otherList;
    removedRows = removedList;
    hover = -1;
    entries.clear();

    auto addRows = [this] (const std::vector<ProjectRowView>& rows, bool removed)
    {
        for (const auto& row : rows)
        {
            Entry entry;
            entry.text = ProjectRowPainter::nameCellText (row);
            entry.value = row.tempoText;
            entry.uid = row.uid;
            // Rows of the removed list count as removed even when their own flag is not set.
            entry.removed = removed || row.removed;
            entry.favorite = row.favorite;
            entry.depth = 1;
            entry.height = rowHeight;
            entries.push_back (std::move (entry));
        }
    };

    // A default-constructed File stands for no root folder; the root rows are then listed without
    // a header.
    if (root != juce::File())
        addHeader (root.getFileName(), ShownNumber::count ((std::int64_t) rootRows.size()), {}, false, false);
    addRows (rootRows, false);
    if (! otherRows.empty())
    {
        addHeader (TRANS ("Other folders"), ShownNumber::count ((std::int64_t) otherRows.size()), {}, false, false);
        addRows (otherRows, false);
    }
    if (! removedRows.empty())
    {
        addHeader (TRANS ("Removed"), ShownNumber::count ((std::int64_t) removedRows.size()), {}, false, false);
        // With an empty key, this flag is what lets paintRow choose the icon for the removed
        // section.
        entries.back().removedSection = true;
        addRows (removedRows, true);
    }

    layoutRows();
    updateScrollRange();
    repaint();
}

// Gives each entry its top and height from the top down, with a gap above every header but the
// first. The tops, and with them the bottoms, must ascend, because indexAt and paint find rows by
// binary search.
void ProjectTree::layoutRows()
{
    int y = firstRowTop;
    bool firstHeader = true;
    for (auto& entry : entries)
    {
        if (entry.header)
        {
            if (! firstHeader)
                y += headerGap;
            firstHeader = false;
        }
        entry.height = entry.header ? headerHeight : entry.hint ? hintHeight : rowHeight;
        entry.y = y;
        y += entry.height;
    }
    contentHeight = entries.empty() ? firstRowTop : entries.back().y + entries.back().height;
}

//==============================================================================
int ProjectTree::rowWidth() const
{
    // The bar takes width from the rows only while it is visible, so updateScrollRange has to run
    // before row bounds are used.
    return juce::jmax (0, getWidth() - (scrollBar.isVisible() ? scrollBarWidth : 0));
}

bool ProjectTree::hasBadge (const Entry& entry) const
{
    // Only setSections fills dawKey, and textArea reserves 28 pixels for exactly the rows this
    // accepts, so the two must agree with paintRow.
    return sectionsMode && ! entry.header && ! entry.folder && ! entry.hint
        && TonvikLookAndFeel::dawBadgeCode (entry.dawKey).isNotEmpty();
}

juce::Rectangle<int> ProjectTree::rowBounds (int index) const
{
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return {};
    const auto& entry = entries[(size_t) index];
    // The result is in component coordinates and may lie partly or wholly outside the visible
    // area.
    return { 0, entry.y - (int) scrollPosition, rowWidth(), entry.height };
}

juce::Rectangle<int> ProjectTree::valueArea (int index) const
{
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return {};
    const auto row = rowBounds (index);
    const auto& entry = entries[(size_t) index];
    // A minimum width of 42 lines up the left edges of short values, so their labels end at the
    // same place.
    const int width = juce::jmax (TextMeasure::width (entry.value, valueFont()) + 2, 42);
    const bool project = ! entry.header && ! entry.folder && ! entry.hint;
    // Room for the grip of a movable header, or the star of a project row.
    const int margin = entry.header && isMovableSection (entry.key) ? 22 : project && entry.value.isNotEmpty() ? starWidth : 10;
    // In a 300 pixel row, a movable header with a 60 pixel value gets width 62 and margin 22, so
    // the area starts at 300 - 22 - 62 = 216.
    return { row.getRight() - margin - width, row.getY(), width, row.getHeight() };
}

juce::Rectangle<int> ProjectTree::textArea (int index) const
{
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return {};
    const auto row = rowBounds (index);
    const auto& entry = entries[(size_t) index];
    int left = 0;
    // In sections mode a depth 1 row starts at 13 + 21 = 34, level with the header text. A project
    // inside a folder at depth 2 starts at 26 + 21 + 6 = 53, or at 81 with a badge.
    if (! sectionsMode)
        left = entry.depth * 13 + 8;
    else if (entry.header)
        left = 34;
    else
        left = juce::jmax (entry.depth, 1) * 13 + 21 + (entry.inFolder ? 6 : 0) + (hasBadge (entry) ? 28 : 0);
    // A hint has no value, so its text may use the space of the value column.
    const int right = entry.hint ? row.getRight() - 10 : valueArea (index).getX();
    return { row.getX() + left, row.getY(), juce::jmax (0, right - left), row.getHeight() };
}

juce::String ProjectTree::rowTextForTest (int index) const
{
    return juce::isPositiveAndBelow (index, (int) entries.size()) ? entries[(size_t) index].text : juce::String();
}

juce::String ProjectTree::rowValueForTest (int index) const
{
    return juce::isPositiveAndBelow (index, (int) entries.size()) ? entries[(size_t) index].value : juce::String();
}

// Returns -1 when the section has no header at present, as with an empty "recent";
// paintDragOverlay relies on that.
int ProjectTree::sectionRowForTest (const juce::String& key) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].header && entries[i].key == key)
            return (int) i;
    return -1;
}

//==============================================================================
void ProjectTree::resized()
{
    scrollBar.setBounds (getLocalBounds().removeFromRight (scrollBarWidth));
    updateScrollRange();
}

void ProjectTree::updateScrollRange()
{
    const int h = getHeight();
    const bool needed = contentHeight > h;
    // Visibility comes first because rowWidth depends on it.
    scrollBar.setVisible (needed);
    // The limits must be set before the current range, since the bar clamps the current range to
    // them. No notification is sent, so scrollBarMoved does not run for changes made here.
    scrollBar.setRangeLimits (0.0, (double) juce::jmax (h, contentHeight), juce::dontSendNotification);
    if (! needed)
        scrollPosition = 0.0;
    else
        scrollPosition = juce::jlimit (0.0, (double) (contentHeight - h), scrollPosition);
    scrollBar.setCurrentRange (scrollPosition, (double) h, juce::dontSendNotification);
}

void ProjectTree::setScrollPosition (double position)
{
    const double limit = juce::jmax (0, contentHeight - getHeight());
    scrollPosition = juce::jlimit (0.0, limit, position);
    scrollBar.setCurrentRangeStart (scrollPosition, juce::dontSendNotification);
    repaint();
}

void ProjectTree::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    scrollPosition = newRangeStart;
    // The rows have moved under a pointer that may be still, so the old hover row no longer holds
    // until the next mouse move.
    hover = -1;
    repaint();
}

void ProjectTree::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A hidden bar means that everything fits and there is nothing to scroll.
    if (! scrollBar.isVisible())
        return;
    setScrollPosition (scrollPosition - wheel.deltaY * wheelStep);
    hover = -1;
}

//==============================================================================
int ProjectTree::indexAt (juce::Point<int> point) const
{
    // Points over the visible scroll bar lie beyond rowWidth and hit no row.
    if (entries.empty() || point.x < 0 || point.x >= rowWidth())
        return -1;
    const int y = point.y + (int) scrollPosition;
    // Rows are in ascending order of their tops.
    const auto after = std::upper_bound (entries.begin(), entries.end(), y, [] (int v, const Entry& e) { return v < e.y; });
    // The point is above the first row.
    if (after == entries.begin())
        return -1;
    const auto& entry = *(after - 1);
    // The row found is the last one starting at or above y. The point can still lie below it, in
    // the gap before the next header or past the end of the list.
    if (y >= entry.y + entry.height || entry.hint)
        return -1;
    return (int) std::distance (entries.begin(), after - 1);
}

// Gives the folder row only when the point is at or right of folderNameLeft; a point further left
// on the same row gives -1, which tells the two parts of the row apart.
int ProjectTree::folderNameAt (juce::Point<int> point) const
{
    const int index = indexAt (point);
    return index >= 0 && entries[(size_t) index].folder && point.x >= folderNameLeft (entries[(size_t) index]) ? index : -1;
}

void ProjectTree::mouseMove (const juce::MouseEvent& e)
{
    const int index = indexAt (e.getPosition());
    // Repaints only when the pointer enters another row, not on every movement.
    if (index != hover)
    {
        hover = index;
        repaint();
    }
}

void ProjectTree::mouseExit (const juce::MouseEvent&)
{
    // During a drag the pointer may leave the component, and the hover row is kept until the drag
    // is over.
    if (dragging || hover < 0)
        return;
    hover = -1;
    repaint();
}

juce::MouseCursor ProjectTree::getMouseCursor()
{
    return indexAt (getMouseXYRelative()) >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

juce::String ProjectTree::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

// Only folder rows have a tooltip: the reading text or read date, if there is one, above the full
// path.
juce::String ProjectTree::tooltipAt (juce::Point<int> point) const
{
    const int index = indexAt (point);
    if (index < 0 || ! entries[(size_t) index].folder)
        return {};
    const auto& entry = entries[(size_t) index];
    return entry.detail.isEmpty() ? entry.key : entry.detail + "\n" + entry.key;
}

//==============================================================================
void ProjectTree::paint (juce::Graphics& g)
{
    g.fillAll (Palette::surface);

    const int top = (int) scrollPosition, bottom = top + getHeight();
    // Searches by bottom edge for the first row that reaches into the view, so a row cut off at
    // the top is still drawn. The loop ends at the first row starting below the view, which keeps
    // the cost to the visible rows.
    auto first = std::upper_bound (entries.begin(), entries.end(), top, [] (int v, const Entry& e) { return v < e.y + e.height; });
    for (auto it = first; it != entries.end() && it->y < bottom; ++it)
    {
        const int index = (int) std::distance (entries.begin(), it);
        paintRow (g, index, rowBounds (index));
    }

    // Drawn after the rows so that the floating header and the drop line lie on top of them.
    if (dragging)
        paintDragOverlay (g);

    g.setColour (Palette::outline);
    g.fillRect (getWidth() - 1, 0, 1, getHeight());
}

void ProjectTree::paintRow (juce::Graphics& g, int index, juce::Rectangle<int> row)
{
    const auto& entry = entries[(size_t) index];
    // The active key may name a section or hold a folder path. The test for an empty key matters
    // because the headers from setRoots have empty keys and would all match.
    const bool active = activeSection.isNotEmpty() && (entry.header || entry.folder) && entry.key == activeSection;
    // Follows the colour actually behind the row, because paintSectionIcon draws the inner details
    // of its icons in it.
    auto background = Palette::surface;
    if (isMarked (entry) || active)
    {
        background = Palette::accentTint;
        g.setColour (background);
        g.fillRect (row);
        g.setColour (Palette::accent);
        g.fillRect (row.withWidth (2));
    }
    else if (hover == index && clickable (entry))
    {
        // The wash is blended over the surface to get the resulting colour, while the fill below
        // uses the wash itself on the surface already painted.
        background = Palette::surface.overlaidWith (Palette::hoverWash);
        g.setColour (Palette::hoverWash);
        g.fillRect (row);
    }

    if (entry.inFolder)
    {
        g.setColour (Palette::outline);
        // At depth 2 the guide line stands at x = 40, left of the project text, which starts at 53
        // or later.
        g.fillRect (juce::jmax (entry.depth, 2) * 13 + 14, row.getY(), 1, row.getHeight());
    }

    const auto label = textArea (index);
    const float middle = (float) row.getCentreY();
    const bool project = ! entry.header && ! entry.folder && ! entry.hint;
    auto head = labelHead (entry.text);
    auto labelBox = label;

    if (entry.header)
    {
        paintSectionIcon (g, entry.removedSection ? juce::String ("removed") : entry.key,
                          { 8.0f, middle - 8.0f, 16.0f, 16.0f }, background);
        // The chevron fits between the icon, which ends at x = 24, and the header text at 34. It
        // points down when open and right when closed.
        if (entry.collapsible)
        {
            juce::Path chevron;
            if (entry.expanded)
            {
                chevron.startNewSubPath (26.0f, middle - 1.5f);
                chevron.lineTo (29.0f, middle + 1.5f);
                chevron.lineTo (32.0f, middle - 1.5f);
            }
            else
            {
                chevron.startNewSubPath (27.5f, middle - 3.0f);
                chevron.lineTo (30.5f, middle);
                chevron.lineTo (27.5f, middle + 3.0f);
            }
            g.setColour (Palette::textFaint);
            g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        if (sectionsMode && isMovableSection (entry.key) && hover == index)
        {
            g.setColour (Palette::textFaint);
            // The six dots of the grip run from 15 to 8 pixels before the right edge, inside the
            // 22 pixels that valueArea leaves free for movable headers.
            const int gripLeft = row.getRight() - 15;
            for (int column = 0; column < 2; ++column)
                for (int line = 0; line < 3; ++line)
                    g.fillRect ((float) (gripLeft + column * 5), middle - 4.0f + (float) line * 4.0f - 1.0f, 2.0f, 2.0f);
        }
        g.setFont (headerFont());
        g.setColour (Palette::text);
        g.drawFittedText (TonvikLocalisation::upperCase (head), label, juce::Justification::centredLeft, 1, 0.9f);
    }
    else if (entry.hint)
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::textFaint);
        g.drawFittedText (entry.text, label, juce::Justification::centredLeft, 2, 1.0f);
    }
    else
    {
        if (entry.folder && sectionsMode)
        {
            const auto icon = folderIconPath (entry.expanded);
            g.setColour (Palette::textSecondary);
            g.strokePath (icon, juce::PathStrokeType (1.1f),
                          juce::AffineTransform::scale (0.85f).translated ((float) label.getX(), middle - 6.8f));
            // Moves the name clear of the folder icon, which is drawn at the left of the same
            // label area.
            labelBox = label.withTrimmedLeft (19);
        }
        // The badge is 22 wide and starts 28 before the label, which leaves a gap of 6.
        if (hasBadge (entry))
            TonvikLookAndFeel::drawDawBadge (g, { (float) label.getX() - 28.0f, middle - 7.0f, 22.0f, 14.0f }, entry.dawKey, 9.0f);
        g.setFont (labelFont());
        g.setColour (Palette::textSecondary);
        g.drawFittedText (head, labelBox, juce::Justification::centredLeft, 1, 0.9f);

        if (const auto suffix = labelSuffix (entry.text); suffix.isNotEmpty())
        {
            // The head may have been squeezed or cut to fit, so its measured width is capped at
            // the box; the suffix then gets whatever is left after a gap of 8.
            const int used = juce::jmin (TextMeasure::width (head, labelFont()), labelBox.getWidth());
            g.setColour (Palette::textFaint);
            g.drawText (suffix, labelBox.withTrimmedLeft (used + 8), juce::Justification::centredLeft, true);
        }
    }

    // Favorites always show their star; other projects show a fainter one only under the pointer.
    if (project && (entry.favorite || hover == index))
    {
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.setColour (entry.favorite ? Palette::accent : Palette::textFaint);
        // The bytes are UTF-8 and need CharPointer_UTF8, as a juce::String built from a plain char
        // pointer expects ASCII.
        g.drawText (juce::String (juce::CharPointer_UTF8 (entry.favorite ? "\xe2\x98\x85" : "\xe2\x98\x86")),
                    row.withLeft (row.getRight() - starWidth), juce::Justification::centred, false);
    }

    if (entry.value.isNotEmpty())
    {
        g.setFont (valueFont());
        g.setColour (Palette::textFaint);
        g.drawText (entry.value, valueArea (index), juce::Justification::centredRight, false);
    }
}

// Shapes are drawn in a 16 by 16 box at the origin and moved into the area by one translation. A
// key without a shape here, such as "earlier", draws nothing.
void ProjectTree::paintSectionIcon (juce::Graphics& g, const juce::String& key, juce::Rectangle<float> area,
                                    juce::Colour background) const
{
    const auto place = juce::AffineTransform::translation (area.getX(), area.getY());
    juce::Path shape;
    g.setColour (Palette::text);
    if (key == "all")
    {
        shape.startNewSubPath (8.0f, 1.5f);
        shape.lineTo (15.0f, 7.5f);
        shape.lineTo (13.0f, 7.5f);
        shape.lineTo (13.0f, 14.5f);
        shape.lineTo (3.0f, 14.5f);
        shape.lineTo (3.0f, 7.5f);
        shape.lineTo (1.0f, 7.5f);
        shape.closeSubPath();
        g.fillPath (shape, place);
    }
    else if (key == "recent")
    {
        shape.addEllipse (1.5f, 1.5f, 13.0f, 13.0f);
        g.fillPath (shape, place);
        juce::Path hands;
        hands.startNewSubPath (8.0f, 4.5f);
        hands.lineTo (8.0f, 8.0f);
        hands.lineTo (10.5f, 9.5f);
        // The hands are drawn in the row's background colour, so they look cut out of the filled
        // disc on plain, hovered and marked rows alike.
        g.setColour (background);
        g.strokePath (hands, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), place);
    }
    else if (key == "favorites")
    {
        shape.addStar ({ 8.0f, 8.4f }, 5, 3.1f, 7.2f);
        g.fillPath (shape, place);
    }
    else if (key == "folders")
    {
        shape = folderIconPath (false);
        g.fillPath (shape, place);
        g.strokePath (shape, juce::PathStrokeType (1.35f), place);
    }
    else if (key == "removed")
    {
        shape.addRectangle (2.0f, 3.0f, 12.0f, 1.5f);
        shape.addRectangle (6.0f, 1.5f, 4.0f, 1.5f);
        shape.startNewSubPath (3.5f, 5.0f);
        shape.lineTo (12.5f, 5.0f);
        shape.lineTo (11.5f, 14.5f);
        shape.lineTo (4.5f, 14.5f);
        shape.closeSubPath();
        g.fillPath (shape, place);
        juce::Path lines;
        lines.startNewSubPath (6.7f, 7.0f);
        lines.lineTo (6.7f, 12.5f);
        lines.startNewSubPath (9.3f, 7.0f);
        lines.lineTo (9.3f, 12.5f);
        g.setColour (background);
        g.strokePath (lines, juce::PathStrokeType (1.1f), place);
    }
}

// Shows a section being dragged: its header is faded in place, a line marks where it would land,
// and a translucent copy follows the pointer.
void ProjectTree::paintDragOverlay (juce::Graphics& g)
{
    const int dragged = sectionRowForTest (draggedSection);
    if (dragged < 0)
        return;
    const auto row = rowBounds (dragged);
    g.setColour (Palette::surface.withAlpha (0.62f));
    g.fillRect (row);

    // The line goes to the top of the dropBefore header if there is one, else to the bottom of the
    // dropAfter header, else it stays under the dragged header itself.
    float lineY = (float) row.getBottom();
    if (const int before = sectionRowForTest (dropBefore); before >= 0)
        lineY = (float) rowBounds (before).getY();
    else if (const int after = sectionRowForTest (dropAfter); after >= 0)
        lineY = (float) rowBounds (after).getBottom();
    g.setColour (Palette::accent);
    g.fillRect (0.0f, lineY - 1.0f, (float) juce::jmax (0, getWidth() - 8), 2.0f);

    // The copy is centred on the pointer vertically and fixed at the left edge, so it moves only
    // up and down.
    const auto floating = juce::Rectangle<int> (0, dragPoint.y - row.getHeight() / 2, row.getWidth(), row.getHeight());
    g.setColour (Palette::raised.withAlpha (0.88f));
    g.fillRect (floating);
    g.setColour (Palette::outlineStrong);
    g.drawRect (floating, 1);
    g.setFont (headerFont());
    g.setColour (Palette::text);
    // The inset of 34 matches the header text in textArea, so the copy lines up with the real
    // headers.
    g.drawFittedText (TonvikLocalisation::upperCase (labelHead (entries[(size_t) dragged].text)), floating.withTrimmedLeft (34),
                      juce::Justification::centredLeft, 1, 0.9f);
}
