#include "XDeviceTestSupport.h"

#include <model/devices/XDanteDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/devices/XDevicePanelFile.h>

#include <base/core/XObjectFactory.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XSystemSetting.h>

using namespace XDeviceFixture;

namespace
{
    juce::StringArray danteDeviceKinds (const juce::Array<XIO*>& points)
    {
        juce::StringArray described;
        for (auto* point : points)
            described.add (juce::String (point->ioPointType));
        return described;
    }
}

//==============================================================================
TEST (XDanteDevice, PointsFollowTheDanteCounts)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (30);
    box.interfaces = 2;

    struct Case { bool bound; int interfaces, inputs, outputs; const char* in; const char* out; };
    const Case cases[] = {
        { false, -1, 8, 4, "2,2,2,2,2,2,2,2", "2,2,2,2" },
        { true, -1, 2, 1, "2,2,9,9", "2" },
        { false, 1, 0, 0, "9", "" },
    };

    for (const auto& c : cases)
    {
        auto device = XmakeDevice<XDanteDevice> (genericDante, c.bound ? &box : nullptr);
        device->XsetNumOfDanteInputOutput (c.interfaces, c.inputs, c.outputs);
        EXPECT_EQ (danteDeviceKinds (device->inputPoints).joinIntoString (","), juce::String (c.in));
        EXPECT_EQ (danteDeviceKinds (device->outputPoints).joinIntoString (","), juce::String (c.out));
    }
}

TEST (XDanteDevice, NewChannelCountsFromTheBoxRebuildThePoints)
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    XDeviceScope scope;
    auto& box = scope.seam.add (30);
    box.interfaces = 1;
    auto device = XmakeDevice<XDanteDevice> (genericDante, &box);
    XChangeCounter changes (*device);

    ASSERT_EQ (box.danteListeners.size(), 1);
    box.danteListeners[0]->XdeviceDanteNumberIOChangedHandler (3, 2);
    EXPECT_EQ (device->inputPoints.size(), 4);
    EXPECT_EQ (device->outputPoints.size(), 2);
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (XDanteDevice, OnlineOnlyWhenBoundToAnOnlineBox)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (30);

    // Neither configuration mapping nor its lack makes an unbound device online.
    for (auto kind : { genericDante, amp })
    {
        auto device = XmakeDevice<XDanteDevice> (kind);
        EXPECT_FALSE (device->XisOnline()) << kind;
        ASSERT_TRUE (device->XmapPhysicalDevice (30));
        EXPECT_TRUE (device->XisOnline()) << kind;
        box.proxyOnline = false;
        EXPECT_FALSE (device->XisOnline()) << kind;
        box.proxyOnline = true;
    }
}

TEST (XDanteDevice, SavesAndLoadsItsDeviceParameters)
{
    XDeviceScope scope;
    scope.seam.protocolParameters[genericProtocol] = 2;
    auto device = XmakeDevice<XDanteDevice> (amp);
    device->XsetNumOfDanteInputOutput (0, 2, 2);
    device->XsetControlDeviceID ("10.0.0.1");
    device->mappedDeviceID = -3;
    device->chOffsetDone = true;     // as on every device read from a file
    ASSERT_NE (device->XgetGenericControlDeviceParameter(), nullptr);
    device->genericControlParameter->XclearData();
    device->genericControlParameter->XaddDeviceAttr ((int) 7);
    device->genericControlParameter->XaddDeviceAttr (juce::String ("a<b"));

    const auto text = XsaveDevice (*device);
    EXPECT_TRUE (text.startsWith ("\n<DANTE_DEVICE DEF_ID=\"950001\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</DANTE_DEVICE>")) << text;
    EXPECT_GT (text.indexOf ("<DEV_ATTR"), text.lastIndexOf ("</DEVICE_IO_CARD>")) << text;

    auto loaded = XmakeDevice<XDanteDevice> (amp);
    auto element = XparseElement (text);
    ASSERT_TRUE (loaded->XloadXML (element.get()));
    EXPECT_EQ (loaded->mappedDeviceID, -3);
    EXPECT_EQ (loaded->controlDeviceIP, "10.0.0.1");
    EXPECT_EQ (loaded->inputPoints.size(), 2);
    EXPECT_EQ (XsaveDevice (*loaded), text);
}

TEST (XDanteDevice, GenericParameterIsRetriedUntilTheProtocolHasParameters)
{
    XDeviceScope scope;
    auto device = XmakeDevice<XDanteDevice> (amp);
    EXPECT_EQ (device->XgetGenericControlDeviceParameter(), nullptr);
    scope.seam.protocolParameters[genericProtocol] = 1;
    auto* made = device->XgetGenericControlDeviceParameter();
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (device->XgetGenericControlDeviceParameter(), made);

    // No protocol at all, or a Lua driver that is not installed: none.
    EXPECT_EQ (XmakeDevice<XDanteDevice> (genericDante)->XgetGenericControlDeviceParameter(), nullptr);
    EXPECT_EQ (XmakeDevice<XDanteDevice> (luaModel)->XgetGenericControlDeviceParameter(), nullptr);
}

TEST (XDanteDevice, PushRegistersTheControlProtocolForTheControlAddress)
{
    XDeviceScope scope;
    juce::Array<XPhysicalDevice*> loaded;

    struct Case { KavrelObjectID kind; const char* ip; bool accept; bool result; const char* registration; };
    const Case cases[] = {
        { amp, "", true, true, nullptr },                                   // no address: not operated
        { amp, "10.0.0.5", true, true, "generic 10.0.0.5 960001 -" },       // no device parameter: still registered
        { amp, "10.0.0.5", false, false, "generic 10.0.0.5 960001 -" },
        { luaModel, "10.0.0.6", true, true, nullptr },                      // driver not installed
        { genericDante, "10.0.0.7", true, true, nullptr },                  // no control mapping
    };

    for (const auto& c : cases)
    {
        scope.seam.registrations.clear();
        scope.seam.accept = c.accept;
        auto device = XmakeDevice<XDanteDevice> (c.kind);
        if (*c.ip != 0)
            device->XsetControlDeviceID (c.ip);

        juce::String message;
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (loaded, true, false, message), c.result) << c.kind;
        EXPECT_EQ (scope.seam.registrations.joinIntoString ("|"), juce::String (c.registration == nullptr ? "" : c.registration));
        EXPECT_EQ (message.isNotEmpty(), ! c.result);
    }
}

TEST (XDanteDevice, PanelFileNamesStayInsideThePanelFolder)
{
    XDeviceScope scope;
    XLogCapture log;     // its data folder holds the panel folder
    auto folder = XSystemSetting::C_Singleton.XgetDataFile ("ThirdPartyControlScreen");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto* name : { "../Settings.xml", "a/b.xml", "a\\b.xml", "..", "." })
    {
        EXPECT_FALSE (XDevicePanelFile::XisPlainFileName (name)) << name;
        EXPECT_EQ (XDevicePanelFile::XresolvePanelFile (name, "ctx"), juce::File());
    }

    EXPECT_TRUE (log.contains ("ctx: Panel file name refused: \"../Settings.xml\""));
    EXPECT_TRUE (XDevicePanelFile::XisPlainFileName ("panel.xml"));
    EXPECT_EQ (XDevicePanelFile::XresolvePanelFile ("panel.xml", "ctx"), folder.getChildFile ("panel.xml"));

    EXPECT_EQ (XmakeDevice<XDanteDevice> (evilChild)->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (log.contains ("XDanteDevice::XcreateDefaultChild: Panel file name refused"));
    EXPECT_EQ (XmakeDevice<XGenericDevice> (evilChild)->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (log.contains ("XGenericDevice::XcreateDefaultChild: Panel file name refused"));
}

TEST (XDanteDevice, MissingOrForeignPanelFilesGiveNoPages)
{
    XDeviceScope scope;
    XLogCapture log;
    auto folder = XSystemSetting::C_Singleton.XgetDataFile ("ThirdPartyControlScreen");
    ASSERT_TRUE (folder.createDirectory());

    const char* const contents[] = {
        nullptr,                                                                  // missing
        "<KAVREL><KAVREL_HEADER XML_TYPE=\"3\"/><PELMOR_PANEL/></KAVREL>",        // another file type
        "not xml",
    };

    for (const auto* content : contents)
    {
        auto file = folder.getChildFile ("panel.xml");
        file.deleteFile();
        if (content != nullptr)
        {
            ASSERT_TRUE (file.replaceWithText (content));
        }

        const int mark = log.text().length();
        auto generic = XmakeDevice<XGenericDevice> (panelChild);
        EXPECT_EQ (generic->XcreateDefaultChild(), nullptr);
        EXPECT_TRUE (generic->children.isEmpty());
        EXPECT_FALSE (log.text().substring (mark).contains ("XGenericDevice"));

        auto dante = XmakeDevice<XDanteDevice> (panelChild);
        EXPECT_EQ (dante->XcreateDefaultChild(), nullptr);
        EXPECT_TRUE (log.text().substring (mark).contains ("XDanteDevice::XcreateDefaultChild: Cannot locate panel config. Aborted!"));
    }

    // Models without a panel file: nothing, silently.
    const int mark = log.text().length();
    EXPECT_EQ (XmakeDevice<XDanteDevice> (amp)->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (XmakeDevice<XGenericDevice> (genericModel)->XcreateDefaultChild(), nullptr);
    EXPECT_FALSE (log.text().substring (mark).contains ("XcreateDefaultChild"));
}

TEST (XDanteDevice, FactoryMakesTheDeviceClassesOfTheModels)
{
    XDeviceScope scope;
    struct Case { KavrelObjectID id; const char* element; KavrelObjectID gui; };
    const Case cases[] = {
        { 701002, "DANTE_DEVICE", 400007 }, { 950001, "DANTE_DEVICE", 400007 },
        { 701004, "GENERIC_DEVICE", 400012 }, { 701005, "THIRD_PARTY_DEVICE", 400010 },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (c.id, nullptr, nullptr));
        ASSERT_NE (object, nullptr) << c.id;
        EXPECT_EQ (object->guiObjectID, c.gui);
        EXPECT_TRUE (XsaveDevice (*object).startsWith ("\n<" + juce::String (c.element) + " DEF_ID=")) << c.id;
    }
}
