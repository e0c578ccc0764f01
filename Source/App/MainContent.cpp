#include "App/MainContent.h"

#include "UI/Look/Palette.h"
#include "UI/Look/TonvikLookAndFeel.h"

namespace
{
// Tabs left to right show the views in this order.
const std::vector<int> displayOrder { 0, 3, 1, 2 };
} // namespace

class MainContent::MainView final : public juce::Component
{
public:
    explicit MainView (juce::String messageToShow) : message (std::move (messageToShow)) {}

    void paint (juce::Graphics& g) override
    {
        if (message.isEmpty())
            return;
        g.setColour (Palette::textSecondary);
        g.setFont (TonvikLookAndFeel::font (15.0f, false));
        g.drawFittedText (message, getLocalBounds().reduced (40), juce::Justification::centred, 3);
    }

private:
    juce::String message;
};

MainContent::MainContent (TonvikLibrary& libraryToUse, bool /*lastRunUnclean*/)
    : library (libraryToUse),
      tabs ({ TRANS ("Project library"), TRANS ("Filter studio"), TRANS ("Music DNA"), TRANS ("Plugins") },
            TRANS ("Main views"), TonvikTabBar::Style::Folder)
{
    setOpaque (true);
    tabs.setDisplayOrder (displayOrder);
    tabs.onTabChanged = [this] (int index) { showTab (index); };
    addAndMakeVisible (tabs);

    const auto libraryMessage = library.isOpen() ? juce::String()
                                                 : TRANS ("The database could not be opened. Details are in the log.");
    for (int index = 0; index < viewCount; ++index)
    {
        views[(size_t) index] = std::make_unique<MainView> (index == 0 ? libraryMessage : juce::String());
        addChildComponent (*views[(size_t) index]);
    }

    setSize (1100, 700);
    showTab (0);
}

MainContent::~MainContent() = default;

juce::Component& MainContent::mainView (int index)
{
    return *views[(size_t) index];
}

void MainContent::showScale (double newScale)
{
    scale = newScale;
}

void MainContent::addFolders (const juce::Array<juce::File>&) {}

void MainContent::maybeStartFirstTour() {}
void MainContent::maybeUpdateLibrary() {}
void MainContent::maybeReadFoldersForNewVersion() {}
void MainContent::maybeAskUsageConsent() {}
void MainContent::checkForUpdatesAtStart() {}

void MainContent::showTab (int index)
{
    if (index < 0 || index >= viewCount)
        return;

    currentTab = index;
    for (int i = 0; i < viewCount; ++i)
        views[(size_t) i]->setVisible (i == index);
    tabs.setSelectedTab (index);
}

void MainContent::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    const auto bar = getLocalBounds().removeFromTop (juce::jmin (getHeight(), topBarHeight));
    g.setColour (Palette::surface);
    g.fillRect (bar);
    g.setColour (Palette::outline);
    g.fillRect (bar.withTop (bar.getBottom() - juce::jmin (bar.getHeight(), 1)));
}

void MainContent::resized()
{
    auto area = getLocalBounds();
    auto bar = area.removeFromTop (juce::jmin (getHeight(), topBarHeight));
    const auto tabArea = bar.reduced (12, 6);
    tabs.setBounds (tabArea.withWidth (juce::jlimit (0, juce::jmax (0, tabArea.getWidth()), tabs.preferredWidth())));

    for (auto& view : views)
        view->setBounds (area);
}
