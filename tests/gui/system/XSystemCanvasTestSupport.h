#pragma once

#include "XWireTestSupport.h"

#include <model/devices/XGenericDevice.h>
#include <model/system/XSystemComponent.h>

//==============================================================================
/** A project device whose mapping abilities the test chooses. */
class XSystemCanvasTestDevice : public XGenericDevice
{
public:
    XSystemCanvasTestDevice() : XGenericDevice (nullptr) {}

    bool XisSupportConfigMapping() override    { return configMapping; }
    bool XisSupportControlMapping() override   { return controlMapping; }
    juce::String XgetDevicePhysicalModelName() override     { return physicalModel; }
    int XgetNumIOPoints (int kind, int behaviour) override
    {
        return kind == XIOTYPE_NETWORK_AUDIO ? (behaviour == XIO_INPUT ? danteInputs : danteOutputs) : 0;
    }

    bool configMapping = false;
    bool controlMapping = false;
    juce::String physicalModel;
    int danteInputs = 0, danteOutputs = 0;
};

//==============================================================================
/** The wire fixture with the shipped system component catalogue, and the
    system canvas's blocks, devices, pictures and menus made in code. */
struct XSystemCanvasTest : public XWireFixture
{
    XSystemCanvasTest()
    {
        int size = 0;
        const char* shipped = BinaryData::getNamedResource ("KavrelSystemComponentConf_xml", size);
        EXPECT_TRUE (shipped != nullptr
                     && libraries.manager.systemComponentLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size)));
    }

    /** A system component of kind id at (x, y, w, h) on the sheet. */
    XSystemComponent& addComponent (KavrelObjectID id, int x, int y, int w = 100, int h = 80, int groups = 0)
    {
        auto* component = dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (id, &sheet, nullptr));
        EXPECT_NE (component, nullptr);

        if (groups > 0)
            component->numInGroups = component->numOutGroups = groups;

        component->XreConstructIOPointsFromDefinition();
        component->compX = x;
        component->compY = y;
        component->compWidth = w;
        component->compHeight = h;
        sheet.XaddChild (component);
        return *component;
    }

    /** A block of the catalogue's kind id with its catalogue points at
        (x, y, w, h) on the sheet; null when the catalogue has none. */
    XConnectivityComponent* addCatalogueBlock (KavrelObjectID id, int x, int y, int w, int h)
    {
        auto* made = XBaseObject::XcreateObject (id, &sheet, nullptr);
        auto* block = dynamic_cast<XConnectivityComponent*> (made);

        if (block == nullptr)
        {
            delete made;
            return nullptr;
        }

        block->compX = x;
        block->compY = y;
        block->compWidth = w;
        block->compHeight = h;
        block->XreConstructIOPointsFromDefinition();
        sheet.XaddChild (made);
        return block;
    }

    XSystemCanvasTestDevice& addDevice (int x, int y, int w = 160, int h = 120)
    {
        auto* device = new XSystemCanvasTestDevice();
        device->XobjectInitialize();
        device->guiObjectID = 400012;
        device->compName = "Rack 1";
        device->compX = x;
        device->compY = y;
        device->compWidth = w;
        device->compHeight = h;
        sheet.XaddChild (device);
        return *device;
    }

    /** What the block alone paints (no children), on a transparent image. */
    static juce::Image paintAlone (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paint (g);
        return image;
    }

    static int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;

        return n;
    }

    /** Pixels of reddish text (the brown lines) or of neutral text darker
        than the body (the grey lines) in area. */
    static int countText (const juce::Image& image, juce::Rectangle<int> area, bool brown)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                const int r = p.getRed(), g = p.getGreen(), b = p.getBlue();

                if (brown ? (r > g + 30 && r > b + 30) : (std::abs (r - g) < 6 && std::abs (r - b) < 6 && r < 0x98 && p.getAlpha() > 0))
                    ++n;
            }
        }

        return n;
    }

    /** Selects from alone (unless it is selected) and drops it on to. */
    bool connect (XGUIIO& from, XGUIIO& to)
    {
        if (! from.selected)
            editor->XguiIOSingleSelectRequestHandler (&from);

        return XdropWire (from, to);
    }

    static juce::Array<int> menuIds (juce::PopupMenu& menu)
    {
        juce::Array<int> ids;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.add (it.getItem().isSeparator ? -1 : it.getItem().itemID);

        return ids;
    }
};
