/*
 * Owns the main content and keeps the window's language, interface scale, size and position across
 * runs. The constructor applies the stored language and scale before it builds the content, then
 * restores the window state and queues the startup steps. Scale requests from the picker, the
 * keyboard and the stored setting meet in applyScale, which limits them to what the screen can
 * hold. Moves and resizes go through stateChanged to a delayed write, and restoring blocks writing
 * while saved values are being applied.
 */
#include "App/MainWindow.h"

#include "App/TonvikLocalisation.h"
#include "UI/Library/LibraryWidths.h"
#include "UI/Theme/Palette.h"
#include "UI/X11AtomGuard.h"

#include <cmath>
#include <limits>

namespace
{
const char* const languageKey = "language";
const char* const scaleKey = "ui_scale";
const char* const windowStateKey = "window_state";

juce::String twoDecimals (double value)
{
    return juce::String (value, 2);
}

const juce::Displays::Display* displayHolding (const juce::Component& window)
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
}
} // namespace

MainWindow::MainWindow (const juce::String& title, TonvikLibrary& library, bool lastRunUnclean)
    : juce::DocumentWindow (title, Palette::background, juce::DocumentWindow::allButtons, true), config (library)
{
    setUsingNativeTitleBar (true);

    // The language has to be set before MainContent is built, because its texts are translated as
    // its components are created.
    auto language = config.readText (languageKey);
    TonvikLocalisation::applyLanguage (language.isEmpty() ? juce::String ("auto") : language);
    juce::Logger::writeToLog ("Language | " + TonvikLocalisation::currentLanguage());

    // At this point there is no content yet, so applyScale changes only the desktop and the
    // window; showScale below brings the picker up to date.
    if (const auto scale = storedScale (config.readText (scaleKey)))
        applyScale (*scale);

    // setContentOwned hands ownership to the window, so mainContent is only a pointer for calls
    // and must not be deleted separately.
    mainContent = new MainContent (library, lastRunUnclean);
    mainContent->onChooseFolder = [this] { chooseFolder(); };
    mainContent->onScaleChosen = [this] (double scale) { applyScale (scale); };
    setContentOwned (mainContent, true);
    mainContent->showScale (juce::Desktop::getInstance().getGlobalScaleFactor());

    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumSize, maximumSize);

    const auto savedState = config.readText (windowStateKey);
    if (savedState.isEmpty() || ! restoreWindowStateFromString (savedState))
    {
        // At a large interface scale the default size may not fit the screen any more.
        int width = defaultWidth(), height = defaultHeight;
        if (const auto* display = displayHolding (*this))
        {
            // The size shrinks to the usable screen area but never below the minimum, even if the
            // minimum is larger than the screen.
            width = std::min (width, std::max (minimumWidth, display->userArea.getWidth()));
            height = std::min (height, std::max (minimumHeight, display->userArea.getHeight()));
        }
        centreWithSize (width, height);
        if (savedState.isNotEmpty())
            juce::Logger::writeToLog ("Window | saved state not readable, default size used");
    }
    else
    {
        keepTitleBarOnScreen();
    }

    setVisible (true);

    // Queued so that the startup steps run after the constructor has returned and the message loop
    // is handling events. The content may be gone by then.
    juce::MessageManager::callAsync ([content = juce::Component::SafePointer<MainContent> (mainContent)]
                                     {
                                         if (content == nullptr)
                                             return;
                                         content->maybeStartFirstTour();
                                         content->maybeUpdateLibrary();
                                         content->maybeReadFoldersForNewVersion();
                                         content->maybeAskUsageConsent();
                                         content->checkForUpdatesAtStart();
                                     });
    // Cleared last: while it is set, applyScale and stateChanged write nothing, so restoring does
    // not overwrite the settings it reads.
    restoring = false;
}

MainWindow::~MainWindow()
{
    // The timer and the chooser go before the content, as the timer's callback and the chooser's
    // result both work on this window.
    stopTimer();
    chooser.reset();
    clearContentComponent();
}

int MainWindow::defaultWidth() noexcept
{
    return LibraryWidths::full();
}

bool MainWindow::sameScale (double a, double b)
{
    // The tolerance is relative and only covers rounding: at 1.25 it is about 0.0000000000000003,
    // so 1.25 and 1.26 remain different scales.
    const double difference = std::abs (a - b);
    return difference <= std::numeric_limits<double>::min()
           || difference <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
}

double MainWindow::limitedScale (double requested, double current, std::optional<juce::Rectangle<int>> usableArea)
{
    double limit = maximumScale;
    // The area is measured in units of the current scale, so multiplying by current gives its size
    // at scale 1. Divided by the minimum size, that is the largest scale at which the smallest
    // window still fits. With an area 1000 wide at 1.5 and a minimum width of 800, the width
    // allows 1000 * 1.5 / 800 = 1.875.
    if (usableArea)
        limit = std::min ({ maximumScale, usableArea->getWidth() * current / minimumWidth,
                            usableArea->getHeight() * current / minimumHeight });

    if (requested < minimumScale)
        return minimumScale;
    // The minimum scale wins over the screen limit when a screen is too small for both.
    return std::min (requested, std::max (limit, minimumScale));
}

std::optional<double> MainWindow::nextScaleStep (double current, int direction)
{
    if (direction > 0)
    {
        // Relies on kScaleSteps being in ascending order, so the first larger step is also the
        // nearest. From 1.1 between steps 1.0 and 1.25, up gives 1.25 and down gives 1.0. Past
        // either end there is no step and stepScale does nothing.
        for (const double step : MainContent::kScaleSteps)
            if (step > current && ! sameScale (step, current))
                return step;
    }
    else
    {
        for (auto it = std::rbegin (MainContent::kScaleSteps); it != std::rend (MainContent::kScaleSteps); ++it)
            if (*it < current && ! sameScale (*it, current))
                return *it;
    }
    return std::nullopt;
}

std::optional<double> MainWindow::storedScale (const juce::String& text)
{
    // Only digits and points pass, the form twoDecimals writes; "-1" and "1,25" are rejected and
    // leave the scale alone. A number outside the range is clipped to it, not rejected.
    if (text.isEmpty() || ! text.containsOnly (".0123456789"))
        return std::nullopt;
    return juce::jlimit (minimumScale, maximumScale, text.getDoubleValue());
}

juce::Rectangle<int> MainWindow::withTitleBarOnScreen (juce::Rectangle<int> bounds, int titleHeight,
                                                      const juce::Array<juce::Rectangle<int>>& usableAreas)
{
    // bounds describes the content without the native frame, so the title bar is the strip
    // directly above it.
    const auto titleBar = bounds.withTop (bounds.getY() - titleHeight).withHeight (titleHeight);
    const int grip = std::min (titleGripWidth, bounds.getWidth());
    const juce::Rectangle<int>* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const auto& area : usableAreas)
    {
        if (area.isEmpty())
            continue;
        // One screen must show the full height of the title bar and enough of its width to grab.
        // Then the window stays where it is, even if the rest hangs over an edge.
        const auto onArea = titleBar.getIntersection (area);
        if (onArea.getHeight() == titleBar.getHeight() && onArea.getWidth() >= grip)
            return bounds;
        // Measured from the window's centre to the closest point of the area, so a window that has
        // to move goes to the screen it is nearest to.
        const int distance = (int) area.getConstrainedPoint (bounds.getCentre()).getDistanceFrom (bounds.getCentre());
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = &area;
        }
    }
    if (nearest == nullptr)
        return bounds;

    // The top is trimmed to leave room for the title bar. With a title height of 30, a window at y
    // 20 on a screen starting at 0 has its bar from -10 to 20; it is moved to y 30, where the bar
    // just fits. A window larger than the room is shrunk first.
    const auto room = nearest->withTrimmedTop (std::min (titleHeight, nearest->getHeight()));
    auto moved = bounds.withSize (std::min (bounds.getWidth(), room.getWidth()), std::min (bounds.getHeight(), room.getHeight()));
    return moved.constrainedWithin (room);
}

void MainWindow::keepTitleBarOnScreen()
{
    // The assumed height is used until the peer can report a real frame with a title bar.
    int titleHeight = assumedTitleHeight;
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent(); frame && frame->getTop() > 0)
            titleHeight = frame->getTop();

    juce::Array<juce::Rectangle<int>> areas;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.add (display.userArea);

    const auto bounds = getBounds();
    const auto kept = withTitleBarOnScreen (bounds, titleHeight, areas);
    if (kept != bounds)
    {
        setBounds (kept);
        juce::Logger::writeToLog ("Window | saved position off screen, moved back");
    }
}

juce::Array<juce::File> MainWindow::foldersToAdd (const juce::Array<juce::File>& chosen)
{
    juce::Array<juce::File> folders;
    // Plain files and folders that no longer exist are dropped.
    for (const auto& item : chosen)
        if (item.isDirectory())
            folders.add (item);
    return folders;
}

void MainWindow::applyScale (double requested)
{
    auto& desktop = juce::Desktop::getInstance();
    const double current = desktop.getGlobalScaleFactor();

    const auto* display = displayHolding (*this);
    std::optional<juce::Rectangle<int>> usable;
    if (display != nullptr)
        usable = display->userArea;

    const double newScale = limitedScale (requested, current, usable);
    if (! sameScale (newScale, current))
    {
        desktop.setGlobalScaleFactor (newScale);
        if (mainContent != nullptr)
            mainContent->showScale (newScale);

        if (display != nullptr)
        {
            // The user area is given in scaled units, so it is read again after the change: a
            // screen 1920 wide at scale 1.0 is only 1536 wide at 1.25. The window may therefore
            // have to shrink to stay on it.
            if (const auto* now = displayHolding (*this))
                display = now;
            const auto area = display->userArea;
            setSize (std::min (getWidth(), std::max (minimumWidth, area.getWidth())),
                     std::min (getHeight(), std::max (minimumHeight, area.getHeight())));
        }

        auto line = "UI scale | " + twoDecimals (newScale);
        if (! sameScale (newScale, requested))
            line << " instead of " << twoDecimals (requested) << ", screen limit";
        juce::Logger::writeToLog (line);
    }
    else if (mainContent != nullptr)
    {
        // The limit can bring a request back to the current scale. The picker then still shows the
        // step that was clicked and has to be set back.
        mainContent->showScale (newScale);
    }

    // What is stored is the scale in effect after limiting, not the one requested.
    if (! restoring)
        config.writeText (scaleKey, twoDecimals (newScale));
}

void MainWindow::stepScale (int direction)
{
    if (const auto step = nextScaleStep (juce::Desktop::getInstance().getGlobalScaleFactor(), direction))
        applyScale (*step);
}

void MainWindow::parentHierarchyChanged()
{
    juce::DocumentWindow::parentHierarchyChanged();
    // A native handle exists only while the window is on the desktop, and a new peer brings a new
    // handle, so the name is given again on each change.
    if (auto* peer = getPeer())
        nameWindowForWindowManager (peer->getNativeHandle(), getName());
}

void MainWindow::chooseFolder()
{
    // A chooser that is set means a dialog is still open, so a second request is ignored.
    if (chooser != nullptr)
        return;

    // Not the folder the program was started from, which says nothing about where music lies.
    chooser = std::make_unique<juce::FileChooser> (TRANS ("Choose folder"), juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories
                      | juce::FileBrowserComponent::canSelectMultipleItems;
    // The callback also runs when the dialog is cancelled, with no results. The chooser is
    // released in that case too, otherwise chooseFolder would ignore later requests.
    chooser->launchAsync (flags, [window = juce::Component::SafePointer<MainWindow> (this)] (const juce::FileChooser& done)
                          {
                              if (window == nullptr)
                                  return;
                              const auto chosen = done.getResults();
                              if (! chosen.isEmpty() && window->mainContent != nullptr)
                                  window->mainContent->addFolders (foldersToAdd (chosen));
                              // Released later: the chooser is still inside this callback.
                              juce::MessageManager::callAsync ([window] {
                                  if (window != nullptr)
                                      window->chooser.reset();
                              });
                          });
}

bool MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isCommandDown())
    {
        // With Ctrl held the text character may be missing; the key code still names the key.
        const auto character = key.getTextCharacter() != 0 ? key.getTextCharacter() : (juce::juce_wchar) key.getKeyCode();
        // '=' counts as plus because on many keyboards both share a key and '+' needs Shift.
        if (character == '+' || character == '=')
        {
            stepScale (1);
            return true;
        }
        if (character == '-')
        {
            stepScale (-1);
            return true;
        }
        if (character == '0')
        {
            applyScale (1.0);
            return true;
        }
    }
    // Keys not used for scaling go on to the content, including other combinations with the
    // command key.
    return mainContent != nullptr && mainContent->keyPressed (key);
}

void MainWindow::resized()
{
    juce::DocumentWindow::resized();
    stateChanged();
}

void MainWindow::moved()
{
    stateChanged();
}

void MainWindow::stateChanged()
{
    // Each call restarts the countdown, so dragging the window leads to one write after it has
    // rested for stateDelayMs, not one per step.
    if (! restoring)
        startTimer (stateDelayMs);
}

void MainWindow::leaveForQuit()
{
    juce::PopupMenu::dismissAllActiveMenus();
    auto& desktop = juce::Desktop::getInstance();
    // Counted downwards because hiding a window can change the desktop's list; getComponent
    // returns null for an index that no longer exists.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i))
            window->setVisible (false);
    if (mainContent != nullptr)
        mainContent->stopBackgroundWork();
}

void MainWindow::finishForQuit()
{
    stopTimer();
    chooser.reset();
    if (mainContent != nullptr)
        mainContent->finishForQuit();
}

void MainWindow::closeButtonPressed()
{
    // The window does not delete itself; the application decides how to quit and releases it.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void MainWindow::timerCallback()
{
    // Stopped first, as a JUCE timer repeats by itself and this write is wanted once per change.
    stopTimer();
    config.writeText (windowStateKey, getWindowStateAsString());
}
