#pragma once

#include "Core/Data/NoteValueForm.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** The attributes a Note element can carry, in the order the check keeps them. */
enum class NoteField : std::uint8_t
{
    time,
    duration,
    channel,
    key,
    vel,
    rel
};

inline constexpr std::size_t noteFieldCount = 6;

/** The attribute name of a field ("time", "duration", ...). */
std::string_view noteFieldName (NoteField field) noexcept;

/** One note of a Notes element as numbers: what a Note element without children would carry.
    A plain value; text values name a stretch of the owning NoteRecords' storage. */
struct NoteRecord
{
    std::array<std::uint64_t, noteFieldCount> values {};
    std::array<NoteValueForm, noteFieldCount> forms {};

    NoteValueForm form (NoteField field) const noexcept { return forms[static_cast<std::size_t> (field)]; }

    /** The number of a shortest or positional value. */
    double number (NoteField field) const noexcept;

    /** The number of a whole value. */
    std::int64_t whole (NoteField field) const noexcept;

    /** Sets a number that reads as `form` (shortest or positional). Inline, as are the other
        plain setters: a converter calls them for every field of every note. */
    void setNumber (NoteField field, double value, NoteValueForm form = NoteValueForm::shortest) noexcept
    {
        values[static_cast<std::size_t> (field)] = std::bit_cast<std::uint64_t> (value);
        forms[static_cast<std::size_t> (field)] = form;
    }

    void setWhole (NoteField field, std::int64_t value) noexcept
    {
        values[static_cast<std::size_t> (field)] = std::bit_cast<std::uint64_t> (value);
        forms[static_cast<std::size_t> (field)] = NoteValueForm::whole;
    }

    /** Makes `text` the field's whole value when it is written as that value's whole form
        prints it ("0", "60", "-3": no sign but '-', no leading zero, 18 digits at most); false,
        leaving the field as it was, for any other text. */
    bool setWholeText (NoteField field, std::string_view text) noexcept;

    /** Makes `text` a decimal value when it is an optional '-', a whole part without leading
        zeros ("0" alone allowed) and optionally a point and at least one digit, with at most 15
        digits besides a lone whole "0"; false, leaving the field as it was, for any other text.
        Its text is then `text` again and its number what readFiniteDouble reads from `text`. */
    bool setDecimalText (NoteField field, std::string_view text) noexcept;
};

/** Where a text lies in a NoteRecords' storage. */
struct StoredNoteText
{
    std::uint32_t start = 0;
    std::uint32_t size = 0;
};

/** The notes a converter hands over under one Notes element, and the storage of their texts.
    They come after the element's Note children, in this order. */
struct NoteRecords
{
    std::vector<NoteRecord> notes;

    /** The texts of text values, one after another. */
    std::string texts;

    /** The order in which the note's Note element would list its attributes. */
    std::array<NoteField, noteFieldCount> order { NoteField::time, NoteField::duration, NoteField::key,
                                                 NoteField::vel,  NoteField::channel,  NoteField::rel };

    /** Keeps `text` in the storage; many notes may then share it through setStoredText. */
    StoredNoteText store (std::string_view text);

    void setStoredText (NoteRecord& note, NoteField field, StoredNoteText text) const noexcept
    {
        note.values[static_cast<std::size_t> (field)] = (std::uint64_t (text.start) << 32) | text.size;
        note.forms[static_cast<std::size_t> (field)] = NoteValueForm::text;
    }

    /** Keeps `text` and makes it the field's value. */
    void setText (NoteRecord& note, NoteField field, std::string_view text);

    /** The stored text of a text value; empty for any other form. */
    std::string_view storedText (const NoteRecord& note, NoteField field) const noexcept;

    /** Equal when both hold the same notes with the same values, wherever their texts lie. */
    bool operator== (const NoteRecords& other) const;
};

/** The text of the field as the note's Note element carries it; absent when it carries none. */
std::optional<std::string> noteValueText (const NoteRecords& list, const NoteRecord& note, NoteField field);

/** The text of a value of a number form (whole, shortest or positional) held as `bits`; absent
    for the absent and text forms, whose text is not in the bits. */
std::optional<std::string> noteValueText (NoteValueForm form, std::uint64_t bits);

/** The finite number the text of a number form's value reads as (readFiniteDouble); absent for
    the absent and text forms and for a text that is no finite number. */
std::optional<double> noteValueNumber (NoteValueForm form, std::uint64_t bits);

/** The finite number that the field's text reads as (readFiniteDouble), found without making the
    text where the form allows; absent for an absent field and for a text that is no finite number. */
std::optional<double> noteValueNumber (const NoteRecords& list, const NoteRecord& note, NoteField field);

/** True when shortestNumberText (x, false) gives a text: what a positional value needs. Settled
    without making the digits for every number whose decimal exponent lies well inside the
    positional range. */
bool positionalExists (double x);

/** A shared pointer to a record list in the room of one pointer. Nearly no element of a tree
    holds records, and every element pays for the room: a larger XmlNode made each read of a
    large document fault its freed pages in again. */
class NoteRecordsHandle
{
public:
    NoteRecordsHandle() noexcept = default;

    NoteRecordsHandle (std::shared_ptr<NoteRecords> records) : NoteRecordsHandle (std::shared_ptr<const NoteRecords> (std::move (records))) {}

    NoteRecordsHandle (std::shared_ptr<const NoteRecords> records)
        : held (records != nullptr ? new Held { std::move (records), 1 } : nullptr)
    {
    }

    // Copies share the holder: a tree handed from conversion to check to model copies its
    // handles, and a holder made for each copy was a good part of their cost.
    NoteRecordsHandle (const NoteRecordsHandle& other) noexcept : held (other.held) { share(); }
    NoteRecordsHandle (NoteRecordsHandle&& other) noexcept : held (std::exchange (other.held, nullptr)) {}

    NoteRecordsHandle& operator= (const NoteRecordsHandle& other) noexcept
    {
        if (held != other.held)
        {
            release();
            held = other.held;
            share();
        }
        return *this;
    }

    NoteRecordsHandle& operator= (NoteRecordsHandle&& other) noexcept
    {
        if (this != &other)
        {
            release();
            held = std::exchange (other.held, nullptr);
        }
        return *this;
    }

    ~NoteRecordsHandle() { release(); }

    const NoteRecords* get() const noexcept { return held != nullptr ? held->records.get() : nullptr; }
    const NoteRecords& operator*() const noexcept { return *get(); }
    const NoteRecords* operator->() const noexcept { return get(); }

    friend bool operator== (const NoteRecordsHandle& a, const NoteRecordsHandle& b) noexcept { return a.get() == b.get(); }
    friend bool operator== (const NoteRecordsHandle& a, std::nullptr_t) noexcept { return a.get() == nullptr; }

private:
    struct Held
    {
        std::shared_ptr<const NoteRecords> records;
        std::atomic<std::size_t> users;
    };

    void share() const noexcept
    {
        if (held != nullptr)
            held->users.fetch_add (1, std::memory_order_relaxed);
    }

    void release() noexcept
    {
        if (held != nullptr && held->users.fetch_sub (1, std::memory_order_acq_rel) == 1)
            delete held;
        held = nullptr;
    }

    Held* held = nullptr;
};

/** A record list shared, unchanged, by the trees that hold it: handing a converted tree's notes to
    the check and on to the model copies none of them. Equal when the notes are. */
struct SharedNoteRecords
{
    NoteRecordsHandle list;

    bool empty() const noexcept { return list == nullptr || list->notes.empty(); }
    std::size_t size() const noexcept { return list == nullptr ? 0 : list->notes.size(); }

    bool operator== (const SharedNoteRecords& other) const;
};
} // namespace tonvik
