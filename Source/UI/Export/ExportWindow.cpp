/*
 * Runs the export window through its three phases: choosing what and how to export, the export
 * itself, and the finished report. show() resets the choices and picks a format; the cards, tiles
 * and switches then change the fields and tell the owner through callbacks. running and finished
 * hold the phase, and setProgress(), showFinishedReport() and backToChoice() move between them.
 * Changes that can alter the card's height go through relayout(), which fits the card anew only
 * when it no longer fits. The window does no exporting itself.
 */
#include "UI/Export/ExportWindow.h"

#include "ViewModel/CountedText.h"
#include "ViewModel/ListMark.h"

ExportWindow::ExportWindow()
    : choose (juce::translate ("Choose..."), TonvikButton::Tier::Secondary),
      exportNow (juce::translate ("Export"), TonvikButton::Tier::Primary),
      cancel (juce::translate ("Cancel"), TonvikButton::Tier::Quiet),
      stop (juce::translate ("Stop"), TonvikButton::Tier::Secondary), exportAs (juce::translate ("Export as"))
{
    setAlwaysOnTop (true);
    setTitle (juce::translate ("Close"));
    setWantsKeyboardFocus (true);

    exportAs.setItems ({ juce::translate ("Clips"), juce::translate ("Tracks") }, 0);
    midi.setOn (true, false);
    samples.setOn (true, false);

    // addChildComponent() adds these hidden, so each one appears only once something makes it
    // visible.
    for (auto* c : std::initializer_list<juce::Component*> { &choose, &exportNow, &cancel, &stop, &startTempo, &midi,
                                                             &midiInOneFile, &audioTracks, &samples, &masters, &tiles,
                                                             &band, &instrument, &report, &projects, &stations, &clips,
                                                             &tracks, &copyCard, &referCard, &perProject, &oneFolder })
        addChildComponent (c);
    addChildComponent (exportAs);
    addAndMakeVisible (beta);
    for (int i = 0; i < 6; ++i)
    {
        numbers[(size_t) i] = std::make_unique<StepNumber> (i + 1);
        addChildComponent (*numbers[(size_t) i]);
    }
    for (int i = 0; i < 4; ++i)
    {
        scopeCards[(size_t) i] = std::make_unique<ExportOptionCard>();
        scopeCards[(size_t) i]->onClick = [this, i] { selectScope (i); };
        addChildComponent (*scopeCards[(size_t) i]);
    }

    // The two cards and exportAs show the same choice, index 0 for clips and 1 for tracks, so each
    // handler has to bring the other side along.
    clips.onClick = [this] {
        exportAs.chooseForTest (0);
        clips.setSelected (true);
        tracks.setSelected (false);
        resized();
    };
    tracks.onClick = [this] {
        exportAs.chooseForTest (1);
        tracks.setSelected (true);
        clips.setSelected (false);
        resized();
    };
    exportAs.onChange = [this] (int i) {
        clips.setSelected (i == 0);
        tracks.setSelected (i == 1);
        resized();
    };
    copyCard.onClick = [this] {
        copySamples = true;
        copyCard.setSelected (true);
        referCard.setSelected (false);
        raiseOptionsChanged();
    };
    referCard.onClick = [this] {
        copySamples = false;
        referCard.setSelected (true);
        copyCard.setSelected (false);
        raiseOptionsChanged();
    };
    // onePerProject is not among the values raiseOptionsChanged() sends, so this pair of cards
    // reports nothing.
    perProject.onClick = [this] {
        onePerProject = true;
        perProject.setSelected (true);
        oneFolder.setSelected (false);
    };
    oneFolder.onClick = [this] {
        onePerProject = false;
        oneFolder.setSelected (true);
        perProject.setSelected (false);
    };
    startTempo.onChange = [this] (bool) {
        raiseOptionsChanged();
        resized();
        repaint();
    };
    // chooseFormat() runs for every pick, but onFormatChosen only for the user's own.
    // selectThroughTiles() sets programmaticChange for the length of its call to keep its picks
    // out of it.
    tiles.onPick = [this] (ExportFormat f) {
        chooseFormat (f);
        if (! programmaticChange && onFormatChosen)
            onFormatChosen (f);
    };
    choose.onClick = [this] {
        if (onChooseTarget)
            onChooseTarget();
    };
    exportNow.onClick = [this] {
        if (onExport)
            onExport();
    };
    stop.onClick = [this] {
        if (onStop)
            onStop();
    };
    cancel.onClick = [this] { closeWindow(); };
    report.onAnotherExport = [this] { backToChoice(); };
    report.onDone = [this] { closeWindow(); };
    // The shimmer of the total bar moves with the stations' timer, so the box it is drawn in has
    // to be repainted on each step.
    stations.onAnimationStep = [this] { repaint (progressBox); };
    projects.onAnimationStep = [this] { repaint (progressBox); };
    report.onOpenWebPage = [this] (const juce::File& f) {
        if (openReportAsWebPage)
            openReportAsWebPage (f);
    };
}

ExportWindow::~ExportWindow()
{
    // Exports are stopped before onDestroySound runs. Moving that callback into a local keeps it
    // alive until it has returned.
    if (stopExports)
        stopExports();
    if (auto destroy = std::move (onDestroySound))
        destroy();
}

juce::String ExportWindow::stepTitle (Step step)
{
    switch (step)
    {
        case Step::whatToExport: return juce::translate ("What to export?");
        case Step::whereTo: return juce::translate ("Where to?");
        case Step::instrument: return juce::translate ("Instrument");
        case Step::tempo: return juce::translate ("Tempo");
        case Step::samples: return juce::translate ("Samples");
        case Step::whatGoesIn: return juce::translate ("What goes in?");
        case Step::storageLocation: return juce::translate ("Storage location");
    }
    return {};
}

// The steps in the order they are numbered. MIDI and audio has a fixed four; other formats have
// four to six, depending on the instrument step and on tempo changes whose values are not known.
// Six is also the number of StepNumber badges the constructor makes, so a longer list needs more
// of them.
std::vector<ExportWindow::Step> ExportWindow::steps() const
{
    if (format == ExportFormat::midiAndAudio)
        return { Step::whatToExport, Step::whereTo, Step::whatGoesIn, Step::storageLocation };
    std::vector<Step> list { Step::whatToExport, Step::whereTo };
    if (instrumentStepWanted)
        list.push_back (Step::instrument);
    if (hasTempoChanges && ! tempoChangesKnown)
        list.push_back (Step::tempo);
    list.push_back (Step::samples);
    list.push_back (Step::storageLocation);
    return list;
}

juce::String ExportWindow::titleText() const
{
    return juce::translate (finished ? "Export" : "Export to DAW formats");
}

// True while a DAW export has tempo changes with unknown values and the user has not yet turned
// startTempo on.
bool ExportWindow::exportHeldByTempo() const
{
    return ExportFormatCatalog::isDaw (format) && hasTempoChanges && ! tempoChangesKnown && ! startTempo.isOn();
}

void ExportWindow::raiseOptionsChanged()
{
    if (onOptionsChanged)
        onOptionsChanged (format, copySamples, startTempo.isOn());
}

void ExportWindow::closeWindow()
{
    // Escape, the cancel button, the corner of the card and the report's done button all come
    // through here, so none of them can close the window during an export. onClosing runs while it
    // is still visible, onClosed once it is hidden.
    if (running)
        return;
    if (onClosing)
        onClosing();
    setVisible (false);
    if (onClosed)
        onClosed();
}

void ExportWindow::close()
{
    closeWindow();
}

void ExportWindow::setFormatAvailability()
{
    int n = 0;
    const auto* rows = ExportFormatCatalog::all (n);
    // The row index doubles as the ExportFormat value, so the catalog has to keep the order of the
    // enum. With two or more projects only formats that allow several stay enabled. MIDI and audio
    // is enabled regardless, because selectThroughTiles() falls back on it.
    for (int f = 1; f < n; ++f)
        tiles.setEnabled ((ExportFormat) f, scopeProjectCount < 2 || rows[f].allowsSeveralProjects, {});
    tiles.setEnabled (ExportFormat::midiAndAudio, true, {});
}

void ExportWindow::selectThroughTiles (ExportFormat f)
{
    const juce::ScopedValueSetter<bool> quiet (programmaticChange, true);
    tiles.setFormat (tiles.formatEnabled (f) ? f : ExportFormat::midiAndAudio);
}

// Opens the window with fresh choices, except onePerProject, which keeps its last value.
// setFormatAvailability() has to come before selectThroughTiles(), which checks whether the wanted
// tile is enabled.
void ExportWindow::show (juce::Component& parent, const juce::String& newScopeText, int count,
                         const juce::String& newTargetPath, bool tempoChanges, bool tempoKnown)
{
    scopeText = newScopeText;
    scopeProjectCount = count;
    targetPath = newTargetPath;
    hasTempoChanges = tempoChanges;
    tempoChangesKnown = tempoKnown;
    setFormatAvailability();

    running = finished = false;
    progress = 0.0;
    statusText.clear();
    conversionLine.clear();
    copySamples = true;
    projects.setRows ({});

    startTempo.setOn (false, false);
    exportAs.setItems ({ juce::translate ("Clips"), juce::translate ("Tracks") }, 0);
    clips.setSelected (true);
    tracks.setSelected (false);
    midi.setOn (true, false);
    midiInOneFile.setOn (false, false);
    audioTracks.setOn (false, false);
    samples.setOn (true, false);
    masters.setOn (false, false);

    auto wanted = ExportFormat::midiAndAudio;
    int n = 0;
    const auto* rows = ExportFormatCatalog::all (n);
    for (int f = 0; f < n; ++f)
        if (rememberedFormatName == rows[f].name)
        {
            wanted = (ExportFormat) f;
            break;
        }
    // A pending format beats the remembered one and is used for a single opening.
    if (pendingFormat.has_value())
    {
        wanted = *pendingFormat;
        pendingFormat.reset();
    }
    selectThroughTiles (wanted);

    setVisible (true);
    fitInto (parent.getLocalBounds());
    toFront (false);
    // JUCE expects a component to be on screen before it takes the keyboard focus.
    if (isShowing())
        grabKeyboardFocus();
    setProgress ({}, 0.0, false, {});
    relayout();
}

void ExportWindow::showScopes (juce::Component& parent, const juce::StringArray& names, int selectedIndex,
                               const juce::String& newTargetPath, bool tempoChanges, bool tempoKnown,
                               const std::vector<int>& scopeCounts, const juce::String& header)
{
    scopeNames = names;
    scopeCountTexts.clear();
    for (int i = 0; i < scopeNames.size(); ++i)
    {
        // Counts may be shorter than names; a missing one is taken as 0. Only counts from 2 up are
        // shown, so counts of 1 and 12 for three names give an empty text, "12 projects" and an
        // empty text.
        const auto count = i < (int) scopeCounts.size() ? scopeCounts[(size_t) i] : 0;
        scopeCountTexts.add (count >= 2 ? countedText (count, "COUNT project", "COUNT projects") : juce::String());
    }
    projectHeader = header;
    selectedScope = scopeNames.size() < 2 ? 0 : juce::jlimit (0, scopeNames.size() - 1, selectedIndex);
    refreshScopeCards();
    relayout();
    // The count of 0 leaves all formats enabled until setScopeSummary() brings the real number.
    show (parent, scopeNames.isEmpty() ? juce::translate ("All projects") : scopeNames[selectedScope], 0, newTargetPath,
          tempoChanges, tempoKnown);
    relayout();
}

void ExportWindow::refreshScopeCards()
{
    for (int i = 0; i < 4; ++i)
    {
        auto& c = *scopeCards[(size_t) i];
        // StringArray returns an empty string for an index past its end, so with fewer than four
        // names the remaining cards are cleared.
        c.setText (scopeNames[i], scopeCountTexts[i]);
        c.setSelected (i == selectedScope);
    }
}

void ExportWindow::setScopeSummary (const juce::String& newScopeText, int count, bool tempoChanges, bool tempoKnown)
{
    scopeText = newScopeText;
    scopeProjectCount = count;
    hasTempoChanges = tempoChanges;
    tempoChangesKnown = tempoKnown;
    setFormatAvailability();
    // Picks the current format again, because the new count may have disabled it. Going from one
    // project to three moves a format that takes only one over to MIDI and audio.
    selectThroughTiles (format);
    relayout();
}

void ExportWindow::selectScope (int n)
{
    if (n < 0 || n >= juce::jmin (scopeNames.size(), 4))
        return;
    selectedScope = n;
    for (int i = 0; i < 4; ++i)
        scopeCards[(size_t) i]->setSelected (i == n);
    if (onScopeChosen)
        onScopeChosen (n);
    relayout();
}

void ExportWindow::setTarget (const juce::String& path)
{
    targetPath = path;
    repaint();
}

// Every change of format ends here, whoever made it, and so onFormatChanged fires for picks by
// code as well. format and the card selections are set before raiseOptionsChanged(), which reports
// them.
void ExportWindow::chooseFormat (ExportFormat f)
{
    format = f;
    instrumentStepWanted = ExportFormatCatalog::isDaw (f);
    instrument.setDefaultIsOsc (f == ExportFormat::flStudio);
    if (onFormatChanged)
        onFormatChanged (f);

    const auto& info = ExportFormatCatalog::get (f);
    clips.setText (juce::translate ("Clips"), juce::translate ("Each clip on its own, without its place in the song"));
    tracks.setText (juce::translate ("Tracks"), juce::translate ("One file per track, from bar 1, every clip in place"));
    copyCard.setText (juce::translate (info.copyTitle), juce::translate (info.copyDetail));
    const juce::String note (info.note);
    referCard.setText (juce::translate (info.referTitle), juce::translate (note.isNotEmpty() ? info.note : info.referDetail));
    perProject.setText (juce::translate ("One folder per project"), {});
    oneFolder.setText (juce::translate ("Everything in one folder"), {});

    perProject.setSelected (onePerProject);
    oneFolder.setSelected (! onePerProject);
    clips.setSelected (exportAs.selectedIndex() == 0);
    tracks.setSelected (exportAs.selectedIndex() == 1);
    copyCard.setSelected (copySamples);
    referCard.setSelected (! copySamples);

    raiseOptionsChanged();
    relayout();
}

void ExportWindow::setProgress (const juce::String& text, double value, bool isFinished)
{
    setProgress (text, value, isFinished, {});
}

// The text decides the phase: unless isFinished is set, any text means running and an empty one
// means idle. Only a change of phase costs a relayout; an ordinary update just repaints.
void ExportWindow::setProgress (const juce::String& text, double value, bool isFinished, const juce::String& detail)
{
    const auto wasRunning = running, wasFinished = finished;
    statusText = text;
    progress = clampExportFraction (value);
    progressDetail = detail;
    if (isFinished)
    {
        running = false;
        finished = true;
    }
    else
    {
        running = text.isNotEmpty();
        finished = false;
    }
    if (running != wasRunning || finished != wasFinished)
        relayout();
    else
        repaint();
}

void ExportWindow::setStations (ExportStationState state, const juce::String& text)
{
    stations.setState (std::move (state));
    stationsText = text;
    resized();
    repaint();
}

void ExportWindow::showFinishedReport (ExportReportView::Data data)
{
    running = false;
    finished = true;
    // The title has to be copied before data is moved into the report on the next line.
    statusText = data.title;
    report.setData (std::move (data));
    report.setVisible (true);
    resized();
    repaint();
}

// Clears only the state of the run; format, scope and options stay as chosen for the next export.
void ExportWindow::backToChoice()
{
    running = finished = false;
    progress = 0.0;
    statusText.clear();
    raiseOptionsChanged();
    relayout();
}

// The card fits if its wanted height plus 20 is within the window and its bottom stays 10 clear of
// the edge. In a window 700 high with cardTop at 50, a height of 600 ends at 650 and stays put,
// while 650 would end at 700, past 690, and calls fitInto().
void ExportWindow::relayout()
{
    // Content that comes and goes while the card is open (a conversion line, the feature band,
    // a step) keeps the scale and the card's top as long as the card still fits, so the rows
    // the user is about to click stay where they are.
    const bool fits = getHeight() > 0 && wantedCardHeight (getWidth()) + 20 <= getHeight()
                      && cardTop >= 0 && cardTop + juce::jmin (wantedCardHeight (getWidth()), 900) <= getHeight() - 10;
    if (fitArea.getWidth() > 0 && fitArea.getHeight() > 0 && ! fits)
        fitInto (fitArea);
    resized();
    repaint();
}

void ExportWindow::setFeatureItems (std::vector<ExportFeatureBand::Item> items)
{
    band.setItems (std::move (items));
    relayout();
}

void ExportWindow::setProjectHeaderParts (const juce::String& a, const juce::String& b)
{
    projectHeader = b.isEmpty() ? a : a + ListMark::current() + b;
    repaint();
}

// Replaces the handler set in the constructor, so openReportAsWebPage is no longer called from the
// report after this.
void ExportWindow::setOnOpenWebPage (std::function<void (const juce::File&)> callback)
{
    report.onOpenWebPage = std::move (callback);
}

void ExportWindow::setConversionLine (const juce::String& line)
{
    conversionLine = line;
    relayout();
}

void ExportWindow::setScopeDetails (const juce::StringArray& details)
{
    scopeCountTexts = details;
    refreshScopeCards();
    repaint();
}

void ExportWindow::setProjectRows (std::vector<ExportProjectList::Row> rows)
{
    projects.setRows (std::move (rows));
    relayout();
}

bool ExportWindow::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    // The key counts as handled even while an export runs and closeWindow() does nothing.
    closeWindow();
    return true;
}

void ExportWindow::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // The top right corner of the card acts as the close button, 42 wide and 44 high. For a card
    // at x 100, y 50 and 600 wide that is x from 658 to 699 and y from 50 to 93.
    if (card.contains (p) && p.x >= card.getRight() - 42 && p.y < card.getY() + 44)
        closeWindow();
}
