/*
 * Sends message boxes from the model's static calls through the installed prompt to a scripted
 * presenter, which gives the answers and records what it was asked to show. ScopedModelPrompt puts
 * the prompt in place for one test and takes it away at the end, so each test declares it before
 * calling the model. Texts asked for by row number are checked against literal wording or against
 * the literal and label tables.
 */
#include "../XScopedLanguage.h"
#include "../XScriptedDialogPresenter.h"

#include <gui/modal/XModelPrompt.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <model/component/XComponent.h>

#include <gtest/gtest.h>

namespace
{
    /** The model's prompt for the scope, as start-up installs it. */
    struct ScopedModelPrompt
    {
        ScopedModelPrompt()     { XModelPrompt::XinstallSeam(); }
        // The prompt is held statically, so without this it would stay in force for whichever test
        // runs next in the process.
        ~ScopedModelPrompt()    { XComponentPrompt::XsetPrompt (nullptr); }
    };
}

TEST (XModelPrompt, ShowsTheModelsBoxesWithTheirRowsLookedUp)
{
    ScopedModelPrompt prompt;
    XScriptedDialogPresenter presenter;
    // One answer per box, in the order shown: the two warnings use up the first two, so false
    // reaches "Replace?" and the last true "Again?".
    presenter.answers = { { true, {} }, { true, {} }, { false, {} }, { true, {} } };

    XComponent::xshowWarningMessage (155);
    XComponent::xshowWarningMessage ("Typed text");
    EXPECT_FALSE (XComponent::xshowYesNoMessage ("Replace?"));
    EXPECT_TRUE (XComponent::xshowYesNoMessage ("Again?"));

    struct Expected { XMessageBoxRequest::Kind kind; const char* title; const char* message; const char* first; const char* second; };
    const Expected expected[] = {
        { XMessageBoxRequest::XWARNING, "Warning Detected.", "Name already used. Please select a different name.", "Ok", "Cancel" },
        { XMessageBoxRequest::XWARNING, "Warning Detected.", "Typed text", "Ok", "Cancel" },
        { XMessageBoxRequest::XQUESTION, "Please Select", "Replace?", "Yes", "No" },
        { XMessageBoxRequest::XQUESTION, "Please Select", "Again?", "Yes", "No" },
    };

    // A wrong count ends the test here, so the loop cannot index past expected.
    ASSERT_EQ (presenter.boxes.size(), std::size (expected));

    for (size_t i = 0; i < presenter.boxes.size(); ++i)
    {
        const auto& box = presenter.boxes[i];
        EXPECT_EQ (box.kind, expected[i].kind) << i;
        EXPECT_EQ (box.title, expected[i].title) << i;
        EXPECT_EQ (box.message, expected[i].message) << i;
        EXPECT_EQ (box.firstButton, expected[i].first) << i;
        EXPECT_EQ (box.secondButton, expected[i].second) << i;
    }
}

TEST (XModelPrompt, RowsFollowTheCurrentLanguage)
{
    ScopedModelPrompt prompt;
    XScriptedDialogPresenter presenter;
    // The language has to be switched before the call, because the row is looked up when the box
    // is asked for.
    XScopedLanguage language (1);

    XComponent::xshowWarningMessage (90);

    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (90));
    EXPECT_EQ (presenter.boxes[0].title, XLabelText::XgetText (XLABEL_WARNING_DETECTED));
    // The equalities above would also hold if the switch had no effect and both sides were
    // English; this rules that out.
    EXPECT_NE (presenter.boxes[0].message, juce::String ("Component name cannot be empty. Please Retry."));
}

TEST (XModelPrompt, GivesTheModelTheTextsOfMessageRows)
{
    ScopedModelPrompt prompt;

    struct Case { int row; const char* text; };
    // The last two rows lie outside the table, below and above it, and give the placeholder text
    // instead of an empty string.
    const Case cases[] = {
        { 192, "Component number of input points has exceed the maximum of :" },
        { 193, "Component number of output points has exceed the maximum of :" },
        { 412, "The number of analog input channels is limited to a maximum of " },
        { 414, "." },
        { -1, "*** Unknown Message ***" },
        { 100000, "*** Unknown Message ***" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XComponentPrompt::XmessageText (c.row), c.text) << c.row;
}
