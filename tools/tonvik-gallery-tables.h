// The gallery's second page: table headers, grips, motion and progress drawing, settings
// controls, shortcut caps and list, consent lists, result box, overlays and drag cards, each in
// the states worth looking at. Shown by "tonvik-gallery --page tables".

#pragma once

#include "UI/LoadingRoll.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Motion/BarMotion.h"
#include "UI/Motion/ProgressBorder.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Widgets/Overlays/AboutOverlay.h"
#include "UI/Widgets/Settings/ConsentLists.h"
#include "UI/Widgets/DragGripCell.h"
#include "UI/Widgets/DragPreviewCard.h"
#include "UI/Widgets/Overlays/PreviewNoticeOverlay.h"
#include "UI/Widgets/SaveResultBox.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/Settings/SettingsSidebar.h"
#include "UI/Widgets/Settings/ShortcutList.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikTableHeader.h"
#include "UI/Widgets/TonvikToggle.h"
#include "tonvik-gallery-parts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tablesPage
{
// Fills one fixed page with sample widgets, each put into a chosen state while the page is
// constructed. Page's constructor runs the build functions in turn; they note captions and place
// widgets at absolute positions, mostly through make(), which also takes ownership, and paint()
// later draws the captions beneath the widgets. Hover and focus looks come from calling the
// widgets' own handlers directly, with pointer events made by pointerAt(). The sample notes and
// waveforms are computed by formula and shared by the motion strip and the drag cards.
constexpr int width = 1270, height = 1016;

// The position is in c's own coordinates. c is both the receiver and the origin of the event, and
// the press has the same place and time as the event, so it reads as a still pointer with no
// buttons or modifier keys.
inline juce::MouseEvent pointerAt (juce::Component& c, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, at, now, 1, false);
}

// Eight notes, one every eighth of the width. A beat is a quarter of a bar (0.0625 of 0.25), and a
// note's length of 0.1 leaves a gap before the next start at 0.125.
inline NotePictureView melody()
{
    NotePictureView p;
    p.pitchRows = 12;
    p.barFraction = 0.25;
    p.beatFraction = 0.0625;
    // Each pitch must stay within 0 to 11, because the row is worked out as (11 - pitch) / 12:
    // pitch 11 lands at 0, the top, and pitch 0 at 11/12, the last row.
    const int pitches[] = { 7, 4, 9, 2, 11, 5, 7, 0 };
    for (int i = 0; i < 8; ++i)
        p.notes.push_back ({ i / 8.0, (11 - pitches[i]) / 12.0, 0.1, 1.0 / 12.0, 0.5f + 0.05f * (float) i });
    return p;
}

// Uses no random numbers, so a given count yields the same wave each time. A count of 0 gives an
// empty list without reaching the divisions.
inline std::vector<WavePoint> decayingWave (int count)
{
    std::vector<WavePoint> points;
    for (int i = 0; i < count; ++i)
    {
        // The exponential falls from 1 towards about 0.05 at the end, and the sine factor makes it
        // waver between 0.6 and 1. The first point has a sine of 0 and so starts at 0.6.
        const float envelope = std::exp (-3.0f * (float) i / (float) count) * (0.6f + 0.4f * std::abs (std::sin ((float) i * 0.37f)));
        // Steps through ten levels in a mixed order before repeating: i = 0, 1, 2, 3 give 0.1,
        // 0.66, 0.42, 0.18. The result stays between 0.1 and 0.82, so its complement 1 - high
        // stays positive too.
        const float high = 0.1f + 0.8f * (float) ((i * 7) % 10) / 10.0f;
        points.push_back ({ -envelope, envelope * 0.9f, 1.0f - high, 0.0f, high });
    }
    return points;
}

// Sort marks and filter buttons in their states.
struct Drawings : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        using Mark = TonvikLookAndFeel::SortMark;
        int x = 0;
        for (const auto mark : { Mark::Ascending, Mark::Descending, Mark::None })
        {
            TonvikLookAndFeel::drawSortMark (g, { x, 4, 12, 22 }, mark);
            x += 20;
        }
        // The pairs are active, then hovered. Only the first entry names std::pair; the element
        // type is deduced from it, and the other braces convert to that type.
        for (const auto& [active, hovered] : { std::pair { false, false }, { false, true }, { true, false } })
        {
            TonvikLookAndFeel::drawTableHeaderFilterButton (g, { x, 4, 24, 22 }, active, hovered);
            x += 32;
        }
    }

};

// A real call-out pointing at a spot in its host, drawn by the look-and-feel.
struct CallOutHost : juce::Component
{
    // The content and the host need their sizes before the box is made, because the box places
    // itself from both in its constructor. With a parent given it becomes a child of this host
    // instead of a window of its own.
    CallOutHost()
    {
        content.setText ("Call-out", juce::dontSendNotification);
        content.setColour (juce::Label::textColourId, Palette::text);
        content.setSize (110, 26);
        setSize (240, 56);
        box = std::make_unique<juce::CallOutBox> (content, juce::Rectangle<int> (6, 20, 4, 16), this);
    }
    juce::Label content;
    // Declared after content so that it is destroyed first: the box keeps a reference to the
    // label.
    std::unique_ptr<juce::CallOutBox> box;
};

struct Motion : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        // The second span ends past 1.0, so it reaches over the point where the outline closes;
        // the third goes round exactly once.
        const std::pair<double, double> spans[] = { { 0.0, 0.3 }, { 0.9, 1.2 }, { 0.0, 1.0 } };
        float x = 60.0f;
        for (const auto& [start, end] : spans)
        {
            g.setColour (Palette::surface);
            g.fillRoundedRectangle (x, 4.0f, 80.0f, 36.0f, 6.0f);
            paintProgressBorder (g, { x, 4.0f, 80.0f, 36.0f }, 6.0f, start, end, Palette::success, 2.0f);
            x += 90.0f;
        }
        // The corner radius of 40 is more than half of the height, 20, which shows how the border
        // treats corners too large for its box.
        paintProgressBorder (g, { 60.0f, 50.0f, 260.0f, 40.0f }, 40.0f, 0.2, 0.7, Palette::accent, 1.5f);

        // Built anew in each paint and fed constant times, so a repaint gives the same picture.
        // The drawings below pass 1.85, just after the 1.8 given with the second play.
        BarMotion motion;
        motion.play (1, 0.0, 4.0, 0.0);
        motion.play (1, 0.45, 4.0, 1.8);
        const juce::Rectangle<int> bars (340, 4, 200, 40);
        g.setColour (Palette::inset);
        g.fillRect (bars);
        ClipPicture::paintWaveformBars (g, bars, decayingWave (200), juce::Colour (0xFF78440E), juce::Colour (0xFFB86A20),
                                        &motion, std::nullopt, 1.85, 1.0, 1.0f);
        const juce::Rectangle<int> played (340, 50, 200, 40);
        g.fillRect (played);
        // The counterpart of the upper bars: no motion but a value of 0.3, where the upper call
        // passes the motion and std::nullopt.
        ClipPicture::paintWaveformBars (g, played, decayingWave (200), juce::Colour (0xFF78440E), juce::Colour (0xFFB86A20),
                                        nullptr, 0.3, 0.0, 1.0, 1.0f);
        ClipPicture::paintNotePicture (g, { 550, 4, 190, 86 }, melody(), Palette::accent, 0.55, &motion, 1.85);
    }
};

struct Roll : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::background);
        // A constant stands where a running time would go, which holds the roll at one frame.
        LoadingRoll::paint (g, getLocalBounds(), 3.2 * 1.62);
    }
};

struct CardPicture : juce::Component
{
    explicit CardPicture (juce::ScaledImage card) : picture (std::move (card)) {}
    void paint (juce::Graphics& g) override
    {
        // The image may hold more pixels than the card's logical size, so it is stretched to the
        // bounds. The bounds given to make() therefore decide the proportions on the page.
        g.drawImage (picture.getImage(), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    juce::ScaledImage picture;
};

class Page : public galleryParts::OwningPage
{
public:
    Page()
    {
        // An opaque component must cover its whole area itself; the fillAll in paint() keeps that
        // promise.
        setOpaque (true);
        buildHeaders();
        buildMotion();
        buildSettings();
        buildShortcuts();
        buildBoxes();
        buildOverlays();
        setSize (width, height);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::background);
        g.setColour (Palette::textFaint);
        g.setFont (TonvikLookAndFeel::font (11.0f, true));
        for (const auto& [text, pos] : captions)
            g.drawText (text, pos.x, pos.y, 700, 14, juce::Justification::centredLeft, false);
    }

private:
    void caption (const juce::String& text, int x, int y) { captions.emplace_back (text, juce::Point<int> (x, y)); }

    // Both headers get the same six columns, 670 of the 748 pixels wide in total, and differ only
    // in the state set by buildHeaders(). The column ids 1 to 6 given here are what the sort,
    // filter and focus calls there refer to.
    TonvikTableHeader& header (int y)
    {
        auto& h = make<TonvikTableHeader> (12, y, 748, 30, [] (int id) { return id != 6; }, "Projects",
                                           nullptr, nullptr, nullptr, 1);
        h.addColumn ("Name", 1, 200, 60, 400);
        h.addColumn ("A name far too long for this column", 2, 110, 40, 300);
        h.addColumn ("DAW", 3, 40, 40, 40, juce::TableHeaderComponent::notResizable);
        h.addColumn ("Key", 4, 90, 60, 200);
        h.addColumn ("Plugins", 5, 130, 60, 200);
        h.addColumn ("Version", 6, 100, 60, 200, juce::TableHeaderComponent::notResizableOrSortable);
        h.setFilterColumns ({ 3, 4, 5 });
        h.centredColumns = { 5 };
        return h;
    }

    void buildHeaders()
    {
        caption ("TABLE HEADERS: sorted, filter idle / hovered / active, centred, resize bar, Tab focus; marks, call-out", 12, 8);
        auto& first = header (26);
        first.setSortColumnId (1, true);
        first.setFilterActive (5, true);
        // The point is taken from the button's own bounds, so the hover still hits it when the
        // column widths change.
        first.mouseMove (pointerAt (first, first.filterButtonBounds (4).getCentre().toFloat()));

        auto& second = header (62);
        second.setSortColumnId (2, false);
        second.setFilterActive (3, true);
        // x = 200 is the edge between the first column, 200 wide, and the second, which brings up
        // the resize bar. Changing the first column's width means changing this point as well.
        second.mouseMove (pointerAt (second, { 200.0f, 15.0f }));
        second.focusOn (4);
        second.focusGained (juce::Component::focusChangedByTabKey);

        make<Drawings> (12, 98, 300, 56);
        make<CallOutHost> (320, 98, 240, 56);
    }

    void buildMotion()
    {
        caption ("DRAG GRIPS, PROGRESS BORDERS, BARS WITH MOTION AND PLAYED, NOTES WITH MOTION AND PLAYHEAD", 12, 164);
        auto& idle = make<DragGripCell> (12, 182, 22, 40);
        idle.setRow ("idle", true);
        auto& hot = make<DragGripCell> (36, 182, 22, 40);
        hot.setRow ("hot", true);
        hot.mouseEnter (pointerAt (hot, { 5.0f, 5.0f }));
        // The strip lies over both grips, but its own drawing starts at x = 60, clear of the
        // second grip, which ends 46 pixels into the strip.
        make<Motion> (12, 182, 748, 94).setInterceptsMouseClicks (false, false);
        // Drawn after the motion strip so the grips stay on top of it.
        idle.toFront (false);
        hot.toFront (false);
    }

    void buildSettings()
    {
        caption ("SETTINGS SIDEBAR AND ROWS: values; explanation, disabled, no explanation; LOADING ROLL", 12, 296);
        make<Roll> (204, 314, 556, 96);
        auto& sidebar = make<SettingsSidebar> (12, 314, 180, 170);
        sidebar.setItems ({ "General", "Audio", "MIDI", "Shortcuts" });
        // Matched to the items by position, with an empty string where an item has no value to
        // show.
        sidebar.setValues ({ "", "48 kHz", "Built-in", "" });
        sidebar.setSelected (1);

        struct Setup { const char* label; const char* explanation; bool enabled, toggle; };
        const Setup rows[] = {
            { "Show tooltips", "Short help over buttons and table cells.", true, true },
            { "Motion on clip pictures", "Bars and notes light up as they play.", false, true },
            { "Output device", "", true, false },
        };
        // Three rows of 48 end at 558, just above the next caption at 566; a fourth row would run
        // into the shortcut list.
        int y = 414;
        for (const auto& r : rows)
        {
            auto& row = make<SettingRow> (204, y, 556, 48);
            row.setLabel (r.label);
            row.setExplanation (r.explanation);
            row.setEnabled (r.enabled);
            if (r.toggle)
            {
                // The page owns the control through make(), and the row is handed only a pointer
                // to it.
                auto& toggle = make<TonvikToggle> (0, 0, 40, 24);
                toggle.setOn (true, false);
                row.setControl (&toggle, 40, 24);
            }
            else
            {
                auto& choice = make<TonvikChoice> (0, 0, 200, 32, "Device");
                choice.setItems ({ "Built-in output" }, 0);
                row.setControl (&choice, 200, 32);
            }
            y += 48;
        }
    }

    void buildShortcuts()
    {
        caption ("SHORTCUT LIST: heading, default, set by the user, add slot, recording, pending with its conflict", 12, 566);
        auto& list = make<ShortcutList> (12, 584, 748, 172);
        std::vector<ShortcutRowView> rows (5);
        rows[0].heading = "Playback";
        rows[1].name = "Play / stop";
        rows[1].keys = { "Space" };
        rows[1].changed = { false };
        rows[2].name = "Stop all";
        rows[2].keys = { "Ctrl+.", "Esc" };
        // One flag per key, in the same order: "Ctrl+." is unchanged and "Esc" was set by the
        // user.
        rows[2].changed = { false, true };
        rows[2].differsFromDefaults = true;
        rows[3].name = "Play while moving on / off";
        rows[4].name = "Next row / down";
        rows[4].keys = { "Down" };
        rows[4].changed = { false };
        // Column 0 holds "Down", so the pending key sits in the slot after it. Its text, "Space",
        // is the key of the "Play / stop" row above, which the conflict message names.
        rows[4].pendingColumn = 1;
        rows[4].pendingKeyText = "Space";
        rows[4].conflictMessage = "Used by Play / stop";
        list.setRows (rows);
        // The rows have to be set before one can be looked up. Row 3 has no keys, so its cap 0 is
        // the add slot, and that is the one put into recording.
        if (auto* row = list.row (3))
            if (auto* cap = row->cap (0))
                cap->startRecording();
    }

    void buildBoxes()
    {
        caption ("CONSENT LISTS AND SAVE RESULT", 12, 764);
        make<ConsentLists> (12, 782, 340, 10, ConsentLists::Column { "Shared", { "DAWs and rough project counts", "Which features you use, counted once a day" } },
                                            ConsentLists::Column { "Never", { "Names of projects, tracks or files", "Your music" } });

        std::vector<SaveResultBox::Failure> failures;
        for (int i = 1; i <= 7; ++i)
            failures.push_back ({ "Verse " + juce::String (i) + " - Bassline take with a long name.mid", i % 2 == 0 ? "disk full" : "no access" });
        // Not built with make(), which would force a size: the box keeps the size it has and gets
        // only a position. Showing it and storing it in owned_ are therefore done by hand.
        auto box = std::make_unique<SaveResultBox> (failures, "Saved to: ",
                                                    "/home/someone/Music/Exports/Album/Long Project Name/Stems/", "Bassline.mid",
                                                    "and 1 more");
        box->setTopLeftPosition (360, 782);
        addAndMakeVisible (*box);
        owned_.push_back (std::move (box));
    }

    void buildOverlays()
    {
        AboutOverlay::Options about;
        about.versionText = "Version 1.4.2 (gallery)";
        about.buildText = "Built 2024-05-01";
        about.webPageAddress = "https://tonvik.example";
        // Never calls back, so the card stays in the Available state set below and nothing is
        // looked up.
        about.checkForUpdates = [] (std::function<void (AboutOverlay::UpdateState)>) {};
        about.updateState = { AboutOverlay::UpdateState::Kind::Available, "1.5.0" };
        auto& aboutCard = make<AboutOverlay> (780, 8, 480, 456, std::move (about));
        aboutCard.setBounds (780, 8, 480, 456);

        make<PreviewNoticeOverlay> (780, 470, 480, 330, [] {});

        // One card with notes, one with a waveform and one with neither; the last is shown 40
        // pixels high instead of 92.
        DragPreviewData notes { "Bassline.mid", "MIDI", "4 bars, 120 BPM", melody(), {} };
        DragPreviewData wave { "Kick 01.wav", "WAV", "0.8 s, 44.1 kHz", {}, decayingWave (120) };
        DragPreviewData plain { "Drums.wav", "TRACK", "", {}, {} };
        make<CardPicture> (780, 808, 184, 92, paintDragPreviewCard (notes));
        make<CardPicture> (972, 808, 184, 92, paintDragPreviewCard (wave));
        make<CardPicture> (780, 908, 184, 40, paintDragPreviewCard (plain));
    }

private:
    std::vector<std::pair<juce::String, juce::Point<int>>> captions;
};
} // namespace tablesPage
