/*
 * Checks a list whose copies share one vector until one of them is changed. The first test applies
 * each way of changing to a shared copy and to a list of its own, expecting equal results while
 * the other holders keep their items and go on sharing. The second checks reading, and that a list
 * not made with sharing() is copied item by item.
 */
#include "Core/Data/SharedList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
using Texts = SharedList<std::string>;
using Plain = std::vector<std::string>;

TEST (SharedList, ACopySharesUntilEitherIsChanged)
{
    // Non-const access counts as a change even before anything is written, so positions for insert
    // and erase are also taken through as_const. These stay usable although the call itself may
    // have to give the list its own vector first.
    const std::pair<const char*, std::function<void (Texts&)>> changes[] {
        { "push_back", [] (Texts& t) { t.push_back ("d"); } },
        { "emplace_back", [] (Texts& t) { t.emplace_back ("d"); } },
        { "an item", [] (Texts& t) { t[1] = "x"; } },
        { "through an iterator", [] (Texts& t) { *t.begin() = "x"; } },
        { "the last item", [] (Texts& t) { t.back() = "x"; } },
        { "insert at the end", [] (Texts& t) { t.insert (t.end(), "d"); } },
        { "insert at a read position", [] (Texts& t) { t.insert (std::as_const (t).begin() + 1, "d"); } },
        { "erase one", [] (Texts& t) { t.erase (std::as_const (t).begin()); } },
        { "erase a range", [] (Texts& t) { t.erase (std::as_const (t).begin() + 1, std::as_const (t).end()); } },
        { "pop_back", [] (Texts& t) { t.pop_back(); } },
        { "resize", [] (Texts& t) { t.resize (5); } },
        { "clear", [] (Texts& t) { t.clear(); } },
        { "assign", [] (Texts& t) { t.assign (2, "z"); } },
        { "as a vector to fill", [] (Texts& t) { static_cast<Plain&> (t).push_back ("d"); } },
        { "a new list", [] (Texts& t) { t = Plain { "n" }; } },
    };

    for (const auto& [what, change] : changes)
    {
        const auto original = Texts::sharing ({ "a", "b", "c" });
        auto copy = original;
        ASSERT_TRUE (copy.sharesWith (original)) << what;

        Plain expected = original.all();
        // `copy` stays untouched as a witness; only this third holder is changed.
        auto changedCopy = copy;
        change (changedCopy);
        // Built from a plain vector, so it shares with nobody and shows what the change does by
        // itself.
        Texts alone (expected);
        change (alone);

        EXPECT_EQ (original, (Plain { "a", "b", "c" })) << what;
        EXPECT_EQ (copy, original) << what;
        EXPECT_TRUE (copy.sharesWith (original)) << what;
        EXPECT_FALSE (changedCopy.sharesWith (original)) << what;
        EXPECT_EQ (changedCopy, alone) << what << ": changes a shared list as it changes one of its own";
    }
}

TEST (SharedList, ReadsAsTheVectorItHolds)
{
    const Texts empty;
    EXPECT_TRUE (empty.empty());
    EXPECT_EQ (empty.begin(), empty.end());
    EXPECT_EQ (empty, Plain {});

    const Texts three { "a", "b", "c" };
    const Plain& asVector = three;
    EXPECT_EQ (asVector, (Plain { "a", "b", "c" }));
    // The conversion must refer to the vector held inside, not to a temporary copy.
    EXPECT_EQ (&asVector, &three.all());
    EXPECT_EQ (three.size(), 3u);
    EXPECT_EQ (three.front(), "a");
    EXPECT_EQ (*three.rbegin(), "c");

    // Only a list made to share is shared by its copies; another is copied as a vector is.
    const auto copied = three;
    EXPECT_FALSE (copied.sharesWith (three));
    EXPECT_NE (&copied.all(), &three.all());

    // Lists of equal items are equal whether they share or not.
    EXPECT_EQ (three, Texts (Plain { "a", "b", "c" }));
    EXPECT_NE (three, Texts (Plain { "a", "b" }));
}
} // namespace tonvik
