#include "Library/Database/TonvikBackup.h"

#include "Library/Database/TonvikDatabase.h"

namespace TonvikBackup
{
juce::File directoryFor (const juce::File& databaseFile)
{
    return databaseFile.getParentDirectory().getChildFile ("backup");
}

juce::File fileForStep (const juce::File& databaseFile, int fromVersion, juce::int64 nowMilliseconds)
{
    const auto stamp = juce::Time (nowMilliseconds).formatted ("%Y-%m-%d-%H%M%S");
    return directoryFor (databaseFile).getChildFile ("tonvik-vor-fassung-" + juce::String (fromVersion + 1) + "-" + stamp + ".db");
}

juce::String writeCopy (TonvikDatabase& connection, const juce::File& target)
{
    if (! connection.isOpen())
        return "Keine Verbindung";

    if (target.exists())
        return "Die Kopie gibt es schon: " + target.getFullPathName();

    const auto folder = target.getParentDirectory();
    if (! folder.createDirectory().wasOk())
        return "Ordner nicht anlegbar: " + folder.getFullPathName();

    // The path is a literal inside the statement; doubling its quotes keeps it one literal.
    if (! connection.execute ("VACUUM INTO '" + target.getFullPathName().replace ("'", "''") + "'"))
        return connection.lastError;

    juce::Logger::writeToLog ("Database | backup written | " + target.getFullPathName() + " ("
                              + juce::String (target.getSize() / (1024 * 1024)) + " MB)");
    return {};
}

juce::int64 bytesNeeded (juce::int64 size)
{
    return size + size / 10 + 209715200;
}

int keepNewest (const juce::File& folder, int keep)
{
    if (! folder.isDirectory())
        return 0;

    auto copies = folder.findChildFiles (juce::File::findFiles, false, "tonvik-vor-fassung-*.db");
    if (copies.size() <= keep)
        return 0;

    std::sort (copies.begin(), copies.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getLastModificationTime() > b.getLastModificationTime(); });

    int deleted = 0;
    for (int i = keep; i < copies.size(); ++i)
    {
        if (copies.getReference (i).deleteFile())
            ++deleted;
        else
            juce::Logger::writeToLog ("Database | old backup not deleted | " + copies.getReference (i).getFullPathName());
    }
    return deleted;
}
} // namespace TonvikBackup
