#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>

namespace tonvik
{
/** What loading an installed VST3 plugin taught: its factory's vendor, its kind and its class
    identifier, kept in "vst3_vendors.tsv" of the data folder. An entry counts only while the
    plugin's binary has the fingerprint stored with it.

    The file, in UTF-8 without byte-order mark, one line per plugin in ascending order of the
    path, each ended by CR LF (LF, CR LF and a lone CR all end a line when reading):
        path TAB fingerprint TAB vendor TAB kind TAB class id
    path: as the caller gave it, the key; fingerprint: fileFingerprint of the binary; vendor: may
    be empty; kind: "instrument", "midi", "effect", "?" when the probe told none, empty while not
    asked; class id: 32 upper-case hexadecimal digits or "?". No field holds a TAB, CR or LF.
    Reading splits at every TAB, skips lines of fewer than two fields, reads missing fields as
    empty, ignores fields after the fifth; the last line of a path wins.

    Every operation forms the fingerprint before it takes the lock; the lock is never held during
    file work. Safe to use from several threads. */
class Vst3VendorCache
{
public:
    struct Entry
    {
        juce::String fingerprint, vendor, kind, classId;
    };

    /** Reads the file; a missing or unreadable file gives an empty table. */
    explicit Vst3VendorCache (const juce::File& file);
    virtual ~Vst3VendorCache() = default;

    Vst3VendorCache (const Vst3VendorCache&) = delete;
    Vst3VendorCache& operator= (const Vst3VendorCache&) = delete;

    /** The current fingerprint of the plugin at `path` (vst3Fingerprint), or an empty text. */
    static juce::String fingerprintOf (const juce::String& path);

    /** True when the path has a valid entry; `vendor` receives its vendor (possibly empty). */
    bool find (const juce::String& path, juce::String& vendor) const;
    /** True when the path has a valid entry with a kind; `kind` receives it (possibly "?"). */
    bool findKind (const juce::String& path, juce::String& kind) const;
    /** True when the path has a valid entry with a class id; `classId` receives it (possibly "?"). */
    bool findClassId (const juce::String& path, juce::String& classId) const;

    /** Stores vendor and class id with the current fingerprint, keeping the kind of a valid
        entry and dropping that of an outdated one. Nothing for a path with a TAB, CR or LF, or
        without a fingerprint. TABs, CRs and LFs in the texts become blanks; they are trimmed. */
    void set (const juce::String& path, const juce::String& vendor, const juce::String& classId);

    /** Stores the kind ("?" for an empty one) of a path that has a valid entry; nothing else. */
    void setKind (const juce::String& path, const juce::String& kind);

    /** Writes the whole table to the file (its folder is made when missing) through a file beside
        it. A failure is not reported. */
    void save();

protected:
    struct Table
    {
        juce::File file;
        mutable std::mutex lock;
        std::map<juce::String, Entry> entries;
    };

    /** A second view on a table (the reader's job keeps it alive). */
    explicit Vst3VendorCache (std::shared_ptr<Table> shared) : table (std::move (shared)) {}

    std::shared_ptr<Table> table;

private:
    /** The entry when its fingerprint is `fingerprint`. Under the lock. */
    const Entry* validEntry (const juce::String& path, const juce::String& fingerprint) const;
};
} // namespace tonvik
