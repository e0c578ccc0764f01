/*
 * Gets a VST3 class identifier from the output of a child process and remembers valid answers in a
 * process-wide map behind a mutex. `probeVst3PluginId` builds the command line and passes it to
 * `probeVst3ClassId`, which looks in the map, runs the child on a miss and stores what it learns.
 * The bundle path must be the last argument, because the cache key takes its fingerprint from
 * there.
 */
#include "Plugins/Vst3/Vst3ClassIdProbe.h"

#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Hosting/PluginChildProcess.h"
#include "Plugins/Hosting/PluginFingerprint.h"

#include <map>
#include <mutex>

namespace tonvik
{
namespace
{
struct ClassIdCache
{
    std::mutex lock;
    std::map<std::string, juce::String> answers;
};

ClassIdCache& cache()
{
    static ClassIdCache instance;
    return instance;
}

// Needs at least one argument, since `back()` is read. The arguments "app" and "/p/A.vst3" give
// "app|/p/A.vst3|" followed by the fingerprint.
std::string keyOf (const std::vector<std::string>& arguments)
{
    std::string key;
    for (const auto& argument : arguments)
        key += (key.empty() ? "" : "|") + argument;
    return key + "|" + vst3Fingerprint (juce::File (juce::String::fromUTF8 (arguments.back().c_str()))).toStdString();
}

bool isHexClassId (const juce::String& text)
{
    return text.length() == 32 && text.containsOnly ("0123456789abcdefABCDEF");
}
} // namespace

juce::String probeVst3ClassId (const std::vector<std::string>& arguments, int timeLimitMs)
{
    if (timeLimitMs <= 0 || arguments.empty())
        return {};

    const auto key = keyOf (arguments);
    {
        // Held for the lookup only, so two threads that miss on the same key may each run a child;
        // the later answer then replaces the earlier one.
        const std::lock_guard held (cache().lock);
        if (const auto hit = cache().answers.find (key); hit != cache().answers.end())
            return hit->second;
    }

    PluginChildProcess child (arguments, PluginChildProcess::Output::captured);
    if (! child.started() || ! child.waitForEnd (timeLimitMs))
        return {}; // a child still running is killed with its group as it goes

    juce::StringArray lines;
    lines.addLines (juce::String::fromUTF8 (child.output().data(), (int) child.output().size()).trim());
    // Only the last line counts, so anything printed before it does not spoil the answer.
    const auto last = lines.isEmpty() ? juce::String() : lines[lines.size() - 1].trim();
    if (! isHexClassId (last))
        return {};

    const auto classId = last.toUpperCase();
    const std::lock_guard held (cache().lock);
    cache().answers[key] = classId;
    return classId;
}
juce::String probeVst3PluginId (const juce::File& program, const std::string& bundlePath)
{
    // The prefix, when there is one, has to come before the program it launches.
    auto arguments = rosettaPrefixFor (juce::File (juce::String::fromUTF8 (bundlePath.data(), (int) bundlePath.size())));
    arguments.push_back (program.getFullPathName().toStdString());
    arguments.push_back ("--vst3-class-id");
    arguments.push_back (bundlePath);
    const auto classId = probeVst3ClassId (arguments, vst3ClassIdTimeLimitMs);
    return classId.isNotEmpty() ? "vst3:" + classId : juce::String();
}
} // namespace tonvik
