#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A fixed-width box under a result dialog's message: the files whose saving failed, each
    with its reason (at most six rows and a "more" row), and the folder the saved files went
    to. Takes no mouse clicks. */
class SaveResultBox : public juce::Component
{
public:
    struct Failure
    {
        juce::String name;
        juce::String reason;
    };

    /** `label` precedes the folder (for example "Saved to: "); `moreText` counts the failures
        beyond six. Sizes itself: 400 wide, list and head with a 10-px gap between them. */
    SaveResultBox (std::vector<Failure> failures, const juce::String& label, const juce::String& folderText,
                   const juce::String& fileName, const juce::String& moreText);

    static constexpr int maximumRows = 6, rowHeight = 26, boxWidth = 400;

    const std::vector<Failure>& shownFailures() const noexcept { return failures; }
    int listHeight() const noexcept { return list; }
    int headHeight() const noexcept { return head; }

    /** The folder line as it fits `room` pixels: characters go from its start, never its end,
        and a shortened line starts with an ellipsis. */
    static juce::String fittedFolderLine (const juce::String& line, const juce::Font&, int room);

    void paint (juce::Graphics&) override;

private:
    std::vector<Failure> failures;
    juce::String label, folderText, fileName, moreText;
    int list = 0, head = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveResultBox)
};
