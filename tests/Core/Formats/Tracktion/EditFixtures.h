#pragma once

// Tracktion edits built in code from the layout of the format: no real edits are shared.

#include "Core/Formats/Tracktion/TracktionEditReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tonvik::test::tracktion
{
/** One tempo point and one signature at beat 0. */
inline std::string tempoSequence (const std::string& bpm = "120", const std::string& numerator = "4",
                                  const std::string& denominator = "4")
{
    return "<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"" + bpm + "\" curve=\"1\"/><TIMESIG startBeat=\"0\" numerator=\"" + numerator
         + "\" denominator=\"" + denominator + "\"/></TEMPOSEQUENCE>";
}

/** An edit text of the given root children. */
inline std::string editText (const std::string& children, const std::string& version = "11.2.4")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EDIT appVersion=\"" + version + "\">" + children + "</EDIT>";
}

inline TracktionRead readText (const std::string& text)
{
    return readTracktionEdit (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

/** The edit the text reads as; an empty edit (and a failure) when it does not read. */
inline TracktionEdit editOf (const std::string& text)
{
    auto read = readText (text);
    EXPECT_TRUE (read.edit.has_value()) << read.error;
    return read.edit ? *read.edit : TracktionEdit();
}

inline std::string note (const std::string& p, const std::string& b, const std::string& l, const std::string& v = "100",
                         const std::string& more = "")
{
    return "<NOTE p=\"" + p + "\" b=\"" + b + "\" l=\"" + l + "\" v=\"" + v + "\"" + more + "/>";
}

/** A MIDI clip with one sequence of the given notes. */
inline std::string midiClip (const std::string& attributes, const std::string& notes)
{
    return "<MIDICLIP " + attributes + "><MIDISEQUENCE>" + notes + "</MIDISEQUENCE></MIDICLIP>";
}

inline std::string track (const std::string& content = "", const std::string& attributes = "")
{
    return "<TRACK" + (attributes.empty() ? std::string() : " " + attributes) + ">" + content + "</TRACK>";
}
} // namespace tonvik::test::tracktion
