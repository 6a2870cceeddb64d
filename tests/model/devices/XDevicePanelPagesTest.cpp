#include "XDeviceTestSupport.h"

#include <model/devices/XDanteDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/devices/XDevicePanelFile.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/core/XObjectFactory.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>

using namespace XDeviceFixture;

namespace
{
    /** A panel page that refuses an element carrying FAIL="TRUE". */
    class XFixturePage : public XControlPanelContainer
    {
    public:
        bool XloadXML (juce::XmlElement* element) override
        {
            return ! element->getBoolAttribute ("FAIL") && XControlPanelContainer::XloadXML (element);
        }

        bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override
        {
            return XXMLUtility::XappendText (stream, "\n<PELMOR_PANEL")
                && XControlPanelContainer::XupdateXML (stream, full, second, third)
                && XXMLUtility::XappendText (stream, "\n</PELMOR_PANEL>");
        }
    };

    /** Stands the fixture page in for the page class of the panel pages while
        it lives. */
    struct XFixturePageScope
    {
        XScopedFactoryClass page { "XPelmorControlPanelContainer",
                                   [] (const XObjectExtra&) -> XBaseObject* { return new XFixturePage(); } };
    };

    juce::String panelFile (std::initializer_list<const char*> pages)
    {
        juce::String text ("<KAVREL><KAVREL_HEADER XML_TYPE=\"4\"/>");
        for (const auto* page : pages)
            text << page;
        return text + "</KAVREL>";
    }
}

//==============================================================================
TEST (XDevicePanelPages, PagesOfThePanelFileBecomeChildrenUpToTheFirstFailure)
{
    XDeviceScope scope;
    XLogCapture log;
    XFixturePageScope pages;
    auto folder = XSystemSetting::C_Singleton.XgetDataFile ("ThirdPartyControlScreen");
    ASSERT_TRUE (folder.createDirectory());
    auto file = folder.getChildFile ("panel.xml");

    struct Case { juce::String content; int pages; bool result; const char* logged; };
    const Case cases[] = {
        { panelFile ({ "<PELMOR_PANEL NAME=\"One\"/>", "<other/>", "<pelmor_panel NAME=\"Two\"/>" }), 2, true, nullptr },
        { panelFile ({ "<PELMOR_PANEL NAME=\"One\"/>", "<PELMOR_PANEL FAIL=\"TRUE\"/>", "<PELMOR_PANEL NAME=\"Three\"/>" }),
          1, false, "Error loading panel. Aborted!" },
        { panelFile ({}), 0, false, nullptr },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithText (c.content));

        for (int kind = 0; kind < 2; ++kind)
        {
            std::unique_ptr<XPelmorBaseDevice> device;
            if (kind == 0)
                device = XmakeDevice<XGenericDevice> (panelChild);
            else
                device = XmakeDevice<XDanteDevice> (panelChild);

            const int mark = log.text().length();
            auto* last = device->XcreateDefaultChild();
            EXPECT_EQ (device->children.size(), c.pages) << kind << c.content;
            EXPECT_EQ (last != nullptr, c.result) << kind << c.content;

            if (c.result)
            {
                EXPECT_EQ (last, device->children.getLast());
                EXPECT_EQ (last->owner, device.get());
                EXPECT_EQ (last->guiObjectID, 9999999);
            }

            const auto logged = log.text().substring (mark);
            EXPECT_EQ (logged.contains (kind == 0 ? "XGenericDevice::XcreateDefaultChild: Error loading panel. Aborted!"
                                                  : "XDanteDevice::XcreateDefaultChild: Error loading panel. Aborted!"),
                       c.logged != nullptr);
        }
    }
}

TEST (XDevicePanelPages, PagesAreSavedAndReadWithTheDevice)
{
    XDeviceScope scope;
    XLogCapture log;
    XFixturePageScope pages;
    auto folder = XSystemSetting::C_Singleton.XgetDataFile ("ThirdPartyControlScreen");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("panel.xml").replaceWithText (panelFile ({ "<PELMOR_PANEL NAME=\"One\"/>" })));

    auto device = XmakeDevice<XDanteDevice> (panelChild);
    device->chOffsetDone = true;
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    const auto text = XsaveDevice (*device);
    EXPECT_TRUE (text.contains ("<PELMOR_PANEL")) << text;

    auto loaded = XmakeDevice<XDanteDevice> (panelChild);
    auto element = XparseElement (text);
    ASSERT_TRUE (loaded->XloadXML (element.get()));
    EXPECT_EQ (loaded->children.size(), 1);
    EXPECT_EQ (XsaveDevice (*loaded), text);
}

namespace
{
    /** Stands in for the operate-mode display; keeps the page it was made for. */
    struct XFixtureDisplay : public XBaseObject
    {
        const XBaseObject* page = nullptr;
    };
}

TEST (XDevicePanelPages, DisplaysFollowTheDisplayOrderUpToTheFirstGap)
{
    XDeviceScope scope;
    XFixturePageScope pages;
    const XScopedFactoryClass displayStub ("XControlDisplay", [] (const XObjectExtra& page) -> XBaseObject*
    {
        auto* display = new XFixtureDisplay();
        display->page = page.XgetObject();
        return display;
    });

    auto device = XmakeDevice<XDanteDevice> (genericDante);
    const char* const names[] = { "Zero", "One", "Three", "One again" };
    const int orders[] = { 0, 1, 3, 1 };

    for (int i = 0; i < 4; ++i)
    {
        auto* page = XBaseObject::XcreateObject (XDevicePanelFile::C_pageObjectID, device.get(), nullptr);
        ASSERT_NE (page, nullptr);
        dynamic_cast<XNamedComponent&> (*page).XsetName (names[i]);
        device->XaddChild (page);
    }

    for (int i = 0; i < 4; ++i)
        device->children[i]->displayOrder = orders[i];

    XBaseObject parent;
    juce::Array<XBaseObject*> displays;
    juce::StringArray shown;
    EXPECT_TRUE (device->XcreateObjectControlPanel (&parent, displays, shown));
    EXPECT_EQ (shown, juce::StringArray ({ "Zero", "One" }));
    ASSERT_EQ (displays.size(), 2);
    EXPECT_EQ (static_cast<XFixtureDisplay*> (displays[1])->page, device->children[1]);
    EXPECT_EQ (displays[0]->owner, &parent);

    for (auto* display : displays)
        delete display;

    // The generic device never shows its pages in operate mode.
    auto generic = XmakeDevice<XGenericDevice> (genericModel);
    EXPECT_TRUE (generic->XcreateObjectControlPanel (&parent, displays, shown));
}
