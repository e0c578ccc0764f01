#pragma once

#include "UI/Library/MissingDrive.h"
#include "ViewModel/ProjectRowView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

/** The column left of the project table: sections ("All projects", "Recent", "Favorites",
    "Imported folders", "Imported earlier", "Removed") with their projects and the imported
    folders, a selection with marks, a keyboard row that the owner's arrow-key commands move,
    and section headers that can be dragged into a new order. The owner rebuilds it with
    ready-made lists after every change and learns of every user action through a callback;
    the tree decides nothing about which project belongs where. Message thread only. */
class ProjectTree : public juce::Component,
                    public juce::TooltipClient,
                    private juce::ScrollBar::Listener
{
public:
    /** One row. */
    struct Entry
    {
        /** A part after the first double blank is drawn as a grey suffix. */
        juce::String text;
        /** Right-aligned small text: a count, reading progress or a date. */
        juce::String value;
        /** Project rows only. */
        juce::String uid;
        /** 0 for section headers. */
        int depth = 0;
        bool header = false;
        bool removedSection = false;
        /** A removed project's row. */
        bool removed = false;
        bool folder = false;
        bool collapsible = false;
        bool favorite = false;
        /** Headers: the section key; folder rows and single-project folders: the folder path. */
        juce::String key;
        /** Top in content coordinates, and height, in px. */
        int y = 0;
        int height = 0;
        /** A text-only row: not selectable, no hover. */
        bool hint = false;
        bool expanded = false;
        /** A project listed under an open folder. */
        bool inFolder = false;
        /** Folder rows: "read DATE" or the reading progress, for the tooltip. */
        juce::String detail;
        /** The project's DAW format key, for its badge. */
        juce::String dawKey;
    };

    /** One imported folder as the owner hands it in. */
    struct Folder
    {
        juce::String path;
        /** Milliseconds since 1970; 0 = never read. */
        juce::int64 readTime = 0;
        /** How many other imported folders contain this one. */
        int depth = 0;
        bool missing = false;
        bool reading = false;
        bool expanded = false;
        /** Shown while reading, e.g. "reading 3 / 10". */
        juce::String readingText;
        std::vector<ProjectRowView> projects;
        /** Show the folder's only project in its place. */
        bool singleProject = false;
    };

    ProjectTree();
    ~ProjectTree() override;

    // Every user action leaves through one of these; each is raised only if set.
    /** A live project row was chosen. */
    std::function<void (const juce::String& uid)> onProjectChosen;
    /** A header without a key was chosen, or "Removed" while onRemovedChosen is not set. */
    std::function<void()> onAllProjects;
    std::function<void (const juce::String& sectionKey)> onSectionChosen;
    /** A collapsible header is to open or close. */
    std::function<void (const juce::String& sectionKey)> onSectionToggled;
    /** A drag changed the section order: the whole new order. */
    std::function<void (const std::vector<juce::String>& keys)> onSectionOrderChanged;
    std::function<void (juce::Point<int> screenPoint)> onAllProjectsMenu;
    /** "Recent", "Favorites" or "Imported earlier" was right-clicked. */
    std::function<void (const juce::String& sectionKey, juce::Point<int> screenPoint)> onSectionMenu;
    std::function<void()> onRemovedChosen;
    std::function<void (juce::Point<int> screenPoint)> onRemovedMenu;
    std::function<void (const juce::String& uid)> onRemovedProjectChosen;
    /** Projects right-clicked; the folder key is the path of a single-project folder's row. */
    std::function<void (const std::vector<juce::String>& uids, const juce::String& folderKey, juce::Point<int> screenPoint)>
        onProjectMenu;
    std::function<void (const juce::String& path)> onFolderChosen;
    /** A folder is to open or close. */
    std::function<void (const juce::String& path)> onFolderToggled;
    std::function<void (const juce::String& path, juce::Point<int> screenPoint)> onFolderMenu;
    /** The star was clicked: the uid and the wanted state. */
    std::function<void (const juce::String& uid, bool favorite)> onFavoriteToggled;
    /** The keyboard row moved onto a live project. */
    std::function<void (const juce::String& uid)> onKeyRowProject;

    /** Rebuilds every row. A shownCount below 0 stands for the number of rows in `all`;
        `expandedSections` holds the keys of the open sections. */
    void setSections (const std::vector<ProjectRowView>& all, const std::vector<ProjectRowView>& recent,
                      const std::vector<ProjectRowView>& favorites, const std::vector<Folder>& folders,
                      const std::vector<ProjectRowView>& earlier, const std::vector<ProjectRowView>& removed,
                      const juce::String& activeSection, int totalCount, const std::set<juce::String>& expandedSections,
                      int shownCount);

    /** New progress texts of folders that read, by path, without rebuilding the rows; a path
        without a row is ignored. */
    void setReadingTexts (const std::map<juce::String, juce::String>& textsByPath);

    /** The order of the four movable sections; unknown and repeated keys are dropped and the
        missing ones follow in their first order. Takes effect at the next setSections. */
    void setSectionOrder (const std::vector<juce::String>& keys);
    const std::vector<juce::String>& sectionOrder() const noexcept { return order; }

    /** A plain listing: the root folder's projects, other folders' and removed ones. */
    void setRoots (const juce::File& rootFolder, const std::vector<ProjectRowView>& rootRows,
                   const std::vector<ProjectRowView>& otherRows, const std::vector<ProjectRowView>& removedRows);

    juce::Rectangle<int> rowBounds (int index) const;
    juce::Rectangle<int> textArea (int index) const;
    juce::Rectangle<int> valueArea (int index) const;

    //==============================================================================
    // Selection and marks.

    /** The selection becomes that one project (none for an empty uid), which also becomes
        the keyboard row; raises nothing. */
    void setSelectedUid (const juce::String& uid);
    void setSelectedUids (const std::vector<juce::String>& uids);
    juce::String selectedUidForTest() const;
    /** The uids of the rows that show as marked, in row order, each once. */
    std::vector<juce::String> markedUids() const;

    //==============================================================================
    // The keyboard row, moved by the owner's commands while the tree has the focus.

    /** Steps the keyboard row over hint rows and activates the row it lands on; false when
        it would leave the list or stay. */
    bool moveKeyRow (int delta);
    void activateKeyRow (int index);
    /** Scrolls the keyboard row into view. */
    void showKeyRow();
    /** Closes the keyboard row; whether it was open. */
    bool collapseKeyRow();
    /** Opens the keyboard row; whether it did. */
    bool expandKeyRow();
    /** The keyboard row's uid when it is a live project, else empty. */
    juce::String keyRowUid() const;
    int keyRowForTest() const { return keyRow(); }

    //==============================================================================
    // Hit tests.

    /** The row under the point; -1 for hint rows, outside the rows or over the scroll bar. */
    int indexAt (juce::Point<int>) const;
    static bool clickable (const Entry& entry) { return ! entry.hint; }
    /** Where a folder row's name starts. */
    static int folderNameLeft (const Entry& entry) { return juce::jmax (entry.depth, 1) * 13 + 40; }
    /** The folder row whose name lies under the point, or -1. */
    int folderNameAt (juce::Point<int>) const;

    /** A click at a point as if by the mouse, without modifiers; `popup` for the menu button. */
    void clickAtForTest (juce::Point<int>, bool popup);
    /** As a click with these modifiers. */
    void clickAtForTest (juce::Point<int>, bool popup, juce::ModifierKeys);

    int rowCountForTest() const { return (int) entries.size(); }
    const Entry& entryForTest (int index) const { return entries[(size_t) index]; }
    juce::Rectangle<int> rowBoundsForTest (int index) const { return rowBounds (index); }
    juce::String rowTextForTest (int index) const;
    juce::String rowValueForTest (int index) const;
    /** The header with that key, or -1. */
    int sectionRowForTest (const juce::String& key) const;
    juce::Rectangle<int> textAreaForTest (int index) const { return textArea (index); }
    juce::Rectangle<int> valueAreaForTest (int index) const { return valueArea (index); }
    double scrollPositionForTest() const { return scrollPosition; }
    int contentHeightForTest() const { return contentHeight; }
    bool isScrollBarShownForTest() const { return scrollBar.isVisible(); }
    bool isDraggingForTest() const { return dragging; }
    const juce::String& dropBeforeForTest() const { return dropBefore; }
    const juce::String& dropAfterForTest() const { return dropAfter; }
    int hoverForTest() const { return hover; }
    bool rowMarkedForTest (int index) const { return isMarked (entries[(size_t) index]); }
    /** Over a folder row: its detail, a line break and its path; else empty. */
    juce::String tooltipAt (juce::Point<int>) const;

    static constexpr int firstRowTop = 10, headerHeight = 30, hintHeight = 38, rowHeight = 22, headerGap = 8;
    static constexpr int scrollBarWidth = 8, starWidth = 26;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    juce::String getTooltip() override;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    // Building and geometry.
    static Entry projectEntry (const ProjectRowView& row, int depth);
    void addHeader (const juce::String& text, const juce::String& value, const juce::String& key, bool collapsible,
                    bool expanded);
    void addFolder (const Folder& folder, std::optional<MountPlaces>& places);
    void layoutRows();
    void updateScrollRange();
    void setScrollPosition (double);
    int rowWidth() const;
    bool hasBadge (const Entry&) const;
    static bool isMovableSection (const juce::String& key);

    // Interaction.
    static juce::String identityOf (const Entry&);
    bool isMarked (const Entry&) const;
    bool isPlainProject (const Entry&) const;
    int keyRow() const;
    void setKeyRow (int index);
    void handleClick (juce::Point<int>, bool popup, juce::Point<int> screenPoint, juce::ModifierKeys);
    void chooseHeader (const Entry&, bool popup, juce::Point<int> screenPoint);
    void chooseProject (const Entry&);
    void changeMarks (int clicked, int anchor, juce::ModifierKeys);
    void updateDropPlace();
    void finishSectionDrag();
    void clearDrag();

    // Painting.
    void paintRow (juce::Graphics&, int index, juce::Rectangle<int> bounds);
    void paintSectionIcon (juce::Graphics&, const juce::String& key, juce::Rectangle<float> area, juce::Colour background) const;
    void paintDragOverlay (juce::Graphics&);

    std::vector<Entry> entries;
    std::vector<juce::String> order;
    bool sectionsMode = false;
    juce::String activeSection;
    juce::File rootFolder;
    std::vector<ProjectRowView> rootRows, otherRows, removedRows;
    int hover = -1;
    int contentHeight = firstRowTop;
    double scrollPosition = 0.0;
    juce::ScrollBar scrollBar { true };

    std::set<juce::String> selectedUids;
    bool selectionRemoved = false;
    juce::String keyIdentity;
    int keyIndex = -1;
    juce::String pressedSection, draggedSection, dropBefore, dropAfter;
    juce::Point<int> pressPoint, dragPoint;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectTree)
};
