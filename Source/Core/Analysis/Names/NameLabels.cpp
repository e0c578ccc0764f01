/*
 * Turns the names around a clip or sample into type, role and drum-part labels by matching their
 * words against a table of rules. Each text is split into words, flagged with what their
 * neighbours make of them, and remembered per thread together with its labels inside and outside a
 * drum context. A call first gathers the facts of all names, then settles one drum context for
 * them together, and only then asks for labels, because a drum word in one name decides whether
 * short words in another count.
 */
#include "Core/Analysis/Names/NameLabels.h"

#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Names/FewItems.h"
#include "Core/Analysis/Uses/SamplePath.h"
#include "Core/Analysis/Names/TextKeyedMap.h"
#include "Core/Analysis/Names/TypeLabels.h"
#include "Core/Analysis/Names/WordsOf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tonvik
{
namespace
{
    // `prefix` also takes longer words: "drum" matches "drums" and "drumloop", while `whole` "top"
    // does not match "topline".
    enum class WordMatch
    {
        whole,
        prefix,
        wholeInDrums // counts only once something else says drums: "bd" or "oh" alone say little
    };

    // One word may match several rules, and each match is applied: "bassdrum" meets both the
    // "bassdrum" and the "bass" prefix.
    struct WordRule
    {
        std::string_view word;
        WordMatch match;
        std::string_view label;
    };

    constexpr auto W = WordMatch::whole;
    constexpr auto P = WordMatch::prefix;
    constexpr auto D = WordMatch::wholeInDrums;

    // Words are UTF-8 bytes, compared byte for byte.
    constexpr WordRule rules[] = {
        { "kit", W, "drums" }, { "beat", W, "drums" }, { "beats", W, "drums" }, { "drm", W, "drums" },
        { "fpc", W, "drums" }, { "909", W, "drums" }, { "top", W, "drums" }, { "tops", W, "drums" },
        { "drum", P, "drums" }, { "breakbeat", P, "drums" }, { "schlagzeug", P, "drums" }, { "trommel", P, "drums" },

        { "perc", P, "perc" }, { "conga", P, "perc" }, { "bongo", P, "perc" }, { "shaker", P, "perc" },
        { "tambourin", P, "perc" }, { "cowbell", P, "perc" }, { "triangle", P, "perc" }, { "marac", P, "perc" },
        { "timbale", P, "perc" }, { "woodblock", P, "perc" }, { "clave", P, "perc" }, { "agogo", P, "perc" },
        { "guiro", P, "perc" }, { "cabasa", P, "perc" }, { "djembe", P, "perc" }, { "cajon", P, "perc" },
        { "taiko", P, "perc" }, { "surdo", P, "perc" }, { "cuica", P, "perc" },

        { "kick", W, "kick" }, { "kicks", W, "kick" }, { "kik", P, "kick" }, { "bassdrum", P, "kick" },
        { "bd", D, "kick" },

        { "rim", W, "snare" }, { "rims", W, "snare" }, { "snap", W, "snare" }, { "snaps", W, "snare" },
        { "snare", P, "snare" }, { "clap", P, "snare" }, { "rimshot", P, "snare" },
        { "sd", D, "snare" }, { "cp", D, "snare" },

        { "hat", W, "hihat" }, { "hats", W, "hihat" }, { "chh", W, "hihat" }, { "ohh", W, "hihat" },
        { "hihat", P, "hihat" }, { "hatcl", P, "hihat" },
        { "hh", D, "hihat" }, { "oh", D, "hihat" }, { "ch", D, "hihat" },

        { "tom", W, "tom" }, { "toms", W, "tom" },

        { "ride", W, "cymbal" }, { "rides", W, "cymbal" }, { "cymbal", P, "cymbal" }, { "crash", P, "cymbal" },
        { "china", D, "cymbal" }, { "splash", D, "cymbal" },

        { "sub", W, "bass" }, { "303", W, "bass" },
        { "bass", P, "bass" }, { "reese", P, "bass" }, { "baixo", P, "bass" }, { "kontrabass", P, "bass" },

        { "keys", W, "keys" }, { "ep", W, "keys" },
        { "piano", P, "keys" }, { "keyboard", P, "keys" }, { "klavier", P, "keys" }, { "rhodes", P, "keys" },
        { "wurli", P, "keys" }, { "epiano", P, "keys" }, { "organ", P, "keys" }, { "orgel", P, "keys" },
        { "hammond", P, "keys" }, { "clavinet", P, "keys" },

        { "gtr", W, "guitar" }, { "gtrs", W, "guitar" }, { "guitar", P, "guitar" }, { "gitarre", P, "guitar" },

        { "vla", W, "strings" },
        { "string", P, "strings" }, { "violin", P, "strings" }, { "viola", P, "strings" }, { "cello", P, "strings" },
        { "streicher", P, "strings" }, { "geige", P, "strings" }, { "vln", P, "strings" }, { "pizz", P, "strings" },

        { "horn", W, "brass" }, { "horns", W, "brass" },
        { "brass", P, "brass" }, { "trumpet", P, "brass" }, { "trompete", P, "brass" }, { "trombone", P, "brass" },
        { "posaune", P, "brass" }, { "tuba", P, "brass" },

        { "vox", W, "vocal" }, { "chor", W, "vocal" },
        { "vocal", P, "vocal" }, { "voice", P, "vocal" }, { "choir", P, "vocal" }, { "acapell", P, "vocal" },

        { "syn", W, "synth" }, { "synth", P, "synth" },

        { "fx", W, "fx" }, { "sfx", W, "fx" },
        { "riser", P, "fx" }, { "uplift", P, "fx" }, { "downlift", P, "fx" }, { "sweep", P, "fx" },
        { "whoosh", P, "fx" }, { "impact", P, "fx" }, { "noise", P, "fx" },

        { "chord", P, "chords" },

        { "pad", W, "pad" }, { "pads", W, "pad" }, { "flaeche", P, "pad" }, { "fl\xc3\xa4" "che", P, "pad" },
        { "drone", P, "pad" },

        { "lead", W, "melody" }, { "leads", W, "melody" },
        { "melod", P, "melody" }, { "hook", P, "melody" }, { "topline", P, "melody" },

        { "stab", W, "pluck" }, { "stabs", W, "pluck" }, { "pluck", P, "pluck" },

        { "arp", P, "arp" },
    };

    // The first byte of each rule word is read without a check, both in matches and while the
    // first-byte table is built, so an empty word must not compile.
    static_assert (std::all_of (std::begin (rules), std::end (rules), [] (const WordRule& r) { return ! r.word.empty(); }));

    // Rules that stand for a phrase of words rather than one word.
    constexpr WordRule toplineRule { "topline", W, "melody" };
    // labelsOf applies the phrase rules directly when the flag on a Word is set; their text is not
    // compared with the name.
    constexpr WordRule bassDrumRule { "bass drum", W, "kick" };
    constexpr WordRule drumProductRule { "drum product", W, "drums" };
    // `whole`, unlike the "hh" in the table, so apply lets it through even without a drum context.
    constexpr WordRule openHatRule { "hh", W, "hihat" };

    // Every word of every clip and track name meets every rule: the first byte settles most
    // of them without a call. Rule words are never empty.
    bool matches (const WordRule& rule, std::string_view word) noexcept
    {
        if (word.empty() || word.front() != rule.word.front())
            return false;
        return rule.match == WordMatch::prefix ? word.starts_with (rule.word) : word == rule.word;
    }

    // A label missing from typeLabels falls back to `form`, which apply ignores.
    TypeAxis axisOf (std::string_view label) noexcept
    {
        const auto index = typeLabelIndex (label);
        return index < 0 ? TypeAxis::form : typeLabels[static_cast<std::size_t> (index)].axis;
    }

    // Labels on the `contains` axis speak for drums too, in line with apply, which adds "drums" or
    // "percussion" to the types for each of them.
    bool isDrumLabel (std::string_view label) noexcept
    {
        return label == "drums" || axisOf (label) == TypeAxis::contains;
    }

    /** What each rule's label is, worked out once instead of for every word of every name. */
    struct RuleKind
    {
        TypeAxis axis = TypeAxis::form;
        bool drum = false;
    };

    // Entry i belongs to rules[i]. The table is built on the first call, with initialisation that
    // C++ makes thread-safe, and is constant afterwards, so all threads can share it.
    const std::array<RuleKind, std::size (rules)>& ruleKinds()
    {
        static const auto kinds = []
        {
            std::array<RuleKind, std::size (rules)> made {};
            for (std::size_t i = 0; i < made.size(); ++i)
                made[i] = { axisOf (rules[i].label), isDrumLabel (rules[i].label) };
            return made;
        }();
        return kinds;
    }

    /** The rules whose word starts with each byte, in the order of `rules`: a word meets only
        those of its own first byte. */
    struct RulesByFirstByte
    {
        // Indices into `rules`, grouped by first byte. The group of byte b runs from
        // order[start[b]] up to, but not including, order[start[b + 1]].
        std::array<std::uint8_t, std::size (rules)> order {};
        // One entry more than there are bytes, so that byte 255 has an end as well. The type is
        // wider than that of `order` because an end may be 256.
        std::array<std::uint16_t, 257> start {};

        std::span<const std::uint8_t> of (std::string_view word) const noexcept
        {
            if (word.empty())
                return {};
            // Without the cast, the lead byte of a UTF-8 character could be negative where char is
            // signed and index before the array.
            const auto byte = static_cast<unsigned char> (word.front());
            // If start[byte] is 10 and the next start is 13, the span covers order[10] to
            // order[12]. Equal starts give an empty span, so a byte that begins no rule costs no
            // comparison.
            return std::span (order).subspan (start[byte], start[byte + 1u] - start[byte]);
        }
    };

    // `order` keeps indices as std::uint8_t, 0 to 255; with a longer table the later indices would
    // wrap and point at the wrong rules.
    static_assert (std::size (rules) <= 256);

    const RulesByFirstByte& rulesByFirstByte()
    {
        static const auto table = []
        {
            RulesByFirstByte made;
            std::size_t next = 0;
            for (unsigned byte = 0; byte < 256; ++byte)
            {
                made.start[byte] = static_cast<std::uint16_t> (next);
                for (std::size_t r = 0; r < std::size (rules); ++r)
                    if (static_cast<unsigned char> (rules[r].word.front()) == byte)
                        made.order[next++] = static_cast<std::uint8_t> (r);
            }
            // Closes the group of byte 255, for which `of` reads start[256].
            made.start[256] = static_cast<std::uint16_t> (next);
            return made;
        }();
        return table;
    }

    // One word of a name with what its neighbours make of it.
    struct Word
    {
        std::string text;
        bool marked = false;    // part of a genre name ("future bass", "drum and bass")
        bool topPhrase = false; // "top line", "top riff"
        bool bassDrum = false;  // "bass drum..."
        bool afterRe = false;   // the "fx" of "reFX", a maker's name
        bool openHat = false;   // "open hh", "closed hh"

        // Marked words and the "top" of a top phrase say nothing on their own.
        bool counts() const noexcept { return ! marked && ! topPhrase; }
    };

    struct Name
    {
        std::vector<Word> words;
        bool room = false; // reverb names: "Vocal Plate" is no vocal
    };

    // One such word is enough for the whole name: labelsOf then gives no labels, and factsOf does
    // not let the name switch the drum context on.
    bool roomName (const std::vector<std::string>& words)
    {
        return std::any_of (words.begin(), words.end(), [] (const std::string& w)
        {
            return w == "hall" || w == "halls" || w == "plate" || w == "plates" || w.starts_with ("reflection");
        });
    }

    // Marks words by position, parallel to `words`. A marked word neither gives labels nor
    // switches the drum context on, so "Future Bass" does not become a bass.
    std::vector<bool> genreWords (const std::vector<std::string>& words)
    {
        std::vector<bool> marked (words.size(), false);
        for (std::size_t i = 0; i < words.size(); ++i)
        {
            const auto& w = words[i];
            // Empty after the last word, so the comparisons below fail there without bounds checks
            // of their own.
            const std::string_view next = i + 1 < words.size() ? std::string_view (words[i + 1]) : std::string_view();

            if (w == "future" && next == "bass")
                marked[i + 1] = true;
            if (w == "bass" && (next == "house" || next == "music"))
                marked[i] = true;
            if ((w == "vocal" || w == "piano" || w == "deep") && next == "house")
                marked[i] = true;
            if (w == "vocal" && (next == "pop" || next == "trance"))
                marked[i] = true;
            if (w.starts_with ("synthwave"))
                marked[i] = true;
            if (w.starts_with ("drum"))
            {
                // "drum bass" has its partner at i + 1, "drum and bass" at i + 2. For a name
                // ending in "drum and" the partner lies one past the end, hence the size check
                // before it is read.
                auto partner = i + 1;
                if (next == "n" || next == "and")
                    ++partner;
                if (partner < words.size() && words[partner] == "bass")
                {
                    marked[i] = true;
                    marked[partner] = true;
                }
            }
        }
        return marked;
    }

    // The room and genre checks, and the neighbour views in the first loop, all read `texts`, so
    // the strings may move into the words only in the second loop.
    Name readName (std::string_view text)
    {
        Name name;
        auto texts = wordsOf (text);
        name.room = roomName (texts);
        const auto marked = genreWords (texts);

        name.words.resize (texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            const std::string_view own = texts[i];
            const std::string_view previous = i > 0 ? std::string_view (texts[i - 1]) : std::string_view();
            const bool hasNext = i + 1 < texts.size();
            const std::string_view next = hasNext ? std::string_view (texts[i + 1]) : std::string_view();

            auto& word = name.words[i];
            word.marked = marked[i];
            // "top" alone is a drums rule; before "line" or "riff" it stands for a melody instead,
            // which labelsOf handles.
            word.topPhrase = own == "top" && (next == "line" || next == "riff");
            // Set on "bass" only. The "drum" after it stays a normal word, so "Bass Drum" gives
            // kick through this flag and drums through its second word.
            word.bassDrum = own == "bass" && hasNext && next.starts_with ("drum");
            word.afterRe = own == "fx" && previous == "re";
            word.openHat = own == "hh" && (previous == "open" || previous == "closed");
        }

        // Moved only once no neighbour needs reading any more.
        for (std::size_t i = 0; i < texts.size(); ++i)
            name.words[i].text = std::move (texts[i]);
        return name;
    }

    // `wholeInDrums` rules are left out because they depend on the very context decided here: "bd"
    // alone must not vouch for itself.
    bool switchesDrumContextOn (const Word& word)
    {
        if (! word.counts())
            return false;

        if (! word.afterRe)
            for (const auto r : rulesByFirstByte().of (word.text))
                if (rules[r].match != WordMatch::wholeInDrums && ruleKinds()[r].drum && matches (rules[r], word.text))
                    return true;

        return word.bassDrum || isDrumProductWord (word.text) || word.openHat;
    }

    // Differs from the context test: a word that merely says drums, such as "beat", is not enough,
    // and short words count once the context is on. "BD FX" names a part in a drum context and
    // loses its fx label; outside one, "bd" is ignored and fx stays.
    bool namesDrumPart (const Name& name, bool drumContext)
    {
        for (const auto& word : name.words)
        {
            if (! word.counts())
                continue;
            if (word.bassDrum || word.openHat)
                return true;
            if (word.afterRe)
                continue;

            for (const auto r : rulesByFirstByte().of (word.text))
                if (ruleKinds()[r].axis == TypeAxis::contains && matches (rules[r], word.text)
                    && (rules[r].match != WordMatch::wholeInDrums || drumContext))
                    return true;
        }
        return false;
    }

    // Each list holds a label at most once, through addOnce. Later code only asks whether a label
    // is in a list, so the order inside it does not matter.
    struct Found
    {
        std::vector<std::string> types, roles, parts;
    };

    void addOnce (std::vector<std::string>& list, std::string_view word)
    {
        if (std::find (list.begin(), list.end(), word) == list.end())
            list.emplace_back (word);
    }

    // Files one matched rule's label under its axis, after dropping rules that the context or a
    // named drum part rules out. The caller has already matched the word.
    void apply (Found& found, const WordRule& rule, bool drumContext, bool namesPart)
    {
        if (rule.match == WordMatch::wholeInDrums && ! drumContext)
            return;

        // "Sub Kick" is no bass and "Kick FX" no effect.
        if (namesPart && (rule.word == "sub" || rule.word == "ep" || rule.label == "fx"))
            return;

        switch (axisOf (rule.label))
        {
            case TypeAxis::instrument:
                addOnce (found.types, rule.label);
                break;
            case TypeAxis::role:
                addOnce (found.roles, rule.label);
                break;
            // A part also implies a type: "snare" adds snare to the parts and "drums" to the
            // types, "conga" adds perc and "percussion". labelsFromNames relies on that type when
            // it decides whether parts may stay.
            case TypeAxis::contains:
                addOnce (found.parts, rule.label);
                addOnce (found.types, rule.label == "perc" ? "percussion" : "drums");
                break;
            case TypeAxis::form:
                break;
        }
    }

    Found labelsOf (const Name& name, bool drumContext)
    {
        Found found;
        if (name.room)
            return found;

        // Worked out over the whole name before any rule is applied, since the part may come after
        // the word it silences: in "Sub Kick", "sub" is met first.
        const auto namesPart = namesDrumPart (name, drumContext);
        for (const auto& word : name.words)
        {
            if (word.marked)
                continue;

            // Handled apart from marked words because the phrase still gives a label; skipping the
            // table keeps "top" from adding drums.
            if (word.topPhrase)
            {
                apply (found, toplineRule, drumContext, namesPart);
                continue;
            }

            if (! word.afterRe)
            {
                // The "bass" prefix would also take "bassoon" and "bassdrum". Only the bass label
                // is held back, so "bassdrum" still gets kick from its own rule.
                const bool notBass = word.bassDrum || word.text.starts_with ("bassoon")
                                     || word.text.starts_with ("bassdrum");
                for (const auto r : rulesByFirstByte().of (word.text))
                    if (matches (rules[r], word.text) && ! (notBass && rules[r].label == "bass"))
                        apply (found, rules[r], drumContext, namesPart);
            }

            // These phrase rules come on top of the table matches. With "open hh" in a drum
            // context both the table and the flag give hihat, and addOnce keeps one.
            if (word.bassDrum)
                apply (found, bassDrumRule, drumContext, namesPart);
            if (isDrumProductWord (word.text))
                apply (found, drumProductRule, drumContext, namesPart);
            if (word.openHat)
                apply (found, openHatRule, drumContext, namesPart);
        }
        return found;
    }

    /** What one name's text says, worked out once for each text a thread meets: projects
        repeat their track, folder and sample folder names many times. */
    struct NameFacts
    {
        Name name;
        bool switchesDrumContext = false;
        // Filled on first request, one per context, since the same text can turn up in both. They
        // need no refresh: the labels depend only on the name and the context.
        std::optional<Found> inDrums, outsideDrums;

        // The reference stays valid as long as these facts do, because a filled slot is not
        // assigned again.
        const Found& found (bool drumContext)
        {
            auto& slot = drumContext ? inDrums : outsideDrums;
            if (! slot)
                slot = labelsOf (name, drumContext);
            return *slot;
        }
    };

    /** Most texts kept per thread; past it the memory starts afresh. */
    constexpr std::size_t maxRememberedNames = 1024;

    using NameMemory = TextKeyedMap<NameFacts>;

    // One memory per thread, so lookups and the lazy filling of NameFacts need no lock.
    NameMemory& nameMemory()
    {
        thread_local NameMemory memory;
        return memory;
    }

    // Searches with the view and makes a string only for a new text. The returned reference
    // survives later insertions, but not clearing the memory.
    NameFacts& factsOf (NameMemory& memory, std::string_view text)
    {
        if (const auto known = memory.find (text); known != memory.end())
            return known->second;

        NameFacts facts;
        facts.name = readName (text);
        // A room name is kept out here as well, so "Drum Plate" on a track does not make the "bd"
        // of another name count.
        facts.switchesDrumContext = ! facts.name.room
            && std::any_of (facts.name.words.begin(), facts.name.words.end(), switchesDrumContextOn);
        return memory.emplace (std::string (text), std::move (facts)).first->second;
    }

    // The labels of one kind from the first name that had any, or a null list. It borrows the list
    // from the thread's memory and the source from the caller, so it must not outlive the call.
    struct Chosen
    {
        const std::vector<std::string>* list = nullptr;
        std::string_view source;

        bool holds (std::string_view label) const
        {
            return list != nullptr && std::find (list->begin(), list->end(), label) != list->end();
        }
    };
} // namespace

// Only borrows the texts of `sources`; the result holds strings of its own.
std::vector<LabelFound> labelsFromNames (const std::vector<NameSource>& sources, bool drumsKnown)
{
    std::vector<NameView> views;
    views.reserve (sources.size());
    for (const auto& source : sources)
        views.push_back ({ source.text, source.source });
    return labelsFromNames (std::span<const NameView> (views), drumsKnown);
}

std::vector<LabelFound> labelsFromNames (std::span<const NameView> sources, bool drumsKnown)
{
    // Cleared only here, before any of its entries is held: the map's nodes stay put as it grows.
    auto& memory = nameMemory();
    // With exactly 1024 texts the memory stays, with 1025 it is emptied. The size is checked only
    // between calls, so a call with many new names can go past the limit.
    if (memory.size() > maxRememberedNames)
        memory.clear();

    // Up to eight names use the array, nine or more the vector. `names` points into one of them,
    // so both must live as long as it does.
    std::array<NameFacts*, 8> fewFacts {};
    std::vector<NameFacts*> manyFacts;
    const auto names = fewItems (fewFacts, manyFacts, sources.size());
    // Only pointers are gathered in this loop. Equal texts share one entry, so a folder and a
    // track of the same name are read once.
    for (std::size_t i = 0; i < sources.size(); ++i)
        names[i] = &factsOf (memory, sources[i].text);

    // Must cover all names before the first call of `found`. With clip "BD" and track "Drums", the
    // track switches the context on, and the clip then gives kick.
    bool drumContext = drumsKnown;
    for (const auto* name : names)
        drumContext = drumContext || name->switchesDrumContext;

    // Each kind is chosen on its own. If the first name gives only a type and the second a type
    // and a role, the type comes from the first, the role from the second, and the second's type
    // is dropped.
    Chosen types, roles, parts;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const auto& found = names[i]->found (drumContext);
        if (types.list == nullptr && ! found.types.empty())
            types = { &found.types, sources[i].source };
        if (roles.list == nullptr && ! found.roles.empty())
            roles = { &found.roles, sources[i].source };
        if (parts.list == nullptr && ! found.parts.empty())
            parts = { &found.parts, sources[i].source };
    }

    // With clip "Bass" and track "Kick", the types come from the clip and say bass, so the track's
    // kick is dropped, unless the item is already known to be drums.
    if (! drumsKnown && ! types.holds ("drums") && ! types.holds ("percussion"))
        parts = {};

    // Most names state nothing; then no label needs looking up.
    if (types.list == nullptr && roles.list == nullptr && parts.list == nullptr)
        return {};

    std::vector<LabelFound> result;
    // Walking typeLabels, not the chosen lists, fixes the order of the result and gives each label
    // once, whatever order the words came in.
    for (const auto& entry : typeLabels)
    {
        // Labels on the `form` axis have no group and are passed over.
        const Chosen* group = entry.axis == TypeAxis::instrument ? &types
                            : entry.axis == TypeAxis::role ? &roles
                            : entry.axis == TypeAxis::contains ? &parts
                            : nullptr;
        // Copies both texts, so the result stays valid when the memory is cleared or the caller's
        // names are gone. All labels of one group carry the same source.
        if (group != nullptr && group->holds (entry.label))
            result.push_back ({ std::string (entry.label), std::string (group->source) });
    }
    return result;
}

std::vector<LabelFound> sampleLabels (std::string_view path)
{
    const auto pieces = samplePathPieces (path);

    // The views borrow from `pieces`, which therefore stays alive until the labels are made.
    std::vector<NameView> names;
    names.reserve (1 + pieces.folders.size());
    // Comes first so that the file name wins over every folder for each kind of label it gives;
    // folders only fill the kinds it leaves open.
    names.push_back ({ pieces.fileName, "file_name" });
    for (const auto& folder : pieces.folders)
        if (! folder.empty())
            names.push_back ({ folder, "folder_path" });

    // A path alone does not prove drums, so short words such as "bd" need a drum word in the file
    // name or one of the folders.
    return labelsFromNames (std::span<const NameView> (names), false);
}
} // namespace tonvik
