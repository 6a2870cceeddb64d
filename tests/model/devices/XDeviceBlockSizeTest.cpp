#include "XDeviceTestSupport.h"

#include <model/devices/XDanteConnectionDetailDevice.h>
#include <model/devices/XDanteLuaDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/panels/XOstrevinMiniDevice.h>
#include <model/devices/panels/XOstrevinPCDevice.h>
#include <model/devices/panels/XOstrevinTouchDevice.h>
#include <model/devices/pelmor/XDravoDevice.h>
#include <model/devices/pelmor/XHalvercottDSPDevice.h>
#include <model/devices/pelmor/XPelmorControlDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/devices/pelmor/XPelmorZNBIODevice.h>

#include <memory>

namespace
{
    template <class Device>
    bool isA (XBaseObject* object)     { return dynamic_cast<Device*> (object) != nullptr; }

    /** One device kind of the factory and the block it gets on the system canvas. */
    struct XBlockCase
    {
        KavrelObjectID id;
        const char* className;
        bool (*isClass) (XBaseObject*);
        int width, height;
    };

    const XBlockCase blockCases[] = {
        { 701004, "XGenericDevice", &isA<XGenericDevice>, 250, 120 },
        { 701005, "X3rdPartyDevice", &isA<X3rdPartyDevice>, 250, 120 },
        { 701002, "XDanteDevice", &isA<XDanteDevice>, 250, 120 },
        { 702000, "XDanteConnectionDetailDevice", &isA<XDanteConnectionDetailDevice>, 250, 120 },
        { 4000001, "XDanteLuaDevice", &isA<XDanteLuaDevice>, 250, 120 },
        { 700070, "XOstrevinSMDevice", &isA<XOstrevinSMDevice>, 250, 120 },
        { 700000, "XOstrevinDSPDevice", &isA<XOstrevinDSPDevice>, 250, 120 },
        { 700110, "XOstrevinMiniDevice", &isA<XOstrevinMiniDevice>, 250, 120 },
        { 700100, "XOstrevinPCDevice", &isA<XOstrevinPCDevice>, 250, 120 },
        { 700104, "XOstrevinTouchDevice", &isA<XOstrevinTouchDevice>, 250, 120 },
        { 700700, "XPelmorDSPDevice", &isA<XPelmorDSPDevice>, 250, 120 },
        { 701023, "XPelmorZNBIODevice", &isA<XPelmorZNBIODevice>, 250, 120 },
        { 701003, "XPelmorControlDevice", &isA<XPelmorControlDevice>, 200, 300 },
        { 701021, "XDravoDevice", &isA<XDravoDevice>, 200, 300 },
        { 701026, "XZNBQuiloDevice", &isA<XZNBQuiloDevice>, 200, 300 },
        { 701500, "XHalvercottDSPDevice", &isA<XHalvercottDSPDevice>, 200, 300 },
    };

    std::unique_ptr<XSizableComponent> created (const XBlockCase& c)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (c.id, nullptr, nullptr));

        if (object == nullptr || ! c.isClass (object.get()) || dynamic_cast<XSizableComponent*> (object.get()) == nullptr)
        {
            ADD_FAILURE() << "id " << c.id << " does not make a " << c.className;
            return {};
        }

        return std::unique_ptr<XSizableComponent> (dynamic_cast<XSizableComponent*> (object.release()));
    }
}

//==============================================================================
TEST (XDeviceBlockSize, EveryNewDeviceHasTheBlockOfItsClass)
{
    XDeviceScope scope;

    for (const auto& c : blockCases)
    {
        SCOPED_TRACE (c.className);
        auto device = created (c);

        if (device == nullptr)
            continue;

        EXPECT_EQ (device->compWidth, c.width);
        EXPECT_EQ (device->compHeight, c.height);
        EXPECT_EQ (device->compX, 0);
        EXPECT_EQ (device->compY, 0);

        const auto saved = XsaveDevice (*device);
        EXPECT_TRUE (saved.contains (" WIDTH=\"" + juce::String (c.width) + "\" HEIGHT=\"" + juce::String (c.height) + "\""))
            << saved;
    }
}

TEST (XDeviceBlockSize, AReadDeviceTakesTheSizeOfItsElement)
{
    XDeviceScope scope;

    for (const auto& c : blockCases)
    {
        SCOPED_TRACE (c.className);

        // The element decides, not the class: a saved block keeps its size
        // and one saved without a size reads 0, as it did before.
        for (const auto* text : { "<D WIDTH=\"310\" HEIGHT=\"90\"/>", "<D/>" })
        {
            auto device = created (c);

            if (device == nullptr)
                break;

            const auto element = juce::parseXML (text);
            ASSERT_NE (element, nullptr);
            EXPECT_TRUE (device->XloadXMLAttribute (element.get()));
            EXPECT_EQ (device->compWidth, element->getIntAttribute ("WIDTH"));
            EXPECT_EQ (device->compHeight, element->getIntAttribute ("HEIGHT"));
        }
    }
}
