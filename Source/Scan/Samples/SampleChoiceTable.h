#pragma once

#include "Library/Samples/SampleChoice.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

/** The key under which a reader looks up the user's choice for a missing sample: the path and
    the size text exactly as the project stores them, and whether a choice made for every
    project may answer it. Texts are compared byte for byte; nothing is normalised. */
struct SampleChoiceKey
{
    std::string path;

    /** Decimal text, or empty when the project stores no size. */
    std::string size;

    /** True when a choice stored without a project scope may answer this key. */
    bool anyProject = false;

    /** For paths that may be absolute: `anyProject` is true for a drive path ("C:\" or "c:/"),
        a "file:" URL (any letter case) and a path starting with "/". */
    static SampleChoiceKey of (std::string path, std::string size);

    /** For paths that are relative by the format's definition: never `anyProject`. */
    static SampleChoiceKey inProject (std::string path, std::string size);

    bool operator== (const SampleChoiceKey&) const = default;
};

/** All stored sample choices of one scan, built once from the library's rows and only read
    afterwards. A plain value without locks; it may be read from any one thread at a time. */
class SampleChoiceTable
{
public:
    /** Takes the choices in the order given (the library's, by id); of several choices with the
        same scope, lookup path and lookup size the first one stays. */
    explicit SampleChoiceTable (const std::vector<SampleChoice>& choices = {});

    /** The choice that answers the key in the project of uid `scope` (empty for a project not
        yet in the library), or nullptr: a choice scoped to that project first, then, only for an
        `anyProject` key, a choice for every project. An empty key path answers nullptr. The
        pointer lives as long as the table. */
    const SampleChoice* find (const std::string& scope, const SampleChoiceKey& key) const;

    bool empty() const noexcept { return rows.empty(); }

private:
    std::map<std::tuple<std::string, std::string, std::string>, SampleChoice> rows;
};
