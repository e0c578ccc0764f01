#pragma once

#include "UI/Library/PluginFilterChoice.h"
#include "Core/Music/NotePictureView.h"
#include "ViewModel/Pictures/WavePoint.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// What the Filter studio tab shows, as the studio controller hands it over. Plain values: every
// text arrives translated and formatted, and an empty text is not shown. Item ids are 64-bit:
// above 0 a clip group (its smallest clip id), below 0 an audio file (the file at index i of the
// audio results is -(i + 1)), 0 nothing.

/** One result tile of the grid. */
struct StudioTileView
{
    long long id = 0;
    /** Clip name, "TRACK (unnamed)", "Unnamed clip" or the file name. */
    juce::String title;
    /** Shown before the project text; clip groups only. */
    juce::String trackName;
    /** "COUNT projects", "1 project" or the project's name. */
    juce::String projectText;
    /** The length band (clip groups) or the file's detail text (audio). */
    juce::String lengthText;
    juce::String pitchText;
    /** Uses, as "COUNTx". */
    juce::String countText;
    /** Shown while there is no picture or waveform. */
    juce::String pictureNote;
    /** "COUNT muted", "muted" or empty. */
    juce::String mutedHint;
    /** The date badge when sorted by date, and its tooltip. */
    juce::String dateText, dateHint;
    /** Not empty: this tile starts a new section under this heading. */
    juce::String dateHeading;
    /** Sortable value of the shown date; the controller's date sort reads it. */
    long long dateValue = 0;
    bool hasDate = false;
    /** The year was set by hand (amber badge). */
    bool dateByHand = false;
    NotePictureView picture;
    bool isAudio = false;
    std::vector<WavePoint> waves;
    /** Similar view: the percentage with "%", or "Source". */
    juce::String similarText;
    bool similarSource = false;
};

/** One parsed search word of the header. */
struct StudioSearchPart
{
    /** "MUST", "NOT", "ONE OF", "OR" or empty; drawn bold before the word. */
    juce::String label;
    juce::String word;
};

/** One row of a filter section. */
struct StudioMenuValue
{
    /** For Key, DAW and Tempo options also the value the controller reads back. */
    juce::String text;
    /** Count text at the right. */
    juce::String count;
    /** The active filter: drawn highlighted, a second click clears it. */
    bool selected = false;
    juce::String tooltip;
    /** DAW rows: the key whose badge is drawn before the text. */
    juce::String key;
};

/** One Tempo band row with its exact tempos. */
struct StudioTempoMenu
{
    juce::String text, count;
    bool selected = false;
    juce::String tooltip, key;
    /** The band's exact tempos, listed while the row is open. */
    std::vector<StudioMenuValue> options;
};

/** The Tempo, Key, DAW and switch sections in one. */
struct StudioMoreMenus
{
    std::vector<StudioTempoMenu> tempo;
    std::vector<StudioMenuValue> keys;
    std::vector<StudioMenuValue> daws;
    /** The "Only in 2+ projects" switch: on while `selected`. */
    StudioMenuValue severalProjects;
    /** The "Hide unnamed clips" switch. */
    StudioMenuValue hideUnnamed;
    /** Note lines under the Tempo and Key rows. */
    juce::String tempoNote, keyNote;
};

/** One chip of the Type section. */
struct StudioTypeChip
{
    juce::String text;
    juce::String countText;
    /** Part of the current type filter. */
    bool selected = false;
    /** The count is 0: drawn dimmed. */
    bool empty = false;
    /** The type label whose icon is drawn; empty for none. */
    juce::String iconKey;
};

/** The whole Type section. */
struct StudioTypeMenu
{
    std::vector<StudioTypeChip> instrumentChips;
    std::vector<StudioTypeChip> roleChips;
    /** Only filled while drums or percussion is chosen. */
    std::vector<StudioTypeChip> containsChips;
    /** One-shot or loop; only filled for audio files. */
    std::vector<StudioTypeChip> formChips;
    StudioTypeChip noTypeChip;
    /** How many items have a known type: one line, or two split by a line break. */
    juce::String knownText;
};

/** One further use that a place stands for, in the same project. */
struct StudioPlaceAddress
{
    juce::String useKey;
    juce::String contentHash;
    /** "arrangement" or "scene". */
    juce::String placement;
    juce::String sceneName;
    long long useOrdinal = 0;
};

/** One place of use in the "Used in" list; handed back whole when clicked, so that the project
    page can find the use again and tell whether it changed since. */
struct StudioPlaceView
{
    juce::String text;
    juce::String projectUid;
    juce::String useKey;
    juce::String contentHash;
    /** "arrangement", "scene" or "instrument". */
    juce::String placement;
    juce::String sceneName;
    long long useOrdinal = 0;
    std::vector<StudioPlaceAddress> addresses;
};

/** One project of the "Used in" list. */
struct StudioProjectView
{
    long long projectId = 0;
    juce::String name;
    juce::String countText;
    /** DAW key of the badge. */
    juce::String daw;
    std::vector<StudioPlaceView> places;
    /** The places are listed; flipped by a click in the dock. */
    bool expanded = false;
};

/** One entry of the dock's similar list. */
struct StudioSimilarClip
{
    /** Negative for files. */
    long long id = 0;
    /** The file's sample key; empty for clips. */
    juce::String sampleKey;
    /** Type labels, drawn as icons. */
    juce::StringArray labels;
    juce::String name;
    juce::String detail;
    juce::String daw;
    /** Similarity in percent. */
    int score = 0;
    /** The score compares rhythm only. */
    bool rhythm = false;
    NotePictureView picture;
    std::vector<WavePoint> waves;
};

/** What the detail dock shows of the selected item; id 0 clears it. */
struct StudioDockData
{
    long long id = 0;
    bool canDrag = false;
    bool isAudio = false;
    /** "Show in folder" is offered. */
    bool canReveal = false;
    juce::String title;
    juce::String lengthText;
    /** Clip groups only. */
    juce::String notesText;
    juce::String keyText;
    juce::String tempoText;
    /** Why the item cannot be played or shown. */
    juce::String reason;
    juce::String pictureNote;
    /** Grey line under the title. */
    juce::String subtitle;
    juce::String keyHint;
    juce::String tempoHint;
    /** The Instrument, Role and Contains rows are shown. */
    bool hasType = false;
    /** Shown when the matching tags are empty. */
    juce::String instrumentText, roleText;
    juce::String containsText;
    juce::String typeHint;
    /** (label, shown text) pairs. */
    std::vector<std::pair<juce::String, juce::String>> instrumentTags, roleTags;
    bool hasForm = false;
    juce::String formText, formHint;
    NotePictureView picture;
    std::vector<WavePoint> waves;
    std::vector<StudioProjectView> projects;
    std::vector<StudioSimilarClip> similar;
    bool similarSearching = false;
    /** Shown instead of similar rows. */
    juce::String similarNote;
};
