#pragma once

#include "Library/Places/TonvikPaths.h"

#include <juce_core/juce_core.h>

#include <atomic>

/** The program's one log file, "logs/tonvik.log" in the data folder.

    Installed as the framework's current logger, so every juce::Logger line of any thread
    lands here with the time of day in front. Every file begins with a session header; a
    file above 10485760 bytes is deleted and begun anew before the next line. Lines end in
    CR LF. Line breaks inside a message are written as the two characters "\r" or "\n", so
    a file name that holds one cannot forge a line of its own.

    The log never reports failures: a line that cannot be written is lost, and a header
    that could not be written is tried again with the next message.
*/
class TonvikLog final : public juce::Logger
{
public:
    /** Larger files are restarted before the next line. */
    static constexpr juce::int64 maxFileBytes = 10485760;

    /** Creates the "logs" folder when missing and writes "Start | log open". */
    explicit TonvikLog (const TonvikPaths& paths);

    /** Writes "---- end of session" unless endSession did. */
    ~TonvikLog() override;

    /** Writes "---- end of session" now, for a process that ends without destroying the log;
        once only. Lines logged after it still land in the file. */
    void endSession();

    /** Writes one message line; callable from any thread. */
    void logMessage (const juce::String& message) override;

    /** Writes the session header unless the current file has one. */
    void writeSessionHeaderIfMissing();

    /** The log file. */
    const juce::File& file() const noexcept { return logFile; }

    /** The session header line: "---- Tonvik <version> | <system> | <local date and time>". */
    static juce::String sessionHeader (const juce::Time& now);

    /** One message line without its line end: the local time of day ("H:MM:SS"), a blank and
        the message with its line breaks escaped. */
    static juce::String messageLine (const juce::Time& now, const juce::String& message);

private:
    bool append (const juce::String& line);

    juce::File logFile;
    juce::CriticalSection lock;
    bool headerWritten = false;
    std::atomic<bool> ended { false };

    JUCE_DECLARE_NON_COPYABLE (TonvikLog)
};
