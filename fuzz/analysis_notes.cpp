// Any note list and any name must give a value or a reason, never a crash or undefined
// behaviour: the clip analysis runs on whatever an importer produced.
#include "Core/Analysis/Sound/ClipSimilarity.h"
#include "Core/Analysis/Sound/Fingerprint.h"
#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/KeyFits.h"
#include "Core/Analysis/Names/KeyFromFilename.h"
#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Analysis/Notes/KeyOfNotes.h"
#include "Core/Analysis/Names/NameLabels.h"
#include "Core/Analysis/Notes/NoteCount.h"
#include "Core/Analysis/Notes/NoteLabels.h"
#include "Core/Analysis/Notes/NotePicture.h"
#include "Core/Analysis/Notes/PitchRange.h"
#include "Core/Analysis/Sound/SampleForm.h"
#include "Core/Analysis/Sound/SimilarityTexts.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace tonvik;

// One input supplies the name, the numbers and the notes. Results are dropped and nothing is
// compared, so only a crash, a sanitizer report or a time or memory limit can fail a run.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);

    const auto name = in.ConsumeRandomLengthString (200);
    // The same raw text goes to the name rules and to the decoders, which therefore meet malformed
    // encodings.
    keyFromFilename (name);
    parseKeyName (name);
    decodeKeyFits (name);
    decodeIntervals (name);
    decodeRhythm (name);
    sampleLabels (name);
    SampleFormInput form;
    form.path = name;
    // Called without a range, this gives any finite double, negative and huge ones included, but
    // never NaN or infinity.
    form.nameTempo = in.ConsumeFloatingPoint<double>();
    form.fileSeconds = in.ConsumeFloatingPoint<double>();
    sampleForm (form);

    // Mostly small numbers, sometimes extremes, so both the rules and the limits are reached.
    const auto number = [&in] (std::int64_t small) -> std::int64_t
    {
        // number (130) gives either -2 to 130, so just outside a valid range too, or any 64-bit
        // value.
        return in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t> (-2, small)
                                : in.ConsumeIntegral<std::int64_t>();
    };

    std::vector<UsedNote> notes;
    // An exhausted provider keeps returning zeros and empty strings, so the byte check is what
    // ends the list. The cap bounds the time spent on one long input.
    while (in.remaining_bytes() > 0 && notes.size() < 2000)
    {
        UsedNote n;
        n.time = number (20000);
        // The cast keeps the low 32 bits: 4294967356 becomes key 60, while -2 stays negative.
        n.key = static_cast<std::int32_t> (number (130));
        n.duration = number (4000);
        if (in.ConsumeBool())
            n.channel = static_cast<std::int32_t> (number (16));
        if (in.ConsumeBool())
            n.vel = in.ConsumeRandomLengthString (8);
        notes.push_back (std::move (n));
    }

    const std::vector<std::optional<std::string>> names { name };
    const auto refs = nameRefs (names);
    keyC (notes, refs);
    songKey ({ notes, notes });
    keyFits (notes, refs);
    fitsSongKey (notes, "C major");
    fingerprint (3840, notes);
    noteCount (notes);
    pitchRange (notes);
    usedNoteThumbnail (notes, 3840);
    clipLabels (&notes, { name, name, { name } });

    const auto a = similarityFeatures (notes, std::string ("3"), std::string ("4"), 9, false);
    // The features are used only when marked known. They are scored against themselves, then
    // encoded and decoded again, which gives the decoders well-formed text that a random name
    // would rarely be.
    if (a.known)
    {
        similarityScore (a.value, a.value, false, false);
        decodeRhythm (encodeRhythm (a.value.rhythm));
        decodeIntervals (encodeIntervals (a.value.melody));
    }
    return 0;
}
