#pragma once

#include "UI/Project/ProjectHeadPart.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The block under the project page's top bar: the name with its DAW badge, the fact chips,
    and the warnings with the sample-folders link. Reports clicks on the missing-samples
    warning and the link. Message thread only. */
class ProjectHeadInfo : public juce::Component,
                        public juce::TooltipClient
{
public:
    ProjectHeadInfo();
    ~ProjectHeadInfo() override;

    std::function<void()> onShowMissingSamples;
    std::function<void()> onSampleFolders;

    /** Takes the head texts, their parts and the missing samples' names for the tooltip;
        clears the hover. */
    void setData (const ProjectHeadView& head, const std::vector<ProjectHeadPart>& parts, bool sampleFoldersSet,
                  std::vector<juce::String> missingNames);

    /** The widest the name and chip rows may be; the page sets it as it lays out. */
    int textWidthLimit = 0;

    const ProjectHeadView& shownHead() const noexcept { return head; }
    const std::vector<ProjectHeadPart>& shownParts() const noexcept { return parts; }

    /** Areas of the last paint; empty until then. */
    juce::Rectangle<int> missingArea() const noexcept { return missing; }
    juce::Rectangle<int> linkArea() const noexcept { return link; }
    const std::vector<juce::Rectangle<int>>& warningAreas() const noexcept { return warnings; }
    /** Chips of the last paint, in order; a shortened chip is the last. */
    const std::vector<juce::Rectangle<int>>& chipAreas() const noexcept { return chips; }
    bool missingHovered() const noexcept { return missingHover; }
    bool linkHovered() const noexcept { return linkHover; }

    juce::String tooltipAt (juce::Point<int>) const;
    juce::String getTooltip() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void setHover (bool missingNow, bool linkNow);
    void paintChips (juce::Graphics&, int x0, int y2, int budget, int height);
    void paintWarnings (juce::Graphics&, int x0, int y3, int budget, int height);

    ProjectHeadView head;
    std::vector<ProjectHeadPart> parts;
    std::vector<juce::String> missingNames;
    juce::Rectangle<int> missing, link;
    std::vector<juce::Rectangle<int>> warnings, chips;
    bool sampleFoldersSet = false, missingHover = false, linkHover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectHeadInfo)
};
