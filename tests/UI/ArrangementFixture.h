/*
 * Builds a small fixed arrangement, a view that records the callbacks it raises, and synthetic
 * mouse input for the arrangement tests. arrangementOf puts the data together from laneOf, barOf
 * and waveOf, and RecordingView loads it and stores callback arguments in plain vectors and
 * counters. The input helpers call a component's mouse handlers directly, so a test acts with
 * click or hover, then reads the records or paints the view with paintOf.
 */
#pragma once

#include "UI/Arrangement/ArrangementView.h"
#include "UiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace tonvik::test
{
// One bar of 4/4 at 960 ticks a beat, 4 * 960 = 3840; it has to agree with the beatTicks set in
// arrangementOf.
constexpr long long barTicks = 3840;

// The parent is an index into the list of lanes, with -1 for a lane at the top level.
inline TrackLaneView laneOf (const char* name, TrackLaneKind kind, int depth = 0, int parent = -1)
{
    TrackLaneView lane;
    lane.name = name;
    lane.kind = kind;
    lane.depth = depth;
    lane.parentLane = parent;
    return lane;
}

inline ClipBarView barOf (long long id, int lane, long long start, long long length, const char* name,
                          long long sampleId = 0)
{
    ClipBarView bar;
    bar.clipId = id;
    bar.lane = lane;
    bar.startTicks = start;
    bar.lengthTicks = length;
    bar.name = name;
    bar.colour = juce::Colour (0xFF3366AA);
    bar.sampleId = sampleId;
    bar.canPlay = bar.canDrag = true;
    bar.playTooltip = juce::String ("Play ") + name;
    // A sample id of 0 marks a note clip, which gets two notes to draw. A clip with a sample is
    // left without notes, and the caller attaches its waveform.
    if (sampleId == 0)
        bar.notes.notes = { { 0.0, 0.2, 0.25, 0.2, 0.8f }, { 0.5, 0.6, 0.25, 0.2, 0.8f } };
    return bar;
}

/** A loud waveform of two seconds. */
inline SharedWavePicture waveOf()
{
    auto picture = std::make_shared<WavePicture>();
    // 200 points over two seconds are 100 a second, each the same low and high pair; the peak
    // below matches their height.
    picture->points.assign (200, { -0.8f, 0.8f });
    picture->peak = 0.8f;
    picture->seconds = 2.0;
    return picture;
}

/** Five lanes (Drums, Bass, the group Keys with Piano in it, the audio lane Loop), 16 bars of
    4/4 with a bar ruler and three sections. The Loop's first clip plays the first half of its
    picture from its sample through one slice; the second clip plays the whole sample. */
inline ArrangementData arrangementOf (int skipped = 0)
{
    ArrangementData data;
    // The order matters: the clips below name their lane by position, and Piano names Keys as its
    // parent by index 2.
    data.lanes = { laneOf ("Drums", TrackLaneKind::Midi), laneOf ("Bass", TrackLaneKind::Midi),
                   laneOf ("Keys", TrackLaneKind::Folder), laneOf ("Piano", TrackLaneKind::Midi, 1, 2),
                   laneOf ("Loop", TrackLaneKind::Audio) };
    // Starts and lengths are in ticks: Chords starts at 2 * 3840 = 7680 and lasts 15360, so it
    // ends at 23040. Both Loop clips share sample 401, which lets a test tell a clip's id from its
    // sample's.
    data.bars = { barOf (11, 0, 0, barTicks, "Beat"), barOf (12, 0, barTicks, barTicks, "Fill"),
                  barOf (21, 1, 0, 8 * barTicks, "Bassline"), barOf (31, 3, 2 * barTicks, 4 * barTicks, "Chords"),
                  barOf (41, 4, 0, 2 * barTicks, "Loop", 401), barOf (42, 4, 4 * barTicks, 2 * barTicks, "Loop again", 401) };
    // Positions 4 and 5 are clips 41 and 42 in the list above, so a clip inserted before them
    // would take their waveforms.
    data.bars[4].wave = waveOf();
    data.bars[4].slices = { { 0.0, 0.5, 0.0, 1.0 } };
    data.bars[5].wave = waveOf();
    // Labels count from 1 and a bar takes two seconds: index 5 gives "6" and "0:10". The last one
    // is "0:30", so the minute can stay a fixed 0; it would no longer fit from index 30 on.
    for (int bar = 0; bar < 16; ++bar)
        data.marks.push_back ({ bar * barTicks, juce::String (bar + 1), "0:" + juce::String (bar * 2).paddedLeft ('0', 2), false });
    // The second value is the end, not the length: Verse runs from bar index 4 up to 8. The
    // sections meet without gaps, and the last ends at endTicks.
    data.sections = { { 0, 4 * barTicks, "Intro", juce::Colour (0xFFA85C00) },
                      { 4 * barTicks, 8 * barTicks, "Verse", juce::Colour (0xFFA85C00) },
                      { 8 * barTicks, 16 * barTicks, "Chorus", juce::Colour (0xFFA85C00) } };
    data.endTicks = 16 * barTicks;
    data.endKnown = true;
    data.beatTicks = 960;
    // With the default of 0 the list stays empty; 2 adds "Clip 1" and "Clip 2".
    for (int i = 0; i < skipped; ++i)
        data.skipped.push_back ({ "Secs", "Clip " + juce::String (i + 1), "unknown, times are in seconds" });
    return data;
}

/** An arrangement view of 1280 x 800 that records what it raises. */
struct RecordingView : ArrangementView
{
    RecordingView (const ArrangementData& data = arrangementOf(), int width = 1280, int height = 800)
    {
        // Size and data are set before the callbacks are attached, so whatever these two calls
        // raise is not recorded and a test starts with empty records.
        setSize (width, height);
        setData (data);
        onClipSelected = [this] (long long id) { selected.push_back (id); };
        onEmptyClicked = [this] { ++emptyClicks; };
        onZoomChanged = [this] (double z) { zooms.push_back (z); };
        onPlayClip = [this] (long long clip, long long sample) { plays.emplace_back (clip, sample); };
        onPlayClipFrom = [this] (long long clip, long long sample, double f) { playsFrom.push_back ({ clip, sample, f }); };
        onDragClip = [this] (long long clip, long long sample) { clipDrags.emplace_back (clip, sample); };
        onDetailOpenChanged = [this] (bool open) { detailChanges.push_back (open); };
        onDragTrack = [this] (int lane) { trackDrags.push_back (lane); };
        onTrackGripDown = [this] (int lane) { gripDowns.push_back (lane); };
        onTrackMuteChanged = [this] (int lane, bool on) { mutes.emplace_back (lane, on); };
        onTrackSoloChanged = [this] (int lane, bool on) { solos.emplace_back (lane, on); };
        onTrackVolumeChanged = [this] (int lane, float v) { volumes.emplace_back (lane, v); };
        onTrackVolumeDone = [this] (int lane) { volumeDone.push_back (lane); };
        onTrackInstrumentChanged = [this] (int lane, InstrumentPicker::Kind kind, int program)
        { instruments.push_back ({ lane, kind, program }); };
        onPlayToggle = [this] { ++playToggles; };
        onAllTracksAuto = [this] { ++allAuto; };
        onPlayFrom = [this] (long long tick) { playFrom.push_back (tick); };
    }

    struct PlayFrom
    {
        long long clip, sample;
        double fraction;
    };
    struct Instrument
    {
        int lane;
        InstrumentPicker::Kind kind;
        int program;
    };

    // Looks the clip up in the view's current data. An unknown id gives an empty bar instead of a
    // failure, so a mistyped id shows up only through wrong values.
    const ClipBarView& bar (long long id) const
    {
        for (const auto& b : dataForTest().bars)
            if (b.clipId == id)
                return b;
        static const ClipBarView none;
        return none;
    }
    // Worked out anew on each call, so a test should ask again after it changes the view's data,
    // zoom or size.
    juce::Rectangle<int> box (long long id) const { return clipBounds (bar (id)); }

    // Entries are added in the order they are raised and are not cleared here, so a test with
    // several steps compares growth or clears them itself.
    std::vector<long long> selected, playFrom;
    int emptyClicks = 0, playToggles = 0, allAuto = 0;
    std::vector<double> zooms;
    std::vector<std::pair<long long, long long>> plays, clipDrags;
    std::vector<PlayFrom> playsFrom;
    std::vector<bool> detailChanges;
    std::vector<int> trackDrags, gripDowns, volumeDone;
    std::vector<std::pair<int, bool>> mutes, solos;
    std::vector<std::pair<int, float>> volumes;
    std::vector<Instrument> instruments;
};

/** The view's own painting, without its children. */
inline juce::Image paintOf (juce::Component& view)
{
    // The image starts fully transparent, so pixels the view does not paint keep an alpha of 0.
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics g (image);
    view.paint (g);
    return image;
}

inline juce::MouseEvent eventAt (juce::Component& c, juce::Point<int> at, juce::Point<int> down,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
{
    // One time serves as both the event's and the press's, so the press seems to have lasted no
    // time at all. Both points are relative to the component, and the event counts as dragged when
    // they differ.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, down.toFloat(), now, clicks, at != down);
}

/** A press at `down`, optionally dragged to `up`, and the release there. */
inline void click (juce::Component& c, juce::Point<int> down, std::optional<juce::Point<int>> up = {},
                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto end = up.value_or (down);
    // The handlers are called directly, with no hit test, so a child lying over the point does not
    // receive the press. A drag is one jump to the end point, and an end equal to the start sends
    // no drag.
    c.mouseDown (eventAt (c, down, down, mods));
    if (end != down)
        c.mouseDrag (eventAt (c, end, down, mods));
    c.mouseUp (eventAt (c, end, down, mods));
}

inline void hover (juce::Component& c, juce::Point<int> at)
{
    // Empty modifiers mean no button is held. Only a move is sent, without an enter before it.
    c.mouseMove (eventAt (c, at, at, {}));
}

inline juce::MouseWheelDetails wheelOf (float dx, float dy, bool inertial = false)
{
    // The struct gives its fields no defaults, so each one is set here; one left out would hold an
    // undefined value.
    juce::MouseWheelDetails wheel;
    wheel.deltaX = dx;
    wheel.deltaY = dy;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = inertial;
    return wheel;
}
} // namespace tonvik::test
