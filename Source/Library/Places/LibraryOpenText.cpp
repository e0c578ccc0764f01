#include "Library/Places/LibraryOpenText.h"

juce::String libraryOpenText (TonvikDatabase::OpenFailure failure, const juce::File& library, juce::int64 bytesNeeded)
{
    using Failure = TonvikDatabase::OpenFailure;
    juce::String text;
    switch (failure)
    {
        case Failure::none:
            return {};
        case Failure::damaged:
            text = TRANS ("The library FILE is damaged: replace it with a backup, or move it elsewhere to start a new library.");
            break;
        case Failure::notALibrary:
            text = TRANS ("The file FILE is not a Tonvik library: move it elsewhere to start a new library.");
            break;
        case Failure::olderVersion:
            text = TRANS ("The library FILE is from an older version of Tonvik: start Tonvik with it once to update it.");
            break;
        case Failure::newerVersion:
            text = TRANS ("The library FILE is from a newer version of Tonvik: update Tonvik to open it.");
            break;
        case Failure::noRoomForCopy:
            text = TRANS ("Tonvik needs about SIZE of free disk space to update the library FILE safely: free up space and try again.")
                       .replace ("SIZE", juce::File::descriptionOfSizeInBytes (bytesNeeded));
            break;
        case Failure::diskFull:
            text = TRANS ("The disk that holds the library FILE is full: free up space and try again.");
            break;
        case Failure::inUse:
            text = TRANS ("The library FILE is in use by another program: try again when it is done.");
            break;
        case Failure::notOpenable:
            text = TRANS ("Tonvik cannot open the library FILE: check that the file exists and that you may read and write it.");
            break;
        case Failure::other:
            text = TRANS ("The library FILE could not be opened: try again, and look in the log if it keeps failing.");
            break;
    }
    // The path last: it may hold any word, a placeholder's too.
    return text.replace ("FILE", library.getFullPathName());
}
