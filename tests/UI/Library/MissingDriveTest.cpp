/*
 * Checks the two halves of deciding whether a missing folder lies on a drive that is not there:
 * reading mount points from fstab text, and judging a path by its nearest existing ancestor. The
 * second test builds real folders, since the answer depends on what exists on disk.
 */
#include "Support/TestSupport.h"
#include "UI/Library/MissingDrive.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

TEST (MissingDrive, MountPointsOfAnFstab)
{
    // Two lines count. The comment, the root "/", the blank line, the swap entry with "none" and
    // the line without fields are dropped. Tabs separate fields like spaces, and \040 is fstab's
    // octal escape for a space.
    const auto points = MountPlaces::mountPointsIn ("# <file system> <mount point> <type>\n"
                                                    "UUID=1234 / ext4 errors=remount-ro 0 1\n"
                                                    "\n"
                                                    "UUID=5678\t/mnt/data\text4 defaults 0 2   # the big disk\n"
                                                    "/dev/sdb1 /media/My\\040Drive vfat noauto,user 0 0\n"
                                                    "/swapfile none swap sw 0 0\n"
                                                    "broken-line\n");
    ASSERT_EQ (points.size(), 2u);
    EXPECT_EQ (points[0], juce::File ("/mnt/data"));
    EXPECT_EQ (points[1], juce::File ("/media/My Drive"));
}

TEST (MissingDrive, TheNearestExistingFolderDecides)
{
    const auto base = juce::File (freshFolder ("drives").string());
    const auto media = base.getChildFile ("media");
    const auto fixedEmpty = base.getChildFile ("fixed-empty");
    const auto fixedMounted = base.getChildFile ("fixed-mounted");
    for (const auto& folder : { media, fixedEmpty, fixedMounted, base.getChildFile ("Music/Songs") })
        ASSERT_TRUE (folder.createDirectory().wasOk());
    // One child is enough to make this folder count as mounted; fixed-empty stays without any.
    ASSERT_TRUE (fixedMounted.getChildFile ("Other").createDirectory().wasOk());
    // The first list holds folders under which drives get mounted, the second the fixed mount
    // points themselves.
    const MountPlaces places { { media }, { fixedEmpty, fixedMounted } };

    const struct
    {
        // For Stick/Songs neither part exists, so the search climbs to media, a mount root, and
        // answers true. For fixed-mounted/Music it stops at fixed-mounted, which has content, and
        // answers false.
        juce::File folder;
        bool drive;
        const char* why;
    } cases[] = {
        { media.getChildFile ("Stick/Songs"), true, "under a mount root" },
        { fixedEmpty.getChildFile ("Music/Live"), true, "an unmounted fixed drive leaves its empty folder" },
        { fixedMounted.getChildFile ("Music"), false, "the drive is there, the folder is gone" },
        { base.getChildFile ("Music/Songs/Gone"), false, "its parent still exists" },
        { base.getChildFile ("Music/Songs"), false, "the folder itself exists" },
        { juce::File ("/tonvik-no-such-drive/Music/Old"), true, "up to the file system root" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isOnMissingDrive (c.folder, places), c.drive) << c.folder.getFullPathName() << ": " << c.why;
}
