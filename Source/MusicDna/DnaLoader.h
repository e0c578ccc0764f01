#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaFilter.h"
#include "MusicDna/Reading/DnaLibraryRead.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

/** Computes Music DNA figures away from the message thread. The library is read on a reader
    connection of the loader's own and kept until the caller says it may have changed
    (`load`); a filter change alone (`setFilter`) only recomputes the figures from the kept
    library. A newer request stops a running read at once: the connection's running
    statement is interrupted and the read asks between its steps whether it is overtaken.

    Requests come from the message thread; each result reaches `onDone` on the message thread
    through a posted call, with the request number it answers. A read overtaken by a newer
    request gives no result. Destroying the loader stops the thread and delivers nothing
    afterwards. */
class DnaLoader : public juce::Thread
{
public:
    using Done = std::function<void (std::int32_t request, std::shared_ptr<const DnaFigures> figures, juce::String error)>;

    struct Result
    {
        std::int32_t request = 0;

        /** Empty on failure. */
        std::shared_ptr<const DnaFigures> figures;

        /** Empty on success. */
        juce::String error;
    };

    /** Starts nothing and opens nothing. With `runInline` all work runs on the calling thread
        and `onDone` is called there, before `load` or `setFilter` returns. */
    DnaLoader (juce::File databaseFile, Done onDone, bool runInline = false);

    ~DnaLoader() override;

    /** A request after which the library is read again. */
    void load (std::int32_t request, DnaFilter filter);

    /** A request with a new filter only: the kept library serves it without a statement. */
    void setFilter (std::int32_t request, DnaFilter filter);

    /** As `load` when `invalidate`, else as `setFilter`, but starts nothing; `start` follows. */
    void ask (std::int32_t request, DnaFilter filter, bool invalidate);

    /** Starts or wakes the thread; inline, serves every pending request unless already doing so. */
    void start();

private:
    void run() override;

    /** Serves the newest request; nothing when the work was abandoned for a newer one. */
    std::optional<Result> workStep();

    bool isPending();

    const juce::File databaseFile;
    const Done onDone;
    const bool runInline;

    juce::CriticalSection lock;
    TonvikDatabase reader;
    std::int32_t request = 0;
    DnaFilter filter;
    bool pending = false;

    /** Grows by one with every request that may see a changed library. */
    std::atomic<std::int32_t> libraryRequests { 0 };

    /** Written only by the thread that runs the work step. */
    std::shared_ptr<const DnaLibrary> library;
    std::int32_t libraryRequest = -1;

    bool busy = false;

    /** Cleared on destruction, so that a posted result that has not run yet is dropped. */
    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DnaLoader)
};
