// The export window of tonvik-viewshot: the window over an area of a given size in one of a few
// named states, filled as the export controller would, and its child tree described as JSON.
#pragma once

#include "UI/Export/ExportWindow.h"
#include "UI/Theme/Palette.h"

#include "tonvik-viewshot-bounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace viewshotexport
{
/** The states --export knows. */
inline const juce::StringArray& stateNames()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. fill() compares against these same words: a name added here without a branch there
    // would open the plain window with the REAPER format and a single scope.
    static const juce::StringArray names { "choice", "tempo", "scopes", "running", "batch", "finished", "finished-batch" };
    return names;
}

/** "WIDTHxHEIGHT" with both at least 1, or nothing. */
inline std::optional<juce::Rectangle<int>> sizeOf (const juce::String& text)
{
    // Split at the first small "x". Without one, the first part is the whole text and the second
    // is empty, so "800" is refused below; "800x600x2" leaves "600x2" as the height and is refused
    // for its letter.
    const auto w = text.upToFirstOccurrenceOf ("x", false, false), h = text.fromFirstOccurrenceOf ("x", false, false);
    // containsOnly() is true for an empty text, hence the separate isEmpty() tests. Allowing
    // digits alone keeps out signs and spaces, and at most five of them keeps getIntValue() far
    // from overflowing: 99999 is the largest side.
    if (! w.containsOnly ("0123456789") || ! h.containsOnly ("0123456789") || w.isEmpty() || h.isEmpty() || w.length() > 5
        || h.length() > 5)
        return std::nullopt;
    // Zero passes the digit test, so "0x600" is turned away here. Leading zeros are fine:
    // "00800x600" is 800 wide.
    if (w.getIntValue() < 1 || h.getIntValue() < 1)
        return std::nullopt;
    return juce::Rectangle<int> (w.getIntValue(), h.getIntValue());
}

/** The main window's stand-in: the export window always covers all of it. */
struct Area : juce::Component
{
    Area()
    {
        // Opaque is a promise to JUCE that paint() covers every pixel, which its fillAll() keeps.
        // The window is added without being made visible, so it stays hidden until fill() opens
        // it.
        setOpaque (true);
        addChildComponent (window);
    }
    void resized() override
    {
        // A hidden window is left alone, so resizing the area before fill() does not lay it out.
        if (window.isVisible())
            window.fitInto (getLocalBounds());
    }
    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }

    // Held by value, as a JUCE parent does not own its children. As a member it is destroyed
    // before the Component base of the area, and takes itself out of the parent while that still
    // exists.
    ExportWindow window;
};

// Stations before the current one are done, the current one is running and the later ones wait.
// For 1, "Read project" is done, "Copy samples" is running and the other three wait.
inline ExportStationState stationsAt (int current)
{
    static const char* titles[] = { "Read project", "Copy samples", "Render stretched audio", "Write project file", "Finish and report" };
    static const char* shortTitles[] = { "Read", "Samples", "Stretch", "Write", "Report" };
    ExportStationState state;
    state.current = current;
    for (int i = 0; i < 5; ++i)
    {
        auto& s = state.stations[(size_t) i];
        s.title = titles[i];
        s.shortTitle = shortTitles[i];
        s.status = i < current ? ExportStationState::Status::done
                 : i == current ? ExportStationState::Status::running
                                : ExportStationState::Status::waiting;
    }
    // Only the samples station carries figures. Its texts and its fraction say the same thing, 12
    // / 40 = 0.3, and have to be changed together.
    if (current == 1)
    {
        state.stations[1].detail = "12 of 40 samples";
        state.stations[1].progressText = "12/40";
        state.stations[1].fraction = 0.3;
        state.stations[1].determinate = true;
    }
    return state;
}

// Five sample projects, either halfway through a batch or after it. fill() states the totals of
// the finished batch separately, so a change to the states here must be carried over there.
inline std::vector<ExportProjectList::Row> batchRows (bool finished)
{
    using Row = ExportProjectList::Row;
    std::vector<Row> rows;
    const char* names[] = { "Night Drive", "Pad Sketches", "Demo Song", "Live Set 4", "Long Night" };
    for (int i = 0; i < 5; ++i)
    {
        Row row;
        row.name = names[i];
        // Finished: the second project has gaps, the third failed, the others are complete.
        // Otherwise the first two are complete, the third is exporting and the last two wait.
        row.state = finished ? (i == 2 ? Row::failed : i == 1 ? Row::withGaps : Row::complete)
                             : (i < 2 ? Row::complete : i == 2 ? Row::exporting : Row::waiting);
        // Derived from the state just chosen, so text and state of a row cannot disagree.
        row.result = row.state == Row::complete   ? "Everything included"
                   : row.state == Row::withGaps  ? "With gaps, see its report"
                   : row.state == Row::failed    ? "The project file could not be read"
                   : row.state == Row::exporting ? "Exporting"
                                                 : "Waiting";
        // A waiting project has no time yet. The others get 00:03 to 00:07 by position; the fixed
        // zero before the number holds only while i + 3 has one digit.
        row.time = row.state == Row::waiting ? juce::String() : "00:0" + juce::String (i + 3);
        // Stations belong to the project at work alone; the other rows keep the default.
        if (row.state == Row::exporting)
            row.stations = stationsAt (1);
        rows.push_back (std::move (row));
    }
    return rows;
}

/** Opens the window in the named state as the export controller would. */
inline void fill (Area& area, const juce::String& state)
{
    auto& w = area.window;
    // "choice" and "scopes" open with the MIDI and audio format, the other states with REAPER. The
    // name is set before showScopes() opens the window.
    const bool daw = state != "choice" && state != "scopes";
    w.rememberedFormatName = daw ? "REAPER" : "MIDI and audio";
    // Scope names and counts belong together by index, so both lists must have the same length:
    // one entry here, five in the branch below.
    juce::StringArray scopes { "This project" };
    std::vector<int> counts { 1 };
    if (state == "scopes" || state == "batch" || state == "finished-batch")
    {
        scopes = { "This project", "Selected", "Folder: Songs", "All projects", "More" };
        counts = { 1, 5, 12, 40, 2 };
    }
    // The batch states select index 1, "Selected", whose count of 5 fits the five rows of
    // batchRows(). "scopes" has the same list but stays on "This project".
    const int selected = state == "batch" || state == "finished-batch" ? 1 : 0;
    w.showScopes (area, scopes, selected, "/home/me/Exports", state == "tempo", false, counts, "Night Drive");
    w.setProjectHeaderParts ("Night Drive", "Ableton Live 11");

    // "choice", "tempo" and "scopes" match none of these branches: their window stays as
    // showScopes() left it.
    if (state == "running")
    {
        // The overall progress repeats the fraction that stationsAt (1) gives its running station.
        w.setProgress ("Exporting", 0.3, false);
        w.setStations (stationsAt (1), "Run time 00:12");
    }
    else if (state == "batch")
    {
        w.projectList().setRows (batchRows (false));
        w.setProgress ("Exporting", 0.45, false);
    }
    else if (state == "finished" || state == "finished-batch")
    {
        // A single project is reported by a text, a batch by rows and totals; each branch fills
        // only its own fields and leaves the others at their defaults.
        ExportReportView::Data data;
        data.title = "Export finished";
        data.subtitle = "REAPER project";
        if (state == "finished")
        {
            data.subtitle = "Night Drive as REAPER project";
            data.subtitleLead = "Night Drive";
            data.reportText = "Tonvik export report\nProject: Night Drive\nFormat: REAPER project\nResult: finished\n";
        }
        else
        {
            data.projects = 5;
            data.rows = batchRows (true);
            // The totals must match batchRows (true): 3 complete, 1 with gaps and 1 failed make
            // the 5 projects.
            data.completeCount = 3;
            data.withGapsCount = 1;
            data.failedCount = 1;
        }
        w.showFinishedReport (std::move (data));
    }
}

// getLocalArea() includes the transforms on the way up, so inside a scaled window the sizes come
// out scaled, as they appear in the area.
inline juce::var boundsIn (juce::Component& area, juce::Component& child)
{
    return boundsOf (area.getLocalArea (&child, child.getLocalBounds()));
}

/** What kind of view a child is, as far as a reader of the tree cares. */
inline juce::String kindOf (juce::Component& c)
{
    // The first match wins, so the program's own types are asked before the general JUCE ones. A
    // type derived from juce::Button, for instance, would be reported as "button" if its own test
    // came after that one.
    if (dynamic_cast<ExportFormatTiles*> (&c) != nullptr)
        return "formatTiles";
    if (dynamic_cast<ExportFeatureBand*> (&c) != nullptr)
        return "featureBand";
    if (dynamic_cast<ExportInstrumentCard*> (&c) != nullptr)
        return "instrumentCard";
    if (dynamic_cast<ExportReportView*> (&c) != nullptr)
        return "reportView";
    if (dynamic_cast<ExportProjectList*> (&c) != nullptr)
        return "projectList";
    if (dynamic_cast<ExportStations*> (&c) != nullptr)
        return "stations";
    if (dynamic_cast<ExportOptionCard*> (&c) != nullptr)
        return "optionCard";
    if (dynamic_cast<StepNumber*> (&c) != nullptr)
        return "stepNumber";
    if (dynamic_cast<ExportBetaBadge*> (&c) != nullptr)
        return "betaBadge";
    if (dynamic_cast<TonvikToggle*> (&c) != nullptr)
        return "toggle";
    if (dynamic_cast<TonvikChoice*> (&c) != nullptr)
        return "choice";
    if (dynamic_cast<juce::Button*> (&c) != nullptr)
        return "button";
    if (dynamic_cast<juce::Label*> (&c) != nullptr)
        return "label";
    if (dynamic_cast<juce::TextEditor*> (&c) != nullptr)
        return "text";
    if (dynamic_cast<juce::ScrollBar*> (&c) != nullptr)
        return "scrollBar";
    if (dynamic_cast<juce::Viewport*> (&c) != nullptr)
        return "viewport";
    return "component";
}

/** The visible children, depth first, with their bounds in the area and their texts. */
inline juce::var treeOf (juce::Component& area, juce::Component& parent)
{
    juce::Array<juce::var> children;
    for (auto* child : parent.getChildren())
    {
        // Skips the child with everything below it, so a visible component inside a hidden one
        // does not appear.
        if (! child->isVisible())
            continue;
        auto* node = new juce::DynamicObject();
        node->setProperty ("kind", kindOf (*child));
        node->setProperty ("bounds", boundsIn (area, *child));
        // A child gets the fields of the first branch that fits. The caption is part of the test
        // so that a button without one goes on to the branches below, where it may still be known
        // by a more special type; if none fits, it has neither "text" nor "enabled".
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText().isNotEmpty())
        {
            node->setProperty ("text", button->getButtonText());
            node->setProperty ("enabled", button->isEnabled());
        }
        else if (auto* label = dynamic_cast<juce::Label*> (child))
            node->setProperty ("text", label->getText());
        else if (auto* card = dynamic_cast<ExportOptionCard*> (child))
        {
            node->setProperty ("text", card->getTitle());
            node->setProperty ("selected", card->isSelected());
        }
        else if (auto* number = dynamic_cast<StepNumber*> (child))
        {
            node->setProperty ("number", number->getNumber());
            node->setProperty ("highlighted", number->isHighlighted());
        }
        else if (auto* badge = dynamic_cast<ExportBetaBadge*> (child))
            node->setProperty ("tooltip", badge->getTooltip());
        else if (auto* instrument = dynamic_cast<ExportInstrumentCard*> (child))
            node->setProperty ("text", instrument->titleText());
        else if (auto* report = dynamic_cast<ExportReportView*> (child))
            node->setProperty ("text", report->titleText());
        // The recursion passes the same area on, so bounds at every depth share one coordinate
        // system. The key is left out when nothing visible lies below.
        if (auto below = treeOf (area, *child); below.size() > 0)
            node->setProperty ("children", below);
        children.add (juce::var (node));
    }
    return children;
}

inline juce::var describe (Area& area, const juce::String& state)
{
    auto& w = area.window;
    auto* shown = new juce::DynamicObject();
    shown->setProperty ("state", state);
    shown->setProperty ("area", juce::Array<juce::var> { area.getWidth(), area.getHeight() });
    // For a window that is scaled but not rotated, mat00 is the horizontal scale: 0.8 means it is
    // drawn at 80 percent.
    shown->setProperty ("factor", w.getTransform().isIdentity() ? 1.0 : (double) w.getTransform().mat00);
    // The card is given twice: here as it appears in the area, then in the window's own unscaled
    // coordinates. With a factor of 0.5 and the window at the origin, a card of [100, 50, 600,
    // 400] in the window is [50, 25, 300, 200] here.
    shown->setProperty ("card", boundsOf (area.getLocalArea (&w, w.cardBounds())));
    shown->setProperty ("cardInWindow", boundsOf (w.cardBounds()));
    shown->setProperty ("title", w.titleText());
    juce::Array<juce::var> steps;
    // Steps are listed only before a run; while running or when finished the array is written
    // empty, so the key is present in each state.
    if (! w.isRunning() && ! w.isFinished())
        for (auto step : w.shownSteps())
            steps.add (ExportWindow::stepTitle (step));
    shown->setProperty ("steps", steps);
    shown->setProperty ("exportEnabled", w.exportButton().isEnabled());
    shown->setProperty ("heldByTempo", w.exportHeldByTempo());
    shown->setProperty ("running", w.isRunning());
    shown->setProperty ("finished", w.isFinished());
    // Starts with the children of the window; the window itself is no node of the tree.
    shown->setProperty ("children", treeOf (area, w));
    return juce::var (shown);
}
} // namespace viewshotexport
