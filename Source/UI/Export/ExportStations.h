#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

/** The five stations of one DAW export and the one at work; filled by the export controller
    on every poll. */
struct ExportStationState
{
    enum class Status : std::int32_t { waiting = 0, running = 1, done = 2, skipped = 3 };

    struct Station
    {
        juce::String title;
        juce::String shortTitle;
        /** A result text, or the measured time once done. */
        juce::String detail;
        /** "done/total" while running with counts. */
        juce::String progressText;
        Status status = Status::waiting;
        double fraction = 0.0;
        /** False draws a bar that swings back and forth. */
        bool determinate = false;
    };

    std::array<Station, 5> stations;
    /** 0 to 4 while a station runs; past 4 when all are behind; -1 before the start. */
    std::int32_t current = -1;
};

/** A share done clamped to 0..1; a value that is not a number counts as complete. */
double clampExportFraction (double);

/** How far one DAW export has come: a list of five rows in the export window, or a strip of
    five cells in the running row of a batch. Animates on a 33 ms timer only while a running
    station is on screen. Message thread only. */
class ExportStations : public juce::Component,
                       private juce::Timer
{
public:
    enum class Layout { list = 0, strip = 1 };

    explicit ExportStations (Layout);
    ~ExportStations() override;

    std::function<void()> onAnimationStep;

    void setState (ExportStationState);
    const ExportStationState& getState() const noexcept { return state; }
    /** Books the time of the station just left and fills empty details of done stations. */
    void noteStationTimes (ExportStationState&);
    void updateTimer();
    bool isAnimating() const noexcept { return isTimerRunning(); }
    Layout getLayout() const noexcept { return layout; }

    static void drawStationIcon (juce::Graphics&, juce::Rectangle<float>, ExportStationState::Status, float spin);
    void drawStationBar (juce::Graphics&, juce::Rectangle<float>, const ExportStationState::Station&) const;
    void drawTotalProgress (juce::Graphics&, juce::Rectangle<int> area, double fraction) const;

    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** Advances the animation one step as the timer does. */
    void timerCallback() override;

private:
    bool isShown() const;
    void paintList (juce::Graphics&);
    void paintStrip (juce::Graphics&);

    Layout layout;
    ExportStationState state;
    float spinPhase = 0.0f, shimmerPhase = 0.0f, sweepPhase = 0.0f;
    std::array<juce::String, 5> stationTimes;
    std::int32_t lastStation = -1;
    std::uint32_t stationStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportStations)
};
