/*
 * Builds arrangement pictures for table previews in a pool with one thread, so projects are read
 * one after another. A submit marks its key open and adds a job; the job reads the database over
 * its own connection, builds the picture and hands it to finish, which stores it if the generation
 * is still current. Callers poll for the result. A finished picture also converts between
 * positions in its width and seconds, by its tempo map if valid, else by its single tempo.
 */
#include "ViewModel/PreviewPictureProbe.h"

#include "Core/Music/Ticks.h"
#include "Library/Queries/Arrangement/ArrangementTempoMapRead.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Database/JobStop.h"
#include "Library/Database/TonvikDatabase.h"
#include "ViewModel/MiniArrangementOf.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <cmath>
#include <limits>

namespace
{
constexpr const char* fallbackTempo = "120";
}

double PreviewPictureProbe::Picture::secondsAtFraction (double fraction) const
{
    constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
    if (view == nullptr || view->lengthTicks < 1 || ! std::isfinite (fraction))
        return notANumber;
    // With 7680 ticks, fraction 0.5 is tick 3840, which is beat 4, or 2 seconds at a steady 120
    // BPM.
    const auto ticks = static_cast<std::int64_t> (std::round (static_cast<double> (view->lengthTicks) * fraction));
    if (tempoMap.valid())
        return tempoMap.secondsAtBeat (static_cast<double> (ticks) / static_cast<double> (tonvik::ticksPerBeat));
    const auto seconds = tonvik::ticksToSeconds (ticks, tempoText.toStdString());
    return seconds.known ? seconds.value : notANumber;
}

std::optional<double> PreviewPictureProbe::Picture::fractionAtSeconds (double seconds) const
{
    if (view == nullptr || view->lengthTicks <= 0)
        return std::nullopt;
    const auto length = static_cast<double> (view->lengthTicks);
    // The result is not clamped here, so a time past the arrangement's end can give a fraction
    // above 1.
    if (tempoMap.valid())
        return tempoMap.beatAtSeconds (seconds) * static_cast<double> (tonvik::ticksPerBeat) / length;
    const auto ticks = tonvik::secondsToTicks (seconds, tempoText.toStdString());
    if (! ticks.known)
        return std::nullopt;
    return ticks.value / length;
}

PreviewPictureProbe::PreviewPictureProbe() : pool (1) {}

PreviewPictureProbe::~PreviewPictureProbe()
{
    stop();
    // Jobs capture this object, so the destructor waits without limit for the running one; stop
    // alone does not wait.
    pool.removeAllJobs (true, -1);
}

void PreviewPictureProbe::stop()
{
    {
        const juce::ScopedLock held (lock);
        // Set under the lock, so later submits are refused and a job still ending stores nothing.
        stopped = true;
        open.clear();
    }
    pool.removeAllJobs (true, 0);
}

bool PreviewPictureProbe::submit (int requestGeneration, const juce::String& uid, const juce::File& databaseFile,
                                  std::int64_t projectId)
{
    const Key key { requestGeneration, uid };
    {
        const juce::ScopedLock held (lock);
        if (stopped || requestGeneration != generation || open.count (key) != 0 || results.count (key) != 0)
            return false;
        // Marked open before the job is added, so a repeated submit is refused and the job's
        // finish finds a key to erase.
        open.insert (key);
    }
    pool.addJob ([this, key, databaseFile, projectId] { finish (key, makePicture (databaseFile, projectId, thisJobAskedToStop)); });
    return true;
}

std::optional<PreviewPictureProbe::Picture> PreviewPictureProbe::resultFor (int requestGeneration, const juce::String& uid) const
{
    const juce::ScopedLock held (lock);
    if (const auto found = results.find ({ requestGeneration, uid }); found != results.end())
        return found->second;
    return std::nullopt;
}

bool PreviewPictureProbe::hasOpen (int requestGeneration) const
{
    const juce::ScopedLock held (lock);
    const auto first = open.lower_bound ({ requestGeneration, juce::String() });
    return first != open.end() && first->first == requestGeneration;
}

void PreviewPictureProbe::reload (int newGeneration)
{
    const juce::ScopedLock held (lock);
    generation = newGeneration;
    // Jobs already in the pool are not removed. They still run, but finish drops their pictures
    // because the generation in their key no longer matches.
    open.clear();
    results.clear();
}

void PreviewPictureProbe::finish (const Key& key, std::optional<Picture> picture)
{
    const juce::ScopedLock held (lock);
    // Erased whatever the outcome, or hasOpen would stay true for a job that was stopped without a
    // picture.
    open.erase (key);
    // An unreadable project is kept as well, so it is not asked again in this generation.
    if (picture && ! stopped && key.first == generation)
        results[key] = std::move (*picture);
}

std::optional<PreviewPictureProbe::Picture> PreviewPictureProbe::makePicture (const juce::File& databaseFile, std::int64_t projectId,
                                                                             const std::function<bool()>& stopAsked)
{
    Picture picture;
    TonvikDatabase connection;
    connection.stopWhen (stopAsked);
    TonvikQueries::ProjectViewRows rows;
    juce::String error;
    if (connection.open (databaseFile, TonvikDatabase::Role::Reader))
        error = TonvikQueries::loadProjectView (connection, projectId, rows, 0);
    else
        error = connection.lastError;
    // Asked before the error is looked at: a stopped read returns nothing rather than an empty
    // picture, which finish would store as the project's answer.
    if (connection.stopAsked())
        return std::nullopt;
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Table preview | picture not loaded | " + error);
        // This picture has no view, so both conversions answer that they know nothing: NaN for
        // seconds, no value for a fraction.
        return picture;
    }

    ProjectViewModel model;
    model.setRows (rows);
    if (connection.stopAsked())
        return std::nullopt;
    picture.view = miniArrangementOf (model.arrangement());

    const auto stored = rows.meta.tempo.value_or (std::string());
    const auto bpm = tonvik::tempoBpm (stored);
    // The stored text is kept only if it reads as a tempo; otherwise the conversions without a map
    // run at 120.
    picture.tempoText = bpm.known ? juce::String (stored) : juce::String (fallbackTempo);

    std::vector<tonvik::TempoChange> changes;
    bool current = false;
    // The fallback tempo never seeds a map: without a stored tempo the changes have no base.
    const auto tempoError = TonvikQueries::readArrangementTempoMap (connection, projectId, changes, current);
    if (connection.stopAsked())
        return std::nullopt;
    // A map needs an error-free read, changes reported as current and a readable stored tempo. If
    // one is missing, the picture keeps its default map and tempoText remains as the steady tempo.
    if (tempoError.isEmpty() && current && bpm.known)
        picture.tempoMap = tonvik::TempoMap (bpm.value, changes);
    return picture;
}
