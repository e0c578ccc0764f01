#pragma once

#include "Core/PluginStates/Vst3ModuleInfo.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tonvik
{
/** What loading an installed VST3 plugin taught: its factory's vendor, its kind, its class
    identifier and its audio classes, kept in "vst3_vendors.tsv" of the data folder. An entry
    counts only while the plugin's binary has the fingerprint stored with it.

    The file, in UTF-8 without byte-order mark, one line per plugin in ascending order of the
    path, each ended by CR LF (LF, CR LF and a lone CR all end a line when reading):
        path TAB fingerprint TAB vendor TAB kind TAB class id [TAB classes]
    path: as the caller gave it, the key; fingerprint: fileFingerprint of the binary; vendor: may
    be empty; kind: "instrument", "midi", "effect", "?" when the probe told none, empty while not
    asked; class id: 32 upper-case hexadecimal digits or "?"; classes: every audio class of the
    factory as vst3ClassListText writes them, or "?" when it told none; the field is written
    only once asked, so that a line of an entry without it keeps five fields. No field holds a
    TAB, CR or LF. Reading splits at every TAB, skips lines of fewer than two fields, reads
    missing fields as empty, ignores fields after the sixth; the last line of a path wins.

    Every operation forms the fingerprint before it takes the lock; the lock is never held during
    file work. Safe to use from several threads. */
class Vst3VendorCache
{
public:
    struct Entry
    {
        juce::String fingerprint, vendor, kind, classId, classes;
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

    /** True when the path has a valid entry with its audio classes; `classes` receives their
        text (possibly "?"). */
    bool findClasses (const juce::String& path, juce::String& classes) const;

    /** Stores vendor, class id and audio classes with the current fingerprint, keeping the kind
        of a valid entry and dropping that of an outdated one; empty `classes` keep those of a
        valid entry. Nothing for a path with a TAB, CR or LF, or without a fingerprint. TABs, CRs
        and LFs in the texts become blanks; they are trimmed. */
    void set (const juce::String& path, const juce::String& vendor, const juce::String& classId,
              const juce::String& classes = {});

    /** Stores the kind ("?" for an empty one) of a path that has a valid entry; nothing else. */
    void setKind (const juce::String& path, const juce::String& kind);

    /** Writes the whole table to the file (its folder is made when missing) through a file beside
        it. What another cache of the same file saved meanwhile is kept: the file's entries of
        paths this table lacks are taken in first, and the facts an entry of the same binary
        lacks here. A failure is not reported. */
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
    static std::map<juce::String, Entry> readTable (const juce::File& file);

    /** The entry when its fingerprint is `fingerprint`. Under the lock. */
    const Entry* validEntry (const juce::String& path, const juce::String& fingerprint) const;
};

/** The audio classes of a VST3 factory as the cache keeps them and the "--vst3-vendor" child
    prints them: per class its identifier's 32 upper-case hexadecimal digits, ":" and its kind's
    digit (PluginKind), the classes joined by ","; empty for none. */
juce::String vst3ClassListText (const std::vector<Vst3ModuleClass>& classes);

/** The classes of such a text, in its order; an item of any other form is left out, so "?"
    gives none. */
std::vector<Vst3ModuleClass> vst3ClassListOf (const juce::String& text);
} // namespace tonvik
