/*
 * Shows the project rows in a JUCE table and turns clicks, sorting and column changes into the
 * owner's callbacks. setRows replaces the row vector and updates the list, which then asks Model
 * for its cells: plain ones are painted by ProjectRowPainter, while Name and Master get a NameCell
 * or MasterCell. Those two hold copies of their row and show new data only after the list has
 * refreshed them. The selection is remembered by uid, since row numbers lose their meaning with
 * each setRows; the settingRows and quietSelect flags tell selectedRowsChanged which changes come
 * from the code. Playback comes in through setPlayback, and a timer refreshes the cells while work
 * on the masters is open.
 */
#include "UI/Library/ProjectTable.h"

#include "UI/Library/LibraryWidths.h"
#include "UI/Library/ProjectRowPainter.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "ViewModel/ProjectListModel.h"

namespace
{
using Column = ProjectListModel::Column;

// Heights are in pixels; the refresh interval makes timerCallback run about five times a second
// while it is active.
constexpr int headerHeight = 30, rowHeight = 32, refreshMs = 200;

// The list's vertical scroll bar takes its room from the columns once the rows overflow.
constexpr int scrollBarRoom = 12;

// Width is the starting width and minimum the narrowest the user can drag to. The order of the
// entries below is the order the columns are added in, and fullTable adds up their widths.
struct ColumnSpec
{
    const char* title;
    int id, width, minimum;
};

// Titles are passed through the translation lookup where the columns are added. Name and DAW
// start wide enough for a version group's lead with its pill and for the long application
// names trackers and beta builds write, so the window's default width shows them whole;
// Version for a version with its build ("10.0.2 (3165.29)"), also in the Japanese font.
const ColumnSpec columnSpecs[] = {
    { "Master", Column::Master, 150, 40 },  { "Name", Column::Name, 320, 120 },
    { "Samples", Column::Samples, 70, 40 }, { "MIDI", Column::Midi, 70, 40 },
    { "Key", Column::Key, 80, 40 },         { "Tempo", Column::Tempo, 96, 40 },
    { "Time", Column::TimeSignature, 82, 36 }, { "Edited", Column::Edited, 110, 60 },
    { "DAW", Column::Daw, 190, 50 },        { "Plugins", Column::Plugins, 90, 60 },
    { "Version", Column::Version, 104, 40 }, { "Content", Column::Content, 160, 60 },
};

// Each title is a literal inside the lookup. A new column needs a case here as well as an entry in
// columnSpecs, or its header stays blank.
juce::String columnTitle (int id)
{
    switch (id)
    {
        case Column::Master:        return TRANS ("Master");
        case Column::Name:          return TRANS ("Name");
        case Column::Samples:       return TRANS ("Samples");
        case Column::Midi:          return TRANS ("MIDI");
        case Column::Key:           return TRANS ("Key");
        case Column::Tempo:         return TRANS ("Tempo");
        case Column::TimeSignature: return TRANS ("Time");
        case Column::Edited:        return TRANS ("Edited");
        case Column::Daw:           return TRANS ("DAW");
        case Column::Plugins:       return TRANS ("Plugins");
        case Column::Version:       return TRANS ("Version");
        case Column::Content:       return TRANS ("Content");
        default:                    return {};
    }
}

// The constructor uses this both for the header's own check and for each column's sortable flag,
// which keeps the two in step.
bool sortableColumn (int id)
{
    return id != Column::Master && id != Column::Content;
}

/** Makes the column visible and puts it right after the anchor, counted among the visible
    columns. */
void showRightAfter (juce::TableHeaderComponent& header, int columnId, int anchorId)
{
    // Has to come first: the indexes below count visible columns only, and a hidden one has none.
    header.setColumnVisible (columnId, true);
    // With the anchor hidden, the column is shown where it already stands.
    if (! header.isColumnVisible (anchorId))
        return;
    const int anchor = header.getIndexOfColumnId (anchorId, true);
    const int current = header.getIndexOfColumnId (columnId, true);
    // Moving takes the column out first, which shifts an anchor on its right one place down. Going
    // from 0 to behind an anchor at 2, the target is 2; going from 4 to behind an anchor at 1, it
    // is 2 as well.
    header.moveColumn (columnId, current < anchor ? anchor : anchor + 1);
}
} // namespace

//==============================================================================
class ProjectTable::Model : public juce::TableListBoxModel
{
public:
    explicit Model (ProjectTable& t) : table (t) {}

    int getNumRows() override { return (int) table.rows.size(); }

    void paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected) override
    {
        ProjectRowPainter::paintBackground (g, { 0, 0, width, height }, selected);
    }

    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool) override
    {
        // JUCE may ask for a row beyond the end of the list, so the index is checked before use.
        if (table.validRow (row))
            ProjectRowPainter::paintCell (g, columnId, { 0, 0, width, height }, table.rows[(size_t) row]);
    }

    juce::Component* refreshComponentForCell (int row, int columnId, bool, juce::Component* existing) override;

    void cellClicked (int row, int, const juce::MouseEvent& e) override
    {
        if (e.mods.isPopupMenu())
            table.showMenu (row, e.getScreenPosition());
    }

    void cellDoubleClicked (int row, int, const juce::MouseEvent&) override
    {
        table.openRow (row);
    }

    // Rows are not reordered here. The request goes to the header, and a new order takes effect
    // when setRows delivers it.
    void sortOrderChanged (int columnId, bool ascending) override
    {
        table.header().requestSort (columnId, ascending);
    }

    juce::String getCellTooltip (int row, int columnId) override
    {
        if (! table.validRow (row))
            return {};
        const auto& r = table.rows[(size_t) row];
        switch (columnId)
        {
            case Column::Name:    return r.available ? r.pathText : TRANS ("the file is missing") + "\n" + r.pathText;
            case Column::Key:     return r.keyTooltip;
            case Column::Edited:  return r.dateTooltip;
            // The cell shows just one of these two lines, so the tooltip gives both.
            case Column::Content: return r.contentText + "\n" + r.contentDetail;
            case Column::Plugins: return r.pluginsTooltip;
            default:              return {};
        }
    }

    void selectedRowsChanged (int lastRowSelected) override
    {
        // While setRows runs, the list's changes aren't the user's. Letting them through would
        // clear rememberedUid when its project is absent from the new rows, and report selections
        // nobody made.
        if (table.settingRows)
            return;
        // With several rows selected, only the one the list names as last is remembered and
        // reported; selectedUids gives them all.
        if (table.validRow (lastRowSelected))
        {
            table.rememberedUid = table.rows[(size_t) lastRowSelected].uid;
            if (table.onSelectionChanged)
                table.onSelectionChanged (table.rememberedUid);
            return;
        }
        table.rememberedUid.clear();
        // quietSelect holds back only the report of an emptied selection; a valid row is reported
        // above either way.
        if (! table.quietSelect && table.onSelectionChanged)
            table.onSelectionChanged ({});
    }

private:
    ProjectTable& table;
};

//==============================================================================
class ProjectTable::NameCell : public juce::Component
{
public:
    explicit NameCell (ProjectTable& t) : owner (t)
    {
        // Clicks go through to the list row, which selects, opens and shows the menu.
        setInterceptsMouseClicks (false, true);
        // The arrow still receives its own clicks, as the cell lets its children intercept them.
        // It stays hidden until setRow finds older versions.
        addChildComponent (arrow);
        arrow.onClick = [this]
        {
            // Asks for the opposite of the state in this cell's copy and changes nothing itself;
            // the arrow turns when a later setRow brings the new state.
            if (owner.onVersionsToggled)
                owner.onVersionsToggled (row.versionGroupId, ! row.versionGroupOpen);
        };
    }

    // The table reuses cells for other rows, so everything that depends on the row is set again
    // here, including the arrow's visibility and texts.
    void setRow (const ProjectRowView& newRow)
    {
        row = newRow;
        setTitle (row.nameText);
        arrow.setVisible (row.olderVersionCount > 0);
        const auto text = row.versionGroupOpen ? TRANS ("Hide older versions") : TRANS ("Show older versions");
        arrow.setTooltip (text);
        arrow.setTitle (text);
        arrow.open = row.versionGroupOpen;
        resized();
        repaint();
    }

    const ProjectRowView& shownRow() const noexcept { return row; }
    juce::Button& versionArrow() noexcept { return arrow; }

    void resized() override { arrow.setBounds (ProjectRowPainter::versionArrow (getLocalBounds())); }
    void paint (juce::Graphics& g) override { ProjectRowPainter::paintName (g, getLocalBounds(), row); }

private:
    struct Arrow : juce::Button
    {
        Arrow() : juce::Button ("versions")
        {
            // The arrow never takes the keyboard focus, so clicking it doesn't pull the focus away
            // from the list.
            setWantsKeyboardFocus (false);
            setMouseClickGrabsKeyboardFocus (false);
        }
        void paintButton (juce::Graphics& g, bool highlighted, bool) override
        {
            ProjectRowPainter::paintVersionArrow (g, getLocalBounds(), open, highlighted);
        }
        bool open = false;
    };

    ProjectTable& owner;
    ProjectRowView row;
    Arrow arrow;
};

//==============================================================================
class ProjectTable::MasterCell : public juce::Component,
                                 public juce::SettableTooltipClient
{
public:
    explicit MasterCell (ProjectTable& t) : owner (t) {}

    // Keeps the index beside the copy because selecting, opening and the menu work by row number.
    void setRow (ProjectRowView copy, int index)
    {
        row = std::move (copy);
        rowIndex = index;
        setTitle (row.previewShown ? TRANS ("Preview") : TRANS ("Master"));
        const auto& text = row.previewShown ? row.previewText : row.masterText;
        setDescription (text);
        setTooltip (text);
        repaint();
    }

    void paint (juce::Graphics& g) override
    {
        // The check for an empty uid keeps a row without one from showing as playing when nothing
        // plays.
        const bool playing = owner.playingUid.isNotEmpty() && owner.playingUid == row.uid;
        if (playing && row.previewShown)
        {
            // The status goes into a copy, so the row's own detail text is back once playback
            // ends.
            auto shown = row;
            shown.previewDetail = owner.playStatus;
            ProjectRowPainter::paintMaster (g, getLocalBounds(), shown, true, owner.playFraction);
            return;
        }
        // Only the playing row gets a fraction, and so a playhead.
        ProjectRowPainter::paintMaster (g, getLocalBounds(), row, playing, playing ? owner.playFraction : std::nullopt);
    }

    // This cell takes the mouse itself and the list row beneath sees nothing, so menu, selection
    // and opening are repeated here.
    void mouseUp (const juce::MouseEvent& e) override
    {
        if (e.mods.isPopupMenu())
        {
            owner.showMenu (rowIndex, e.getScreenPosition());
            return;
        }
        // The second release of a double click reports two clicks and is skipped; the first has
        // already acted as a single click by then. Releases after a drag do nothing.
        if (e.getNumberOfClicks() == 1 && ! e.mouseWasDraggedSinceMouseDown())
            click (e.getPosition());
    }

    void mouseDoubleClick (const juce::MouseEvent&) override
    {
        owner.openRow (rowIndex);
    }

    void click (juce::Point<int> position)
    {
        // The index may be out of date if the rows have shrunk since the last refresh.
        if (! owner.validRow (rowIndex))
            return;
        // Selects before checking for something to play, so a click on a row without a master
        // still selects it.
        owner.selectRow (rowIndex);
        if (! row.available || ! (row.masterFound || row.previewShown))
            return;

        const auto area = ProjectRowPainter::masterWaveArea (getLocalBounds());
        // Only x is compared, so a click just above or below the waveform seeks too.
        const bool inside = area.getWidth() > 0 && area.getHeight() > 0 && position.x >= area.getX()
                         && position.x < area.getRight();
        const double fraction = ClipPicture::fractionAt (area, position.x);
        const bool seekable = row.previewShown ? (row.previewPicture != nullptr && row.previewPicture->lengthTicks > 0)
                                               : ! row.masterWave.empty();
        if (seekable && inside)
        {
            if (owner.onSeekMaster)
                owner.onSeekMaster (row.uid, fraction);
            return;
        }
        // Reached from the button, the margins and cells without a waveform or preview picture.
        // The same call is made whether or not the row is playing; the receiver tells start from
        // stop.
        if (owner.onPlayMaster)
            owner.onPlayMaster (row.uid);
    }

    const ProjectRowView& shownRow() const noexcept { return row; }

private:
    ProjectTable& owner;
    ProjectRowView row;
    int rowIndex = -1;
};

// JUCE hands over the existing component, which must be either returned or deleted here. A null
// result makes the table paint the cell through paintCell instead.
juce::Component* ProjectTable::Model::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    if (! table.validRow (row) || (columnId != Column::Master && columnId != Column::Name))
    {
        delete existing;
        return nullptr;
    }

    if (columnId == Column::Name)
    {
        // The cast gives null both for no component and for one of another type; deleting a null
        // pointer is harmless.
        auto* cell = dynamic_cast<NameCell*> (existing);
        if (cell == nullptr)
        {
            delete existing;
            cell = new NameCell (table);
        }
        cell->setRow (table.rows[(size_t) row]);
        return cell;
    }

    auto* cell = dynamic_cast<MasterCell*> (existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new MasterCell (table);
    }
    // prepareMasterRow may fill in the copy; the table's own row stays as setRows delivered it.
    auto copy = table.rows[(size_t) row];
    // A true result starts the timer, whose updateContent leads back here, so the cell is prepared
    // again until masterWorkOpen reports no more work.
    if (table.prepareMasterRow && table.prepareMasterRow (copy))
        table.startTimer (refreshMs);
    cell->setRow (std::move (copy), row);
    return cell;
}

//==============================================================================
ProjectTable::ProjectTable()
    : model (std::make_unique<Model> (*this)),
      emptyMessage (TRANS ("No projects in this folder yet."))
{
    setTitle (TRANS ("Project list"));

    auto header = std::make_unique<TonvikTableHeader> (
        sortableColumn, TRANS ("Project list"),
        [this] (int columnId, bool ascending)
        {
            if (onSortChanged)
                onSortChanged (columnId, ascending);
        },
        [this] { layoutChanged(); },
        [] (int) { return juce::String(); },
        Column::Name);
    // The list takes ownership of the header further down; this plain pointer stays for later
    // access and is valid as long as the list keeps that header.
    tableHeader = header.get();
    tableHeader->setName (TRANS ("Project list"));

    constexpr int shared = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                         | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;
    for (const auto& c : columnSpecs)
        tableHeader->addColumn (columnTitle (c.id), c.id, c.width, c.minimum, 2000,
                                sortableColumn (c.id) ? shared | juce::TableHeaderComponent::sortable : shared);
    tableHeader->setSortColumnId (Column::Name, true);
    tableHeader->focusOn (Column::Name);
    tableHeader->updateTitle();

    list.setHeader (std::move (header));
    list.setHeaderHeight (headerHeight);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, Palette::background);
    list.setMultipleSelectionEnabled (true);
    list.setModel (model.get());
    addAndMakeVisible (list);
}

ProjectTable::~ProjectTable()
{
    // The list must let go of the model before the members are destroyed, whichever of the two
    // goes first.
    list.setModel (nullptr);
}

int ProjectTable::firstRowWithUid (const juce::String& uid) const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].uid == uid)
            return (int) i;
    return -1;
}

void ProjectTable::setRows (std::vector<ProjectRowView> newRows)
{
    // Stays set until the method returns, covering every selection change the list makes below.
    const juce::ScopedValueSetter<bool> setting (settingRows, true);
    rows = std::move (newRows);

    int remembered = -1;
    // Searches from the end, so of several rows with the same uid the last one is selected.
    if (rememberedUid.isNotEmpty())
        for (size_t i = rows.size(); i-- > 0;)
            if (rows[i].uid == rememberedUid)
            {
                remembered = (int) i;
                break;
            }

    // Comes after the rows are replaced, because the list asks for the new count and refreshes its
    // cells here, and before selecting, because the list accepts only rows it knows of.
    list.updateContent();
    // When the project is absent, the selection is emptied but rememberedUid stays, so a later
    // setRows that contains it selects it again. The list doesn't scroll in either case.
    if (remembered >= 0)
        list.selectRow (remembered, true, true);
    else
        list.deselectAllRows();
    // The list's height depends on whether there are rows, so the layout has to follow them.
    resized();
    repaint();
}

void ProjectTable::setEmptyMessage (const juce::String& message)
{
    emptyMessage = message;
    repaint();
}

void ProjectTable::setPlayback (const juce::String& uid, std::optional<double> fraction, const juce::String& status)
{
    if (uid.isEmpty() && playingUid.isEmpty())
        return;
    // Compared before playingUid is overwritten. On a change both the old and the new row need
    // painting, so the whole list is repainted; a mere step of the playhead repaints only the rows
    // with this uid.
    const bool changed = uid != playingUid;
    playingUid = uid;
    playFraction = fraction;
    playStatus = status;
    if (changed)
    {
        list.repaint();
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].uid == uid)
            list.repaintRow ((int) i);
}

// Gives the uids in row order, from ranges whose end is not included.
std::vector<juce::String> ProjectTable::selectedUids() const
{
    std::vector<juce::String> uids;
    const auto selected = list.getSelectedRows();
    for (int r = 0; r < selected.getNumRanges(); ++r)
    {
        const auto range = selected.getRange (r);
        for (int i = range.getStart(); i < range.getEnd(); ++i)
            if (validRow (i))
                uids.push_back (rows[(size_t) i].uid);
    }
    return uids;
}

// Follows the remembered uid, not the list, and gives -1 when that project isn't among the rows.
int ProjectTable::selectedRow() const
{
    return rememberedUid.isEmpty() ? -1 : firstRowWithUid (rememberedUid);
}

void ProjectTable::selectRow (int row)
{
    if (validRow (row))
        list.selectRow (row, true, true);
}

void ProjectTable::showRow (int row)
{
    if (validRow (row))
        list.scrollToEnsureRowIsOnscreen (row);
}

void ProjectTable::selectAllRows()
{
    // The last index is inclusive; without the check an empty table would ask for row -1.
    if (! rows.empty())
        list.selectRangeOfRows (0, (int) rows.size() - 1, true);
}

// An unknown uid leaves the selection as it is, whereas selectAndShowUid clears it.
void ProjectTable::selectUid (const juce::String& uid)
{
    const juce::ScopedValueSetter<bool> quiet (quietSelect, true);
    const int row = firstRowWithUid (uid);
    if (row >= 0)
        list.selectRow (row, true, true);
}

void ProjectTable::selectAndShowUid (const juce::String& uid)
{
    const juce::ScopedValueSetter<bool> quiet (quietSelect, true);
    const int row = firstRowWithUid (uid);
    if (row < 0)
    {
        list.deselectAllRows();
        // Cleared by hand because the list reports a deselection only if something was selected.
        // After a setRows without the remembered project nothing is, yet the uid is still held.
        rememberedUid.clear();
        return;
    }
    list.selectRow (row, true, true);
    list.scrollToEnsureRowIsOnscreen (row);
}

void ProjectTable::openRow (int row)
{
    if (validRow (row) && onOpenProject)
        onOpenProject (rows[(size_t) row].uid);
}

void ProjectTable::showMenu (int row, juce::Point<int> screenPoint)
{
    if (! validRow (row))
        return;
    // A row inside a multiple selection keeps that selection, so the menu acts on all of it; any
    // other row becomes the only one selected.
    if (! list.isRowSelected (row))
        list.selectRow (row, true, true);
    if (! onMenu)
        return;
    // The origin stands for no mouse position; the menu then opens at the centre of the row.
    if (screenPoint.isOrigin())
        screenPoint = list.localPointToGlobal (list.getRowPosition (row, true).getCentre());
    onMenu (selectedUids(), screenPoint);
}

// Header plus n rows: for 3 rows 30 + 3 * 32 = 126 px, cut off at the table's height. A negative n
// counts as 0.
juce::Rectangle<int> ProjectTable::topRowsBounds (int n) const
{
    return { 0, 0, getWidth(), juce::jmin (headerHeight + rowHeight * juce::jmax (n, 0), getHeight()) };
}

juce::String ProjectTable::layoutState() const
{
    return tableHeader->toString();
}

void ProjectTable::restoreLayout (const juce::String& layout)
{
    tableHeader->restoreLayout (layout, Column::Name);

    std::vector<int> saved;
    // The saved layout lists hidden columns too, so a missing id means the layout doesn't know the
    // column, not that the user hid it. Text that isn't XML leaves the list empty, and all three
    // columns below are placed.
    if (auto xml = juce::parseXML (layout))
        for (auto* child : xml->getChildIterator())
            saved.push_back (child->getIntAttribute ("id"));
    const auto has = [&saved] (int id) { return std::find (saved.begin(), saved.end(), id) != saved.end(); };

    if (! has (Column::Plugins))
        showRightAfter (*tableHeader, Column::Plugins, Column::Daw);
    // Samples goes before MIDI, which uses it as its anchor; together they give Name, Samples,
    // MIDI.
    if (! has (Column::Samples))
        showRightAfter (*tableHeader, Column::Samples, Column::Name);
    if (! has (Column::Midi))
        showRightAfter (*tableHeader, Column::Midi,
                        tableHeader->isColumnVisible (Column::Samples) ? Column::Samples : Column::Name);
}

int ProjectTable::sortColumn() const
{
    return tableHeader->getSortColumnId();
}

bool ProjectTable::sortAscending() const
{
    return tableHeader->isSortedForwards();
}

void ProjectTable::layoutChanged()
{
    if (onLayoutChanged)
        onLayoutChanged (layoutState());
}

// Reads the uid from the cell on screen, not from rows, and gives an empty string when the list
// has no Name cell for that row.
juce::String ProjectTable::uidShownInRow (int row) const
{
    if (auto* cell = dynamic_cast<NameCell*> (list.getCellComponent (Column::Name, row)))
        return cell->shownRow().uid;
    return {};
}

void ProjectTable::timerCallback()
{
    list.updateContent();
    list.repaint();
    // Checked after the refresh, so results that arrived with the last piece of work are still
    // shown, and a timer restarted by that refresh is stopped again. Without a callback it counts
    // as no work.
    if (! (masterWorkOpen && masterWorkOpen()))
        stopTimer();
}

void ProjectTable::resized()
{
    auto bounds = getLocalBounds();
    // An empty table shrinks the list to its header, which uncovers the area where paint writes
    // the message.
    if (rows.empty())
        bounds.setHeight (juce::jmin (getHeight(), headerHeight));
    list.setBounds (bounds);
}

void ProjectTable::paint (juce::Graphics& g)
{
    if (! rows.empty())
        return;
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (12.0f, false));
    g.drawFittedText (emptyMessage, { 0, headerHeight, getWidth(), juce::jmax (getHeight() - headerHeight, 0) },
                      juce::Justification::centred, 2);
}

int projectTableMinimumWidth() noexcept
{
    return 256;
}

int LibraryWidths::fullTable() noexcept
{
    int width = 0;
    for (const auto& c : columnSpecs)
        width += c.width;
    // The starting widths add up to 1522 px, and 12 px for the scroll bar make 1534. Widths the
    // user has changed don't count.
    return width + scrollBarRoom;
}
