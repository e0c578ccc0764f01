/*
 * Holds NoteValue to one idea: whatever form a value is kept in, it behaves as the text it stands
 * for. A table of values and texts drives the reading checks, with the plain number readers as the
 * reference. Equality by text is then set against the stricter sameStored, which also looks at the
 * form. The later tests cover long texts, which copies share through keptText, and values taken
 * from the fields of NoteRecords, directly or through a NoteValueReader.
 */
#include "Core/Bytes/NumberText.h"
#include "Core/Data/NoteRecords.h"
#include "Core/Music/NoteRecordValue.h"
#include "Core/Music/NoteValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace tonvik
{
namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// One value and the exact text it must give; an empty text stands for a number that can't be
// written in its form.
struct Case
{
    NoteValue value;
    const char* text;
};

// Every form, and numbers whose text is unusual: -0, exponents, huge whole numbers whose
// shortest digits are not all their digits, values with no positional text.
std::vector<Case> cases()
{
    // 2^60 is 1152921504606846976, but its shortest digits are 1152921504606847, and zeros fill
    // the remaining places. The positional form has limits on both sides: 1.5e-6 is still written
    // out, while 1.5e-7 and 1e300 give an empty text. Given texts stay as they are, so "0060"
    // keeps its zeros.
    return {
        { NoteValue::ofWhole (60), "60" },
        { NoteValue::ofWhole (-3), "-3" },
        { NoteValue::ofWhole (std::numeric_limits<std::int64_t>::min()), "-9223372036854775808" },
        { NoteValue::ofNumber (0.25), "0.25" },
        { NoteValue::ofNumber (-0.0), "0" },
        { NoteValue::ofNumber (60.0), "60" },
        { NoteValue::ofNumber (1.5e-7), "1.5e-7" },
        { NoteValue::ofNumber (1e21), "1e+21" },
        { NoteValue::ofNumber (std::ldexp (1.0, 60)), "1152921504606847000" },
        { NoteValue::ofNumber (9007199254740991.0), "9007199254740991" },
        { NoteValue::ofNumber (100.0 / 127.0), "0.7874015748031497" },
        { NoteValue::ofNumber (nan), "" },
        { NoteValue::ofNumber (-inf), "" },
        { NoteValue::ofNumber (1.5e-7, NoteValueForm::positional), "" },
        { NoteValue::ofNumber (1.5e-6, NoteValueForm::positional), "0.0000015" },
        { NoteValue::ofNumber (1e300, NoteValueForm::positional), "" },
        { NoteValue::ofNumber (nan, NoteValueForm::positional), "" },
        { NoteValue::ofNumber (2.0625, NoteValueForm::positional), "2.0625" },
        { NoteValue ("0.787402"), "0.787402" },
        { NoteValue (""), "" },
        { NoteValue ("0060"), "0060" },
        { NoteValue ("1e400"), "1e400" },
        { NoteValue ("not a number"), "not a number" },
        { NoteValue ("12345678901234"), "12345678901234" },
        { NoteValue ("123456789012345"), "123456789012345" },
        { NoteValue ("0.78740157480314960000"), "0.78740157480314960000" },
        // Texts too long to lie inside the value, whose number is read apart from the text.
        { NoteValue ("-0.000000000000000000"), "-0.000000000000000000" },
        { NoteValue ("1e400000000000000000"), "1e400000000000000000" },
        { NoteValue ("not a number at all"), "not a number at all" },
        { NoteValue ("                   1"), "                   1" },
        { NoteValue ("12345678901234567890"), "12345678901234567890" },
    };
}

TEST (NoteValue, GivesTheTextItStandsForAndReadsItsNumbersAsTheTextReads)
{
    for (const auto& [value, text] : cases())
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (value.text(), text);
        EXPECT_EQ (value.empty(), std::string_view (text).empty());
        // The expected numbers come from reading the text itself, so a value built from a double
        // must agree with a reader that has seen nothing but its text. For NaN that text is empty,
        // and number() has to give what the reader gives for "".
        EXPECT_EQ (value.number(), readFiniteDouble (text));
        EXPECT_EQ (value.wholeNumber(), readStrictInteger (text));
        EXPECT_TRUE (value == text);
        EXPECT_TRUE (value == NoteValue (text));
        EXPECT_TRUE (NoteValue (text) == value);
    }
}

TEST (NoteValue, IsEqualWhereTheTextsAreWhateverTheForms)
{
    // Equality follows the text: -0.0 and 0.0 both give "0", and NaN and infinity both give "".
    EXPECT_EQ (NoteValue::ofNumber (-0.0), NoteValue::ofNumber (0.0));
    EXPECT_EQ (NoteValue::ofNumber (nan), NoteValue::ofNumber (inf));
    EXPECT_EQ (NoteValue::ofNumber (5.0), NoteValue::ofWhole (5));
    EXPECT_EQ (NoteValue::ofNumber (1e300, NoteValueForm::positional), NoteValue (""));
    EXPECT_EQ (NoteValue::ofNumber (1e300, NoteValueForm::positional), NoteValue());
    EXPECT_FALSE (NoteValue::ofWhole (5) == NoteValue::ofWhole (6));
    // The same double differs here, because one form gives "1.5e-7" and the other an empty text.
    EXPECT_FALSE (NoteValue::ofNumber (1.5e-7) == NoteValue::ofNumber (1.5e-7, NoteValueForm::positional));
    // Equal as numbers, but "5.0" and "5" are different texts.
    EXPECT_FALSE (NoteValue ("5.0") == NoteValue::ofWhole (5));
}

TEST (NoteValue, IsStoredAlikeOnlyInTheSameFormWithTheSameBitsOrText)
{
    // Eighteen characters, long enough to lie outside the value, so comparing kept with another
    // value has to look at the text and not just at where it lies.
    const std::string longText = "0.7874015748031497";
    const NoteValue kept (longText);

    struct Case
    {
        const char* what;
        NoteValue a;
        NoteValue b;
        bool alike;
    };
    // sameStored is stricter than ==. The whole number 100 and the text "100" are equal but not
    // stored alike, and neither are -0.0 and 0.0, whose bits differ. The text that differs inside
    // has the same length and the same first and last eight characters as kept, so a comparison of
    // length and ends would miss it.
    const Case cases[] {
        { "a whole number and its text", NoteValue::ofWhole (100), NoteValue ("100"), false },
        { "a shortest and a positional number", NoteValue::ofNumber (0.5), NoteValue::ofNumber (0.5, NoteValueForm::positional), false },
        { "two whole numbers", NoteValue::ofWhole (100), NoteValue::ofWhole (100), true },
        { "-0 and 0", NoteValue::ofNumber (-0.0), NoteValue::ofNumber (0.0), false },
        { "two short texts", NoteValue ("0.8"), NoteValue ("0.8"), true },
        { "another way to write it", NoteValue ("0.8"), NoteValue ("0.80"), false },
        { "a copy of a long text", kept, kept, true },
        { "a long text made twice", kept, NoteValue (longText), true },
        { "a long text that differs inside", kept, NoteValue ("0.7874015848031497"), false },
        { "a long text one byte longer", kept, NoteValue (longText + "0"), false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.a.sameStored (c.b), c.alike) << c.what;
        // Asked both ways round, since the answer must not depend on which side holds the long
        // text.
        EXPECT_EQ (c.b.sameStored (c.a), c.alike) << c.what;
        // Values stored alike must hash alike. The converse is not required, so hashes of unlike
        // values are left unchecked.
        if (c.alike)
        {
            EXPECT_EQ (c.a.storedHash(), c.b.storedHash()) << c.what;
        }
    }
}

TEST (NoteValue, KeepsLongTextsWholeThroughCopiesAndMoves)
{
    const std::string longText (300, '7');
    NoteValue original (longText);
    NoteValue copied (original);
    NoteValue assigned;
    assigned = copied;
    NoteValue moved (std::move (copied));
    // The target already holds a whole number, so the move has to replace one form with another.
    NoteValue moveAssigned = NoteValue::ofWhole (1);
    moveAssigned = std::move (assigned);
    // Self-assignment must not let go of the text before taking it again.
    original = original;

    // copied and assigned are left out because they have been moved from.
    for (const auto* value : { &original, &moved, &moveAssigned })
    {
        EXPECT_EQ (value->text(), longText);
        EXPECT_EQ (value->keptText(), longText);
    }

    NoteValue shortOne ("1");
    shortOne = original;
    EXPECT_EQ (shortOne.text(), longText);
    // Giving original a new value drops its hold on the long text. shortOne still shares that text
    // and must keep it alive on its own.
    original = NoteValue ("2");
    EXPECT_EQ (original.text(), "2");
    EXPECT_EQ (shortOne.text(), longText);
}

TEST (NoteValue, CopiesOfALongTextShareItAndReadItsNumberAlikeOnAnyThread)
{
    // The number is not asked for before the threads start, so its first reading happens while
    // several of them may be asking at once.
    const NoteValue original ("0.78740157480314960000");
    std::vector<std::thread> threads;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
        {
            // Each pass makes and destroys a copy, so the shared text gains and loses holders on
            // four threads at the same time, 8000 times in all. A lost count could free the text
            // while original still needs it.
            for (int i = 0; i < 2000; ++i)
            {
                const NoteValue copy (original);
                // The same data address proves that the copy shares the text rather than repeating
                // it.
                if (copy.keptText().data() != original.keptText().data() || copy.number() != 100.0 / 127.0)
                    ++wrong;
            }
        });
    // The workers refer to original and wrong on this stack frame, so they must all end before the
    // count is read and the frame goes.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (wrong.load(), 0);
    EXPECT_EQ (original.text(), "0.78740157480314960000");
}

TEST (NoteValue, RecordsWithTheSameLongTextShareOneCopyAndOthersKeepTheirOwn)
{
    // Many distinct texts, so that texts meet in the table that shares them.
    NoteRecords list;
    // 1500 distinct texts, each used by two notes that lie 1500 apart. Some differ as texts but
    // not as numbers: notes 1 and 10 end in "01" and "010", both 1e-16, and each must keep its own
    // digits.
    for (int i = 0; i < 3000; ++i)
    {
        auto& note = list.notes.emplace_back();
        list.setText (note, NoteField::vel, "0.000000000000000" + std::to_string (i % 1500));
    }

    // One reader serves the whole list, so it can recognise a text it has met before.
    NoteValueReader valueOf (list);
    std::vector<NoteValue> values;
    for (const auto& note : list.notes)
        values.push_back (*valueOf (note, NoteField::vel));

    // Checked after all values have been read, so a later text that took the place of an earlier
    // one in the table would show up here.
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto text = "0.000000000000000" + std::to_string (i % 1500);
        ASSERT_EQ (values[i].text(), text);
        ASSERT_EQ (values[i].number(), readFiniteDouble (text));
    }
    // Notes 0 and 1500 carry the same text and must lead to the same storage, even after 1500
    // other texts have passed through the reader.
    const auto again = valueOf (list.notes[0], NoteField::vel);
    EXPECT_EQ (again->keptText().data(), valueOf (list.notes[1500], NoteField::vel)->keptText().data());
}

TEST (NoteValue, TakesARecordsFieldAsTheRecordsTextReads)
{
    NoteRecords list;
    auto& note = list.notes.emplace_back();
    note.setWhole (NoteField::key, 64);
    note.setNumber (NoteField::time, 1.5e-7);
    // The same double as the time above, but in positional form, where the table of cases gives it
    // an empty text.
    note.setNumber (NoteField::duration, 1.5e-7, NoteValueForm::positional);
    list.setText (note, NoteField::vel, "0.5000");
    // setDecimalText reports whether it took the text, and the comparisons below would mean little
    // if it had refused.
    ASSERT_TRUE (note.setDecimalText (NoteField::rel, "-0.750"));
    // Decimal texts as the XML reader keeps them: trailing zeros, and plain digits.
    auto& decimals = list.notes.emplace_back();
    ASSERT_TRUE (decimals.setDecimalText (NoteField::time, "60"));
    ASSERT_TRUE (decimals.setDecimalText (NoteField::duration, "1.000000"));
    ASSERT_TRUE (decimals.setDecimalText (NoteField::vel, "0"));

    // Fields that were not set are asked for too, such as the channel of both notes and the key of
    // the second. There noteValueOf and noteValueText must agree that nothing is present.
    for (const auto& record : list.notes)
        for (const auto field : { NoteField::time, NoteField::duration, NoteField::channel, NoteField::key, NoteField::vel, NoteField::rel })
        {
            SCOPED_TRACE (std::string (noteFieldName (field)));
            const auto value = noteValueOf (list, record, field);
            const auto text = noteValueText (list, record, field);
            ASSERT_EQ (value.has_value(), text.has_value());
            if (value)
            {
                EXPECT_EQ (value->text(), *text);
                EXPECT_EQ (value->number(), noteValueNumber (list, record, field));
                EXPECT_EQ (value->number(), readFiniteDouble (*text));
                EXPECT_EQ (value->wholeNumber(), readStrictInteger (*text));
                EXPECT_TRUE (*value == NoteValue (*text));
            }
        }
    // The trailing zeros survive: a value kept as the bare number 1 would give "1".
    EXPECT_EQ (noteValueOf (list, list.notes[1], NoteField::duration)->text(), "1.000000");
}
} // namespace
} // namespace tonvik
