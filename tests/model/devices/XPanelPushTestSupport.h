#pragma once

#include "XDeviceTestSupport.h"

#include <base/images/XOstrevinPanelConfig.h>

#include <memory>

/** Names in the data folder other than the log. */
juce::StringArray XdataFolderFiles();

/** "<name> <permission bits in octal>" of every file in the data folder but
    the log ("1234temp_temp_X.xml 600"). */
juce::StringArray XdataFolderModes();

//==============================================================================
/** A page of kind Page that records the writer switches it was saved with
    (" <full><second><third>"), its compiles, and the permissions of every
    file in the data folder while it is being written; with fail set its
    compile fails with "failed page" in the message. */
template <class Page>
class XRecordingPanelPage : public Page
{
public:
    XRecordingPanelPage (XBaseObject* device, const char* name)
    {
        this->objectID = Page::C_objectID;
        this->owner = device;
        this->XobjectInitialize();
        this->compName = name;
    }

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override
    {
        writes.add (this->compName + juce::String (full ? " 1" : " 0") + (second ? "1" : "0") + (third ? "1" : "0"));
        modesWhileWritten.addArray (XdataFolderModes());
        return Page::XupdateXML (stream, full, second, third);
    }

    bool XcompilePanel (const XDeviceIDMap& a, const XDeviceIDMap& b, const XDeviceParameterMap& c,
                        const XDeviceDSPTypeMap& d, KavrelResultStatus& status, juce::String& message) override
    {
        ++compiles;

        if (fail)
        {
            message << "failed page\n";
            return false;
        }

        return Page::XcompilePanel (a, b, c, d, status, message);
    }

    juce::StringArray writes;
    juce::StringArray modesWhileWritten;
    int compiles = 0;
    bool fail = false;
};

/** Adds a control to page whose first binding is a generic protocol (kind 3)
    or Lua driver (kind 4) binding of id. */
void XaddProtocolControl (XBaseObject& page, int kind, juce::uint32 id);

/** Gives page three controls: Lua driver 4000001 twice, 4000007 once,
    generic protocol 960001 twice, and one control of a protocol that is no
    definition (960099). */
void XaddUsualControls (XBaseObject& page);

/** The configuration a load command carried as its first value, or null. */
XOstrevinPanelConfig* XconfigOf (const XFakePhysicalDevice::XRemoteCommand& command);

/** The panel buffer of config as text. */
juce::String XpanelTextOf (const XOstrevinPanelConfig& config);

/** The generic-protocol buffer of config as text. */
juce::String XprotocolTextOf (const XOstrevinPanelConfig& config);

/** The XML type of a framed file's text; 0 when it is none. */
int XxmlTypeOf (const juce::String& text);


//==============================================================================
/** A device of class Device named deviceName, made as the factory makes it
    and bound to box id of a kind (no Dante, identity name "Meeting room"),
    with the log captured, pages of kind Page at hand and the push's list and
    message. */
template <class Device, class Page>
struct XPanelPushRig
{
    XPanelPushRig (const char* deviceName, KavrelPhysicalDeviceClass kind, KavrelProxyClass proxy, juce::int64 id)
        : box (scope.seam.add (id))
    {
        box.physicalClass = kind;
        box.proxyClass = proxy;
        box.dante = false;
        box.name = "Meeting room";
        device = XmakeDevice<Device> (XDeviceFixture::genericModel, &box);
        device->compName = deviceName;
    }

    XRecordingPanelPage<Page>& addPage (const char* name)
    {
        auto* page = new XRecordingPanelPage<Page> (device.get(), name);
        device->XaddChild (page);
        return *page;
    }

    bool compile()                      { return run.run (*device); }
    bool push (bool skipDante = true)   { return device->XpushProjectToPhysicalDevice (devices, false, skipDante, message); }

    XDeviceScope scope;
    XLogCapture log;
    XFakePhysicalDevice& box;
    std::unique_ptr<Device> device;
    XDeviceCompileRun run;
    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
};
