/*
 * Tells a folder on an unplugged drive from one that was removed, by climbing to the nearest
 * folder that still exists. ofThisSystem() gathers the mount places from fixed paths, the user
 * name and fstab. isOnMissingDrive() then compares the folder it reached with them.
 */
#include "UI/Library/MissingDrive.h"

#include <cstdlib>

namespace
{
/** fstab writes blanks and backslashes in paths as three-digit octal escapes. */
juce::String decodeOctalEscapes (const juce::String& field)
{
    auto octal = [] (juce::juce_wchar c) { return c >= '0' && c <= '7'; };
    juce::String decoded;
    for (int i = 0; i < field.length(); ++i)
    {
        // The length test keeps all three digits inside the field. "\040" gives 0 * 64 + 4 * 8 + 0
        // = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.length() && octal (field[i + 1]) && octal (field[i + 2]) && octal (field[i + 3]))
        {
            decoded += juce::String::charToString ((juce::juce_wchar) ((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8
                                                                      + (field[i + 3] - '0')));
            i += 3;
        }
        else
        {
            decoded += juce::String::charToString (field[i]);
        }
    }
    return decoded;
}

bool containsFolder (const std::vector<juce::File>& folders, const juce::File& folder)
{
    for (const auto& f : folders)
        if (f == folder)
            return true;
    return false;
}
} // namespace

std::vector<juce::File> MountPlaces::mountPointsIn (const juce::String& fstabText)
{
    std::vector<juce::File> points;
    juce::StringArray lines;
    lines.addLines (fstabText);
    for (const auto& line : lines)
    {
        const auto content = line.upToFirstOccurrenceOf ("#", false, false);
        juce::StringArray fields;
        fields.addTokens (content, " \t", {});
        fields.removeEmptyStrings();
        if (fields.size() < 2)
            continue;
        const auto point = decodeOctalEscapes (fields[1]);
        // Swap entries carry no absolute path. "/" is left out because isOnMissingDrive() tests
        // for the root itself.
        if (juce::File::isAbsolutePath (point) && point != "/")
            points.emplace_back (point);
    }
    return points;
}

MountPlaces MountPlaces::ofThisSystem()
{
    MountPlaces places;
    const char* envUser = std::getenv ("USER");
    const juce::String user = envUser != nullptr && *envUser != 0 ? juce::String (juce::CharPointer_UTF8 (envUser))
                                                                  : juce::SystemStats::getLogonName();
    places.roots.emplace_back ("/media");
    places.roots.emplace_back ("/mnt");
    // getChildFile() returns an absolute path as it stands, so a name with a slash could turn an
    // unrelated folder into a root.
    if (user.isNotEmpty() && ! user.containsChar ('/'))
    {
        places.roots.push_back (juce::File ("/media").getChildFile (user));
        places.roots.push_back (juce::File ("/run/media").getChildFile (user));
    }
    places.fixedPoints = mountPointsIn (juce::File ("/etc/fstab").loadFileAsString());
    return places;
}

bool isOnMissingDrive (const juce::File& folder, const MountPlaces& places)
{
    // With /media/USER/Disk unplugged, Disk/Songs climbs to /media/USER, a root: missing. If Disk
    // still exists with files in it, the climb stops there and Songs counts as removed.
    auto reached = folder;
    while (! reached.isDirectory())
    {
        const auto parent = reached.getParentDirectory();
        // The root is its own parent, so this ends the climb.
        if (parent == reached)
            break;
        reached = parent;
    }
    if (reached.isRoot() || ! reached.isDirectory() || containsFolder (places.roots, reached))
        return true;
    return containsFolder (places.fixedPoints, reached) && reached.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0;
}
