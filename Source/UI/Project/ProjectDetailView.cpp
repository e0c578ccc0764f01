/*
 * Builds the project page: it owns the tab views, hands them one project's data at a time, and
 * lays out and paints the frame around them. setData and showLoadError replace the whole content
 * and both end in showTab, resized and repaint, because visibility, geometry and painting depend
 * on loadFailed, parts and status. tabKinds runs parallel to the tab bar's tabs and turns a tab
 * index into a view. resized computes the rectangles for the folder link, tab bar and status line,
 * which paint, the mouse handlers and the tooltip then read.
 */
#include "UI/Project/ProjectDetailView.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
constexpr int topBarHeight = 30;
// Heights of the head between the top bar and the tab bar. paint has sums of these values written
// out as plain numbers, so change them together.
constexpr int headBlock = 62, headBlockWithWarnings = 84;
constexpr int masterRefreshMs = 200;
constexpr int firstTabWidth = 180;
/** The folder link needs room for its icon and a few letters. */
constexpr int shortestFolderLink = 44;
/** Below this inner width the head keeps all of it and the master strip goes. */
constexpr int narrowestWithMaster = 432;

// Must match initialTabKinds entry by entry, since a tab's index is looked up in the kinds.
// Instruments has no starting tab; it appears only when setData is given one.
juce::StringArray initialTabNames()
{
    return { TRANS ("Arrangement"), TRANS ("Samples"), TRANS ("MIDI"), TRANS ("Sessions"), TRANS ("Plugins"), TRANS ("Import notes") };
}

std::vector<ProjectTabKind> initialTabKinds()
{
    return { ProjectTabKind::Arrangement, ProjectTabKind::Samples, ProjectTabKind::Midi,
             ProjectTabKind::Sessions,    ProjectTabKind::Plugins, ProjectTabKind::ImportNotes };
}

juce::String showInFolderText()
{
    return TRANS ("Show in folder");
}
} // namespace

// The tab bar gets its names in the initialiser list, but tabKinds is filled in the body, so that
// has to happen before updateTabIcons and showTab read it.
ProjectDetailView::ProjectDetailView()
    : back ({}, TonvikButton::Tier::Secondary),
      actions (TRANS ("Actions"), TonvikButton::Tier::Secondary),
      tabs (initialTabNames(), TRANS ("Project views"), TonvikTabBar::Style::Folder)
{
    // Promises JUCE that paint covers the whole component, which the fillAll at its start does.
    setOpaque (true);
    tabKinds = initialTabKinds();

    back.setGlyph (TonvikButton::Glyph::Back);
    back.setNarrow (true);
    actions.setGlyph (TonvikButton::Glyph::More);
    actions.setNarrow (true);
    actions.setTitle (TRANS ("Project actions"));
    tabs.setRestingTabsFilled (true);
    tabs.setFirstTabWidth (firstTabWidth);

    addAndMakeVisible (back);
    addAndMakeVisible (tabs);
    addAndMakeVisible (zoom);
    addAndMakeVisible (headView);
    // Starts hidden; resized decides from the width and the master's state whether it shows.
    addChildComponent (master);
    addAndMakeVisible (actions);
    // All views start hidden, and showTab reveals the one for the selected kind.
    for (juce::Component* view : std::initializer_list<juce::Component*> { &arrangement, &samples, &clips, &session, &instruments, &findings, &plugins })
        addChildComponent (view);

    back.onClick = [this]
    {
        if (onBack)
            onBack();
    };
    actions.onClick = [this]
    {
        // Passes a screen position, so the receiver needs no knowledge of this page's coordinates.
        if (onProjectActions)
            onProjectActions (actions.localPointToGlobal (actions.getLocalBounds().getCentre()));
    };
    // Zoom runs both ways: the control's requests go to the arrangement, and the factor the
    // arrangement reports comes back to the control through onZoomChanged.
    zoom.onZoomOut = [this] { arrangement.zoomOutStep(); };
    zoom.onZoomIn = [this] { arrangement.zoomInStep(); };
    zoom.onFit = [this] { arrangement.zoomToFit(); };
    zoom.onZoomTo = [this] (double factor) { arrangement.zoomAroundCentre (factor); };
    arrangement.onZoomChanged = [this] (double factor) { zoom.setZoom (factor); };
    headView.onShowMissingSamples = [this]
    {
        // Looks the tab up by kind because its index depends on the project. Without a Samples tab
        // the click does nothing.
        for (size_t i = 0; i < tabKinds.size(); ++i)
            if (tabKinds[i] == ProjectTabKind::Samples)
            {
                tabs.setSelectedTab ((int) i);
                samples.scrollToFirstMissing();
                return;
            }
    };
    headView.onSampleFolders = [this]
    {
        if (onSampleFolders)
            onSampleFolders();
    };
    tabs.onTabChanged = [this] (int index)
    {
        // The view is switched first, so the listener already finds the new tab's view visible.
        showTab (index);
        if (onTabChanged)
            onTabChanged();
    };
    tabs.onTabClicked = [this] (int index)
    {
        if (onTabPicked)
            onTabPicked (index);
    };

    updateTabIcons();
    showTab (tabs.selectedTab());
}

ProjectDetailView::~ProjectDetailView()
{
    // Ends the ticks while the members and callbacks that timerCallback uses still exist.
    stopTimer();
}

//==============================================================================
ProjectTabKind ProjectDetailView::kindAt (int index) const
{
    return juce::isPositiveAndBelow (index, (int) tabKinds.size()) ? tabKinds[(size_t) index] : ProjectTabKind::Arrangement;
}

void ProjectDetailView::selectTab (ProjectTabKind kind)
{
    for (size_t i = 0; i < tabKinds.size(); ++i)
        if (tabKinds[i] == kind)
        {
            tabs.setSelectedTab ((int) i);
            return;
        }
}

void ProjectDetailView::updateTabIcons()
{
    // One icon and one flag per entry of tabKinds, in the same order; MIDI is the one kind not
    // marked as outlined.
    std::vector<juce::Path> icons;
    std::vector<bool> outlined;
    for (const auto kind : tabKinds)
    {
        icons.push_back (projectTabIcon (kind));
        outlined.push_back (kind != ProjectTabKind::Midi);
    }
    tabs.setTabIcons (icons, outlined);
}

void ProjectDetailView::setTabs (const juce::StringArray& names, std::vector<ProjectTabKind> kinds)
{
    // Read before tabKinds is replaced, because selectedKind maps the selected index through the
    // old list. If Samples was tab 1 and is tab 2 in the new list, selectTab then picks 2; if the
    // kind is gone, selectTab changes nothing.
    const auto remembered = selectedKind();
    tabKinds = std::move (kinds);
    updateTabIcons();
    tabs.setTabNames (names);
    selectTab (remembered);
}

void ProjectDetailView::showTab (int index)
{
    const auto kind = kindAt (index);
    // At most one kind matches, so the views exclude each other. After a load error nothing
    // matches and every view is hidden, which leaves the area free for the message painted by the
    // page.
    const auto shows = [&] (ProjectTabKind k) { return ! loadFailed && kind == k; };
    arrangement.setVisible (shows (ProjectTabKind::Arrangement));
    zoom.setVisible (shows (ProjectTabKind::Arrangement));
    samples.setVisible (shows (ProjectTabKind::Samples));
    clips.setVisible (shows (ProjectTabKind::Midi));
    session.setVisible (shows (ProjectTabKind::Sessions));
    plugins.setVisible (shows (ProjectTabKind::Plugins));
    findings.setVisible (shows (ProjectTabKind::ImportNotes));
    instruments.setVisible (shows (ProjectTabKind::Instruments));
    repaint();
}

//==============================================================================
void ProjectDetailView::setData (const ProjectHeadView& newHead, const std::vector<TabCountView>& tabList,
                                 const ArrangementData& arrangementData, const std::vector<SampleRowView>& sampleRows,
                                 const std::vector<ClipRowView>& clipRows, const SessionData& sessionData,
                                 const std::vector<FindingRowView>& findingRows, const PluginsTabData& pluginsData,
                                 const InstrumentsData& instrumentsData)
{
    // Cleared before the calls below, because showTab and resized hide content while it is set.
    loadFailed = false;
    status.clear();
    head = newHead;
    folderLink = {};
    folderLinkHover = false;
    parts = projectHeadParts (head, sampleFoldersSet);

    juce::StringArray names;
    std::vector<ProjectTabKind> kinds;
    for (const auto& tab : tabList)
    {
        names.add (tab.text);
        kinds.push_back (tab.kind);
    }
    setTabs (names, std::move (kinds));

    arrangement.setData (arrangementData);
    zoom.setZoom (arrangement.zoomFactor());
    // The rows go in before headView.setData, which takes the missing file names from samples; the
    // other way round the head would be given the previous project's names.
    samples.setRows (sampleRows);
    headView.setData (head, parts, sampleFoldersSet, samples.missingFileNames());
    clips.setRows (clipRows);
    session.setData (sessionData);
    instruments.setData (instrumentsData);
    findings.setRows (findingRows);
    plugins.setProjectInfo (head.title, head.applicationName);
    plugins.setData (pluginsData);

    // Needed even if the selected index did not change: after a load error all views are hidden,
    // and clearing loadFailed alone brings none back.
    showTab (tabs.selectedTab());
    resized();
    repaint();
}

void ProjectDetailView::setHead (const ProjectHeadView& newHead)
{
    head = newHead;
    parts = projectHeadParts (head, sampleFoldersSet);
    headView.setData (head, parts, sampleFoldersSet, samples.missingFileNames());
    // The new parts may add or drop the warning row, which moves everything below the head, and
    // may change the folder link's text width.
    resized();
    repaint();
}

void ProjectDetailView::setSampleFoldersSet (bool set)
{
    // The flag belongs to the page, not to a project: it survives setData, setHead and
    // showLoadError, which pass it on to the head again.
    sampleFoldersSet = set;
    parts = projectHeadParts (head, sampleFoldersSet);
    headView.setData (head, parts, sampleFoldersSet, samples.missingFileNames());
    repaint();
}

void ProjectDetailView::showLoadError (const juce::String& name)
{
    // Stopped first, so that no later tick asks for a master refresh for the emptied page.
    stopTimer();
    master.setMaster ({});
    head = {};
    parts.clear();
    headView.setData (head, parts, sampleFoldersSet, {});
    setTabs (initialTabNames(), initialTabKinds());

    arrangement.setData ({});
    samples.setRows ({});
    clips.setRows ({});
    session.setData ({});
    instruments.setData ({});
    findings.setRows ({});
    plugins.setData ({});

    loadErrorName = name;
    loadFailed = true;
    status.clear();
    // Must follow loadFailed = true; a showTab run before that, for instance from a tab change in
    // setTabs, would still show a view.
    showTab (tabs.selectedTab());
    resized();
    repaint();
}

juce::String ProjectDetailView::loadErrorMessage() const
{
    // The name is inserted after translation, so the lookup key stays constant; a translated text
    // has to keep the word NAME.
    return TRANS ("Project NAME could not be read. Details are in the log.").replace ("NAME", loadErrorName);
}

void ProjectDetailView::setStatus (const juce::String& text)
{
    status = text;
    // The status line takes up to 28 px from the tab views, so they move when it appears or goes.
    resized();
    repaint();
}

void ProjectDetailView::setBackLabel (const juce::String& text, const juce::String& title)
{
    back.setButtonText (text);
    back.setTitle (title);
    // The button's width follows its text, and the folder link starts at the button's right edge.
    resized();
}

void ProjectDetailView::startMasterRefresh()
{
    startTimer (masterRefreshMs);
}

void ProjectDetailView::timerCallback()
{
    // The callback runs only if it is set; when it is unset or answers false the timer stops until
    // startMasterRefresh is called again.
    if (! onMasterRefresh || ! onMasterRefresh())
        stopTimer();
}

int ProjectDetailView::headerHeight() const
{
    // The full height the head asks for. resized cuts the same block to the space left, so on a
    // very low page the head can be shorter.
    return topBarHeight + (headHasWarningRow (parts) ? headBlockWithWarnings : headBlock);
}

// Points into parts, so the result is valid only until parts is next assigned or cleared; null
// when there is no folder part.
const ProjectHeadPart* ProjectDetailView::folderPart() const
{
    for (const auto& part : parts)
        if (part.kind == ProjectHeadPart::Kind::Folder)
            return &part;
    return nullptr;
}

//==============================================================================
void ProjectDetailView::resized()
{
    // The link stays empty unless it is rebuilt below. An empty rectangle contains no point, so
    // hover, click and tooltip are then off without further checks. The hover returns with the
    // next mouse move.
    folderLink = {};
    folderLinkHover = false;
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int t = juce::jmin (h, topBarHeight);

    const int bh = TonvikButton::height (true);
    const int pw = back.preferredWidth();
    const int backWidth = juce::jmin (pw, w);
    // The button keeps its full width on a page narrower than itself and is centred around the
    // page instead: with w = 40 and pw = 70 it starts at (40 - 70) / 2 + 8 = -7.
    back.setBounds (x + (backWidth - pw) / 2 + 8, y + (t - bh) / 2, pw, bh);
    // The lower bound of 8 keeps the width a from going negative. With w = 800, a 70 px back
    // button and aw = 80, r is 730 and the button starts at 70 + 730 - 8 - 80 = 712, ending 8 px
    // before the right edge.
    const int r = juce::jmax (8, w - backWidth);
    const int aw = actions.preferredWidth();
    const int a = juce::jmin (aw, r - 8);
    actions.setBounds (x + backWidth + r - 8 - a + (a - aw) / 2, y + (t - bh) / 2, aw, bh);

    if (const auto* folder = folderPart(); folder != nullptr && ! loadFailed)
    {
        const int left = back.getRight() + 16;
        // The link may use the space between the two buttons, less 16 px on the left and 12 px on
        // the right.
        const int room = actions.getX() - 12 - left;
        if (room >= shortestFolderLink)
        {
            // Measured in the font paint uses for the link. The 22 px added cover the 16 px icon
            // and 4 px gap drawn before the text, with 2 px to spare.
            const int textWidth = TextMeasure::width (folder->text, TonvikLookAndFeel::font (12.0f, false));
            folderLink = { left, y, juce::jmin (room, textWidth + 22), t };
        }
    }

    const int y1 = y + t, r1 = h - t;
    const int block = juce::jmin (r1, headHasWarningRow (parts) ? headBlockWithWarnings : headBlock);
    const int iw = juce::jmax (0, w - 16);
    headView.setBounds (x + 2, y1 + 6, iw + 12, juce::jmax (0, block - 12));

    // The master strip takes 42 % of the inner width, held between 220 and 320. With w = 600, iw
    // is 584 and m is 245, which leaves the head a text limit of 327; at the narrowest width with
    // a master, iw = 432 gives m = 220 and a limit of 200.
    const int m = juce::jmax (220, juce::jmin (320, (int) (iw * 0.42)));
    // paint draws the card behind the strip from the strip's visibility, so this one decision
    // governs both.
    const bool masterShown = w - 16 >= narrowestWithMaster && ! loadFailed && master.shownMaster().state != ProjectMasterView::NotLookedUp;
    if (masterShown)
    {
        headView.textWidthLimit = iw - m - 12;
        master.setBounds (x + iw - m + 16, y1 + 10, juce::jmax (12, m) - 12, 42);
        master.setVisible (true);
    }
    else
    {
        headView.textWidthLimit = iw;
        master.setVisible (false);
        master.setBounds ({});
    }
    headView.repaint();

    const int r2 = r1 - block;
    const int tb = juce::jmin (r2, 30);
    tabArea = { x, y1 + block, w, juce::jmax (0, tb) };
    // Finds the largest number of tabs that can carry their names within the width, trying all
    // first. If six to four names are too wide and three fit, the result is 3; it is 0 when not
    // even one fits.
    int named = 0;
    for (int k = tabs.tabCount(); k >= 1 && named == 0; --k)
        if (tabs.preferredWidthWithNames (k) <= w)
            named = k;
    tabs.setNamedTabCount (named);
    tabs.setBounds (tabArea);

    // c is the top and ch the height of what remains for the views. On a 700 px page without a
    // warning row c is 122 and ch 578; a status line makes them 150 and 550.
    int c = y1 + block + tb, ch = r2 - tb;
    statusBounds = {};
    if (status.isNotEmpty())
    {
        const int s = juce::jmin (ch, 28);
        statusBounds = { x + 8, c, iw, juce::jmax (0, s) };
        c += s;
        ch -= s;
    }

    // Hidden views get the same bounds too, so switching tabs needs no new layout.
    for (juce::Component* view : std::initializer_list<juce::Component*> { &arrangement, &samples, &clips, &session, &instruments, &findings, &plugins })
        view->setBounds (x, c, w, juce::jmax (0, ch));
    // zoomControlBounds is relative to the arrangement, so the arrangement has to be placed first
    // and its position added. zoom was added as a child before the arrangement and would lie under
    // it without toFront; false leaves the keyboard focus alone.
    zoom.setBounds (arrangement.zoomControlBounds() + arrangement.getPosition());
    zoom.toFront (false);
}

void ProjectDetailView::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.fillAll (Palette::background);
    g.setColour (Palette::surface);
    g.fillRect (bounds.getX(), bounds.getY(), bounds.getWidth(), topBarHeight);
    g.setColour (Palette::outline);
    g.fillRect (bounds.getX(), bounds.getY() + topBarHeight - 1, bounds.getWidth(), 1);

    if (! folderLink.isEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.setColour (Palette::textFaint);
        g.drawText (juce::String::fromUTF8 ("\xe2\x80\xba"), back.getRight() + 4, 0, 16, topBarHeight, juce::Justification::centred, false);
    }

    if (master.isVisible())
    {
        // The card reaches beyond the strip by 8 px left, 4 px above and 3 px right and below. It
        // is drawn here because a child component cannot paint outside its own bounds by default.
        const auto card = juce::Rectangle<float> ((float) master.getX() - 8.0f, (float) master.getY() - 4.0f,
                                                  (float) master.getWidth() + 11.0f, (float) master.getHeight() + 7.0f);
        g.setColour (Palette::surface);
        g.fillRoundedRectangle (card, 6.0f);
        g.setColour (Palette::outline);
        g.drawRoundedRectangle (card.translated (0.5f, 0.5f), 6.0f, 1.0f);
    }

    if (! tabArea.isEmpty())
    {
        g.setColour (Palette::outline);
        // Child components paint after their parent, so whatever the tab bar draws in its bottom
        // row covers this line.
        g.fillRect (tabArea.getX(), tabArea.getBottom() - 1, tabArea.getWidth(), 1);
    }

    if (const auto* folder = folderPart(); folder != nullptr && ! folderLink.isEmpty())
    {
        const auto area = folderLink;
        if (folderLinkHover)
        {
            g.setColour (Palette::hoverWash.withMultipliedAlpha (2.0f));
            // The wash extends 6 px past the link on both sides; setFolderHover repaints that same
            // wider area.
            g.fillRoundedRectangle ((float) area.getX() - 6.0f, (float) area.getCentreY() - 11.0f, (float) area.getWidth() + 12.0f, 22.0f, 4.0f);
        }
        auto icon = folderIconPath (false);
        // 6.8 is half of 16 x 0.85, which centres a 16-unit icon vertically at this scale.
        icon.applyTransform (juce::AffineTransform::scale (0.85f).translated ((float) area.getX(),
                                                                              (float) area.getY() + (float) area.getHeight() / 2.0f - 6.8f));
        g.setColour (folderLinkHover ? Palette::accent : Palette::textMuted);
        g.strokePath (icon, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        const int iconWidth = juce::jmin (area.getWidth(), 16);
        // With room for the whole icon the text starts 20 px into the link; both limits keep it
        // from starting beyond the link's right edge.
        const int textX = area.getX() + iconWidth + juce::jmin (area.getWidth() - iconWidth, 4);
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.setColour (folderLinkHover ? Palette::text : Palette::textMuted);
        g.drawText (folder->text, textX, area.getY(), area.getRight() - textX, area.getHeight(), juce::Justification::centredLeft, true);
    }

    if (status.isNotEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::text);
        g.drawFittedText (status, statusBounds, juce::Justification::centredLeft, 1);
    }

    if (loadFailed)
    {
        // The top bar, head block and 30 px tab bar added up: 30 + 62 + 30 = 122, or 30 + 84 + 30
        // = 144 with the warning row. The message is centred in what lies below.
        const int d = headHasWarningRow (parts) ? 144 : 122;
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::text);
        g.drawFittedText (loadErrorMessage(), bounds.getX(), bounds.getY() + d, bounds.getWidth(), juce::jmax (0, bounds.getHeight() - d),
                          juce::Justification::centred, 2);
    }
}

//==============================================================================
void ProjectDetailView::setFolderHover (bool hovered)
{
    // Mouse moves arrive constantly, so only a real change causes a repaint.
    if (hovered == folderLinkHover)
        return;
    folderLinkHover = hovered;
    repaint (folderLink.withX (folderLink.getX() - 6).withWidth (folderLink.getWidth() + 12));
}

void ProjectDetailView::mouseMove (const juce::MouseEvent& event)
{
    const bool over = folderLink.contains (event.getPosition());
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setFolderHover (over);
}

void ProjectDetailView::mouseExit (const juce::MouseEvent&)
{
    setFolderHover (false);
}

void ProjectDetailView::mouseUp (const juce::MouseEvent& event)
{
    if (folderLink.contains (event.getPosition()))
    {
        // A release that ends a drag is no click, and juce::File expects an absolute path, so an
        // empty or relative one is not passed on.
        if (! event.mouseWasDraggedSinceMouseDown() && onRevealProject && juce::File::isAbsolutePath (head.path))
            onRevealProject (juce::File (head.path));
        // Returns even when nothing was revealed, so a release on the link never also counts as
        // one on the head.
        return;
    }
    // Other releases on the page go on to the head, converted to its coordinates; they can lie
    // outside its bounds.
    headView.mouseUp (event.getEventRelativeTo (&headView));
}

juce::String ProjectDetailView::tooltipAt (juce::Point<int> point) const
{
    if (folderLink.contains (point))
        return showInFolderText() + "\n" + head.path;
    // The head expects a point relative to itself, so its position is subtracted.
    return headView.tooltipAt (point - headView.getPosition());
}

juce::String ProjectDetailView::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}
