#pragma once

#include "Library/Places/TonvikLibrary.h"

#include <optional>

/** The program's settings: text values by text key in the table app_config.

    Reads go to the library's reader connection and may only be made on the message
    thread. Writes are posted to the write queue as user data, so they reach the disk even
    while the program quits; a read right after a write still gives the old value until
    the queue has run the job. A setting that cannot be read reads as empty text, and one
    that cannot be written is logged; the owner is not told.
*/
class AppConfig
{
public:
    /** Nothing is read here. */
    explicit AppConfig (TonvikLibrary& library);

    /** The stored value; empty text when there is none, when it is NULL, or when the library
        is not open or cannot be read. */
    juce::String readText (const juce::String& key);

    /** Stores the value through the write queue. */
    void writeText (const juce::String& key, const juce::String& value);

    /** The folder last chosen for adding projects, while it still is a folder. */
    juce::File lastFolder();
    void saveLastFolder (const juce::File& folder);

    /** The user's sample folders: the list saved in this run, or else the absolute paths
        (beginning with "/" or "~") among the stored lines. */
    juce::Array<juce::File> sampleFolders();
    void saveSampleFolders (const juce::Array<juce::File>& folders);

private:
    TonvikLibrary& library;
    std::optional<juce::Array<juce::File>> savedSampleFolders;

    JUCE_DECLARE_NON_COPYABLE (AppConfig)
};
