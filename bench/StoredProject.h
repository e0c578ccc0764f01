#pragma once

#include "App/MainContent.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"
#include "Library/Writing/ProjectWriter.h"
#include "Scan/Road/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <stdexcept>

namespace tonvik::bench
{
/** Runs the message loop until `done` holds; false when the time ran out first. */
template <typename Done>
bool pumpUntil (Done done, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return true;
}

/** Writes `xml` as the one stored project.xml of a DAWproject archive at `file`, reads it as the
    scan does and stores it through the library's queue; its uid. Throws when any step fails. */
inline juce::String storeDawProject (TonvikLibrary& library, const juce::File& file, const juce::String& xml)
{
    juce::MemoryOutputStream bytes;
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (xml.toRawUTF8(), xml.getNumBytesAsUTF8(), true), 0, "project.xml",
                      juce::Time::getCurrentTime());
    builder.writeToStream (bytes, nullptr);
    file.replaceWithData (bytes.getData(), bytes.getDataSize());

    auto read = ProjectScan::readAnyProjectFile (file, nullptr, nullptr, {});
    if (! read.error.empty())
        throw std::runtime_error (read.error);

    // The queue may answer after a timeout: it writes into shared state, never into this frame.
    struct Answer
    {
        juce::String uid, failure;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    library.writeQueue()->post (
        [project = std::move (read.project), answer] (TonvikDatabase& db)
        {
            ProjectWriter::Result result;
            auto error = ProjectWriter::write (db, project, result);
            answer->uid = juce::String (result.uid);
            return error;
        },
        [answer] (bool ok, const juce::String& error)
        {
            answer->done = true;
            answer->failure = ok ? juce::String() : error;
        },
        WriteQueue::Safety::UserData);
    if (! pumpUntil ([&] { return answer->done && library.writeQueue()->pending() == 0; }) || answer->failure.isNotEmpty())
        throw std::runtime_error ("project not stored: " + answer->failure.toStdString());
    return answer->uid;
}

/** The main window's controller on the library, playing on the offline audio device. */
inline std::unique_ptr<MainContent> offlineController (TonvikLibrary& library)
{
    MainContent::Options options;
    options.audioDeviceTypes = []
    {
        AudioSetup::DeviceTypes types;
        types.push_back (std::make_unique<OfflineAudioDeviceType>());
        return types;
    };
    return std::make_unique<MainContent> (library, false, options);
}
} // namespace tonvik::bench
