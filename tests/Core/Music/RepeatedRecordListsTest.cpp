/*
 * Checks that work done for a list of notes is reused when an equal list comes again.
 * RecordListIndex maps each list to the first equal one it met, by address, and
 * RepeatedRecordLists uses such an index to decide when to call the maker and when to return a
 * kept result. A result is kept from the second meeting on, so lists that come once cost no
 * storage. The tests vary single values, storage layout and list count to show what makes two
 * lists equal.
 */
#include "Core/Music/RepeatedRecordLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tonvik
{
namespace
{
using F = NoteField;

/** Two notes, the second of which `change` may alter. */
NoteRecords twoNotes (const std::function<void (NoteRecords&, NoteRecord&)>& change = {})
{
    NoteRecords list;
    for (int i = 0; i < 2; ++i)
    {
        auto& note = list.notes.emplace_back();
        note.setNumber (F::time, i);
        note.setNumber (F::duration, 0.5);
        note.setWhole (F::key, 60);
        list.setText (note, F::vel, "0.7874015748031497");
    }
    // The default is an empty function, and calling that would throw.
    if (change)
        change (list, list.notes.back());
    return list;
}
} // namespace

TEST (RepeatedRecordLists, AListIsMadeAgainOnlyUntilItComesASecondTime)
{
    RepeatedRecordLists<std::string> repeated;
    int makes = 0;
    // Numbers its results, so the text returned shows which call of the maker it came from.
    const auto make = [&makes] { return "made " + std::to_string (++makes); };

    const auto first = twoNotes();
    const auto equal = twoNotes();

    // The first result is handed out but not kept. The equal list is the second meeting, so it is
    // made again as "made 2", and from then on both lists get that one and the maker stays at two
    // calls.
    EXPECT_EQ (repeated.made (first, make), "made 1");
    EXPECT_EQ (repeated.made (equal, make), "made 2") << "the second time keeps what it makes";
    EXPECT_EQ (repeated.made (first, make), "made 2");
    EXPECT_EQ (repeated.made (equal, make), "made 2");
    EXPECT_EQ (makes, 2);
}

TEST (RepeatedRecordLists, AListThatDiffersInOneValueIsMadeForItself)
{
    // Each entry changes one thing in the second note or adds a note. Form counts as well as
    // number: time 1.0 in positional form and a velocity held as a number are differences, though
    // both read the same as before. Setting the channel to 0 must also differ from leaving it
    // unset.
    const std::pair<const char*, std::function<void (NoteRecords&, NoteRecord&)>> changes[] {
        { "another time", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 1.5); } },
        { "the same time as positional", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 1.0, NoteValueForm::positional); } },
        { "another key", [] (NoteRecords&, NoteRecord& n) { n.setWhole (F::key, 61); } },
        { "a channel", [] (NoteRecords&, NoteRecord& n) { n.setWhole (F::channel, 0); } },
        { "a velocity one digit longer", [] (NoteRecords& l, NoteRecord& n) { l.setText (n, F::vel, "0.78740157480314970"); } },
        { "a velocity as a number", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::vel, 0.7874015748031497); } },
        { "a velocity inside the same first and last bytes",
          [] (NoteRecords& l, NoteRecord& n) { l.setText (n, F::vel, "0.7874015848031497"); } },
        { "a release velocity", [] (NoteRecords& l, NoteRecord& n) { l.setText (n, F::rel, "0.5"); } },
        { "one note more", [] (NoteRecords& l, NoteRecord& n) { l.notes.push_back (n); } },
    };

    for (const auto& [what, change] : changes)
    {
        RepeatedRecordLists<int> repeated;
        const auto base = twoNotes();
        const auto other = twoNotes (change);

        // Two calls get the result for base kept. If other were taken for base, it would receive 1
        // instead of its own 2.
        EXPECT_EQ (repeated.made (base, [] { return 1; }), 1) << what;
        EXPECT_EQ (repeated.made (base, [] { return 1; }), 1) << what;
        EXPECT_EQ (repeated.made (other, [] { return 2; }), 2) << what;
        EXPECT_EQ (repeated.made (other, [] { return 2; }), 2) << what;
        // The maker offers 3, so getting 1 shows that the kept result for base survived the lists
        // made in between.
        EXPECT_EQ (repeated.made (base, [] { return 3; }), 1) << what;
    }
}

TEST (RepeatedRecordLists, WhatFailsToBeMadeIsNotKept)
{
    RepeatedRecordLists<int> repeated;
    const auto list = twoNotes();

    EXPECT_EQ (repeated.made (list, [] { return 1; }), 1);
    // This is the second meeting, whose result would be kept, but the maker throws. The error
    // reaches the caller and the next successful result, 2, is kept instead. The return type is
    // spelled out because a lambda that just throws would otherwise return void.
    EXPECT_THROW (repeated.made (list, []() -> int { throw std::runtime_error ("refused"); }), std::runtime_error);
    EXPECT_EQ (repeated.made (list, [] { return 2; }), 2);
    EXPECT_EQ (repeated.made (list, [] { return 3; }), 2);
}

TEST (RepeatedRecordLists, StepsThatShareAnIndexKnowEachListByTheFirstEqualOne)
{
    RecordListIndex lists;
    const auto a = twoNotes();
    const auto b = twoNotes();
    const auto other = twoNotes ([] (NoteRecords&, NoteRecord& n) { n.setWhole (F::key, 61); });

    // The result is the address of a list passed in, not of a copy, so the lists here are named
    // objects that outlive their use.
    EXPECT_EQ (lists.firstEqual (a), &a);
    EXPECT_EQ (lists.firstEqual (b), &a);
    EXPECT_EQ (lists.firstEqual (other), &other);
    EXPECT_EQ (lists.firstEqual (b), &a);

    // A later step keeps its own count of what it has made, whatever the earlier one met.
    RepeatedRecordLists<int> later (&lists);
    // The index knows these lists already, but later has made nothing yet. So b is its first
    // meeting and is not kept, a is the second and keeps 2, and b then receives that.
    EXPECT_EQ (later.made (b, [] { return 1; }), 1);
    EXPECT_EQ (later.made (a, [] { return 2; }), 2);
    EXPECT_EQ (later.made (b, [] { return 3; }), 2);
    EXPECT_EQ (later.made (other, [] { return 4; }), 4);
}
TEST (RepeatedRecordLists, ListsOfTheSameTextsAreAlikeWhereverTheyStoreThem)
{
    // Velocities alternate between two texts, stored once each and shared by the notes, or once
    // for every note; `lastTurns` makes the last note take the other text of the shared storage.
    const auto made = [] (bool sharedTexts, bool lastTurns)
    {
        NoteRecords list;
        const auto half = list.store ("0.5");
        const auto most = list.store ("0.75");
        for (int i = 0; i < 4; ++i)
        {
            auto& note = list.notes.emplace_back();
            note.setNumber (F::time, i);
            note.setNumber (F::duration, 0.5);
            note.setWhole (F::key, 60);
            // Even notes take "0.5" and odd ones "0.75". With lastTurns the comparison flips for i
            // == 3, so the velocities become 0.5, 0.75, 0.5, 0.5.
            const bool even = (i % 2 == 0) != (lastTurns && i == 3);
            if (sharedTexts)
                list.setStoredText (note, F::vel, even ? half : most);
            else
                list.setText (note, F::vel, even ? "0.5" : "0.75");
        }
        return list;
    };

    RecordListIndex lists;
    const auto shared = made (true, false);
    const auto perNote = made (false, false);
    const auto turned = made (true, true);

    EXPECT_EQ (lists.firstEqual (shared), &shared);
    // perNote stores its texts once per note, so its layout differs from that of shared while its
    // contents do not. Comparing stored positions would wrongly keep them apart.
    EXPECT_EQ (lists.firstEqual (perNote), &shared);
    // turned has the same stored texts as shared and differs just in which one the last note
    // refers to.
    EXPECT_EQ (lists.firstEqual (turned), &turned);
    EXPECT_FALSE (turned == shared);
    EXPECT_TRUE (perNote == shared);
}
} // namespace tonvik

namespace tonvik
{
TEST (RepeatedRecordLists, ManyListsOfAlikeEndsAreEachKnownByTheirFirstEqualOne)
{
    // Same size, first and last notes for all: only a middle note's key tells them apart, so
    // the first few are compared one by one and the rest are found by the hash of every note.
    const auto made = [] (int middleKey, bool textsApart)
    {
        NoteRecords list;
        // Shifts where the velocities are stored without changing any note, so a hash that took in
        // storage positions would fail to find the equal list.
        if (textsApart)
            list.store ("padding that moves every later text");
        for (int i = 0; i < 5; ++i)
        {
            auto& note = list.notes.emplace_back();
            note.setNumber (F::time, i);
            note.setNumber (F::duration, 0.5);
            note.setWhole (F::key, i == 2 ? middleKey : 60);
            list.setText (note, F::vel, "0.5");
        }
        return list;
    };

    constexpr int kinds = 12;
    std::vector<NoteRecords> firsts, again;
    // All lists are in place before the first one is looked up. Adding more afterwards could move
    // the vector's elements and leave the index with stale addresses.
    for (int k = 0; k < kinds; ++k)
        firsts.push_back (made (40 + k, false));
    // Filled in reverse and with padding for even k, so neither order nor storage matches the
    // first set.
    for (int k = kinds - 1; k >= 0; --k)
        again.push_back (made (40 + k, k % 2 == 0));

    RecordListIndex lists;
    for (const auto& list : firsts)
        EXPECT_EQ (lists.firstEqual (list), &list);
    for (int i = 0; i < kinds; ++i)
    {
        // Undoes the reversed filling: again[0] has key 51 and belongs to firsts[11].
        const auto kind = kinds - 1 - i;
        EXPECT_EQ (lists.firstEqual (again[static_cast<std::size_t> (i)]), &firsts[static_cast<std::size_t> (kind)]) << "key " << 40 + kind;
    }

    // Shares size and end notes with all the others, but its middle key is new, so it must be
    // known by itself.
    const auto unknown = made (39, false);
    EXPECT_EQ (lists.firstEqual (unknown), &unknown);
}
} // namespace tonvik
