/*
 * Keeps a table of facts about plugins, keyed by path, and believes an entry only while its stored
 * fingerprint equals the one computed now. Lookups and setters form that fingerprint first, then
 * take the table's lock and copy texts in or out. The table is filled from a tab-separated file at
 * construction, and changes reach the file only through save(), which merges in what the file
 * holds by then. An empty kind, class id or class list means not asked yet, while "?" is a stored
 * answer.
 */
#include "Plugins/Vst3/Vst3VendorCache.h"

#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Hosting/PluginFiles.h"
#include "Plugins/Hosting/PluginFingerprint.h"

namespace tonvik
{
namespace
{
// Each of the three characters maps to the blank at the same position, so "A\tB\r\n" becomes "A B"
// after trimming. A TAB left in a field would shift the fields after it when the line is read
// back, and a line break would cut the entry in two.
juce::String cleaned (const juce::String& text)
{
    return text.replaceCharacters ("\t\r\n", "   ").trim();
}

/** "?" or a list every item of which reads; anything else counts as not asked yet. */
juce::String classListField (const juce::String& text)
{
    // vst3ClassListOf drops malformed items, so a lower count than the number of tokens reveals a
    // bad one: two items of which one has a short identifier give 1 against 2, and the whole field
    // is discarded.
    const auto items = juce::StringArray::fromTokens (text, ",", "").size();
    return text == "?" || (items > 0 && (int) vst3ClassListOf (text).size() == items) ? text : juce::String();
}
} // namespace

Vst3VendorCache::Vst3VendorCache (const juce::File& file) : table (std::make_shared<Table>())
{
    // No lock is needed here, as no other thread can know the new table yet.
    table->file = file;
    table->entries = readTable (file);
}

std::map<juce::String, Vst3VendorCache::Entry> Vst3VendorCache::readTable (const juce::File& file)
{
    std::map<juce::String, Entry> entries;
    if (! file.existsAsFile())
        return entries;
    for (const auto& line : nonEmptyLines (file.loadFileAsString()))
    {
        juce::StringArray pieces;
        pieces.addTokens (line, "\t", "");
        if (pieces.size() < 2)
            continue;
        // Indexing a juce::StringArray past its end gives an empty string, so a line with five
        // fields simply reads as one whose classes were not asked.
        entries[pieces[0]] = { pieces[1], pieces[2], pieces[3], pieces[4], classListField (pieces[5]) };
    }
    return entries;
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

// The returned pointer leads into the shared map, so it may be used only while the caller still
// holds the lock.
const Vst3VendorCache::Entry* Vst3VendorCache::validEntry (const juce::String& path, const juce::String& fingerprint) const
{
    const auto found = table->entries.find (path);
    if (found == table->entries.end() || found->second.fingerprint != fingerprint)
        return nullptr;
    return &found->second;
}

// An empty vendor still counts as found, unlike the other fields, because it has no "?" to mark an
// answer without content.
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

bool Vst3VendorCache::findClasses (const juce::String& path, juce::String& classes) const
{
    const auto fingerprint = fingerprintOf (path);
    const std::lock_guard held (table->lock);
    const auto* entry = validEntry (path, fingerprint);
    if (entry == nullptr || entry->classes.isEmpty())
        return false;
    classes = entry->classes;
    return true;
}

void Vst3VendorCache::set (const juce::String& path, const juce::String& vendor, const juce::String& classId,
                           const juce::String& classes)
{
    // The path is the key, so it cannot be cleaned like the other texts without naming a different
    // file.
    if (path.containsAnyOf ("\t\r\n"))
        return;
    const auto fingerprint = fingerprintOf (path);
    if (fingerprint.isEmpty())
        return;
    const std::lock_guard held (table->lock);
    const auto* entry = validEntry (path, fingerprint);
    const auto kind = entry != nullptr ? entry->kind : juce::String();
    const auto told = cleaned (classes);
    // Vendor and class id are overwritten even by empty texts, but a caller that passes no classes
    // does not erase a list learned earlier from the same binary.
    const auto kept = told.isEmpty() && entry != nullptr ? entry->classes : told;
    table->entries[path] = { fingerprint, cleaned (vendor), kind, cleaned (classId), kept };
}

// The entry must exist already, so set() has to come before this for a new plugin or a changed
// binary.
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
    juce::File file;
    {
        const std::lock_guard held (table->lock);
        file = table->file;
    }
    // The export window's reader and the plugin scan each keep a table of the same file.
    const auto saved = readTable (file);
    juce::String text;
    {
        const std::lock_guard held (table->lock);
        for (const auto& [path, theirs] : saved)
        {
            auto [entry, added] = table->entries.try_emplace (path, theirs);
            // A path new to this table was taken over whole. With differing fingerprints this
            // table's entry stands and nothing is mixed in, since the facts would describe two
            // different binaries.
            if (added || entry->second.fingerprint != theirs.fingerprint)
                continue;
            // Only gaps are filled: an empty kind here takes "instrument" from the file, while
            // "effect" here stays. The vendor is left out because an empty one may be a real
            // answer.
            for (auto field : { &Entry::kind, &Entry::classId, &Entry::classes })
                if ((entry->second.*field).isEmpty())
                    entry->second.*field = theirs.*field;
        }
        for (const auto& [path, entry] : table->entries)
        {
            text << path << "\t" << entry.fingerprint << "\t" << entry.vendor << "\t" << entry.kind << "\t" << entry.classId;
            if (entry.classes.isNotEmpty())
                text << "\t" << entry.classes;
            text << "\n";
        }
    }
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return;
    const auto bytes = withCrLf (text.toStdString());
    replaceFileBeside (file, bytes.data(), bytes.size());
}

juce::String vst3ClassListText (const std::vector<Vst3ModuleClass>& classes)
{
    juce::StringArray items;
    // The "vst3:" prefix is cut off and vst3ClassListOf puts it back. An id without the prefix
    // yields an empty identifier, which that function then leaves out.
    for (const auto& one : classes)
        items.add (juce::String (one.id).fromFirstOccurrenceOf ("vst3:", false, false) + ":" + juce::String (one.kind));
    return items.joinIntoString (",");
}

std::vector<Vst3ModuleClass> vst3ClassListOf (const juce::String& text)
{
    std::vector<Vst3ModuleClass> classes;
    for (const auto& item : juce::StringArray::fromTokens (text, ",", ""))
    {
        const auto digits = item.upToFirstOccurrenceOf (":", false, false);
        const auto kind = item.fromFirstOccurrenceOf (":", false, false);
        // The text after the first colon must be a single digit, so an item ending in ":3" or
        // ":1:2" is left out, as is an identifier with lower-case digits.
        if (digits.length() != 32 || ! digits.containsOnly ("0123456789ABCDEF") || kind.length() != 1
            || ! kind.containsOnly ("012"))
            continue;
        classes.push_back ({ "vst3:" + digits.toStdString(), kind.getIntValue() });
    }
    return classes;
}
} // namespace tonvik
