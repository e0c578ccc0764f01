#include "Core/Formats/Bitwig/ObjectNavigation.h"

#include "Core/Formats/Bitwig/BwStreamWriter.h"
#include "Core/Formats/Bitwig/DocumentOf.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::BwDocument;
using tonvik::BwKind;
using tonvik::BwObject;
using tonvik::bitwig::childWithClass;
using tonvik::bitwig::integerOf;
using tonvik::bitwig::listOfClass;
using tonvik::bitwig::numberOf;
using tonvik::bitwig::textOf;

TEST (BitwigNavigation, ListsKeepAPlaceForIdsThatNameNoObject)
{
    // Streams cannot store such ids in a list, but a document is open to any consumer's making.
    BwDocument d;
    d.objects = { {}, { 5, 0, 4 }, { 9, 0, 0 }, { 8, 0, 0 } };
    d.objectIds = { 2, 0, 3, 2, 99, 3, -1 };
    d.fields = { { 10, { BwKind::number, 0, 1.5, 0, 0 } },
                 { 10, { BwKind::objectList, 0, 0, 0, 3 } },
                 { 11, { BwKind::objectList, 0, 0, 3, 4 } },
                 { 12, { BwKind::objectList, 0, 0, 5, 9 } } };
    const auto& object = d.objects[1];

    EXPECT_TRUE (d.childList (object, 10).empty()); // the first field with the key is a number
    EXPECT_TRUE (d.childList (object, 13).empty());
    EXPECT_TRUE (d.childList (object, 12).empty()); // a run past the table

    const std::vector<const BwObject*> withGaps { &d.objects[2], nullptr, &d.objects[3], nullptr };
    EXPECT_EQ (d.childList (object, 11), withGaps);
    EXPECT_EQ (listOfClass (d, object, 11, 9), (std::vector<const BwObject*> { &d.objects[2] }));
    EXPECT_EQ (listOfClass (d, object, 11, 8), (std::vector<const BwObject*> { &d.objects[3] }));

    d.fields[0].fieldId = 14;
    const std::vector<const BwObject*> middleEmpty { &d.objects[2], nullptr, &d.objects[3] };
    EXPECT_EQ (d.childList (object, 10), middleEmpty);
    EXPECT_EQ (listOfClass (d, object, 10, 9).size(), 1u);
}

TEST (BitwigNavigation, TheFirstFieldWithAKeyDecidesItsValue)
{
    const StreamWriter w;
    const auto d = documentOf (StreamWriter::obj (
        7, { { 1, w.text ("Bass") }, { 1, w.text ("Lead") }, { 2, w.text ("") }, { 3, w.texts ({ "x" }) }, { 4, StreamWriter::int16 (9) },
             { 4, StreamWriter::float64 (2.5) }, { 5, StreamWriter::boolean (true) }, { 6, StreamWriter::float32 (0.25f) },
             { 7, StreamWriter::int64 (std::int64_t { 1 } << 60) }, { 8, StreamWriter::none() }, { 8, StreamWriter::int8 (1) } }));
    const auto& root = d.objects[1];

    EXPECT_EQ (textOf (d, root, 1), "Bass");
    EXPECT_EQ (textOf (d, root, 2), std::nullopt);
    EXPECT_EQ (textOf (d, root, 3), std::nullopt);
    EXPECT_EQ (textOf (d, root, 4), std::nullopt);

    EXPECT_EQ (integerOf (d, root, 4), 9);
    EXPECT_EQ (integerOf (d, root, 5), 1);
    EXPECT_EQ (integerOf (d, root, 6), std::nullopt);
    EXPECT_EQ (integerOf (d, root, 7), std::int64_t { 1 } << 60);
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

    EXPECT_EQ (childWithClass (d, root, 30), &d.objects[4]);
    EXPECT_EQ (childWithClass (d, root, 31), &d.objects[3]);
    EXPECT_EQ (childWithClass (d, root, 32), nullptr);
    EXPECT_EQ (childWithClass (d, &d.objects[2], 30), nullptr); // no fields
    EXPECT_EQ (childWithClass (d, nullptr, 30), nullptr);
}
} // namespace
