#include "NavigationFixture.h"
#include "App/Library/LibraryFeature.h"

#include "App/MainContentCommands.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "OpenCards.h"
#include "UI/Widgets/TonvikDialog.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using KeyboardCommands = NavigationFixture;

juce::KeyPress ctrl (int character)
{
    return juce::KeyPress (character, juce::ModifierKeys::commandModifier, (juce::juce_wchar) character);
}

juce::KeyPress plain (int keyCode)
{
    return juce::KeyPress (keyCode);
}

TEST_F (KeyboardCommands, TabKeysFollowTheShownOrderAndNothingRunsUnderAnOverlay)
{
    store ("a.dawproject", "dawproject");
    open();
    ASSERT_NE (content->commandsForTest(), nullptr);

    struct Case
    {
        int key;
        int tab;
    };
    for (const auto& c : { Case { '2', 3 }, Case { '3', 1 }, Case { '4', 2 }, Case { '1', 0 } })
    {
        EXPECT_TRUE (content->keyPressed (ctrl (c.key)));
        EXPECT_EQ (content->shownTab(), c.tab) << (char) c.key;
    }

    // The add-projects dialog covers the library tab alone, which the tab bar leaves in reach.
    view().importDialog().setVisible (true);
    EXPECT_TRUE (content->keyPressed (ctrl ('2')));
    EXPECT_EQ (content->shownTab(), 3);
    EXPECT_TRUE (content->keyPressed (ctrl ('1')));
    view().importDialog().setVisible (false);

    juce::Component dialog;
    dialog.enterModalState (false);
    EXPECT_FALSE (content->keyPressed (ctrl ('3')));
    dialog.exitModalState (0);
}

TEST_F (KeyboardCommands, DownWalksTheTableAndStopsAtItsEnds)
{
    store ("a.dawproject", "dawproject");
    store ("b.dawproject", "dawproject");
    open();
    auto& table = view().projectTable();
    table.selectRow (-1);
    ASSERT_EQ (table.selectedRow(), -1);

    content->keyPressed (plain (juce::KeyPress::downKey));
    EXPECT_EQ (table.selectedRow(), 0) << "without a selection the first row";
    content->keyPressed (plain (juce::KeyPress::downKey));
    content->keyPressed (plain (juce::KeyPress::downKey));
    EXPECT_EQ (table.selectedRow(), 1) << "the last row stays";
    content->keyPressed (plain (juce::KeyPress::upKey));
    EXPECT_EQ (table.selectedRow(), 0);

    view().libraryBar().setSearchTextSilently ("zzz");
    content->libraryForTest().searchLibraryLive ("zzz");
    ASSERT_TRUE (table.shownRows().empty());
    content->keyPressed (plain (juce::KeyPress::downKey));
    EXPECT_EQ (table.selectedRow(), -1) << "an empty table does nothing";
}

TEST_F (KeyboardCommands, LeftHandsTheKeysToTheTreeAndRightHandsThemBack)
{
    store ("a.dawproject", "dawproject");
    open();
    auto* commands = content->commandsForTest();
    view().projectTable().selectRow (0);

    content->keyPressed (plain (juce::KeyPress::leftKey));
    EXPECT_TRUE (commands->treeHasKeysForTest());

    // The keyboard row on a project row, which cannot unfold.
    auto& tree = view().projectTree();
    tree.setSelectedUid (view().projectTable().selectedUid());
    content->keyPressed (plain (juce::KeyPress::rightKey));
    EXPECT_FALSE (commands->treeHasKeysForTest());
}

TEST_F (KeyboardCommands, ProjectCommandsActOnTheChosenProject)
{
    const auto uid = store ("a.dawproject", "dawproject");
    open();
    auto* commands = content->commandsForTest();
    EXPECT_EQ (commands->chosenProject(), "") << "nothing selected";
    view().projectTable().selectUid (uid);
    EXPECT_EQ (commands->chosenProject(), uid);
    EXPECT_TRUE (commands->available (19));

    content->keyPressed (ctrl ('D'));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->projectListForTest().rowForUid (uid)->favorite; }));

    music.getChildFile ("a.dawproject").deleteFile();
    EXPECT_FALSE (commands->available (19)) << "a deleted file cannot be opened";
    EXPECT_FALSE (commands->available (18));

    content->showTab (2);
    EXPECT_EQ (commands->chosenProject(), "") << "only the library tab chooses projects";
}
} // namespace
} // namespace tonvik::test

namespace tonvik::test
{
namespace
{
/** The window's controller on the desktop, so that keys take the road of a real key press:
    the focused control first, then its parents. */
struct FocusedKeys : NavigationFixture
{
    void TearDown() override
    {
        if (content != nullptr)
            content->removeFromDesktop();
        NavigationFixture::TearDown();
    }

    bool press (const juce::KeyPress& key)
    {
        auto* peer = content->getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

    juce::TextEditor& focusedSearch()
    {
        content->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        content->setVisible (true);
        auto& field = view().libraryBar().searchFieldForTest();
        focus (field);
        return field;
    }

    // The desktop tells its focus listeners later, as after a real click.
    static void focus (juce::Component& component)
    {
        component.grabKeyboardFocus();
        pumpMessagesFor (20);
    }

    /** The first card shown over the content, null while none shows. */
    TonvikDialog* card() const
    {
        const auto open = openCards (content.get());
        return open.empty() ? nullptr : open.front();
    }
};

juce::KeyPress withModifiers (int character, juce::ModifierKeys modifiers)
{
    return juce::KeyPress (character, modifiers, (juce::juce_wchar) character);
}

TEST_F (FocusedKeys, CtrlKeysRunTheirCommandsFromTheSearchFieldAndEditingKeysStayWithIt)
{
    store ("a.dawproject", "dawproject");
    store ("b.dawproject", "dawproject");
    open();
    auto& field = focusedSearch();
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    EXPECT_TRUE (press (ctrl ('K')));
    EXPECT_NE (content->commandsForTest()->shortcutsWindowForTest(), nullptr) << "the shortcut list opens";

    focus (field);
    EXPECT_TRUE (press (ctrl (',')));
    EXPECT_NE (content->settingsForTest().window(), nullptr) << "Settings opens";
    EXPECT_EQ (field.getText(), "") << "no comma typed";

    focus (field);
    field.setText ("ab");
    press (ctrl ('A'));
    EXPECT_EQ (field.getHighlightedText(), "ab") << "the field selects its own text";
    EXPECT_TRUE (view().projectTable().selectedUids().empty());
    press (withModifiers ('c', {}));
    EXPECT_EQ (field.getText(), "c") << "plain keys type";

    press (withModifiers ('2', juce::ModifierKeys::commandModifier));
    EXPECT_EQ (content->shownTab(), 3) << "a tab key works from the field";
}

TEST_F (FocusedKeys, TheAddProjectsDialogTakesNoKeyFromAnotherTabAndSaysWhyALibraryKeyWaits)
{
    const auto uid = store ("a.dawproject", "dawproject");
    open();
    auto& libraryField = focusedSearch();
    view().projectTable().selectUid (uid);
    const auto row = view().projectTable().selectedRow();
    auto& dialog = view().importDialog();
    dialog.setVisible (true);
    focus (dialog);
    const auto& notice = content->commandsForTest()->keyNoticeForTest();

    // What acts on the library under the dialog waits: a Ctrl key says why, a plain key stays
    // with the dialog's controls.
    EXPECT_TRUE (press (ctrl ('D')));
    EXPECT_EQ (notice.shownText(), "This key works on the library behind the Add projects dialog. Close the dialog first.");
    EXPECT_FALSE (content->projectListForTest().rowForUid (uid)->favorite);
    press (plain (juce::KeyPress::downKey));
    EXPECT_EQ (view().projectTable().selectedRow(), row);

    // In the Filter studio the dialog, left open on the library tab, takes nothing.
    EXPECT_TRUE (press (ctrl ('3')));
    ASSERT_EQ (content->shownTab(), 1);
    EXPECT_TRUE (press (ctrl ('F')));
    pumpMessagesFor (20);
    auto& studioField = content->studioViewForTest().searchField().getEditor();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return studioField.hasKeyboardFocus (false); }, 5000));
    press (withModifiers ('s', {}));
    EXPECT_EQ (studioField.getText(), "s");
    EXPECT_TRUE (dialog.isVisible());

    // Back on the library, the search sets the dialog aside as its Close does and gets the letters.
    EXPECT_TRUE (press (ctrl ('1')));
    ASSERT_EQ (content->shownTab(), 0);
    EXPECT_TRUE (press (ctrl ('F')));
    pumpMessagesFor (20);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return libraryField.hasKeyboardFocus (false); }, 5000));
    EXPECT_FALSE (dialog.isVisible());
    press (withModifiers ('n', {}));
    EXPECT_EQ (libraryField.getText(), "n");

    dialog.setVisible (true);
    focus (dialog);
    EXPECT_TRUE (press (ctrl ('K')));
    EXPECT_NE (content->commandsForTest()->shortcutsWindowForTest(), nullptr) << "the shortcut list is no library key";
}

// A new user's first folder is read and the add-projects dialog still shows it: Ctrl+F sets the
// dialog aside, and the usage question it held back waits while the search has the keys, so
// the letters typed next reach the search. It comes once the keys leave the field.
TEST_F (FocusedKeys, TheUsageQuestionWaitsWhileTheSearchHasTheKeys)
{
    store ("a.dawproject", "dawproject");
    open();
    auto& field = focusedSearch();
    auto& dialog = view().importDialog();
    dialog.setVisible (true);
    focus (dialog);
    content->maybeAskUsageConsent();
    ASSERT_EQ (card(), nullptr) << "the question waits for the dialog";

    EXPECT_TRUE (press (ctrl ('F')));
    pumpMessagesFor (100);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_EQ (card(), nullptr) << "no question under the user's typing";
    for (const char letter : std::string ("note"))
        press (withModifiers (letter, {}));
    EXPECT_EQ (field.getText(), "note");

    focus (view().projectTable());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return card() != nullptr; }, 5000)) << "the question comes once the keys leave the search";
}

// A new user's first double click on a project, with the keys still in the search: the press
// that takes the keys from it must not bring up the usage question under the second click.
// The question waits until the click has done what it was for, and comes over the open page.
TEST_F (FocusedKeys, ADoubleClickThatTakesTheKeysFromTheSearchOpensTheProjectAndTheQuestionComesAfter)
{
    store ("a.dawproject", "dawproject");
    open();
    focusedSearch();
    content->maybeAskUsageConsent();
    ASSERT_EQ (card(), nullptr) << "the question waits while the search has the keys";

    auto& list = view().projectTable().listBox();
    auto& header = list.getHeader();
    const auto nameColumn = header.getColumnPosition (header.getIndexOfColumnId (ProjectListModel::Name, true));
    const auto row = list.getRowPosition (0, true);
    const auto at = content->getLocalPoint (&list, juce::Point<int> (nameColumn.getX() + 20, row.getCentreY())).toFloat();
    auto* peer = content->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto send = [&] (juce::ModifierKeys buttons)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    // At a hand's pace, with the window answering between the presses.
    for (int click = 0; click < 2; ++click)
    {
        send (juce::ModifierKeys::leftButtonModifier);
        pumpMessagesFor (40);
        send ({});
        EXPECT_EQ (card(), nullptr) << "no question under click " << click + 1;
        if (click == 0)
            pumpMessagesFor (60);
    }
    EXPECT_TRUE (view().isDetailVisibleForTest()) << "the double click opened the project";

    EXPECT_TRUE (pumpMessagesUntil ([&] { return card() != nullptr; }, 5000)) << "the question comes once the click is done";
    EXPECT_TRUE (view().isDetailVisibleForTest());
}

TEST (TextFieldKeys, OnlyTheEditingKeysStayWithATextField)
{
    juce::TextEditor field;
    juce::Component other;
    const auto cmd = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto alt = juce::ModifierKeys::altModifier;
    struct Case
    {
        juce::KeyPress key;
        bool edits;
    };
    const Case cases[] = {
        { withModifiers ('A', cmd), true },
        { withModifiers ('V', cmd), true },
        { withModifiers ('Z', cmd | shift), true },
        { juce::KeyPress (juce::KeyPress::backspaceKey, cmd, 0), true },
        { juce::KeyPress (juce::KeyPress::leftKey, cmd | shift, 0), true },
        { withModifiers ('C', cmd | shift), false },
        { withModifiers (',', cmd), false },
        { withModifiers ('K', cmd), false },
        { withModifiers ('A', alt), false },
        { withModifiers ('a', {}), false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (MainContentCommands::editsText (c.key, &field), c.edits) << c.key.getTextDescription();
        EXPECT_FALSE (MainContentCommands::editsText (c.key, &other)) << "no text field: " << c.key.getTextDescription();
    }
}
} // namespace
} // namespace tonvik::test
