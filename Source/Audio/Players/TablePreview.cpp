/*
 * Keeps at most one row's preview held, by its key, in front of a single player. Slow requests go
 * through prepare and later start with the same key; toggle plays at once. Both drop the held
 * preview through stop first.
 */
#include "Audio/Players/TablePreview.h"

TablePreview::TablePreview (AudioSetup& audio, MidiSetup& midi) : player (audio, midi) {}

bool TablePreview::prepare (const juce::String& key)
{
    // Copied before stop() clears runningKey, else a second press of the same row would never
    // match.
    const auto previous = runningKey;
    stop();
    if (key == previous)
        return false;
    runningKey = key;
    // A new key raises the generation twice, say from 4 to 6: once in stop() and once here.
    ++requestGeneration;
    return true;
}

bool TablePreview::start (const juce::String& key, Request request, std::optional<double> startSeconds)
{
    if (key.isEmpty() || key != runningKey)
        return false;
    if (! startSeconds)
        request.startAtFirstSound = true;
    player.play (std::move (request), startSeconds.value_or (0.0));
    return true;
}

void TablePreview::toggle (const juce::String& key, Request request)
{
    const auto previous = runningKey;
    stop();
    if (key == previous)
        return;
    runningKey = key;
    player.play (std::move (request), 0.0);
}

void TablePreview::stop()
{
    ++requestGeneration;
    runningKey.clear();
    player.stop();
}

TablePreview::TakenOver TablePreview::takeRunning (const juce::String& key)
{
    TakenOver taken;
    if (key.isEmpty() || key != runningKey)
        return taken;
    taken.taken = true;
    // Read before stop() ends playback; a preview still being prepared leaves playingAt empty.
    if (player.state() == ArrangementPlayback::State::Playing)
        taken.playingAt = player.positionSeconds();
    stop();
    return taken;
}
