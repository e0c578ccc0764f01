#include "Plugins/Vst3/Vst3VendorCache.h"

#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Hosting/PluginFiles.h"
#include "Plugins/Hosting/PluginFingerprint.h"

namespace tonvik
{
namespace
{
juce::String cleaned (const juce::String& text)
{
    return text.replaceCharacters ("\t\r\n", "   ").trim();
}
} // namespace

Vst3VendorCache::Vst3VendorCache (const juce::File& file) : table (std::make_shared<Table>())
{
    table->file = file;
    if (! file.existsAsFile())
        return;
    for (const auto& line : nonEmptyLines (file.loadFileAsString()))
    {
        juce::StringArray pieces;
        pieces.addTokens (line, "\t", "");
        if (pieces.size() < 2)
            continue;
        table->entries[pieces[0]] = { pieces[1], pieces[2], pieces[3], pieces[4] };
    }
}

juce::String Vst3VendorCache::fingerprintOf (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return {};
    const juce::File plugin (path);
    auto fingerprint = vst3Fingerprint (plugin);
    // A plugin run through a translating helper is another binary to ask than the native one.
    if (fingerprint.isNotEmpty() && ! rosettaPrefixFor (plugin).empty())
        fingerprint += ":x86_64";
    return fingerprint;
}

const Vst3VendorCache::Entry* Vst3VendorCache::validEntry (const juce::String& path, const juce::String& fingerprint) const
{
    const auto found = table->entries.find (path);
    if (found == table->entries.end() || found->second.fingerprint != fingerprint)
        return nullptr;
    return &found->second;
}

bool Vst3VendorCache::find (const juce::String& path, juce::String& vendor) const
{
    const auto fingerprint = fingerprintOf (path);
    const std::lock_guard held (table->lock);
    const auto* entry = validEntry (path, fingerprint);
    if (entry == nullptr)
        return false;
    vendor = entry->vendor;
    return true;
}

bool Vst3VendorCache::findKind (const juce::String& path, juce::String& kind) const
{
    const auto fingerprint = fingerprintOf (path);
    const std::lock_guard held (table->lock);
    const auto* entry = validEntry (path, fingerprint);
    if (entry == nullptr || entry->kind.isEmpty())
        return false;
    kind = entry->kind;
    return true;
}

bool Vst3VendorCache::findClassId (const juce::String& path, juce::String& classId) const
{
    const auto fingerprint = fingerprintOf (path);
    const std::lock_guard held (table->lock);
    const auto* entry = validEntry (path, fingerprint);
    if (entry == nullptr || entry->classId.isEmpty())
        return false;
    classId = entry->classId;
    return true;
}

void Vst3VendorCache::set (const juce::String& path, const juce::String& vendor, const juce::String& classId)
{
    if (path.containsAnyOf ("\t\r\n"))
        return;
    const auto fingerprint = fingerprintOf (path);
    if (fingerprint.isEmpty())
        return;
    const std::lock_guard held (table->lock);
    const auto* entry = validEntry (path, fingerprint);
    const auto kind = entry != nullptr ? entry->kind : juce::String();
    table->entries[path] = { fingerprint, cleaned (vendor), kind, cleaned (classId) };
}

void Vst3VendorCache::setKind (const juce::String& path, const juce::String& kind)
{
    const auto fingerprint = fingerprintOf (path);
    const std::lock_guard held (table->lock);
    const auto found = table->entries.find (path);
    if (found == table->entries.end() || found->second.fingerprint != fingerprint)
        return;
    found->second.kind = kind.isEmpty() ? juce::String ("?") : cleaned (kind);
}

void Vst3VendorCache::save()
{
    juce::String text;
    juce::File file;
    {
        const std::lock_guard held (table->lock);
        file = table->file;
        for (const auto& [path, entry] : table->entries)
            text << path << "\t" << entry.fingerprint << "\t" << entry.vendor << "\t" << entry.kind << "\t" << entry.classId << "\n";
    }
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return;
    const auto bytes = withCrLf (text.toStdString());
    replaceFileBeside (file, bytes.data(), bytes.size());
}
} // namespace tonvik
