#pragma once

#include "UI/Export/ExportProjectList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

/** The last page of the export window: whether the export finished, stopped or failed, the
    report text of a single export or the per-project list of a batch, and the buttons to
    copy, open and reveal the report. Reads the report file, writes nothing. Message thread
    only. */
class ExportReportView : public juce::Component,
                         private juce::Timer
{
public:
    struct Data
    {
        juce::String title;
        juce::String subtitle;
        /** A leading part of `subtitle` drawn in bold; empty for none. */
        juce::String subtitleLead;
        juce::String reportFile;
        /** Read from `reportFile` when empty. */
        juce::String reportText;
        juce::String folder;
        juce::String error;
        int projects = 1;
        /** Kept for the owner; not shown. */
        std::array<int, 7> counts { -1, -1, -1, -1, -1, -1, -1 };
        bool failed = false;
        bool stopped = false;
        std::vector<ExportProjectList::Row> rows;
        int completeCount = 0, withGapsCount = 0, failedCount = 0, notReachedCount = 0;
        juce::String warning;
    };

    ExportReportView();
    ~ExportReportView() override;

    std::function<void()> onAnotherExport;
    std::function<void()> onDone;
    /** Unset: the report opens in the system's default program. */
    std::function<void (const juce::File&)> onOpenTextFile;
    std::function<void (const juce::File&)> onOpenWebPage;
    /** Reveals the folder in the file manager; set by the application. */
    std::function<void (const juce::File&)> onShowFolder;

    void setData (Data);
    const Data& getData() const noexcept { return data; }
    bool reportShown() const noexcept { return shown; }
    juce::String titleText() const { return title; }
    juce::String subtitleText() const { return subtitleLabel.getText(); }
    const juce::String& lastCopiedText() const noexcept { return copiedText; }
    bool isCopied() const noexcept { return copied; }

    juce::TextEditor& textArea() noexcept { return text; }
    ExportProjectList& projectList() noexcept { return list; }
    juce::TextButton& copyButton() noexcept { return copy; }
    juce::TextButton& openTextButton() noexcept { return openText; }
    juce::TextButton& openWebButton() noexcept { return openWeb; }
    juce::TextButton& showFolderButton() noexcept { return showFolder; }
    juce::TextButton& anotherButton() noexcept { return another; }
    juce::TextButton& doneButton() noexcept { return done; }
    juce::Label& folderLabel() noexcept { return folderText; }
    juce::Rectangle<int> captionArea() const noexcept { return caption; }

    /** Ends the 2 s "Copied" state as the timer does. */
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void copyReport();

    juce::TextEditor text;
    ExportProjectList list;
    juce::TextButton copy, openText, openWeb, showFolder, another, done;
    juce::Label folderText, titleLabel, subtitleLabel;
    juce::String title;
    Data data;
    bool shown = false;
    juce::String copiedText;
    bool copied = false;
    juce::Rectangle<int> caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportReportView)
};
