#pragma once

#include "UI/Arrangement/ArrangementView.h"
#include "UI/Arrangement/ArrangementZoomControl.h"
#include "UI/Project/ClipsView.h"
#include "UI/Project/FindingsView.h"
#include "UI/Project/InstrumentsView.h"
#include "UI/Project/MasterStrip.h"
#include "UI/Project/PluginsTabView.h"
#include "UI/Project/ProjectHeadInfo.h"
#include "UI/Project/SamplesView.h"
#include "UI/Project/SessionView.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikTabBar.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/** The project page: a top bar (back, the project's folder as a link, "Actions"), the head
    with the master strip at its right, the tab bar, an optional status line and the view of
    the selected tab. It decides nothing about projects: the controller hands it one loaded
    project through setData, or a load error, and drives the back label, the status line,
    the master strip and the sample-folder flag. Message thread only. */
class ProjectDetailView : public juce::Component,
                          public juce::TooltipClient,
                          private juce::Timer
{
public:
    ProjectDetailView();
    ~ProjectDetailView() override;

    /** Each master-refresh tick; false (or unset) stops the ticks. */
    std::function<bool()> onMasterRefresh;
    std::function<void()> onBack;
    /** The "Actions" button's centre on the screen. */
    std::function<void (juce::Point<int>)> onProjectActions;
    /** The folder link was clicked; the file is the project file. */
    std::function<void (const juce::File&)> onRevealProject;
    std::function<void()> onSampleFolders;
    /** After every change of the selected tab, by code or by the user. */
    std::function<void()> onTabChanged;
    /** The user picked another tab with the mouse. */
    std::function<void (int)> onTabPicked;

    /** Shows one loaded project; the selected tab's kind stays selected when the project has it. */
    void setData (const ProjectHeadView& head, const std::vector<TabCountView>& tabs, const ArrangementData& arrangement,
                  const std::vector<SampleRowView>& samples, const std::vector<ClipRowView>& clips, const SessionData& session,
                  const std::vector<FindingRowView>& findings, const PluginsTabData& plugins, const InstrumentsData& instruments);
    /** Replaces the head texts only. */
    void setHead (const ProjectHeadView& head);
    void setSampleFoldersSet (bool);
    /** Empties the page and shows that the project NAME could not be read. */
    void showLoadError (const juce::String& name);
    juce::String loadErrorMessage() const;
    bool isShowingLoadError() const noexcept { return loadFailed; }
    /** An empty text removes the status line. */
    void setStatus (const juce::String& text);
    const juce::String& statusText() const noexcept { return status; }
    void setBackLabel (const juce::String& text, const juce::String& title);
    /** Ticks onMasterRefresh every 200 ms while it answers true. */
    void startMasterRefresh();

    /** Selects the first tab of that kind; nothing when there is none. */
    void selectTab (ProjectTabKind);
    /** Arrangement for an index outside the tabs. */
    ProjectTabKind kindAt (int index) const;
    const std::vector<ProjectTabKind>& tabKindList() const noexcept { return tabKinds; }
    /** 92, or 114 with a warning row. */
    int headerHeight() const;

    //==============================================================================
    // What the keyboard commands act on.

    /** (clip id, sample id) of the current tab's selection; 0 for none. */
    std::pair<std::int64_t, std::int64_t> selectedPlayable() const;
    bool selectionCanPlay() const;
    /** Arrow move in the current tab; whether the selection changed. */
    bool moveSelection (int dx, int dy);
    /** Selects the tab `delta` places further, wrapping around. */
    void stepTab (int delta);
    bool showsArrangement() const;
    /** Positive zooms in one step, negative out, zero fits. */
    void zoomArrangement (int direction);

    //==============================================================================
    ArrangementView& arrangementView() noexcept { return arrangement; }
    ArrangementZoomControl& zoomControl() noexcept { return zoom; }
    SamplesView& samplesView() noexcept { return samples; }
    ClipsView& clipsView() noexcept { return clips; }
    SessionView& sessionView() noexcept { return session; }
    InstrumentsView& instrumentsView() noexcept { return instruments; }
    FindingsView& findingsView() noexcept { return findings; }
    PluginsTabView& pluginsView() noexcept { return plugins; }
    TonvikTabBar& tabBar() noexcept { return tabs; }
    MasterStrip& masterStrip() noexcept { return master; }
    ProjectHeadInfo& headInfo() noexcept { return headView; }
    TonvikButton& backButton() noexcept { return back; }
    TonvikButton& actionsButton() noexcept { return actions; }

    const ProjectHeadView& shownHead() const noexcept { return head; }
    const std::vector<ProjectHeadPart>& headParts() const noexcept { return parts; }
    juce::Rectangle<int> folderLinkArea() const noexcept { return folderLink; }
    juce::Rectangle<int> tabBarArea() const noexcept { return tabArea; }
    juce::Rectangle<int> statusArea() const noexcept { return statusBounds; }
    bool isFolderLinkHovered() const noexcept { return folderLinkHover; }
    /** The tooltip at a point of the page. */
    juce::String tooltipAt (juce::Point<int>) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

private:
    void timerCallback() override;
    void showTab (int index);
    void updateTabIcons();
    void setTabs (const juce::StringArray& names, std::vector<ProjectTabKind> kinds);
    const ProjectHeadPart* folderPart() const;
    void setFolderHover (bool);
    ProjectTabKind selectedKind() const { return kindAt (tabs.selectedTab()); }

    ProjectHeadView head;
    std::vector<ProjectHeadPart> parts;
    std::vector<ProjectTabKind> tabKinds;

    TonvikButton back, actions;
    TonvikTabBar tabs;
    ArrangementZoomControl zoom;
    ProjectHeadInfo headView;
    MasterStrip master;
    ArrangementView arrangement;
    SamplesView samples;
    ClipsView clips;
    SessionView session;
    InstrumentsView instruments;
    FindingsView findings;
    PluginsTabView plugins;

    juce::String loadErrorName, status;
    juce::Rectangle<int> tabArea, statusBounds, folderLink;
    bool folderLinkHover = false, sampleFoldersSet = false, loadFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectDetailView)
};

/** The icon of a tab kind on a 16 x 16 grid; empty for an unknown kind. */
juce::Path projectTabIcon (ProjectTabKind);
