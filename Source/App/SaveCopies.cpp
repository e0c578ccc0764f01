/*
 * Copies files into a folder one by one, giving each a safe name that is still free there. A
 * source that fails is recorded with its reason and the others go on, so copied and failed add up
 * to total.
 */
#include "App/SaveCopies.h"

#include "Core/Bytes/SafeFileName.h"

#include <set>

namespace tonvikSaveCopies
{
juce::String safeName (const juce::String& name)
{
    return juce::String::fromUTF8 (tonvik::safeFileName (name.toStdString(), "Untitled").c_str());
}

Result copy (const std::vector<Source>& sources, const juce::File& folder)
{
    Result result;
    result.folder = folder;
    result.total = (int) sources.size();

    // Names in use, in lower case, so that "Kick.wav" also blocks "kick.wav" where the file system
    // would allow both.
    std::set<juce::String> taken;
    for (const auto& child : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        taken.insert (child.getFileName().toLowerCase());

    const auto fail = [&result] (const juce::String& name, const juce::String& reason)
    {
        ++result.failed;
        result.message = reason;
        result.failures.push_back ({ name, reason });
    };

    for (const auto& source : sources)
    {
        if (! source.file.existsAsFile())
        {
            fail (source.name.isNotEmpty() ? source.name : source.file.getFileName(), TRANS ("the source file is missing"));
            continue;
        }
        auto name = safeName (source.name.isNotEmpty() ? source.name : source.file.getFileName());
        // A dot at the very start does not begin an extension, so ".kit" is numbered as ".kit 2",
        // while "a.tar.gz" becomes "a.tar 2.gz".
        const auto dot = name.lastIndexOfChar ('.');
        const auto base = dot > 0 ? name.substring (0, dot) : name;
        const auto extension = dot > 0 ? name.substring (dot) : juce::String();
        // Each try starts from base again, giving "Kick 2.wav" and then "Kick 3.wav".
        for (int n = 2; taken.count (name.toLowerCase()) > 0; ++n)
            name = base + " " + juce::String (n) + extension;

        const auto destination = folder.getChildFile (name);
        if (! source.file.copyFileTo (destination))
        {
            fail (name, TRANS ("the file could not be copied"));
            continue;
        }
        // Entered only after a successful copy, so a failed one leaves its name to later sources.
        taken.insert (name.toLowerCase());
        if (result.firstCopy == juce::File())
            result.firstCopy = destination;
        ++result.copied;
    }
    return result;
}
} // namespace tonvikSaveCopies
