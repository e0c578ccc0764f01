#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** What is known of a sample for telling a one-shot from a loop. */
struct SampleFormInput
{
    /** The file name with any folders above it, "/" or "\" separated. */
    std::string_view path;

    /** Beats per minute as read from the name. */
    std::optional<double> nameTempo;

    /** Length of the whole file. */
    std::optional<double> fileSeconds;

    /** True when the sound was analysed; its audible length then counts instead of the file's. */
    bool soundAnalysed = false;
    std::optional<double> audibleSeconds;
};

/** Whether a sample is a "oneshot", a "loop" or neither, and which evidence decided. */
struct SampleForm
{
    /** What one name says of the form. */
    enum class Word
    {
        none = 0,
        loop = 1,
        oneShot = 2,
        maybeOneShot = 3, // a bare "hit" or "shot"
        loopedNote = 4    // "Loop C3": one note of a sampled instrument, neither form
    };

    /** "loop", "oneshot", or empty for neither. */
    std::string form;

    /** "file_name", "folder_path", "tempo_length", "audible_length" or "file_length"; empty
        when `form` is. */
    std::string source;

    bool operator== (const SampleForm&) const = default;
};

/** The form by, in this order: a sure word of the file name, a name tempo that makes the file
    a whole number of bars (within 3 %), a bare "hit" or "shot", an audible part (or, without
    a sound analysis, a file) shorter than 1 s, the folders from the nearest outwards. */
SampleForm sampleForm (const SampleFormInput& input);

/** What the words of one name say; a loop word outweighs every one-shot word. */
SampleForm::Word formWord (std::string_view text);

/** "loop" for a loop word, "oneshot" for a sure or bare one-shot word, each with the source;
    the empty result otherwise. */
SampleForm fromWord (SampleForm::Word word, std::string_view source);
} // namespace tonvik
