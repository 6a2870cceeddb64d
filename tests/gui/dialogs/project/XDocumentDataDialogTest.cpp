// The document data dialog: which groups show, what "Ok" writes back and
// what it marks modified.

#include "../../XScopedLanguage.h"
#include "../../XWidgetTestSupport.h"

#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XControlSchematicContainer.h>

#include <gtest/gtest.h>

namespace
{
    struct XDocumentDataResults : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int result) override    { results.push_back (result); }
        std::vector<int> results;
    };

    // The dialog is a single shared instance, made in the constructor and deleted in the
    // destructor body. That happens before the members are destroyed, so the listener and the
    // project outlive the dialog that refers to them.
    struct XDocumentDataFixture : public ::testing::Test
    {
        XDocumentDataFixture()
        {
            // The constants come first and are released last, so they exist for the whole life of
            // the dialog.
            XGUIConstant::XinitializeConstant();
            dialog = XConsoleDocumentDataDialog::XgetInstance();
            // Read after XgetInstance, so that it refers to the screen of the instance just
            // obtained.
            screen = XConsoleDocumentDataDialog::C_documentScreen;
            dialog->resultListeners.add (&heard);
            project.companyName = "Kavrel";
            project.companyAddress = "1 Quay\nHarbour Town";
        }

        ~XDocumentDataFixture() override
        {
            XConsoleDocumentDataDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XProjectContainer project;
        XDocumentDataResults heard;
        XConsoleDocumentDataDialog* dialog = nullptr;
        XConsoleDocumentDataScreen* screen = nullptr;
    };
}

TEST_F (XDocumentDataFixture, FromTheConsoleOnlyTheProjectGroupShows)
{
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 630, 490));
    // A null document leaves the project group alone on the screen.
    dialog->XsetupDialog (&project, nullptr);
    // The notes box ends at 180 + 100 = 280, and 5 more pixels close the group.
    EXPECT_EQ (screen->getHeight(), 285);
    EXPECT_EQ (screen->getWidth(), 606);
    EXPECT_TRUE (screen->companyName.isVisible());
    EXPECT_FALSE (screen->documentTitle.isVisible());
    EXPECT_EQ (screen->companyAddress.getText(), "1 Quay\nHarbour Town");
    EXPECT_EQ (screen->companyAddress.getBounds(), juce::Rectangle<int> (195, 55, 341, 70));
    EXPECT_EQ (screen->notes.getBounds(), juce::Rectangle<int> (195, 180, 341, 100));
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (203, 451, 70, 30));
    EXPECT_EQ (dialog->cancelButton.getBounds(), juce::Rectangle<int> (353, 451, 70, 30));

    // Ok without a change marks nothing.
    dialog->okButton.triggerClick();
    XpumpMessages();
    // An unchanged dialog still ends with result 1; only the modified mark stays off.
    EXPECT_EQ (heard.results, std::vector<int> { 1 });
    EXPECT_FALSE (project.modified);

    // Notes with a line break, through Ok.
    screen->notes.setText ("Rack A\nRack B", false);
    screen->companyAddress.setText ("2 Quay\r\nHarbour Town", false);
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (project.note, "Rack A\nRack B");
    // Looks only for a line feed, so the check holds whether or not the carriage return is kept.
    EXPECT_TRUE (project.companyAddress.contains ("\n"));
    EXPECT_TRUE (project.modified);
}

TEST_F (XDocumentDataFixture, CancelWritesNothingAndTheNextShowingRefills)
{
    // The project serves as its own document here, which brings up both groups: 285 + 125 = 410.
    dialog->XsetupDialog (&project, &project);
    EXPECT_EQ (screen->getHeight(), 410);
    screen->author.setText ("Someone", false);
    screen->documentTitle.setText ("Stage plan", false);
    dialog->cancelButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results, std::vector<int> { 0 });
    EXPECT_TRUE (project.author.isEmpty());
    EXPECT_TRUE (project.documentTitle.isEmpty());
    EXPECT_FALSE (project.modified);

    // The same fields are used for each showing, so the abandoned text has to be overwritten from
    // the project, which is still empty.
    dialog->XsetupDialog (&project, &project);
    EXPECT_TRUE (screen->author.isEmpty());
    EXPECT_TRUE (screen->documentTitle.isEmpty());
}

TEST_F (XDocumentDataFixture, ACompanyChangeFromASchematicMarksBoth)
{
    // The control-logic schematic, a drawing of the project kept apart.
    XControlSchematicContainer drawing;
    auto* schematic = &drawing;
    // Starts unmodified, so that the mark found after Ok must come from the dialog.
    schematic->modified = false;

    dialog->XsetupDialog (&project, schematic);
    EXPECT_EQ (screen->getHeight(), 410);
    // The document group starts 10 below the project group, at 285 + 10 = 295, and its title field
    // 20 further down. Without the project group the same field sits at 10 + 20 = 30.
    EXPECT_EQ (screen->documentTitle.getY(), 295 + 20);

    screen->companyName.setText ("Kavrel Audio", false);
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (project.companyName, "Kavrel Audio");
    EXPECT_TRUE (project.modified);
    // The company name is stored in the project, yet the open document is marked as well, although
    // none of its own fields changed.
    EXPECT_TRUE (schematic->modified);

    // A document alone: its group moves to the top.
    dialog->XsetupDialog (nullptr, schematic);
    EXPECT_EQ (screen->getHeight(), 125);
    EXPECT_EQ (screen->documentTitle.getY(), 10 + 20);
    EXPECT_FALSE (screen->companyName.isVisible());
}

TEST_F (XDocumentDataFixture, FieldTextIsDarkOnItsLightBoxWhateverTheLookAndFeel)
{
    juce::LookAndFeel_V4 frameworkDark;
    juce::LookAndFeel_V4 frameworkLight (juce::LookAndFeel_V4::getLightColourScheme());
    juce::LookAndFeel_V3 older;

    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &frameworkDark, &frameworkLight, &older })
    {
        screen->setLookAndFeel (look);
        // The setup follows the change of look, so the text is put into the field while the look
        // under test is in force.
        dialog->XsetupDialog (&project, nullptr);
        auto& field = screen->companyName;
        ASSERT_GT (field.getWidth(), 100);
        const auto picture = field.createComponentSnapshot (field.getLocalBounds());

        // Four pixels from the right edge and halfway down, the short name is out of the way and
        // the plain box colour shows.
        EXPECT_EQ (picture.getPixelAt (field.getWidth() - 4, field.getHeight() / 2), XGUIConstant::C_dialogEditorBackgroundColour);

        // "Kavrel" is drawn near black.
        float darkest = 1.0f;

        // Letters are drawn with soft edges, so the darkest pixel of the left 80 columns is sought
        // rather than one at a fixed place. The search starts from 1.0, full brightness.
        for (int y = 0; y < field.getHeight(); ++y)
            for (int x = 0; x < 80; ++x)
                darkest = juce::jmin (darkest, picture.getPixelAt (x, y).getPerceivedBrightness());

        EXPECT_LT (darkest, 0.25f);
        // The looks are locals of this test, so the screen must let go of each before they are
        // destroyed.
        screen->setLookAndFeel (nullptr);
    }
}
