/*
 * Checks that a mail link is handed to the opener program unchanged and as a single argument, and
 * that only failures are logged. A small script plays the opener: it writes down what it was given
 * and exits with the code in EXIT_WITH, while the test pumps messages until the outcome arrives.
 */
#include "App/AppTestSupport.h"
#include "App/Scan/MailLink.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
const juce::String failureLine = "Import mail | could not open the mail program";
}

TEST (MailLink, TheLinkReachesTheOpenerAsItsOneArgumentAndOnlyAFailureIsLogged)
{
    LogCapture logs;
    const auto folder = juce::File (freshFolder ("mail").string());
    const auto out = folder.getChildFile ("args.txt");
    const auto opener = folder.getChildFile ("opener");
    // Writes the argument count and the first argument to a side file and renames it, so that
    // args.txt is complete as soon as it exists.
    put (opener, "#!/bin/sh\necho \"$#[$1]\" > \"" + out.getFullPathName() + ".part\"\nmv \"" + out.getFullPathName() + ".part\" \""
                     + out.getFullPathName() + "\"\nexit \"$EXIT_WITH\"\n");
    ASSERT_TRUE (opener.setExecutePermission (true));

    // Holds a space, a command substitution and backticks: a shell on the way would split the link
    // or create the file checked below.
    const juce::String link = "mailto:help@example.org?subject=a%20b&body=x $(touch /tmp/tonvik-mail-shell) `id`";
    ::setenv ("EXIT_WITH", "0", 1);
    MailLink::open (link, opener.getFullPathName());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return out.existsAsFile(); }, 10000));
    EXPECT_EQ (out.loadFileAsString(), "1[" + link + "]\n");
    // A missing log line cannot be waited for, so a late one gets a short time to appear.
    pumpMessagesFor (200);
    EXPECT_EQ (logs.count (failureLine), 0);
    EXPECT_FALSE (juce::File ("/tmp/tonvik-mail-shell").exists());

    // An opener that reports an error, and one that does not exist.
    ::setenv ("EXIT_WITH", "4", 1);
    MailLink::open (link, opener.getFullPathName());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return logs.count (failureLine) == 1; }, 10000));
    MailLink::open (link, folder.getChildFile ("no-such-opener").getFullPathName());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return logs.count (failureLine) == 2; }, 10000));
    ::unsetenv ("EXIT_WITH");
}
