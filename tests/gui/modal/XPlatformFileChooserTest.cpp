// The framework's file chooser as the application hands it the keyboard:
// keys typed into its name field, without a display.

#include "../XKeyboardHost.h"
#include "../XWidgetTestSupport.h"

#include <gui/modal/XPlatformFileChooser.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
    // Each mode decides the browser flags, the filter patterns and whether the box warns about
    // overwriting.
    enum class XChooserMode { open, save, folder };

    /** A chooser as the framework's FileChooser builds it for mode, in a
        window that has the keyboard, the name field holding it. */
    struct XChooserOnHost
    {
        // For folder the file pattern is empty and the directory pattern is "*"; open and save
        // have "*.pjxml" for files and no directory pattern. The box gets its overwrite warning
        // for save alone.
        XChooserOnHost (XChooserMode mode, const juce::File& folder)
            : filter (mode == XChooserMode::folder ? juce::String() : juce::String ("*.pjxml"),
                      mode == XChooserMode::folder ? juce::String ("*") : juce::String(), {}),
              browser (flagsOf (mode), folder, &filter, nullptr),
              box ("Save Project", {}, browser, mode == XChooserMode::save, juce::Colours::lightgrey, &host)
        {
            box.setBounds (host.getLocalBounds());
            // The callback captures its own share of answer, so it has somewhere to write even if
            // the modal manager runs it after this object has gone.
            box.enterModalState (true, juce::ModalCallbackFunction::create ([answer = answer] (int r) { *answer = r; }));
            // Comes after enterModalState, which takes the keyboard for the box itself; the other
            // way round the name field would lose it again.
            shown = XPlatformFileChooser::XgiveNameFieldTheKeyboard (&box);
        }

        ~XChooserOnHost()
        {
            // A test may end with the chooser still open, as when a typed folder only changes the
            // view. The box then has to leave its modal state before it is destroyed.
            if (box.isCurrentlyModal (false))
                box.exitModalState (0);

            // The modal callback is delivered through the message loop, so pumping here lets it
            // arrive while the browser and the host still exist.
            XpumpMessages();
        }

        // Empty while the chooser is open, then 0 for a cancel and another value for a choice.
        const std::optional<int>& result() const    { return *answer; }

        static int flagsOf (XChooserMode mode)
        {
            using B = juce::FileBrowserComponent;

            switch (mode)
            {
                case XChooserMode::save:    return B::saveMode | B::canSelectFiles | B::warnAboutOverwriting;
                case XChooserMode::folder:  return B::openMode | B::canSelectDirectories;
                case XChooserMode::open:
                default:                    return B::openMode | B::canSelectFiles;
            }
        }

        /** What the framework's FileChooser would return now. */
        juce::File chosen() const
        {
            // An unanswered chooser counts as cancelled here, since value_or turns the empty
            // answer into 0; both give an empty File.
            return answer->value_or (0) != 0 && browser.getNumSelectedFiles() > 0 ? browser.getSelectedFile (0) : juce::File();
        }

        // Members are built in this order and destroyed in reverse. The browser keeps the filter's
        // address, and the box refers to the browser and has the host as its parent, so each must
        // come after what it uses.
        XKeyboardHost host;
        juce::WildcardFileFilter filter;
        juce::FileBrowserComponent browser;
        juce::FileChooserDialogBox box;
        std::shared_ptr<std::optional<int>> answer = std::make_shared<std::optional<int>>();
        bool shown = false;
    };

    struct XPlatformFileChooserKeys : public ::testing::Test
    {
        XPlatformFileChooserKeys()
        {
            // The random part, below 2^30, keeps test runs that share the temporary directory out
            // of each other's folder.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("KavrelChooserKeys" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)));
            // This also makes the missing parent, so the two files below have a folder to be
            // written in.
            folder.getChildFile ("Sub").createDirectory();
            folder.getChildFile ("old.pjxml").replaceWithText ("<KAVREL/>");
            folder.getChildFile ("notes.txt").replaceWithText ("notes");
        }

        ~XPlatformFileChooserKeys() override    { folder.deleteRecursively(); }

        juce::ScopedJuceInitialiser_GUI gui;
        juce::File folder;
    };

    /** Runs the loop until the chooser has answered, for rounds of messages at most. */
    void xuntilAnswered (XChooserOnHost& chooser, int rounds = 50)
    {
        // The answer arrives through the message loop, not from the key press itself. The limit
        // turns a chooser that never answers into a failed check instead of a hang.
        for (int round = 0; round < rounds && ! chooser.result().has_value(); ++round)
            XpumpMessages();
    }
}

TEST_F (XPlatformFileChooserKeys, EscapeInTheNameFieldCancelsEveryChooser)
{
    for (auto mode : { XChooserMode::open, XChooserMode::save, XChooserMode::folder })
    {
        SCOPED_TRACE ((int) mode);
        XChooserOnHost chooser (mode, folder);
        ASSERT_TRUE (chooser.shown);
        auto* field = XPlatformFileChooser::XfindNameField (&chooser.box);
        ASSERT_NE (field, nullptr);
        EXPECT_TRUE (field->hasKeyboardFocus (false));

        // Escape has to cancel with text already entered, not just from an untouched field.
        chooser.host.XtypeText ("half typed");
        EXPECT_TRUE (chooser.host.XpressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
        xuntilAnswered (chooser);

        ASSERT_TRUE (chooser.result().has_value()) << "Escape left the chooser open";
        EXPECT_EQ (*chooser.result(), 0);
        EXPECT_FALSE (chooser.box.isVisible());
    }
}

TEST_F (XPlatformFileChooserKeys, ReturnOnATypedPathOpensAFolderAndChoosesAFileAtOnce)
{
    struct Case
    {
        const char* what;
        XChooserMode mode;
        juce::String typed;          // relative to the folder, or from the root when it starts with the separator
        bool answered;
        juce::String chosen;         // relative to the folder
        juce::String rootAfter;      // relative to the folder, while still open; empty: not looked at
    };

    // A path to a file is answered by one Return. A path to a folder leaves the chooser open and
    // moves its root there, so "/Sub" ends with Sub as the root.
    const Case cases[] =
    {
        { "an existing file's full path, open",       XChooserMode::open, "/old.pjxml", true, "old.pjxml", {} },
        { "a new file's full path, save",             XChooserMode::save, "/Sub/new.pjxml", true, "Sub/new.pjxml", {} },
        { "a new file's path from the folder, save",  XChooserMode::save, "Sub/other", true, "Sub/other", {} },
        { "a name alone, save",                       XChooserMode::save, "ab", true, "ab", {} },
        { "a folder's full path, open",               XChooserMode::open, "/Sub", false, {}, "Sub" },
        { "a folder's full path, save",               XChooserMode::save, "/Sub", false, {}, "Sub" },
        { "a folder's full path, folder",             XChooserMode::folder, "/Sub", false, {}, "Sub" },
        // As the file's name alone would be taken in its folder.
        { "a file the pattern leaves out, open",      XChooserMode::open, "/notes.txt", true, "notes.txt", {} },
        { "a file in a folder chooser",               XChooserMode::folder, "/old.pjxml", true, "old.pjxml", {} },
        // Left to the framework, which shows the folder the path leads to.
        { "a file that is not there, open",           XChooserMode::open, "/gone.pjxml", false, {}, "." },
        { "a file in a folder that is not there, save", XChooserMode::save, "/Gone/new.pjxml", false, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XChooserOnHost chooser (c.mode, folder);
        ASSERT_TRUE (chooser.shown);

        // "/Sub" is typed as the temporary folder's full path followed by "/Sub", while
        // "Sub/other" is typed as it stands and has to be resolved from the folder shown.
        const auto typed = c.typed.startsWithChar ('/') ? folder.getFullPathName() + c.typed : c.typed;
        chooser.host.XtypeText (typed);
        chooser.host.XpressKey (juce::KeyPress (juce::KeyPress::returnKey));
        // A chooser meant to stay open would use up every round, so those cases wait only 5
        // instead of 50.
        xuntilAnswered (chooser, c.answered ? 50 : 5);

        if (c.answered)
        {
            ASSERT_TRUE (chooser.result().has_value()) << "one Return did not choose " << typed;
            // The path is compared whole, so "ab" must come back as "ab", with no extension added.
            EXPECT_EQ (chooser.chosen(), folder.getChildFile (c.chosen));
        }
        else
        {
            EXPECT_FALSE (chooser.result().has_value());

            if (c.rootAfter.isNotEmpty())
                EXPECT_EQ (chooser.browser.getRoot(), folder.getChildFile (c.rootAfter));
        }
    }
}
