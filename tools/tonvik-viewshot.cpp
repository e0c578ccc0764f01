// Takes a picture of a view filled from a library file, for looking at the views and for the
// screenshot tests. Not part of the product.
//   tonvik-viewshot --table DB --out FILE.png
// --table opens a 1280 x 800 window with the project table, fills it from the library DB
// through the project list model (Name ascending, no plugin or MIDI counts, no master look-up,
// the first row selected), writes the window's picture to FILE.png and prints on stdout one
// JSON object with what the table shows: its columns (id, title, x, width) in display order,
// each row's cell texts by column id, and the empty message when there are no rows.
// Exit code 0 when the picture was written, 1 when the library or the picture failed, 2 for
// wrong arguments. Texts use "DejaVu Sans", so pictures do not depend on the installed fonts.

#include "Library/ProjectListQuery.h"
#include "Library/TonvikDatabase.h"
#include "UI/Library/ProjectRowPainter.h"
#include "UI/Library/ProjectTable.h"
#include "UI/Look/InterfaceFont.h"
#include "UI/Look/Palette.h"
#include "UI/Look/TonvikLookAndFeel.h"
#include "UI/X11AtomGuard.h"
#include "ViewModel/ProjectListModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int exitWritten = 0, exitFailed = 1, exitUsage = 2;
constexpr int screenWidth = 1280, screenHeight = 800;

struct Arguments
{
    juce::String table, out;
};

std::optional<Arguments> parse (int argc, char** argv)
{
    Arguments parsed;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (juce::CharPointer_UTF8 (argv[i]));
        if (i + 1 >= argc)
            return std::nullopt;
        const juce::String value (juce::CharPointer_UTF8 (argv[++i]));
        if (argument == "--table")
            parsed.table = value;
        else if (argument == "--out")
            parsed.out = value;
        else
            return std::nullopt;
    }
    if (parsed.table.isEmpty() || parsed.out.isEmpty())
        return std::nullopt;
    return parsed;
}

juce::File fileOf (const juce::String& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}

/** The window's content: the palette's background under the view. */
struct Screen : juce::Component
{
    explicit Screen (juce::Component& shownView) : view (shownView)
    {
        setOpaque (true);
        addAndMakeVisible (view);
        setSize (screenWidth, screenHeight);
    }
    void resized() override { view.setBounds (getLocalBounds()); }
    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }

    juce::Component& view;
};

juce::var describe (ProjectTable& table)
{
    auto* result = new juce::DynamicObject();
    auto& header = table.header();
    juce::Array<juce::var> columns;
    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        auto* column = new juce::DynamicObject();
        column->setProperty ("id", id);
        column->setProperty ("title", header.getColumnName (id));
        column->setProperty ("x", header.getColumnPosition (i).getX());
        column->setProperty ("width", header.getColumnWidth (id));
        columns.add (juce::var (column));
    }
    result->setProperty ("columns", columns);

    juce::Array<juce::var> rows;
    for (const auto& row : table.shownRows())
    {
        auto* cells = new juce::DynamicObject();
        cells->setProperty ("uid", row.uid);
        cells->setProperty (juce::String ((int) ProjectListModel::Name), ProjectRowPainter::nameCellText (row));
        for (int id = ProjectListModel::Key; id <= ProjectListModel::Midi; ++id)
            cells->setProperty (juce::String (id), ProjectRowPainter::cellText (id, row));
        rows.add (juce::var (cells));
    }
    result->setProperty ("rows", rows);
    result->setProperty ("selected", table.selectedUid());
    if (table.shownRows().empty())
        result->setProperty ("empty", TRANS ("No projects in this folder yet."));
    return juce::var (result);
}

int showTable (const Arguments& arguments)
{
    TonvikDatabase database;
    if (! database.open (fileOf (arguments.table), TonvikDatabase::Role::Reader))
    {
        std::cerr << "tonvik-viewshot: the library cannot be opened: " << database.lastError << "\n";
        return exitFailed;
    }
    std::vector<TonvikQueries::ProjectRow> stored;
    if (const auto error = TonvikQueries::loadAllProjects (database, stored); error.isNotEmpty())
    {
        std::cerr << "tonvik-viewshot: the projects cannot be read: " << error << "\n";
        return exitFailed;
    }

    ProjectListModel model;
    model.setRows (stored);
    model.sortBy (ProjectListModel::Name, true);

    ProjectTable table;
    Screen screen (table);
    screen.setTopLeftPosition (0, 0);
    screen.addToDesktop (0);
    screen.setVisible (true);
    // Nothing may hover: the pointer goes to the far corner of the screen.
    juce::Desktop::setMousePosition ({ screenWidth - 1, screenHeight - 1 });

    table.setRows (model.orderedRows());
    if (model.size() > 0)
        table.selectRow (0);

    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (400);
    screen.repaint();
    messages->runDispatchLoopUntil (200);

    const auto picture = screen.createComponentSnapshot (screen.getLocalBounds(), true, 1.0f);
    const auto out = fileOf (arguments.out);
    out.deleteFile();
    bool written = false;
    {
        juce::FileOutputStream stream (out);
        written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
    }
    std::cout << juce::JSON::toString (describe (table), true) << std::endl;
    screen.removeFromDesktop();
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = parse (argc, argv);
    if (! arguments)
    {
        std::cerr << "usage: tonvik-viewshot --table DB --out FILE.png\n";
        return exitUsage;
    }

    ensureWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI framework;
    int result = exitFailed;
    {
        TonvikLookAndFeel lookAndFeel;
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        InterfaceFont::pinFamily ("DejaVu Sans");
        result = showTable (*arguments);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
    return result;
}
