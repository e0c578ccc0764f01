/*
 * Appends messages, one line each, to tonvik.log in the data folder's "logs", with a header before
 * the first line of a session and of a file begun anew. logMessage() holds the lock over the size
 * check, the header and the line, so that lines from several threads do not mix.
 */
#include "Library/Places/TonvikLog.h"

#include "Library/Database/TonvikVersion.h"
#include "Library/Places/FolderCreation.h"

namespace
{
// Keeps a message on one line: a line feed becomes a visible backslash and n. Text without line
// breaks is returned unchanged.
juce::String escapeLineBreaks (const juce::String& text)
{
    // Every character that a text viewer may take for the end of a line.
    if (! text.containsAnyOf (juce::String::fromUTF8 ("\r\n\v\f\xc2\x85\xe2\x80\xa8\xe2\x80\xa9")))
        return text;

    juce::String escaped;
    escaped.preallocateBytes (text.getNumBytesAsUTF8() + 8);
    // Walks characters, not bytes, so 0x85 matches U+0085 and not a byte inside another character.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        switch (c)
        {
            case '\r':   escaped << "\\r"; break;
            case '\n':   escaped << "\\n"; break;
            case '\v':   escaped << "\\v"; break;
            case '\f':   escaped << "\\f"; break;
            case 0x85:   escaped << "\\u0085"; break;
            case 0x2028: escaped << "\\u2028"; break;
            case 0x2029: escaped << "\\u2029"; break;
            default:     escaped += juce::String::charToString (c); break;
        }
    }
    return escaped;
}
} // namespace

TonvikLog::TonvikLog (const TonvikPaths& paths)
    : logFile (paths.dataFolder.getChildFile ("logs").getChildFile ("tonvik.log"))
{
    createFolder (logFile.getParentDirectory());
    logMessage ("Start | log open");
}

TonvikLog::~TonvikLog()
{
    endSession();
}

void TonvikLog::endSession()
{
    // exchange lets just the first caller write the line, so endSession() followed by the
    // destructor leaves one.
    if (! ended.exchange (true))
        logMessage ("---- end of session");
}

juce::String TonvikLog::sessionHeader (const juce::Time& now)
{
    return "---- Tonvik " + juce::String::fromUTF8 (TonvikVersion::full().c_str()) + " | "
           + juce::SystemStats::getOperatingSystemName() + " | " + now.toString (true, true, true, false);
}

juce::String TonvikLog::messageLine (const juce::Time& now, const juce::String& message)
{
    return now.toString (false, true, true, true) + " " + escapeLineBreaks (message);
}

bool TonvikLog::append (const juce::String& line)
{
    // Opened and closed for every line, so the file is complete whenever someone reads it.
    juce::FileOutputStream out (logFile);
    if (out.failedToOpen())
        return false;

    const auto bytes = (line + "\r\n").toStdString();
    if (! out.write (bytes.data(), bytes.size()))
        return false;

    out.flush();
    return out.getStatus().wasOk();
}

void TonvikLog::writeSessionHeaderIfMissing()
{
    const juce::ScopedLock sl (lock);
    // A header that could not be written leaves the flag false, and the next message tries again.
    if (! headerWritten)
        headerWritten = append (sessionHeader (juce::Time::getCurrentTime()));
}

void TonvikLog::logMessage (const juce::String& message)
{
    // Taken again in writeSessionHeaderIfMissing(), which works because the framework's lock is
    // re-entrant.
    const juce::ScopedLock sl (lock);

    // A file removed by someone else must get its header again, like a restarted one.
    if (! logFile.existsAsFile())
    {
        headerWritten = false;
    }
    else if (logFile.getSize() > maxFileBytes)
    {
        // The old lines are dropped, not kept under another name. The size is checked before
        // writing, so a file can pass the limit by its last message.
        logFile.deleteFile();
        headerWritten = false;
    }

    writeSessionHeaderIfMissing();
    append (messageLine (juce::Time::getCurrentTime(), message));
}
