/*
 * Builds small Bitwig object graphs and checks how the navigation helpers find values, children
 * and wrapped objects in them. The graphs come from three sources: a BwDocument filled by hand for
 * ids that name nothing, a stream written and read back through documentOf, and a DocumentBuilder
 * where objects refer to each other by number. Object ids start at 1 and index the object table
 * directly, so expected results are addresses inside the document under test. Lookups that fail
 * give an empty list, nullptr or nullopt.
 */
#include "Core/Formats/Bitwig/ObjectNavigation.h"

#include "Support/BwStreamWriter.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Core/Formats/Bitwig/DocumentOf.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::BwDocument;
using tonvik::BwKind;
using tonvik::BwObject;
using tonvik::BwValue;
using tonvik::bitwig::childWithClass;
using tonvik::bitwig::forEachOfClass;
using tonvik::bitwig::integerOf;
using tonvik::bitwig::listOfClass;
using tonvik::bitwig::numberOf;
using tonvik::bitwig::textOf;
using tonvik::bitwig::throughWrapper;
using tonvik::bitwig::walkOwned;

TEST (BitwigNavigation, ListsKeepAPlaceForIdsThatNameNoObject)
{
    // Streams cannot store such ids in a list, but a document is open to any consumer's making.
    BwDocument d;
    // Entry 0 only fills the place of id 0, so that ids equal indexes. Object 1 has class 5 and
    // owns fields 0 to 3; objects 2 and 3 have classes 9 and 8 and no fields.
    d.objects = { {}, { 5, 0, 4 }, { 9, 0, 0 }, { 8, 0, 0 } };
    d.objectIds = { 2, 0, 3, 2, 99, 3, -1 };
    d.fields = { { 10, BwValue::ofNumber (1.5) },
                 { 10, BwValue::ofRun (BwKind::objectList, 0, 3) },
                 { 11, BwValue::ofRun (BwKind::objectList, 3, 4) },
                 { 12, BwValue::ofRun (BwKind::objectList, 5, 9) } };
    const auto& object = d.objects[1];

    EXPECT_TRUE (d.childList (object, 10).empty()); // the first field with the key is a number
    EXPECT_TRUE (d.childList (object, 13).empty());
    // The run would start at 5 and take 9 ids, but the table holds 7. The whole list comes back
    // empty, not the two ids that do exist.
    EXPECT_TRUE (d.childList (object, 12).empty()); // a run past the table

    const std::vector<const BwObject*> withGaps { &d.objects[2], nullptr, &d.objects[3], nullptr };
    // The run takes ids 2, 99, 3 and -1. Ids 99 and -1 leave a nullptr, so the position of each
    // remaining child is kept; listOfClass drops these gaps.
    EXPECT_EQ (d.childList (object, 11), withGaps);
    EXPECT_EQ (listOfClass (d, object, 11, 9), (std::vector<const BwObject*> { &d.objects[2] }));
    EXPECT_EQ (listOfClass (d, object, 11, 8), (std::vector<const BwObject*> { &d.objects[3] }));

    // The walk without gathering visits what the gathered list holds, under either field order.
    const auto visitsAsListed = [&]
    {
        for (const std::int32_t key : { 10, 11, 12, 13 })
            for (const std::int32_t classId : { 8, 9 })
            {
                std::vector<const BwObject*> visited;
                // The callback gets a reference, so gaps have to be skipped before it is called.
                forEachOfClass (d, object, key, classId, [&] (const BwObject& child) { visited.push_back (&child); });
                EXPECT_EQ (visited, listOfClass (d, object, key, classId)) << "key " << key << ", class " << classId;
            }
    };
    visitsAsListed();

    // Renaming the number field makes the list the first field with key 10. Its ids are 2, 0 and
    // 3, and id 0 also leaves a gap.
    d.fields[0].fieldId = 14;
    const std::vector<const BwObject*> middleEmpty { &d.objects[2], nullptr, &d.objects[3] };
    EXPECT_EQ (d.childList (object, 10), middleEmpty);
    EXPECT_EQ (listOfClass (d, object, 10, 9).size(), 1u);
    visitsAsListed();
}

TEST (BitwigNavigation, TheFirstFieldWithAKeyDecidesItsValue)
{
    const StreamWriter w;
    // Keys 1, 4 and 8 occur twice with different values, so a lookup that read on to a later field
    // would give a different answer.
    const auto d = documentOf (StreamWriter::obj (
        7, { { 1, w.text ("Bass") }, { 1, w.text ("Lead") }, { 2, w.text ("") }, { 3, w.texts ({ "x" }) }, { 4, StreamWriter::int16 (9) },
             { 4, StreamWriter::float64 (2.5) }, { 5, StreamWriter::boolean (true) }, { 6, StreamWriter::float32 (0.25f) },
             { 7, StreamWriter::int64 (std::int64_t { 1 } << 60) }, { 8, StreamWriter::none() }, { 8, StreamWriter::int8 (1) } }));
    const auto& root = d.objects[1];

    EXPECT_EQ (textOf (d, root, 1), "Bass");
    // Empty text counts as no text.
    EXPECT_EQ (textOf (d, root, 2), std::nullopt);
    EXPECT_EQ (textOf (d, root, 3), std::nullopt);
    EXPECT_EQ (textOf (d, root, 4), std::nullopt);

    EXPECT_EQ (integerOf (d, root, 4), 9);
    // A boolean can be read as an integer, but numberOf refuses the same field below.
    EXPECT_EQ (integerOf (d, root, 5), 1);
    EXPECT_EQ (integerOf (d, root, 6), std::nullopt);
    // 2 to the power of 60 does not fit 32 bits, so the value has to stay 64 bits wide all the
    // way.
    EXPECT_EQ (integerOf (d, root, 7), std::int64_t { 1 } << 60);
    // The first field with key 8 holds nothing and settles the answer; the 1 behind it is not
    // used.
    EXPECT_EQ (integerOf (d, root, 8), std::nullopt);
    EXPECT_EQ (integerOf (d, root, 99), std::nullopt);

    EXPECT_EQ (numberOf (d, root, 4), 9.0);
    EXPECT_EQ (numberOf (d, root, 6), 0.25);
    EXPECT_EQ (numberOf (d, root, 5), std::nullopt);
    EXPECT_EQ (numberOf (d, root, 1), std::nullopt);
}

TEST (BitwigNavigation, ChildWithClassLooksAtSingleObjectsInFieldOrder)
{
    // Objects: 1 root, 2 (class 30, only in a list), 3 (class 31), 4 (class 30), 5 (class 30).
    const auto d = documentOf (StreamWriter::obj (
        7, { { 1, StreamWriter::objects ({ StreamWriter::obj (30) }) }, { 2, StreamWriter::object (StreamWriter::obj (31)) },
             { 3, StreamWriter::object (StreamWriter::obj (30)) }, { 4, StreamWriter::object (StreamWriter::obj (30)) } }));
    const auto* root = &d.objects[1];

    // Object 2 also has class 30 and comes earlier, but it sits in a list. Of the two single
    // references, field 3 wins over field 4.
    EXPECT_EQ (childWithClass (d, root, 30), &d.objects[4]);
    EXPECT_EQ (childWithClass (d, root, 31), &d.objects[3]);
    EXPECT_EQ (childWithClass (d, root, 32), nullptr);
    EXPECT_EQ (childWithClass (d, &d.objects[2], 30), nullptr); // no fields
    EXPECT_EQ (childWithClass (d, nullptr, 30), nullptr);
}

TEST (BitwigNavigation, AWrapperIsLookedIntoOnlyWhenTheObjectHasNoDirectReference)
{
    DocumentBuilder b;
    const auto wanted = b.add (50);
    const auto other = b.add (50);
    const auto emptyW = b.add (60);
    const auto fullW = b.add (60, { { 1, object (wanted) } });
    // This wrapper holds an object, but neither it nor what it holds leads to class 50.
    const auto emptyA = b.add (70, { { 1, object (emptyW) } });
    const auto fullB = b.add (80, { { 1, object (other) } });

    const auto direct = b.add (1, { { 1, object (fullW) }, { 2, object (other) } });
    const auto secondOfClass = b.add (1, { { 1, object (emptyW) }, { 2, object (fullW) } });
    const auto preferred = b.add (1, { { 1, object (fullB) }, { 2, object (fullW) } });
    const auto laterClass = b.add (1, { { 1, object (emptyA) }, { 2, object (fullB) } });
    const auto inList = b.add (1, { { 1, list ({ fullW }) } });
    const auto& d = b.document;

    // Field 2 refers to a class 50 object directly, which beats the wrapper in field 1 that would
    // give wanted.
    EXPECT_EQ (throughWrapper (d, &b[direct], 50, { 60 }), &b[other]);
    EXPECT_EQ (throughWrapper (d, &b[secondOfClass], 50, { 60 }), nullptr); // only the first wrapper of a class
    // The order of the class list decides, not the field order: class 60 is tried first although
    // the class 80 wrapper is in field 1. Swapping the two classes swaps the result.
    EXPECT_EQ (throughWrapper (d, &b[preferred], 50, { 60, 80 }), &b[wanted]);
    EXPECT_EQ (throughWrapper (d, &b[preferred], 50, { 80, 60 }), &b[other]);
    // The class 70 wrapper gives nothing, so the search moves on to class 80.
    EXPECT_EQ (throughWrapper (d, &b[laterClass], 50, { 70, 80 }), &b[other]);
    EXPECT_EQ (throughWrapper (d, &b[inList], 50, { 60 }), nullptr);
    EXPECT_EQ (throughWrapper (d, &b[preferred], 50, {}), nullptr);
    EXPECT_EQ (throughWrapper (d, nullptr, 50, { 60 }), nullptr);
}

TEST (BitwigNavigation, OwnedWalksGoDownAndBackOnlyThroughDeviceChains)
{
    // 1 holds 3 by reference, 2 by a list under 324 (back to a lower id) and 4 in a map; 3
    // points back at 1 and 2, and 5 (class 1401) is never entered.
    DocumentBuilder b;
    // Takes id 1 for the root before its fields are known, so that object 2 can already point back
    // at it.
    b.reserve();
    const auto low = b.add (9, { { 1, object (1) } });
    b.fill (1, 9, { { 1, object (3) }, { 324, list ({ 2, 5 }) }, { 2, object (99) }, { 5, map ({ 4, 0 }) } });
    b.add (9, { { 1, object (1) }, { 2, list ({ 2 }) }, { 3, object (5) } });
    b.add (9);
    b.add (1401);
    const auto& d = b.document;
    // The references above are written as plain numbers, which hold only while ids are given out
    // in the order of the calls.
    ASSERT_EQ (low, 2);

    std::vector<std::pair<std::int64_t, std::int32_t>> entered;
    std::vector<bool> visited;
    walkOwned (d, d.objects[1], 0, visited,
               [&] (const BwObject& o, std::int32_t key, int&)
               {
                   // The distance from the start of the object table is the object's id.
                   entered.emplace_back (&o - d.objects.data(), key);
                   return true;
               });
    // Object 3 also lists 2, but under key 2, so 2 is entered from the root with key 324 instead.
    // Id 99 and the 0 in the map name no object and are skipped.
    EXPECT_EQ (entered, (std::vector<std::pair<std::int64_t, std::int32_t>> { { 1, 0 }, { 3, 1 }, { 2, 324 }, { 4, 5 } }));

    entered.clear();
    walkOwned (d, d.objects[1], 0, visited, [&] (const BwObject&, std::int32_t, int&) { return true; });
    EXPECT_TRUE (entered.empty()) << "visited objects are not entered again";
}
} // namespace
