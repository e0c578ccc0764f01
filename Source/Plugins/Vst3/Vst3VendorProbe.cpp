/*
 * Runs a child process to its end while collecting its standard output, and picks tagged values
 * out of that text. Every failure, from no start to a nonzero exit code, becomes an empty text, so
 * callers cannot tell the causes apart.
 */
#include "Plugins/Vst3/Vst3VendorProbe.h"

#include "Plugins/Hosting/PluginChildProcess.h"

namespace tonvik
{
namespace
{
constexpr int pollMs = 30;
}

juce::String probeVst3Output (const std::vector<std::string>& arguments, int timeLimitMs, const std::atomic<bool>* cancel)
{
    // A null flag means the run cannot be cancelled. The pointer is used until the blocking call
    // returns, so the flag must live that long.
    return probeVst3Output (arguments, timeLimitMs, [cancel] { return cancel != nullptr && cancel->load(); });
}

juce::String probeVst3Output (const std::vector<std::string>& arguments, int timeLimitMs, const std::function<bool()>& cancelled)
{
    if (timeLimitMs <= 0 || arguments.empty())
        return {};

    PluginChildProcess child (arguments, PluginChildProcess::Output::captured);
    if (! child.started())
        return {};

    // The framework's counter wraps; the difference stays right in unsigned arithmetic.
    const auto start = juce::Time::getMillisecondCounter();
    while (! child.waitForEnd (0))
    {
        // With a start of 4294967290 and a counter that has wrapped to 10, the difference is 16
        // ms. What the child printed before a kill is dropped.
        if ((cancelled && cancelled()) || juce::Time::getMillisecondCounter() - start > (juce::uint32) timeLimitMs)
        {
            child.killGroup();
            return {};
        }
        child.waitForEnd (pollMs);
    }
    if (! child.exited() || child.exitCode() != 0)
        return {};
    return juce::String::fromUTF8 (child.output().data(), (int) child.output().size());
}

juce::String valueFromProbeOutput (const juce::String& output, const juce::String& tag)
{
    juce::String value;
    // Every line starts with an empty tag, so without this check the last line would be returned
    // as a value.
    if (tag.isEmpty())
        return value;
    juce::StringArray lines;
    lines.addLines (output);
    for (const auto& line : lines)
        if (line.startsWith (tag))
            value = line.fromFirstOccurrenceOf (tag, false, false).trim();
    return value;
}

juce::String probeVst3Value (const std::vector<std::string>& arguments, const juce::String& tag, int timeLimitMs,
                             const std::atomic<bool>* cancel)
{
    return valueFromProbeOutput (probeVst3Output (arguments, timeLimitMs, cancel), tag);
}
} // namespace tonvik
