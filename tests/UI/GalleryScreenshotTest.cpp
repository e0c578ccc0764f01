/*
 * Runs the gallery program as a separate process and compares a picture of each page with a stored
 * reference, and checks its usage output. For a page, a shell script under a virtual X server
 * starts the gallery, waits for its ready file and takes the shot; the shot is then halved and
 * compared pixel by pixel. With TONVIK_UPDATE_REFERENCE set, the halved shot is stored as the new
 * reference instead. The paths of the gallery and the reference folder are macros set by the
 * build.
 */
#include "Support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// One page of the gallery: its arguments, the size of its picture, the screen it runs on and
// its reference file.
struct Page
{
    const char* arguments;
    int width, height;
    const char* screen;
    const char* reference;
};

const Page controlsPage { "", 1270, 790, "1280x800x24", "gallery.png" };
const Page tablesPage { "--page tables", 1270, 1016, "1280x1024x24", "gallery-tables.png" };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Page.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo (const Page& page, std::ostream* out)
{
    *out << page.reference;
}

// The add-projects dialog in a real 1280 x 800 window, one scene of a recorded read each.
const Page importPages[] = {
    { "--page import --scene choose", 1280, 800, "1280x800x24", "import-choose.png" },
    { "--page import --scene choose-low", 1280, 800, "1280x800x24", "import-choose-low.png" },
    { "--page import --scene reading", 1280, 800, "1280x800x24", "import-reading.png" },
    { "--page import --scene reading-tiny", 1280, 800, "1280x800x24", "import-reading-tiny.png" },
    { "--page import --scene result", 1280, 800, "1280x800x24", "import-result.png" },
    { "--page import --scene drop-refused", 1280, 800, "1280x800x24", "import-drop-refused.png" },
    { "--page import --scene drop-reading", 1280, 800, "1280x800x24", "import-drop-reading.png" },
};

// Shots are compared at half size: that keeps the stored reference small and still shows
// every change of colour, size or place of a control.
juce::Image halfSize (const juce::Image& image)
{
    // Going to RGB first drops any alpha channel, so only colours are compared. The division is
    // whole: 1270 x 790 becomes 635 x 395.
    return image.convertedToFormat (juce::Image::RGB).rescaled (image.getWidth() / 2, image.getHeight() / 2,
                                                                juce::Graphics::highResamplingQuality);
}

juce::File referenceFile (const Page& page)
{
    return juce::File (TONVIK_UI_REFERENCE_DIR).getChildFile (page.reference);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream on an existing file starts at its end, so the old picture has to go first
    // or the new one would be appended to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

// The gallery runs on an X server of its own, so windows of tests running beside it cannot
// cover it while the picture is taken.
juce::File takeGalleryShot (const Page& page, const juce::File& folder, juce::String& log)
{
    const auto shot = folder.getChildFile ("gallery-shot.png");
    const auto ready = folder.getChildFile ("gallery-ready");
    // The page arguments stay outside the quotes so that the shell splits them into words, while
    // the paths are quoted to survive spaces. The loop looks for the ready file 150 times, 0.1 s
    // apart, so about 15 s at most, which is below the 20 given to --seconds. If the file never
    // comes, the shot is taken anyway and the comparison decides.
    const auto script = juce::String ("\"") + TONVIK_GALLERY + "\" " + page.arguments + " --ready-file \"" + ready.getFullPathName()
                      + "\" --seconds 20 & gallery=$!; "
                        "for i in $(seq 1 150); do [ -f \"" + ready.getFullPathName() + "\" ] && break; sleep 0.1; done; "
                        "/usr/bin/import -window root -crop " + juce::String (page.width) + "x" + juce::String (page.height)
                      + "+0+0 \"" + shot.getFullPathName() + "\"; kill $gallery; wait $gallery 2>/dev/null; true";
    juce::ChildProcess run;
    // The option -a picks a free server number, so several runs can go side by side. If the start
    // fails, the returned file is empty and the caller finds no valid image.
    if (! run.start (juce::StringArray { "/usr/bin/xvfb-run", "-a", "-s", juce::String ("-screen 0 ") + page.screen + " -noreset", "/bin/sh", "-c", script }))
        return {};
    // Reading comes before waiting: it drains the pipe until the script is done, whereas a full
    // pipe nobody reads would stall the script.
    log = run.readAllProcessOutput();
    run.waitForProcessToFinish (60000);
    return shot;
}

// Has to return void, because the ASSERT and GTEST_SKIP macros leave it with a plain return. They
// end only this function, so a calling test must do nothing after it.
void expectLooksAsItsReference (const Page& page)
{
    for (const char* tool : { "/usr/bin/xvfb-run", "/usr/bin/import" })
        if (! juce::File (tool).existsAsFile())
            GTEST_SKIP() << tool << " is not installed";
    ASSERT_TRUE (juce::File (TONVIK_GALLERY).existsAsFile()) << TONVIK_GALLERY;

    const auto folder = juce::File (tonvik::test::freshFolder ("gallery").string());
    juce::String log;
    const auto shotFile = takeGalleryShot (page, folder, log);
    const auto shot = juce::ImageFileFormat::loadFrom (shotFile);
    ASSERT_TRUE (shot.isValid()) << "no screenshot taken: " << log;
    // A crop that reaches past the screen comes out smaller, so a page too large for its screen
    // stops here.
    ASSERT_EQ (shot.getWidth(), page.width);
    ASSERT_EQ (shot.getHeight(), page.height);
    const auto actual = halfSize (shot);

    // The size checks above come first, so a shot of the wrong size never replaces a reference.
    // The test then reports itself as skipped, as nothing was compared.
    if (std::getenv ("TONVIK_UPDATE_REFERENCE") != nullptr)
    {
        ASSERT_TRUE (writePng (actual, referenceFile (page)));
        GTEST_SKIP() << "reference written: " << referenceFile (page).getFullPathName();
    }

    const auto expected = juce::ImageFileFormat::loadFrom (referenceFile (page));
    ASSERT_TRUE (expected.isValid()) << "missing " << referenceFile (page).getFullPathName()
                                     << " (run once with TONVIK_UPDATE_REFERENCE=1)";
    // The loop below reads both pictures at the same x and y, so their sizes have to agree.
    ASSERT_EQ (expected.getBounds(), actual.getBounds());

    // Text anti-aliasing may differ by a few levels; a control drawn differently changes
    // whole runs of pixels by far more.
    juce::Image diff (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    int differing = 0;
    double sum = 0.0;
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto a = actual.getPixelAt (x, y), e = expected.getPixelAt (x, y);
            // The channel that differs most counts: (200, 200, 200) against (190, 196, 200) gives
            // 10, which adds to the sum but is not a clear difference.
            const int d = juce::jmax (std::abs (a.getRed() - e.getRed()), std::abs (a.getGreen() - e.getGreen()),
                                      std::abs (a.getBlue() - e.getBlue()));
            sum += d;
            if (d > 40)
            {
                ++differing;
                diff.setPixelAt (x, y, juce::Colours::red);
            }
        }
    const double total = (double) actual.getWidth() * actual.getHeight();
    // Each limit catches what the other lets through. At 635 x 395 there are 250825 pixels, so up
    // to 501 may differ clearly; a control gone missing soon exceeds that. A whole picture off by
    // 2 levels has no clear difference at all, yet its mean of 2.0 is over 1.5.
    const bool same = differing <= total * 0.002 && sum / total < 1.5;
    if (! same)
    {
        writePng (actual, folder.getChildFile ("actual.png"));
        writePng (diff, folder.getChildFile ("diff.png"));
    }
    EXPECT_TRUE (same) << differing << " pixels differ clearly, mean difference " << sum / total
                       << "; pictures kept in " << folder.getFullPathName() << " (TONVIK_KEEP_TEST_HOME=1)";
}

// As the other tools, it answers an argument it does not know with its use and exit code 2,
// without a window or a display.
TEST (Gallery, PrintsItsUseForHelpAndForArgumentsItDoesNotKnow)
{
    // The last case names a known option but leaves out its value.
    for (const auto& arguments : { juce::StringArray { "--help" }, juce::StringArray { "--page", "nowhere" },
                                   juce::StringArray { "--seconds" } })
    {
        juce::ChildProcess run;
        juce::StringArray command { TONVIK_GALLERY };
        command.addArray (arguments);
        // Both streams are captured, so the check holds whichever one the usage text is written
        // to.
        ASSERT_TRUE (run.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const auto output = run.readAllProcessOutput();
        ASSERT_TRUE (run.waitForProcessToFinish (10000)) << arguments.joinIntoString (" ");
        EXPECT_EQ (run.getExitCode(), 2u) << arguments.joinIntoString (" ");
        EXPECT_TRUE (output.startsWith ("usage: tonvik-gallery ")) << output;
    }
}

TEST (Gallery, LooksAsItsReferencePicture)
{
    expectLooksAsItsReference (controlsPage);
}

TEST (Gallery, TablesPageLooksAsItsReferencePicture)
{
    expectLooksAsItsReference (tablesPage);
}

struct ImportDialogScene : testing::TestWithParam<Page>
{
};

TEST_P (ImportDialogScene, LooksAsItsReferencePicture)
{
    expectLooksAsItsReference (GetParam());
}

// GoogleTest allows only letters, digits and underscores in these names, and they must be unique:
// "import-choose-low.png" becomes "import_choose_low". Two pages whose references match up to the
// first dot would clash.
INSTANTIATE_TEST_SUITE_P (Gallery, ImportDialogScene, testing::ValuesIn (importPages),
                          [] (const testing::TestParamInfo<Page>& info)
                          { return juce::String (info.param.reference).upToFirstOccurrenceOf (".", false, false)
                                .replaceCharacter ('-', '_').toStdString(); });
} // namespace
