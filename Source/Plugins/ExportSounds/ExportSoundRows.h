#pragma once

#include "Core/Music/NotePictureView.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** What Play plays for a track of a sound list. */
enum class ExportPreviewKind : std::int32_t
{
    /** Nothing can be previewed. */
    none = 0,
    /** The track's own notes (at most its first bars). */
    trackNotes = 1,
    /** The track has no notes of its own: the demonstration phrase. */
    demoNotes = 2
};

/** One track of a sound list: a plain value. */
struct ExportSoundTrack
{
    std::int64_t id = 0;
    juce::String name;
    std::int32_t noteCount = 0;
    /** Empty until the pictures are delivered. */
    NotePictureView picture;
    bool playable = false;
    /** Shown instead of the preview when the track is not playable. */
    juce::String reason;
    /** "First 8 bars", "Shortened", "Demo notes"; empty until the pictures are delivered. */
    juce::String pictureLabel;
    ExportPreviewKind previewKind = ExportPreviewKind::none;
    /** Set when the track plays only in the session view. */
    juce::String sessionNote;
    /** "VST3", "VST2", "CLAP", "AU" or empty. */
    juce::String formatLabel;
    /** The plugin loads on this computer: the row offers the plugin picture tile. */
    bool runsHere = false;
};

/** One library project of a sound list with its tracks that play the instrument. */
struct ExportSoundProject
{
    std::int64_t id = 0;
    juce::String name;
    /** The DAW's display name, perhaps with the version that wrote the project. */
    juce::String dawText;
    /** The DAW and the number of tracks with this plugin; may be empty. */
    juce::String summary;
    std::vector<ExportSoundTrack> tracks;
    bool hasTracks = false;
    /** The project's source format key (for the DAW badge). */
    juce::String format;
    /** The project has tempo or time signature changes that are not known. */
    bool tempoApproximate = false;
};

/** The note picture of one track, delivered after the rows. */
struct ExportSoundTrackPicture
{
    std::int64_t trackId = 0;
    NotePictureView picture;
    /** For example "First 8 bars". */
    juce::String label;
    ExportPreviewKind previewKind = ExportPreviewKind::none;
};
