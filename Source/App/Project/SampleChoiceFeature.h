#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "Library/Samples/SampleChoices.h"
#include "Scan/Samples/SampleFolders.h"
#include "UI/Project/SampleLocateBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class AppConfig;
class ClipPlayer;
class ProjectViewModel;
class SampleChoiceLookup;
class SamplePlayer;
class SamplesView;
class ScanQueue;
class TonvikLibrary;
struct ScanProgress;

/** The sample choices of the project page: locating a missing sample, saving, forgetting and
    undoing the user's choice, and following it into the other projects. Message thread only. */
class SampleChoiceFeature
{
public:
    /** What the sample choices ask of the rest of the program. */
    struct Hooks
    {
        /** The uid of the project on the page; empty when none is open. */
        std::function<juce::String()> openProjectUid;
        /** Every other player stops before a candidate plays. */
        std::function<void()> stopOtherPlayback;
        /** Queues a read of the files again, unchanged ones too. */
        std::function<void (std::vector<juce::File> files)> readFiles;
        /** The list and the open project are read again after the choices changed. */
        std::function<void()> reloadProjects;
        /** The scan queue; null before it is made. */
        std::function<ScanQueue*()> scans;
    };

    /** The lookups are the project list's, kept current by its loads. */
    SampleChoiceFeature (TonvikLibrary& library, AppConfig& settings, ProjectViewModel& pageModel, SamplesView& samples,
                         SamplePlayer& samplePlayer, ClipPlayer& clipPlayer,
                         const std::map<juce::String, juce::String>& projectPathByUid,
                         const ProjectIdsByUid& projectIdByUid, Hooks hooks);
    ~SampleChoiceFeature();

    /** Connects the samples tab's callbacks. */
    void wireSampleChoices();

    /** Opens the locate box of a missing row that has a look-up path and, when the user has
        sample folders, searches them for files of its name (and size). */
    void locateSample (const juce::String& uid);
    /** Plays a candidate of the locate box, or stops it when it plays. */
    void playLocateCandidate (int index);
    /** Opens the file chooser for a row's sample. */
    void chooseSampleFile (const juce::String& uid);
    /** Stores the file as the row's sample choice, one undoable action with the finds in its
        folder, and reads the projects it affects again. */
    void saveSampleChoice (const juce::String& uid, const juce::String& chosenPath);
    /** Deletes the row's choice and reads the projects that used it again. */
    void forgetSampleChoice (const juce::String& uid);
    /** The choice bar's Undo: deletes every choice of the action it reports. */
    void undoSampleChoice();

    /** Test seam: answers the sample file chooser in its place, given its title, starting
        folder and file pattern; the desktop's chooser opens while this is empty. */
    std::function<juce::File (const juce::String&, const juce::File&, const juce::String&)> sampleFileAnswer;

    SampleLocateBox* locateBoxForTest() const { return locateBox.getComponent(); }
    const juce::StringArray& locateCandidatePathsForTest() const noexcept { return locateCandidatePaths; }
    bool locateSearchRunningForTest() const noexcept { return locateLookup != nullptr; }
    bool followSearchRunningForTest() const noexcept { return followLookup != nullptr; }
    bool choiceActionPendingForTest() const noexcept { return choiceAction != nullptr; }
    std::int64_t undoActionIdForTest() const noexcept { return undoActionId; }

    /** The import run of the choice in progress started (see ScanQueue::Host). */
    void noteChoiceRun (const ScanProgress& progress);
    /** The run queued for the choice ended without reading. */
    void endChoiceRunUnread (int run);
    /** The choice bar after the choice's run; moreQueued: other runs still wait. */
    void showSampleChoiceResult (bool moreQueued);
    /** Drops the look-ups and the choice in progress; readAgain: its projects are read anyway. */
    void dropSampleChoiceWork (bool readAgain);
    /** The locate box's play buttons follow the sample player. */
    void showLocatePlayback();

private:
    /** The one user action of a sample choice in progress. */
    struct ChoiceAction
    {
        /** Of this run of the program, from choiceActionCounter. */
        int number = 0;
        /** The library's action id; 0 until the choice is stored. */
        std::int64_t actionId = 0;
        juce::String sampleName;
        /** The project open when the user chose. */
        juce::String projectPath;
        /** The user's choice, then the finds in its folder. */
        std::vector<SampleChoice> savedChoices;
        /** Not every other missing sample was looked for in the chosen folder. */
        bool folderIncomplete = false;
        /** The import run that reads the affected projects again; -1 until queued. */
        int scanRun = -1;
        juce::StringArray projectsToRead;
        /** The projects that run read and stored; none until it ended. */
        std::optional<std::set<juce::String>> readPaths;
    };
    void showLocateCandidates (SampleLocateBox& box, const SampleFolders::Candidates& found);
    void followSampleChoice (int number, const SampleChoice& saved, const std::vector<SampleChoices::MissingKey>& keys,
                             const juce::File& folder);
    void saveFollowFinds (int number, const std::vector<SampleChoice>& finds, bool complete);
    void readChoicesAgain (const std::vector<SampleChoice>& choices, bool tracking);

    TonvikLibrary& library;
    AppConfig& settings;
    ProjectViewModel& pageModel;
    SamplesView& samplesView;
    SamplePlayer& samplePlayer;
    ClipPlayer& clipPlayer;
    const std::map<juce::String, juce::String>& projectPathByUid;
    const ProjectIdsByUid& projectIdByUid;
    Hooks hooks;

    std::unique_ptr<SampleChoiceLookup> locateLookup, followLookup;
    juce::Component::SafePointer<SampleLocateBox> locateBox;
    /** Full paths of the locate box's candidates, in row order, as the disk spells them. */
    juce::StringArray locateCandidatePaths;
    juce::File lastChosenSampleFile;
    std::unique_ptr<juce::FileChooser> locateChooser;
    std::unique_ptr<ChoiceAction> choiceAction;
    int choiceActionCounter = 0;
    /** The action the choice bar's Undo removes; 0 for none. */
    std::int64_t undoActionId = 0;
    juce::String choiceBarDetail;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SampleChoiceFeature)
    JUCE_DECLARE_NON_COPYABLE (SampleChoiceFeature)
};
