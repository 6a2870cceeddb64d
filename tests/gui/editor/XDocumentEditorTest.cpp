#include "XCanvasTestSupport.h"

#include "../XScriptedDialogPresenter.h"

#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/editor/XDocumentEditor.h>
#include <gui/windows/XSchedulerTableChoices.h>
#include <model/container/XProjectContainer.h>

namespace
{
    juce::MouseEvent xclickAt (juce::Component& c, int x, int y)
    {
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        const juce::Point<float> p ((float) x, (float) y);
        return { source, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 2, false };
    }

    bool xisGrey (juce::Colour c)
    {
        return c.getAlpha() == 255 && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() > 100 && c.getRed() < 160;
    }
}

struct XDocumentEditorFixture : public XCanvasFixture
{
    XDocumentEditorFixture()
    {
        projectObject.reset (XBaseObject::XcreateObject (130001, nullptr, nullptr));
        project = dynamic_cast<XProjectContainer*> (projectObject.get());
        project->compName = "Riverside Hall";
        project->author = "J. Ames";
        project->XsetContainerSize (1000, 700);
        document = std::make_unique<XDocumentEditor> (project);
        document->titleBlockShown = true;
        document->setBounds (0, 0, 1000, 700);
        document->XinstantiateContainerGUIComponent();
    }

    ~XDocumentEditorFixture() override
    {
        document.reset();
        XConsoleDocumentDataDialog::XdeleteInstance();
    }

    std::unique_ptr<XBaseObject> projectObject;
    XProjectContainer* project = nullptr;
    std::unique_ptr<XDocumentEditor> document;
};

TEST_F (XDocumentEditorFixture, TitleBlockSitsInTheCornerWithItsRules)
{
    EXPECT_EQ (XDocumentEditor::XgetTitleBlockArea (1000, 700), juce::Rectangle<int> (700, 500, 300, 200));
    auto image = document->createComponentSnapshot (document->getLocalBounds(), false);

    for (int y : { 700 - 80, 700 - 60, 700 - 40, 700 - 20 })
        EXPECT_TRUE (xisGrey (image.getPixelAt (850, y))) << "rule at " << y;

    EXPECT_EQ (image.getPixelAt (992, 700 - 70), juce::Colour (0xFFFFFFFFu));     // right of the values
    EXPECT_TRUE (xisGrey (image.getPixelAt (850, 505)));          // the header band
}

TEST_F (XDocumentEditorFixture, DoubleClickOpensTheDialogOnlyInsideTheBlock)
{
    XScriptedDialogPresenter presenter;
    document->mouseDoubleClick (xclickAt (*document, 700, 650));
    EXPECT_TRUE (presenter.dialogs.empty());

    document->XsetEditingState (false);
    document->mouseDoubleClick (xclickAt (*document, 701, 650));
    EXPECT_TRUE (presenter.dialogs.empty());

    document->XsetEditingState (true);
    document->mouseDoubleClick (xclickAt (*document, 701, 650));
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].content, XConsoleDocumentDataDialog::XgetInstance());
    EXPECT_TRUE (XModalDialog::C_callbackListener.contains (document.get()));

    // Another dialog's end is not this editor's; its own ends the registration.
    XModalDialog::XdialogExitCallback (0, 7);
    EXPECT_TRUE (XModalDialog::C_callbackListener.contains (document.get()));
    auto& screen = *XConsoleDocumentDataDialog::C_documentScreen;
    screen.documentTitle.setText ("Stage plan");
    screen.XacceptScreen();
    presenter.XendLastDialog (1);
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (document.get()));
    EXPECT_EQ (project->documentTitle, "Stage plan");
}

TEST_F (XDocumentEditorFixture, EmptyCompanyShowsTheProjectNameAndSnapshotIsAPage)
{
    juce::Image first (juce::Image::ARGB, 1000, 700, true);
    juce::Graphics g (first);
    document->paintEntireComponent (g, false);
    EXPECT_EQ (project->companyName, juce::String());

    // The project's name is drawn centred on the first line: dark pixels there.
    int dark = 0;

    for (int x = 705; x < 995; ++x)
        for (int y = 522; y < 545; ++y)
            dark += first.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;

    EXPECT_GT (dark, 20);

    document->snapshot = true;
    auto page = document->createComponentSnapshot (document->getLocalBounds(), false);
    EXPECT_EQ (page.getPixelAt (300, 300), juce::Colour (0xFFFFFFFFu));
    EXPECT_TRUE (xisGrey (page.getPixelAt (1, 300)));
}

TEST (XEditorStatics, SchedulerChoiceLists)
{
    using C = XSchedulerTableChoices;
    const struct { const juce::String* texts; const int* ids; int count; const char* first; int firstID; } rows[] =
    {
        { C::C_yearList, C::C_yearID, C::C_yearCount, "2015", 2015 },
        { C::C_monthList, C::C_monthID, C::C_monthCount, "Jan", 1 },
        { C::C_dayList, C::C_dayID, C::C_dayCount, "1", 1 },
        { C::C_hourList, C::C_hourID, C::C_hourCount, "00", 1 },
        { C::C_minList, C::C_minID, C::C_minCount, "00", 1 },
    };

    EXPECT_EQ (std::vector<int> ({ C::C_yearCount, C::C_monthCount, C::C_dayCount, C::C_hourCount, C::C_minCount, C::C_recurringCount }),
               std::vector<int> ({ 51, 13, 32, 25, 61, 5 }));

    for (const auto& row : rows)
    {
        EXPECT_EQ (row.texts[0], row.first);
        EXPECT_EQ (row.ids[0], row.firstID);
        EXPECT_EQ (row.texts[row.count - 1], "N/A");
        EXPECT_EQ (row.ids[row.count - 1], 9999);
    }

    EXPECT_EQ (C::C_yearList[49], "2064");
    EXPECT_EQ (C::C_hourList[23], "23");
    EXPECT_EQ (C::C_hourID[23], 24);
    EXPECT_EQ (C::C_minID[59], 60);
    EXPECT_EQ (C::C_recurringList[4], "Yearly");
    EXPECT_EQ (C::C_recurringID[4], 5);
}
