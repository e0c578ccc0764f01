// The gallery's add-projects dialog page: the dialog over a stand-in library view, in one scene
// of a recorded read, on a 1280 x 800 screen. Shown by "tonvik-gallery --page import --scene S":
//   choose        the Choose state with the library's counts
//   choose-low    the same in a low window: tight tiles, the note without its number hint and
//                 line 2 folded into one line
//   reading       a read of fourteen folders with the second one being read, 12 s in
//   reading-tiny  a read of five folders in a window too low for anything but the reading line
//   result        the result of three folders, one failed file among them
//   drop-refused  the dialog closed and a drag of ten folders and one file over the window
//   drop-reading  a drag of folders over the dialog while it reads

#pragma once

#include "UI/Import/FolderDropOverlay.h"
#include "UI/Import/ImportDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace importPage
{
constexpr int width = 1280, height = 800;

inline ImportFileView file (const juce::String& name, int state, const juce::String& text, int ms = 0)
{
    ImportFileView f;
    f.name = name;
    f.state = state;
    f.text = text;
    f.rawText = text;
    f.milliseconds = ms;
    f.slow = ms > 0;
    return f;
}

inline ImportRunView run (const juce::String& title, int state, int read)
{
    ImportRunView r;
    r.title = title;
    r.state = state;
    r.read = read;
    r.folder = juce::File ("/home/musician/Music").getChildFile (title);
    return r;
}

inline ImportDawTiles::Counts libraryCounts()
{
    return { { "ableton", 128 }, { "logic", 61 }, { "reaper", 23 }, { "flstudio", 9 }, { "cubase", 4 }, { "bitwig", 2 } };
}

inline std::vector<ImportRunView> readingRuns()
{
    std::vector<ImportRunView> runs { run ("Album", ImportRunState::done, 9), run ("Music", ImportRunState::reading, 4),
                                      run ("Old drive", ImportRunState::failed, 0) };
    for (int i = 1; runs.size() < 14; ++i)
        runs.push_back (run ("Sessions " + juce::String (2010 + i), ImportRunState::waiting, 0));
    return runs;
}

inline ImportStatusView readingStatus (double fraction)
{
    ImportStatusView s;
    s.counted = s.running = true;
    s.fraction = fraction;
    s.read = 4;
    s.tracks = 96;
    s.scenes = 12;
    s.notes = 18250;
    s.audioFiles = 57;
    s.currentFile = "Night drive/Night drive v3.als";
    s.stage = 3;
    s.stageDone = 3;
    s.stageTotal = 7;
    s.folders = 31;
    s.total = 11;
    s.files = { file ("Night drive/Night drive v1.als", 1, "Ableton Live 11.3", 812),
                file ("Night drive/Night drive v2.als", 1, "Ableton Live 11.3", 1234),
                file ("Backups/Night drive old.als", 2, ""),
                file ("Night drive/Night drive v3.als", 0, "") };
    return s;
}

inline std::vector<ImportRunView> resultRuns()
{
    auto album = run ("Album", ImportRunState::done, 6);
    album.newProjects = 4;
    album.changed = 2;
    album.unchanged = 5;
    album.failed = 1;
    album.missing = 2;
    album.restored = 1;
    album.files = { file ("Opener.als", 1, "Ableton Live 11.3", 640), file ("Ballad.logicx", 1, "Logic Pro 10.7", 2210),
                    file ("Sketch 4.rpp", 2, ""), file ("Remix.flp", 2, "removed, skipped"),
                    file ("Broken.als", 3, "The file ends in the middle of its data, so it could not be read.") };
    album.files.back().file = juce::File ("/home/musician/Music/Album/Broken.als");
    auto sketches = run ("Sketches", ImportRunState::done, 3);
    sketches.newProjects = 3;
    sketches.files = { file ("Idea 1.bwproject", 1, "Bitwig Studio 5.1", 380), file ("Idea 2.song", 1, "Studio One 6", 905),
                       file ("Idea 3.dawproject", 1, "", 120) };
    auto drive = run ("Old drive", ImportRunState::failed, 0);
    return { album, sketches, drive };
}

/** A stand-in for the library view under the dialog's backdrop. */
struct Page : juce::Component,
              private juce::Timer
{
    explicit Page (const juce::String& sceneName) : scene (sceneName)
    {
        setSize (width, height);
        addAndMakeVisible (dialog);
        int dialogHeight = height;
        if (scene == "choose-low")
            dialogHeight = 300;
        else if (scene == "reading-tiny")
            dialogHeight = 380;
        dialog.setBounds (0, 0, width, dialogHeight);

        dialog.setDawCounts (libraryCounts());
        if (scene.startsWith ("reading"))
        {
            auto runs = readingRuns();
            if (scene == "reading-tiny")
                runs.resize (5);
            dialog.setState (ImportDialog::State::Reading);
            dialog.setRuns (runs, false);
            dialog.setImportStatus (readingStatus (0.30));
        }
        else if (scene == "result")
        {
            dialog.setRuns (resultRuns(), false);
            dialog.setState (ImportDialog::State::Result);
        }
        else if (scene == "drop-refused")
        {
            dialog.setVisible (false);
        }
        else if (scene == "drop-reading")
        {
            dialog.setState (ImportDialog::State::Reading);
            dialog.setRuns (readingRuns(), false);
            dialog.setImportStatus (readingStatus (0.30));
        }
        if (scene.startsWith ("drop-"))
        {
            addChildComponent (dropOverlay);
            dropOverlay.setDrag (true, scene == "drop-refused");
        }
        // 12 s later the drop area has played and rests, and the read has moved on.
        startTimer (100);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF17191C));
        g.setColour (juce::Colour (0xFF1A1D21));
        g.fillRect (0, 0, width, 48);
        for (int row = 0; row < 30; ++row)
        {
            g.setColour (juce::Colour (row % 2 == 0 ? 0xFF1D2024 : 0xFF191B1F));
            g.fillRect (220, 60 + row * 26, width - 240, 26);
        }
    }

private:
    void timerCallback() override
    {
        stopTimer();
        now = 12000;
        if (scene.startsWith ("reading") || scene == "drop-reading")
            dialog.setImportStatus (readingStatus (0.42));
        // Pictures show the status line's spinner and the bar at rest.
        dialog.getPanel().stopTimer();
        dialog.getDropArea().timerCallback();
        repaint();
    }

    const juce::String scene;
    juce::uint32 now = 0;
    ImportDialog dialog { [this] { return now; } };
    FolderDropOverlay dropOverlay;
};
} // namespace importPage
