#include "App/MainContent.h"

#include "UI/Look/Palette.h"
#include "UI/Look/TonvikLookAndFeel.h"

namespace
{
// Tab positions left to right and the view each one shows.
constexpr int displayOrder[MainContent::viewCount] = { 0, 3, 1, 2 };

juce::String viewName (int index)
{
    switch (index)
    {
        case 0:  return TRANS ("Project library");
        case 1:  return TRANS ("Filter studio");
        case 2:  return TRANS ("Music DNA");
        default: return TRANS ("Plugins");
    }
}
} // namespace

class MainContent::MainTabBar final : public juce::TabbedButtonBar
{
public:
    explicit MainTabBar (MainContent& ownerToTell)
        : juce::TabbedButtonBar (juce::TabbedButtonBar::TabsAtTop), owner (ownerToTell)
    {
        setTitle (TRANS ("Main views"));
        for (const int index : displayOrder)
            addTab (viewName (index), Palette::surface, -1);
        setCurrentTabIndex (0, false);
    }

    void currentTabChanged (int position, const juce::String&) override
    {
        if (position >= 0 && position < viewCount)
            owner.showTab (displayOrder[position]);
    }

private:
    MainContent& owner;
};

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

MainContent::MainContent (TonvikLibrary& libraryToUse, bool /*lastRunUnclean*/) : library (libraryToUse)
{
    setOpaque (true);
    tabs = std::make_unique<MainTabBar> (*this);
    addAndMakeVisible (*tabs);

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

juce::TabbedButtonBar& MainContent::tabBar()
{
    return *tabs;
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
    // The bar reports its first tab while it is being built, before the views exist.
    if (index < 0 || index >= viewCount || views.back() == nullptr)
        return;

    currentTab = index;
    for (int i = 0; i < viewCount; ++i)
        views[(size_t) i]->setVisible (i == index);

    for (int position = 0; position < viewCount; ++position)
        if (displayOrder[position] == index && tabs->getCurrentTabIndex() != position)
            tabs->setCurrentTabIndex (position, false);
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
    int tabsWidth = 0;
    for (int position = 0; position < tabs->getNumTabs(); ++position)
        tabsWidth += tabs->getTabButton (position)->getBestTabLength (tabArea.getHeight());
    tabs->setBounds (tabArea.withWidth (juce::jlimit (0, juce::jmax (0, tabArea.getWidth()), tabsWidth)));

    for (auto& view : views)
        view->setBounds (area);
}
