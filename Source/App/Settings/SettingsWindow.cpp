/*
 * Hosts the settings pages in one window with a sidebar, a scrolling page area and a bar with the
 * Close button. Body owns the pages, keeps one visible and stores the choice made in the sidebar.
 * Events travel outwards from page to window to owner through callbacks, while state travels
 * inwards through the window's setters. The window never deletes itself: closing only calls
 * onClose, and the owner destroys it.
 */
#include "App/Settings/SettingsWindow.h"

#include "UI/Theme/Palette.h"

namespace
{
constexpr int bottomBar = 52;
constexpr int sidebarWidth = 150;
constexpr int pageHeight = 738;

// Accepts one or two digits that name an existing page. Texts such as "-1" or "123" are rejected
// before parsing, and the caller falls back to the General page.
std::optional<int> storedPage (AppConfig& config)
{
    const auto text = config.readText ("settings_page");
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 2)
        return std::nullopt;
    const int index = text.getIntValue();
    return index < SettingsWindow::pageCount ? std::optional<int> (index) : std::nullopt;
}
} // namespace

SettingsWindow::Body::Body (AudioSetup& audioSetup, MidiSetup& midiSetup, ClipPlayer& player, AppConfig& settings,
                            const juce::File& dataFolder)
    : general (dataFolder, &settings), look (settings), audio (audioSetup, player),
      midi (midiSetup, player, midiSetup.synthAvailable()), samples (settings), close (TRANS ("Close"), TonvikButton::Tier::Primary),
      config (settings)
{
    // The order must match the table in page() and the page constants. The index is also what gets
    // stored, so reordering would make a stored choice open a different page.
    sidebar.setItems ({ TRANS ("General"), TRANS ("Look and Feel"), TRANS ("Audio"), TRANS ("MIDI"), TRANS ("Samples"),
                        TRANS ("Shortcuts") });
    sidebar.setSelected (storedPage (config).value_or (generalPage));
    sidebar.onSelect = [this] (int index) { choosePage (index); };
    close.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    addAndMakeVisible (sidebar);
    viewport.setScrollBarsShown (true, false);
    viewport.setViewedComponent (&pages, false);
    addAndMakeVisible (viewport);
    addAndMakeVisible (close);
    // The pages are added hidden; showPage() below then makes the selected one visible.
    for (int i = 0; i < pageCount; ++i)
        pages.addChildComponent (page (i));
    showPage (sidebar.selected());
}

SettingsWindow::Body::~Body() = default;

// One table serves const and non-const callers, hence the casts. The index is clamped, so -1 gives
// the General page and too large a value the last one.
juce::Component& SettingsWindow::Body::page (int index) const
{
    juce::Component* const all[pageCount] = { const_cast<GeneralPage*> (&general), const_cast<LookAndFeelPage*> (&look),
                                              const_cast<AudioPage*> (&audio),     const_cast<MidiPage*> (&midi),
                                              const_cast<SamplesPage*> (&samples), const_cast<KeyboardPage*> (&keyboard) };
    return *all[juce::jlimit (0, pageCount - 1, index)];
}

void SettingsWindow::Body::showPage (int index)
{
    // The index is compared here without clamping, so one out of range hides all the pages and
    // shownPage() then returns -1.
    for (int i = 0; i < pageCount; ++i)
        page (i).setVisible (i == index);
    // The pages share one viewport, so the scroll position of the previous page would otherwise
    // carry over.
    viewport.setViewPosition (0, 0);
}

// Shows the page and remembers it for the next opening. The constructor calls showPage() directly,
// since restoring a page needs no write.
void SettingsWindow::Body::choosePage (int index)
{
    showPage (index);
    config.writeText ("settings_page", juce::String (index));
}

int SettingsWindow::Body::shownPage() const
{
    for (int i = 0; i < pageCount; ++i)
        if (page (i).isVisible())
            return i;
    return -1;
}

void SettingsWindow::Body::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    g.setColour (Palette::outline);
    g.fillRect (0, getHeight() - bottomBar, getWidth(), 1);
}

void SettingsWindow::Body::resized()
{
    auto area = getLocalBounds();
    const auto bar = area.removeFromBottom (juce::jmin (bottomBar, area.getHeight()));
    sidebar.setBounds (area.removeFromLeft (juce::jmin (sidebarWidth, area.getWidth())));
    viewport.setBounds (area);

    const int above = area.getHeight();
    // Pages are at least pageHeight high. With 600 pixels above the bar they stay 738 high,
    // scroll, and give up the scroll bar's width so it covers nothing; with 800 they fill the area
    // at full width.
    const bool scrolls = above < pageHeight;
    const int pageWidth = area.getWidth() - (scrolls ? viewport.getScrollBarThickness() : 0);
    const juce::Rectangle<int> bounds (0, 0, juce::jmax (0, pageWidth), juce::jmax (above, pageHeight));
    pages.setBounds (bounds);
    // Hidden pages get the same bounds, so switching needs no new layout.
    for (int i = 0; i < pageCount; ++i)
        page (i).setBounds (bounds);

    const int buttonWidth = close.preferredWidth();
    const int buttonHeight = TonvikButton::height (false);
    close.setBounds (bar.getRight() - 24 - buttonWidth, bar.getCentreY() - buttonHeight / 2, buttonWidth, buttonHeight);
}

SettingsWindow::SettingsWindow (AudioSetup& audio, MidiSetup& midi, ClipPlayer& player, AppConfig& config,
                                const juce::File& dataFolder)
    : juce::DocumentWindow (TRANS ("Settings"), Palette::background, juce::DocumentWindow::closeButton, true)
{
    content = std::make_unique<Body> (audio, midi, player, config, dataFolder);
    auto& b = *content;
    // Each forwarder looks the window's callback up when it fires, so the owner may set it later.
    b.onClose = [this] { closeButtonPressed(); };
    b.general.onQuitRequested = [this] { if (onQuitRequested) onQuitRequested(); };
    b.general.onStartTour = [this] { if (onStartTour) onStartTour(); };
    b.general.onUsageAllowedChanged = [this] (bool on) { if (onUsageAllowedChanged) onUsageAllowedChanged (on); };
    b.general.onShowUsageData = [this] { if (onShowUsageData) onShowUsageData(); };
    b.general.onDnaSampleNamesChanged = [this] (bool on) { if (onDnaSampleNamesChanged) onDnaSampleNamesChanged (on); };
    b.look.onTooltipsChanged = [this] (bool on) { if (onTooltipsChanged) onTooltipsChanged (on); };
    b.look.onSearchWhileTypingChanged = [this] (bool on) { if (onSearchWhileTypingChanged) onSearchWhileTypingChanged (on); };
    b.look.onMotionChanged = [this] (bool waves, bool notes) { if (onMotionChanged) onMotionChanged (waves, notes); };
    b.audio.onAudioChanged = [this] { if (onAudioChanged) onAudioChanged(); };
    b.audio.onVolumeChanged = [this] { if (onVolumeChanged) onVolumeChanged(); };
    // The MIDI page reports through the same callback as the Audio page, so the owner cannot tell
    // which one fired.
    b.midi.onAudioChanged = [this] { if (onAudioChanged) onAudioChanged(); };
    b.samples.onSearchSampleFolders = [this] { if (onSearchSampleFolders) onSearchSampleFolders(); };
    b.samples.onSampleFoldersChanged = [this] { if (onSampleFoldersChanged) onSampleFoldersChanged(); };
    b.keyboard.onEditShortcuts = [this] { if (onEditShortcuts) onEditShortcuts(); };
    b.keyboard.onAutoplayChanged = [this] (bool on) { if (onAutoplayChanged) onAutoplayChanged (on); };

    // Body stays owned by the content member; the window only refers to it. The false means the
    // window does not take its size from Body, which is set by centreWithSize() below.
    setContentNonOwned (content.get(), false);
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setResizeLimits (700, 480, 10000, 10000);

    std::optional<int> displayHeight;
    // There may be no primary display; the height then stays empty and heightFor() uses its fixed
    // value.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayHeight = display->userArea.getHeight();
    centreWithSize (width, heightFor (displayHeight));
}

SettingsWindow::~SettingsWindow()
{
    // Detaches Body before the content member deletes it, because the base class is destroyed
    // after the members.
    clearContentComponent();
}

// Fits the window to the display with 40 pixels to spare, between 480 and 790. A display height of
// 700 gives 660, and 1080 gives 790, the same as for an unknown display. Below 520 the result
// stays at 480, the minimum height set in the constructor.
int SettingsWindow::heightFor (std::optional<int> displayHeight)
{
    if (! displayHeight.has_value())
        return 790;
    if (*displayHeight < 520)
        return 480;
    return juce::jmin (*displayHeight, 830) - 40;
}

// The Samples page is left out; it rebuilds its rows when it becomes visible.
void SettingsWindow::refresh()
{
    content->general.refresh();
    content->look.refresh();
    content->audio.refresh();
    content->midi.refresh();
}

// Also stores the page, so the next window opens on Samples as if the user had picked it.
void SettingsWindow::showSamplesPage()
{
    content->sidebar.setSelected (samplesPage);
    content->choosePage (samplesPage);
}

void SettingsWindow::showVolume()
{
    content->audio.showVolume();
}

void SettingsWindow::setTourAvailable (bool available)
{
    content->general.setTourAvailable (available);
}

void SettingsWindow::setSampleSearch (std::optional<int> count, bool allowed)
{
    content->samples.setSearchState (count, allowed);
}

void SettingsWindow::setUsageAllowed (bool on)
{
    content->general.setUsageAllowed (on);
}

void SettingsWindow::setDnaSampleNames (bool on)
{
    content->general.setDnaSampleNames (on);
}

void SettingsWindow::setAutoplay (bool on)
{
    content->keyboard.autoplaySwitch.setOn (on, false);
}

// Escape closes the window as the buttons do; other keys go on to the base class.
bool SettingsWindow::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        closeButtonPressed();
        return true;
    }
    return juce::DocumentWindow::keyPressed (key);
}

// The title bar button, Escape and the Close button in Body all end here. Without an onClose the
// window stays open.
void SettingsWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}
