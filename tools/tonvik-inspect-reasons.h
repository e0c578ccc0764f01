// How tonvik-inspect words a stored reason: as the reports word it, and with texts of their own
// for the codes only the inspection shows: why a project states no date or key, what a sample's
// file name did not tell.

#pragma once

#include "Export/Report/ReportText.h"

#include <juce_core/juce_core.h>

namespace inspectReasons
{
// Turns a stored reason code into text in the language set at the time of the call. The code is
// looked up in a fixed table first, and one without a row there goes on to tonvik::reportReason,
// so a row here takes precedence over the wording of the reports.
inline juce::String shownReason (const juce::String& code)
{
    struct Worded
    {
        // Compared with the stored text character by character, so changing the spelling here cuts
        // the row off from reasons already stored in a library.
        const char* code;
        // A function rather than a finished text: the table is built once, on the first call, and
        // a stored juce::String would keep the language of that moment.
        juce::String (*shown)();
    };
    // Two codes may share one text, as the two for a scale that is neither major nor minor do; a
    // repeated code would never get past its first row.
    static const Worded worded[] = {
        { "Format traegt kein Datum", [] { return TRANS ("the format keeps no date"); } },
        { "kein Ereignis 0xED", [] { return TRANS ("the file keeps no creation date"); } },
        { "Ereignis 0xED zu kurz", [] { return TRANS ("the creation date in the file is cut off"); } },
        { "Anlegedatum leer", [] { return TRANS ("the creation date in the file is empty"); } },
        { "Anlegedatum nach dem Dateidatum", [] { return TRANS ("the creation date in the file is later than the file's date"); } },
        { "kein Zeitstempel in der Kopfzeile", [] { return TRANS ("the first line of the file holds no time stamp"); } },
        { "Zeitstempel nicht lesbar", [] { return TRANS ("the time stamp in the file cannot be read"); } },
        { "Zeitstempel leer", [] { return TRANS ("the time stamp in the file is empty"); } },
        { "Zeitstempel vor 2005", [] { return TRANS ("the time stamp in the file is before 2005"); } },
        { "Zeitstempel nach dem Dateidatum", [] { return TRANS ("the time stamp in the file is later than the file's date"); } },
        { "Format liefert keine Projekttonart", [] { return TRANS ("the format names no key for the project"); } },
        { "keine Tonart im Set", [] { return TRANS ("the set names no key"); } },
        { "Tonart im Set unlesbar", [] { return TRANS ("the key of the set cannot be read"); } },
        { "keine Leiter gewaehlt", [] { return TRANS ("the set chooses no scale"); } },
        { "Leiter weder Dur noch Moll", [] { return TRANS ("the scale is neither major nor minor"); } },
        { "scale weder major noch minor", [] { return TRANS ("the scale is neither major nor minor"); } },
        { "C-Dur ist Abletons Grundwert", [] { return TRANS ("C major is what Ableton sets when nobody chose a key"); } },
        { "Tonart nicht in den Projektdaten", [] { return TRANS ("the project data names no key"); } },
        { "keine Tonart in der Sitzung", [] { return TRANS ("the session names no key"); } },
        { "keine Tonart am Songanfang", [] { return TRANS ("the song names no key at its start"); } },
        { "nicht_im_namen", [] { return TRANS ("not in the file name"); } },
        { "mehrere_werte", [] { return TRANS ("multiple values in the file name"); } },
        { "schlagzeug_oder_geraeusch", [] { return TRANS ("drum or noise in the file name"); } },
    };
    // Only a whole match counts: "mehrere_werte" finds its row, while the same code with a detail
    // appended finds none.
    for (const auto& entry : worded)
        if (code == entry.code)
            return entry.shown();
    // An empty code also ends up here, since no row has an empty one.
    return tonvik::reportReason (code);
}
} // namespace inspectReasons
