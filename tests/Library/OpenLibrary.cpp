#include "Library/OpenLibrary.h"

#include "Library/Writing/ProjectWriter.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace tonvik::test
{
OpenLibrary::OpenLibrary()
    : paths (juce::File (freshFolder ("data").string()).getChildFile ("Tonvik")), library (paths)
{
    const auto error = library.open();
    if (error.isNotEmpty())
        ADD_FAILURE() << "library did not open: " << error;
}

void OpenLibrary::store (const juce::String& key, const juce::String& value)
{
    config.writeText (key, value);
    if (! waitUntilWritten (library))
        ADD_FAILURE() << "setting " << key << " was not written";
}

juce::String OpenLibrary::storeProject (const juce::File& file, const juce::String& format)
{
    if (! file.exists())
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
    }
    tonvik::Project project;
    project.path = file.getFullPathName().toStdString();
    project.sourceFormat = format.toStdString();
    // Equal checksums would make the projects versions of one song.
    project.sourceChecksum = juce::String::toHexString (file.hashCode64()).paddedLeft ('a', 64).toStdString();
    project.sourceModified = 1700000000000;
    project.sourceSize = 1;
    return storeProject (std::move (project));
}

juce::String OpenLibrary::storeProject (tonvik::Project project)
{
    // The answer comes through the message loop after the queue has emptied, and may come after a
    // timeout: it writes into shared state, never into this frame.
    struct Answer
    {
        juce::String uid, failure;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    const auto path = project.path;
    library.writeQueue()->post (
        [project = std::move (project), answer] (TonvikDatabase& db)
        {
            ProjectWriter::Result result;
            const auto error = ProjectWriter::write (db, project, result);
            answer->uid = juce::String (result.uid);
            return error;
        },
        [answer] (bool ok, const juce::String& error)
        {
            answer->failure = ok ? juce::String() : error;
            answer->done = true;
        },
        WriteQueue::Safety::UserData);
    if (! pumpMessagesUntil ([answer] { return answer->done; }, 10000) || answer->failure.isNotEmpty())
        ADD_FAILURE() << "project " << path << " was not stored: " << answer->failure;
    return answer->uid;
}

bool waitUntilWritten (TonvikLibrary& library, int timeoutMs)
{
    auto* queue = library.writeQueue();
    if (queue == nullptr)
        return true;
    // Completions arrive through the message loop, so it is kept turning meanwhile.
    return pumpMessagesUntil ([queue] { return ! queue->hasOutstandingWrites(); }, timeoutMs);
}
} // namespace tonvik::test
