/*
 * Registers an FTS5 tokenizer that emits overlapping groups of three folded characters.
 * registerWith fetches the FTS5 interface and the unicode61 tokenizer and stores the latter in a
 * Module, which all instances share. FTS5 then creates an Instance with a folder of its own and
 * calls tokenize, which folds the text character by character and reports each trigram with its
 * byte range in the original text.
 */
#include "Library/Database/FoldedTrigramTokenizer.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace
{
// SQLite's own word tokenizer does the folding, so both searches fold alike. Taking every
// character class as part of a word keeps blanks and punctuation, which a search inside
// names must see.
const char* const foldingArguments[] = { "remove_diacritics", "2", "categories", "L* N* C* M* P* S* Z*" };

// Has to outlive the instances, which reach the folding functions through it.
struct Module
{
    fts5_tokenizer folding {};
    void* foldingContext = nullptr;
};

struct Instance
{
    Module* module = nullptr;
    Fts5Tokenizer* folder = nullptr;
};

struct FoldedCharacter
{
    std::string text; // empty for a character that folds away (a combining accent)
    int start = 0;
    int end = 0;
};

int createInstance (void* context, const char** arguments, int argumentCount, Fts5Tokenizer** result)
{
    *result = nullptr;
    // The tokenizer has no options; a table that passes some is refused.
    if (argumentCount != 0)
        return SQLITE_ERROR;

    auto* module = static_cast<Module*> (context);
    auto instance = std::make_unique<Instance>();
    instance->module = module;
    // The API takes a non-const array but only reads it.
    const int rc = module->folding.xCreate (module->foldingContext, const_cast<const char**> (foldingArguments),
                                            (int) std::size (foldingArguments), &instance->folder);
    // On failure the unique_ptr frees the instance and the result stays null.
    if (rc != SQLITE_OK)
        return rc;

    *result = reinterpret_cast<Fts5Tokenizer*> (instance.release());
    return SQLITE_OK;
}

void deleteInstance (Fts5Tokenizer* tokenizer)
{
    auto* instance = reinterpret_cast<Instance*> (tokenizer);
    if (instance->folder != nullptr)
        instance->module->folding.xDelete (instance->folder);
    delete instance;
}

// Appends, so several tokens from one character would end up in one text. The reported offsets are
// ignored because tokenize knows the character's range itself.
int collectFolded (void* context, int, const char* token, int length, int, int)
{
    static_cast<std::string*> (context)->append (token, (size_t) length);
    return SQLITE_OK;
}

int tokenize (Fts5Tokenizer* tokenizer, void* context, int, const char* text, int length,
              int (*emit) (void*, int, const char*, int, int, int))
{
    auto* instance = reinterpret_cast<Instance*> (tokenizer);
    const auto& folding = instance->module->folding;

    // Each character is folded alone, so every trigram knows the bytes it came from.
    std::vector<FoldedCharacter> characters;
    for (int position = 0; position < length;)
    {
        FoldedCharacter character;
        character.start = position;
        ++position;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so "é" (C3 A9) is taken as one
        // character of two bytes.
        while (position < length && (static_cast<unsigned char> (text[position]) & 0xc0) == 0x80)
            ++position;
        character.end = position;

        const int rc = folding.xTokenize (instance->folder, &character.text, 0, text + character.start,
                                          character.end - character.start, collectFolded);
        if (rc != SQLITE_OK)
            return rc;
        // A character that folds to nothing takes no place in a trigram, so letters on both sides
        // of a combining accent become neighbours.
        if (! character.text.empty())
            characters.push_back (std::move (character));
    }

    std::string trigram;
    // Adding to i, rather than subtracting from the unsigned size, keeps texts under three
    // characters from wrapping round; they yield no trigram. "abcd" gives "abc" for bytes 0 to 3
    // and "bcd" for bytes 1 to 4.
    for (size_t i = 0; i + 2 < characters.size(); ++i)
    {
        trigram = characters[i].text + characters[i + 1].text + characters[i + 2].text;
        // The range refers to the original bytes, not the folded ones: "Äbc" yields "abc" with the
        // range 0 to 4.
        const int rc = emit (context, 0, trigram.data(), (int) trigram.size(),
                             characters[i].start, characters[i + 2].end);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

void deleteModule (void* module)
{
    delete static_cast<Module*> (module);
}

// FTS5 hands out its interface through a bound pointer: stepping the statement fills api. Without
// FTS5 the statement does not compile and the result stays null; finalizing a null statement does
// nothing.
fts5_api* fts5Of (sqlite3* connection)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2 (connection, "SELECT fts5(?1)", -1, &stmt, nullptr) == SQLITE_OK)
    {
        sqlite3_bind_pointer (stmt, 1, &api, "fts5_api_ptr", nullptr);
        sqlite3_step (stmt);
    }
    sqlite3_finalize (stmt);
    return api;
}
} // namespace

namespace FoldedTrigramTokenizer
{
juce::String registerWith (sqlite3* connection)
{
    auto* api = fts5Of (connection);
    if (api == nullptr)
        return "FTS5 fehlt in dieser SQLite-Bibliothek";

    auto module = std::make_unique<Module>();
    if (api->xFindTokenizer (api, "unicode61", &module->foldingContext, &module->folding) != SQLITE_OK)
        return "Zerleger unicode61 fehlt";

    fts5_tokenizer ours { createInstance, deleteInstance, tokenize };
    // Once registered, SQLite frees the module with deleteModule when the connection closes.
    if (api->xCreateTokenizer (api, name, module.get(), &ours, deleteModule) != SQLITE_OK)
        return juce::String ("Zerleger ") + name + " nicht anmeldbar: " + sqlite3_errmsg (connection);

    // Ownership is given up only after registration succeeded; on the earlier returns the
    // unique_ptr still frees the module.
    module.release();
    return {};
}
} // namespace FoldedTrigramTokenizer
