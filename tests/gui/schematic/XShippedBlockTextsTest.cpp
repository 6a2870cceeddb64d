// The texts on the blocks of the shipped Brask1 design as a processor's
// schematic shows them, in each interface language: the labels beside the
// points and the cards' captions, every one whole at a readable size, in
// what the block paints from and in the picture.

#include "XWireTestSupport.h"
#include "../XClipCheck.h"
#include "../XScopedInterface.h"

#include <XScreenCapture.h>

#include <gui/schematic/XGUIDSPPhysicalIOCardComponent.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    struct XShippedBlockTextsTest : public XWireFixture,
                            public ::testing::WithParamInterface<int>
    {
        /** The shipped Brask1 design with the cards a new Brask1 is given
            (action trigger, one network logic and one network voltage
            point), shown; the view of its block of kind id. */
        XGUIConnectivityComponent* shippedBlock (KavrelObjectID id)
        {
            editor.reset();
            made.reset (XBaseObject::XcreateObject (130005, nullptr, nullptr));
            auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());

            if (schematic == nullptr || ! schematic->XloadContainerXMLFromResource ("Pelmor_Brask1_Schematic_xml"))
                return nullptr;

            schematic->XreplaceNetworkCardModuleToSchematic (65511, 33, 1);
            schematic->XreplaceNetworkCardModuleToSchematic (65509, 34, 1);
            schematic->XreplaceCardModuleToSchematic (65520, 32, 8);

            editor = std::make_unique<XBaseEditor> (schematic);
            editor->setBounds (0, 0, 1600, 900);
            editor->XinstantiateContainerGUIComponent();

            for (auto* child : schematic->children)
                if (child->objectID == id)
                    return dynamic_cast<XGUIConnectivityComponent*> (block (*child));

            return nullptr;
        }

        ~XShippedBlockTextsTest() override
        {
            editor.reset();
            made.reset();
        }

        std::unique_ptr<XBaseObject> made;
    };

    /** The rows of image whose pixels inside area stand out from the colour
        at its top-left corner: the height of the text drawn there. */
    int xinkHeight (const juce::Image& image, juce::Rectangle<int> area)
    {
        const auto ground = image.getPixelAt (area.getX(), area.getY());
        int top = -1, bottom = -1;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);

                if (std::abs (p.getBrightness() - ground.getBrightness()) > 0.35f)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }

        return top < 0 ? 0 : bottom - top + 1;
    }
}

TEST_P (XShippedBlockTextsTest, TheAudioOutputBlockShowsEveryPortLabelWhole)
{
    XScopedInterface chosen (GetParam());
    auto* output = shippedBlock (117);
    ASSERT_NE (output, nullptr);

    const auto labels = output->XgetDrawnTexts();
    ASSERT_EQ (labels.size(), 32u);
    EXPECT_EQ (labels.back().text, "Out 16");

    for (const auto& label : labels)
    {
        EXPECT_TRUE (label.XfitsWhole()) << label.text << " in " << label.box.toString() << " at " << label.font.getHeight()
                                         << " px: " << label.font.getStringWidthFloat (label.text) << " px wide";
        EXPECT_GE (label.font.getHeight(), XGUIConnectivityComponent::C_leastPortLabelHeight) << label.text;
    }

    // In the picture the figures of the last row stand as tall as that
    // height's capitals (about two thirds of it), not squeezed flat.
    const auto image = output->createComponentSnapshot (output->getLocalBounds(), false);
    XScreenCapture::XwriteBesideTestProgram (image.rescaled (image.getWidth() * 4, image.getHeight() * 4,
                                                             juce::Graphics::lowResamplingQuality),
                                             "port-labels-" + juce::String (GetParam()) + ".png");
    EXPECT_GE (xinkHeight (image, labels.back().box), 6);
}

// The captions name the card in large type; on the narrow cards of a new
// design they keep clear of the points' labels and break at their words
// rather than shrink to a size no one reads.
TEST_P (XShippedBlockTextsTest, TheCardsCaptionsReadWholeOnTheirCards)
{
    XScopedInterface chosen (GetParam());

    for (const auto id : { 65520, 65511, 65509 })
    {
        auto* card = dynamic_cast<XGUIDSPPhysicalIOCardComponent*> (shippedBlock ((KavrelObjectID) id));
        ASSERT_NE (card, nullptr) << id;
        const auto& caption = card->cardCaption;
        EXPECT_EQ (XClipCheck::faultsOf (*card, "card " + juce::String (id)).joinIntoString ("\n"), juce::String());
        EXPECT_GE (caption.getFont().getHeight(), 11.0f) << caption.getText();

        // Clear of the labels beside the points, inside the card.
        for (auto label : card->XgetDrawnTexts())
        {
            const int wide = juce::jmin (label.box.getWidth(), (int) std::ceil (label.font.getStringWidthFloat (label.text)));
            const auto ink = label.justification.testFlags (juce::Justification::right) ? label.box.removeFromRight (wide)
                                                                                         : label.box.removeFromLeft (wide);
            EXPECT_FALSE (caption.getBounds().intersects (ink)) << caption.getText() << " over " << label.text;
        }

        EXPECT_TRUE (card->getLocalBounds().contains (caption.getBounds())) << caption.getText();

        const auto image = card->createComponentSnapshot (card->getLocalBounds(), false);
        XScreenCapture::XwriteBesideTestProgram (image.rescaled (image.getWidth() * 4, image.getHeight() * 4,
                                                                 juce::Graphics::lowResamplingQuality),
                                                 "card-caption-" + juce::String (id) + "-" + juce::String (GetParam()) + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P (Languages, XShippedBlockTextsTest, ::testing::Values (0, 1, 2),
                          [] (const auto& p) { return std::string (p.param == 0 ? "English" : p.param == 1 ? "Simplified" : "Traditional"); });
