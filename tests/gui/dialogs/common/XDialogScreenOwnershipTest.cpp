// A dialog's screen and scroll window belong to that dialog: the class-wide
// pointers name the open dialog's own, and none once it is gone, whether the
// dialog went through its singleton's deletion or was simply destroyed.

#include <gui/dialogs/common/XAboutDialog.h>
#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/dialogs/project/XConsoleProjectPasswordDialog.h>
#include <gui/twins/XGUIConstant.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    // One dialog class under test. The pointers are fetched through functions because they change
    // whenever a dialog is made or destroyed, so a stored copy would go stale.
    struct XOwnedScreenCase
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        std::function<juce::Component*()> screen;
        std::function<juce::Component*()> scroll;
    };

    // Makes a dialog owned by the caller instead of the singleton, so resetting the pointer is
    // plain destruction.
    template <class Dialog>
    std::function<std::unique_ptr<juce::Component>()> xmaker()
    {
        return [] { return std::unique_ptr<juce::Component> (std::make_unique<Dialog>()); };
    }

    // Members are built before the constructor body and destroyed after the destructor body, so
    // JUCE is running both when the constants are set up and when they are released.
    struct XDialogScreenOwnershipTest : public ::testing::Test
    {
        XDialogScreenOwnershipTest()     { XGUIConstant::XinitializeConstant(); }
        ~XDialogScreenOwnershipTest() override    { XGUIConstant::XreleaseConstant(); }

        juce::ScopedJuceInitialiser_GUI gui;

        const std::vector<XOwnedScreenCase> cases {
            { "about", xmaker<XAboutDialog>(),
              [] { return (juce::Component*) XAboutDialog::C_aboutScreen; },
              [] { return (juce::Component*) XAboutDialog::C_aboutScroll; } },
            { "document data", xmaker<XConsoleDocumentDataDialog>(),
              [] { return (juce::Component*) XConsoleDocumentDataDialog::C_documentScreen; },
              [] { return (juce::Component*) XConsoleDocumentDataDialog::C_documentScroll; } },
            { "project password", xmaker<XConsoleProjectPasswordDialog>(),
              [] { return (juce::Component*) XConsoleProjectPasswordDialog::C_passwordScreen; },
              [] { return (juce::Component*) XConsoleProjectPasswordDialog::C_passwordScroll; } },
        };
    };
}

TEST_F (XDialogScreenOwnershipTest, EachDialogShowsAScreenOfItsOwnAndLeavesNoneBehind)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both must start out null, or a pointer found later would not prove that this dialog set
        // it.
        ASSERT_EQ (c.screen(), nullptr);
        ASSERT_EQ (c.scroll(), nullptr);

        auto first = c.make();
        auto* firstScreen = c.screen();
        ASSERT_NE (firstScreen, nullptr);
        // isParentOf accepts any depth, so the screen may sit inside the scroll window.
        EXPECT_TRUE (first->isParentOf (firstScreen));
        EXPECT_TRUE (first->isParentOf (c.scroll()));

        first.reset();
        EXPECT_EQ (c.screen(), nullptr);
        EXPECT_EQ (c.scroll(), nullptr);

        // The next dialog makes its own, which goes with it in turn.
        auto second = c.make();
        // Checked for null and parent, not for a new address: the allocator may reuse the first
        // screen's memory, and firstScreen is dangling by now.
        ASSERT_NE (c.screen(), nullptr);
        EXPECT_TRUE (second->isParentOf (c.screen()));
        second.reset();
        EXPECT_EQ (c.screen(), nullptr);
    }
}
