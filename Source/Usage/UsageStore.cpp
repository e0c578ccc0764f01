/*
 * Converts the usage state to and from one JSON file. read() starts with an empty state and fills
 * in what the file yields, so a missing member ends as zero, false or empty. write() builds the
 * object member by member, has toText() format it and lets replaceText() swap the whole file.
 */
#include "Usage/UsageStore.h"

#include <limits>

namespace UsageStore
{
namespace
{
// A member that is no object gives an empty map. Counts of 0 or less are left out and large ones
// are capped, so 3000000000 becomes 2147483647.
std::map<juce::String, std::int32_t> countsOf (const juce::var& member)
{
    std::map<juce::String, std::int32_t> counts;
    if (auto* object = member.getDynamicObject())
        for (const auto& property : object->getProperties())
        {
            const auto count = (juce::int64) property.value;
            if (count > 0)
                counts[property.name.toString()] = (std::int32_t) std::min<juce::int64> (count, std::numeric_limits<std::int32_t>::max());
        }
    return counts;
}

juce::var objectOf (const std::map<juce::String, std::int32_t>& counts)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [key, count] : counts)
        object->setProperty (key, count);
    return juce::var (object);
}
} // namespace

UsageState read (const juce::File& file)
{
    UsageState state;
    if (! file.existsAsFile())
        return state;

    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
    {
        juce::Logger::writeToLog ("Usage | usage.json not readable, starting fresh");
        return state;
    }

    state.errors = countsOf (object->getProperty ("errors"));
    state.features = countsOf (object->getProperty ("features"));
    state.lastSendMs = (juce::int64) object->getProperty ("lastSendMs");
    state.running = (bool) object->getProperty ("running");
    state.attempts = (int) object->getProperty ("attempts");
    if (const auto* files = object->getProperty ("countedFiles").getArray())
        for (const auto& fingerprint : *files)
            state.countedFiles.add (fingerprint.toString());

    const auto pending = object->getProperty ("pending");
    if (auto* report = pending.getDynamicObject())
    {
        const auto schema = report->getProperty ("schema");
        // The type is checked before the cast, so 2 and 2.0 pass while the text "2" or true does
        // not.
        if ((schema.isInt() || schema.isInt64() || schema.isDouble()) && (double) schema == reportSchema)
        {
            state.pending = pending;
        }
        else
        {
            juce::Logger::writeToLog ("Usage | old package dropped");
            // The failures belonged to the dropped package; the next one must start with its full
            // number of tries.
            state.attempts = 0;
        }
    }
    return state;
}

bool write (const juce::File& file, const UsageState& state)
{
    auto* object = new juce::DynamicObject();
    // Holds the reference-counted object from the start, so it is freed on either return.
    const juce::var root (object);
    object->setProperty ("errors", objectOf (state.errors));
    object->setProperty ("features", objectOf (state.features));
    object->setProperty ("lastSendMs", (juce::int64) state.lastSendMs);
    object->setProperty ("running", state.running);
    if (state.hasPending())
        object->setProperty ("pending", state.pending);
    object->setProperty ("attempts", state.attempts);
    juce::Array<juce::var> files;
    for (const auto& fingerprint : state.countedFiles)
        files.add (fingerprint);
    object->setProperty ("countedFiles", files);

    if (replaceText (file, toText (root)))
        return true;
    juce::Logger::writeToLog ("Usage | usage.json not written");
    return false;
}

juce::String toText (const juce::var& value)
{
    // Line ends are brought to LF first, so the last replacement cannot turn CR LF into CR CR LF.
    auto text = juce::JSON::toString (value, false, 15).replace ("\r\n", "\n");
    if (! text.endsWithChar ('\n'))
        text << "\n";
    return text.replace ("\n", "\r\n");
}

bool replaceText (const juce::File& file, const juce::String& text)
{
    // The folder must exist first, because the temporary file is created in it.
    if (! file.getParentDirectory().createDirectory())
        return false;
    juce::TemporaryFile temporary (file);
    // The null line-end argument keeps the CR LF of the text as it is.
    if (! temporary.getFile().replaceWithText (text, false, false, nullptr))
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace UsageStore
