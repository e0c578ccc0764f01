/*
 * Turns the reason why a library could not be opened into the translated text the user reads, with
 * the names of the files concerned filled in. Simple cases choose a text, and the library's path
 * goes in at the end. Texts that name further files return early through filledIn(), which
 * replaces all their placeholders in one pass. For a damaged or older library the disk is looked
 * at during the call, because the right advice depends on what lies there.
 */
#include "Library/Places/LibraryOpenText.h"

#include "Library/Database/BesideTheLibrary.h"
#include "Library/Places/ReadOnlyDisk.h"

#include <cstring>
#include <utility>

namespace
{
/** The text with each placeholder replaced in one pass, so that a path holding a placeholder's
    word is left as it is; a longer placeholder is listed before one it contains. */
juce::String filledIn (const juce::String& text, std::initializer_list<std::pair<const char*, juce::String>> values)
{
    // If FILE stands for "/x/JOURNAL" and JOURNAL for "a-journal", then "JOURNAL beside FILE"
    // becomes "a-journal beside /x/JOURNAL". Replacing FILE first and JOURNAL after it would
    // change the path as well.
    juce::String result;
    for (auto rest = text.getCharPointer(); ! rest.isEmpty();)
    {
        bool replaced = false;
        // The scan meets the L of LOGFILE before the FILE inside it, and a match skips the whole
        // word, so that inner FILE is never replaced on its own.
        for (const auto& [placeholder, value] : values)
            if (rest.compareUpTo (juce::CharPointer_ASCII (placeholder), (int) std::strlen (placeholder)) == 0)
            {
                result << value;
                // The pointer moves by characters, not bytes; the placeholders are ASCII, so
                // strlen gives the right number.
                rest += (int) std::strlen (placeholder);
                replaced = true;
                break;
            }
        if (! replaced)
            result << rest.getAndAdvance();
    }
    return result;
}
} // namespace

// The size is used for noRoomForCopy alone. The files beside the library are examined now, not
// when the opening failed, so call this before anything there is moved.
juce::String libraryOpenText (TonvikDatabase::OpenFailure failure, const juce::File& library, juce::int64 bytesNeeded)
{
    using Failure = TonvikDatabase::OpenFailure;
    // A reason without a case of its own would leave this empty, which is also the answer for no
    // failure at all.
    juce::String text;
    switch (failure)
    {
        case Failure::none:
            return {};
        // Three pieces of advice, tried in this order: another database's journal, then a log that
        // still holds frames, then the library file alone.
        case Failure::damaged:
            // The library itself is whole: only the other database's journal has to go.
            if (besideTheLibrary::foreignJournal (library))
                return filledIn (TRANS ("The file JOURNAL beside the library FILE belongs to another database: move it elsewhere, then try again."),
                                 { { "JOURNAL", besideTheLibrary::file (library, "-journal").getFileName() },
                                   { "FILE", library.getFullPathName() } });
            // A backup put in its place would be read through the log beside it, and harmed.
            if (TonvikDatabase::logHoldsFrames (library))
                return filledIn (TRANS ("The library FILE is damaged, or the files LOGFILE and INDEXFILE beside it do not belong "
                                        "to it: move all three elsewhere, then put a backup in its place or start a new library."),
                                 { { "LOGFILE", library.getFileName() + "-wal" },
                                   { "INDEXFILE", library.getFileName() + "-shm" },
                                   { "FILE", library.getFullPathName() } });
            // Reached only when neither a foreign journal nor a log with frames was found, so the
            // advice concerns just the one file.
            text = TRANS ("The library FILE is damaged: replace it with a backup, or move it elsewhere to start a new library.");
            break;
        case Failure::notALibrary:
            text = TRANS ("The file FILE is not a Tonvik library: move it elsewhere to start a new library.");
            break;
        // Without the look at the disk, a user with a read-only one would be told to start Tonvik
        // once, which could not update the library there.
        case Failure::olderVersion:
            // Only a start of Tonvik that can write there updates it.
            text = onReadOnlyDisk (library)
                       ? TRANS ("The library FILE is from an older version of Tonvik and lies on a read-only disk, where it cannot be "
                                "updated: make the disk writable, then start Tonvik with it once to update it.")
                       : TRANS ("The library FILE is from an older version of Tonvik: start Tonvik with it once to update it.");
            break;
        case Failure::newerVersion:
            text = TRANS ("The library FILE is from a newer version of Tonvik: update Tonvik to open it.");
            break;
        case Failure::noRoomForCopy:
            // The size goes in before the path: with a library in /mnt/SIZE, the other order would
            // put the number into the path too.
            text = TRANS ("Tonvik needs about SIZE of free disk space to update the library FILE safely: free up space and try again.")
                       .replace ("SIZE", juce::File::descriptionOfSizeInBytes (bytesNeeded));
            break;
        case Failure::diskFull:
            text = TRANS ("The disk that holds the library FILE is full: free up space and try again.");
            break;
        case Failure::readOnlyDisk:
            text = TRANS ("The disk that holds the library FILE is read-only: make it writable and try again.");
            break;
        case Failure::inUse:
            text = TRANS ("The library FILE is in use by another program: try again when it is done.");
            break;
        case Failure::notOpenable:
            text = TRANS ("Tonvik cannot open the library FILE: check that the file exists and that you may read and write it.");
            break;
        // Two names go in, so the single replace at the end will not do: with a library called
        // FILE.db, the folder's own name may hold the word FILE and would be changed by it.
        case Failure::folderInTheWay:
            return filledIn (TRANS ("The library FILE has a folder named FOLDER beside it, where Tonvik keeps a file of the library's "
                                    "own: move the folder elsewhere, then try again."),
                             { { "FOLDER", besideTheLibrary::folderInTheWay (library).getFileName() },
                               { "FILE", library.getFullPathName() } });
        case Failure::other:
            text = TRANS ("The library FILE could not be opened: try again, and look in the log if it keeps failing.");
            break;
    }
    // The path last: it may hold any word, a placeholder's too.
    return text.replace ("FILE", library.getFullPathName());
}
