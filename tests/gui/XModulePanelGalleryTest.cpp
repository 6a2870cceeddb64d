// Every expanded module panel painted as the module window shows it, for one
// and for four channels, into "panel-gallery" beside the test program: one PNG
// per panel and count, to be looked at. The test itself checks what a picture
// cannot hide: every control and label of the expanded page has its view, at
// the model's place, inside the page, and paints something other than the
// page's background.

#include "XControlWindowTestSupport.h"
#include "XScopedManagerLibraries.h"
#include "../model/panel/XModulePanelCatalogue.h"

#include <gui/twins/XGUIComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/widgets/XControlGraphComponent.h>

namespace
{
    using namespace XModulePanelCatalogue;

    struct XGalleryScope
    {
        XGalleryScope()
        {
            juce::String luaErrors;
            loaded = XDefinitionLibraryManager::XloadLibraries (luaErrors);
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
        }

        ~XGalleryScope()
        {
            XGUIConstant::XreleaseConstant();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedObjectFactory factory;
        XScopedManagerLibraries libraries;
        bool loaded = false;
    };

    /** Whether area of the picture holds a pixel that differs from background.
        The pixels are read through one view of the picture: a view per pixel
        (Image::getPixelAt) made the scans of the 400 pictures a good part of
        the test's time. */
    bool galleryPaintsSomething (const juce::Image::BitmapData& pixels, juce::Rectangle<int> area, juce::Colour background)
    {
        area = area.getIntersection ({ pixels.width, pixels.height });

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixels.getPixelColour (x, y) != background)
                    return true;

        return false;
    }
}

TEST (XModulePanelGallery, EveryPanelPaintsEachOfItsControlsForOneAndFourChannels)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("panel-gallery");
    ASSERT_TRUE (folder.createDirectory());
    const auto kinds = catalogueKinds();
    juce::StringArray faults;
    int pictures = 0;

    for (const auto& name : panelNames (kinds))
    {
        const auto members = membersOf (name, kinds);

        if (members.empty())
            continue;

        for (const int channels : { 1, 4 })
        {
            Modules modules (members, channels, bandsOf (name));
            auto page = std::unique_ptr<XExpandableControlPanelContainer> (dynamic_cast<XExpandableControlPanelContainer*> (
                XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr)));
            const auto resource = XExpandableControlPanelContainer::C_templatePrefix + name + XExpandableControlPanelContainer::C_templateSuffix;

            if (page == nullptr || ! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
            {
                faults.add (name + ": no panel");
                break;
            }

            expandFor (*page, modules.handed);
            std::unique_ptr<XControlDisplay> display (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));

            if (display == nullptr)
            {
                faults.add (name + ": no display");
                break;
            }

            display->setBounds (0, 0, page->containerWidth, page->containerHeight);
            display->XinstantiateContainerGUIComponent();
            const auto image = display->createComponentSnapshot (display->getLocalBounds(), false);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            const auto background = pixels.getPixelColour (1, 1);

            for (auto* child : page->children)
            {
                auto* placed = dynamic_cast<XSizableComponent*> (child);
                auto* twin = dynamic_cast<juce::Component*> (display->XgetTwinOf (child->componentID));
                const auto what = name + " (" + juce::String (channels) + "): " + describe (*child) + " ";

                if (twin == nullptr)
                {
                    faults.add (what + "has no view");
                    continue;
                }

                const juce::Rectangle<int> area (placed->compX, placed->compY, placed->compWidth, placed->compHeight);

                if (twin->getBounds() != area)
                    faults.add (what + "is drawn at " + twin->getBounds().toString() + ", not " + area.toString());

                if (! display->getLocalBounds().contains (area))
                    faults.add (what + "lies outside the page");

                if (! galleryPaintsSomething (pixels, area, background))
                    faults.add (what + "paints nothing");
            }

            auto file = folder.getChildFile (name + "_" + juce::String (channels) + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);

            if (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out))
                ++pictures;
        }
    }

    EXPECT_GT (pictures, 400);
    EXPECT_EQ (faults.joinIntoString ("\n"), juce::String());
}

TEST (XModulePanelGallery, TheEqualizersGraphFollowsTheBandGainSetOnItsFader)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    Modules modules (membersOf ("PEQ____0", catalogueKinds()), 1, 1);
    ASSERT_FALSE (modules.handed.isEmpty());
    auto page = std::unique_ptr<XExpandableControlPanelContainer> (dynamic_cast<XExpandableControlPanelContainer*> (
        XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr)));
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("Kavrel_PEQ____0_xml"));
    expandFor (*page, modules.handed);

    XControlGraphComponent* graph = nullptr;
    XControlBaseComponent* fader = nullptr;

    for (auto* child : page->children)
    {
        if (auto* found = dynamic_cast<XControlGraphComponent*> (child))
            graph = found;
        else if (auto* control = dynamic_cast<XControlBaseComponent*> (child);
                 control != nullptr && fader == nullptr && ! control->parameterIDs.isEmpty())
            if (auto* binding = dynamic_cast<XDSPKavrelParameterID*> (control->parameterIDs.getFirst());
                binding != nullptr && binding->XgetDSPParamID() == 0 && binding->XgetDSPAuxID() == 0)
                fader = control;
    }

    ASSERT_NE (graph, nullptr);
    ASSERT_NE (fader, nullptr);

    std::unique_ptr<XControlDisplay> display (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
    ASSERT_NE (display, nullptr);
    display->setBounds (0, 0, page->containerWidth, page->containerHeight);
    display->XinstantiateContainerGUIComponent();
    auto* view = dynamic_cast<juce::Component*> (display->XgetTwinOf (graph->componentID));
    ASSERT_NE (view, nullptr);
    const auto flat = view->createComponentSnapshot (view->getLocalBounds(), false);

    // Band 1's gain to 12.0 dB on its control, as a user sets it offline.
    fader->XupdateNetworkDSPValue (120);
    EXPECT_EQ (graph->XgetGraphRole (0, 0).bands.at (0).value, 120);
    const auto raised = view->createComponentSnapshot (view->getLocalBounds(), false);

    // The curve left the 0 dB line: the plot is painted otherwise.
    const juce::Image::BitmapData before (flat, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData after (raised, juce::Image::BitmapData::readOnly);
    int changed = 0;

    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if (before.getPixelColour (x, y) != after.getPixelColour (x, y))
                ++changed;

    EXPECT_GT (changed, 100);

    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("panel-gallery")
                    .getChildFile ("PEQ____0_band_gain.png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (raised, out));
}
