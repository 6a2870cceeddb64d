// Every toggle and momentary button of every shipped panel, module panels and
// third-party device panels alike, read from the bytes the program embeds and
// painted as an operated panel shows it: a toggle's two states paint apart, a
// momentary button shows its caption while held, and each caption stands
// whole in its button.

#include "XModulePanelTestSupport.h"

#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>
#include <gui/controls/XGUIControlButtonComponent.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <model/widgets/XControlButtonComponent.h>

namespace
{
    /** The view painted whole, covers included. */
    juce::Image shippedTogglesPaint (juce::Component& view)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, view.getWidth()), juce::jmax (1, view.getHeight()), true);
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        return image;
    }

    /** What one toggle of a panel shows wrongly; empty when nothing. */
    juce::StringArray shippedToggleFaults (const juce::XmlElement& element)
    {
        juce::StringArray faults;
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) element.getIntAttribute ("DEF_ID"), nullptr, nullptr));
        auto* button = dynamic_cast<XControlButtonComponent*> (made.get());

        if (button == nullptr || ! button->XloadXMLAttribute (const_cast<juce::XmlElement*> (&element)))
            return { "is not read as a button" };

        std::unique_ptr<XBaseObject> twin (XBaseObject::XcreateObject (button->guiObjectID, nullptr, button));
        auto* view = dynamic_cast<XGUIControlButtonComponent*> (twin.get());

        if (view == nullptr)
            return { "has no button view" };

        // Operated on the project's values, as a panel opened offline.
        view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
        view->XinstantiateGUIChildObject();
        view->XconnectOfflineDataValueMode();

        // A caption of one word ("Up", or "Open" changed to "Closed") takes a
        // few hundred pixels of a 30 px high button.
        constexpr int captionPixels = 40;

        if (XGUIControlButtonComponent::XisMomentaryType (view->buttonType))
        {
            // Held: pressed, at the value a press writes.
            view->pressed = true;
            button->displayRawValue = button->reverse ? view->minimum : view->maximum;
            const auto held = shippedTogglesPaint (*view);
            const auto offText = button->offText, onText = button->onText;
            button->offText = button->onText = {};
            const int differing = differingPixels (held, shippedTogglesPaint (*view));
            button->offText = offText;
            button->onText = onText;

            if (differing < captionPixels)
                faults.add ("shows no caption while held (" + juce::String (differing) + " pixels are its caption's)");
        }
        else
        {
            button->displayRawValue = view->minimum;
            const auto off = shippedTogglesPaint (*view);
            button->displayRawValue = view->maximum;
            const auto on = shippedTogglesPaint (*view);
            const int differing = differingPixels (off, on);

            if (differing < captionPixels)
                faults.add ("\"" + button->offText + "\" and \"" + button->onText + "\" look the same off and on ("
                            + juce::String (differing) + " of " + juce::String (off.getWidth() * off.getHeight()) + " pixels differ)");
        }

        for (const auto& caption : view->XgetDrawnTexts())
            if (! caption.XfitsWhole())
                faults.add ("\"" + caption.text + "\" is cut in " + caption.box.toString());

        twin.reset();
        return faults;
    }

    /** The toggles and momentary buttons (the kinds that show two states)
        among element and its children. */
    void shippedTogglesOf (const juce::XmlElement& element, std::vector<const juce::XmlElement*>& found)
    {
        const auto type = element.getIntAttribute ("BUTTON_TYPE");

        if (element.hasAttribute ("BUTTON_TYPE")
            && (XGUIControlButtonComponent::XisToggleType (type) || XGUIControlButtonComponent::XisMomentaryType (type)))
            found.push_back (&element);

        for (auto* child : element.getChildIterator())
            shippedTogglesOf (*child, found);
    }
}

TEST (XShippedToggles, EveryToggleOfEveryShippedPanelPaintsItsOffAndOnStatesApartAndEveryMomentaryButtonKeepsItsCaptionHeld)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // The captions are measured in the typeface the application draws with.
    XLookAndFeel look;
    look.XpickPerferredFonts();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    juce::StringArray faults;
    int files = 0, toggles = 0, momentary = 0;

    for (const auto* folder : { "panels", "thirdparty" })
    {
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (KAVREL_RESOURCE_DIR).getChildFile (folder), false, "*.xml"))
        {
            const auto name = entry.getFile().getFileName();
            int size = 0;
            const char* bytes = BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (name).toRawUTF8(), size);

            if (bytes == nullptr)
            {
                faults.add (name + ": not embedded");
                continue;
            }

            // The deliberately broken template is refused by the loaders' own tests.
            auto document = juce::XmlDocument::parse (juce::String::fromUTF8 (bytes, size));

            if (document == nullptr)
                continue;

            ++files;
            std::vector<const juce::XmlElement*> found;
            shippedTogglesOf (*document, found);

            for (const auto* element : found)
            {
                ++(XGUIControlButtonComponent::XisMomentaryType (element->getIntAttribute ("BUTTON_TYPE")) ? momentary : toggles);

                for (const auto& fault : shippedToggleFaults (*element))
                    faults.add (name + ": \"" + element->getStringAttribute ("NAME", element->getStringAttribute ("CTRL_DESC")) + "\" at "
                                + element->getStringAttribute ("X") + "," + element->getStringAttribute ("Y") + " " + fault);
            }
        }
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    EXPECT_GT (files, 250);
    EXPECT_GE (toggles, 560);
    EXPECT_GE (momentary, 24);
    EXPECT_EQ (faults.joinIntoString ("\n"), juce::String());
}
