#include "XPanelPushTestSupport.h"

#include <model/devices/panels/XOstrevinMiniDevice.h>
#include <model/devices/panels/XOstrevinPCDevice.h>
#include <model/devices/panels/XOstrevinTouchDevice.h>
#include <model/panel/XControlPanelPages.h>

#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>

#include <functional>
#include <utility>

using namespace XDeviceFixture;

namespace
{
    /** A page of kind Page that remembers the writer flags it was saved with
        and its compiles. */
    template <class Page>
    class XRecordingPage : public Page
    {
    public:
        XRecordingPage (KavrelObjectID id, juce::StringArray& writes, juce::StringArray& compiles, const char* name)
            : writeLog (writes), compileLog (compiles)
        {
            this->objectID = id;
            this->XobjectInitialize();
            this->compName = name;
        }

        bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override
        {
            writeLog.add (this->compName + juce::String (full ? " 1" : " 0") + (second ? "1" : "0") + (third ? "1" : "0"));
            return Page::XupdateXML (stream, full, second, third);
        }

        bool XcompilePanel (const XDeviceIDMap& a, const XDeviceIDMap& b, const XDeviceParameterMap& c,
                            const XDeviceDSPTypeMap& d, KavrelResultStatus& status, juce::String& message) override
        {
            compileLog.add (this->compName);
            return Page::XcompilePanel (a, b, c, d, status, message);
        }

    private:
        juce::StringArray& writeLog;
        juce::StringArray& compileLog;
    };

    //==============================================================================
    /** What the tests need to know of each panel kind. */
    struct XPanelKind
    {
        const char* name;
        /** Constructed only, as the factory's constructor leaves it. */
        std::function<std::unique_ptr<XOstrevinPanelDevice>()> construct;
        /** Made and initialised as the factory does, named "Panel". */
        std::function<std::unique_ptr<XOstrevinPanelDevice> (XPhysicalDevice*)> make;
        /** Adds a recording page of the device's kind. */
        std::function<XBaseObject* (XOstrevinPanelDevice&, juce::StringArray&, juce::StringArray&, const char*)> addPage;
        KavrelPhysicalDeviceClass physicalClass;
        KavrelProxyClass proxyClass;
        const char* element;
        const char* pageElement;
        const char* designFile;
        int xmlType;
        const char* pageFlags;          ///< the recorded flags of a page in the design file
        int command, values;
        int refusedRow, saveFailedRow;
        const char* saveLogName;
        bool keepsImageListAfterPush;
    };

    template <class Device, class Page>
    XPanelKind panelKind (const char* name, KavrelObjectID pageID, KavrelPhysicalDeviceClass physicalClass,
                          KavrelProxyClass proxyClass, const char* element, const char* pageElement,
                          const char* designFile, int xmlType, const char* pageFlags, int command, int values,
                          int refusedRow, int saveFailedRow, const char* saveLogName, bool keepsImageList)
    {
        return { name,
                 [] () -> std::unique_ptr<XOstrevinPanelDevice> { return std::make_unique<Device> (nullptr); },
                 [] (XPhysicalDevice* box) -> std::unique_ptr<XOstrevinPanelDevice>
                 {
                     auto device = XmakeDevice<Device> (genericModel, box);
                     device->compName = "Panel";
                     return device;
                 },
                 [pageID] (XOstrevinPanelDevice& device, juce::StringArray& writes, juce::StringArray& compiles,
                           const char* pageName) -> XBaseObject*
                 {
                     auto* page = new XRecordingPage<Page> (pageID, writes, compiles, pageName);
                     device.XaddChild (page);
                     return page;
                 },
                 physicalClass, proxyClass, element, pageElement, designFile, xmlType, pageFlags, command, values,
                 refusedRow, saveFailedRow, saveLogName, keepsImageList };
    }

    const std::vector<XPanelKind>& panelKinds()
    {
        using K = KavrelPhysicalDeviceClass;
        using P = KavrelProxyClass;

        static const std::vector<XPanelKind> kinds {
            panelKind<XOstrevinMiniDevice, XControlPanelMiniContainer> (
                "mini", 130008, K::ostrevinMini, P::ostrevinMini, "QEVPANEL_MINI_DEVICE", "MINI_PANEL",
                "PanelSchematic.xml", 6, " 000", 18, 4, 67, 70, "XOstrevinMiniDevice::XsaveMiniPanelDeviceXML", false),
            panelKind<XOstrevinPCDevice, XControlPanelPCContainer> (
                "pc", 130007, K::ostrevinPC, P::ostrevinPC, "QEVPANEL_PC_DEVICE", "PC_PANEL",
                "PCPanelDevice.xml", 3, " 001", 17, 3, 75, 74, "XOstrevinPCDevice::XsavePCDeviceXML", true),
            panelKind<XOstrevinTouchDevice, XControlPanelTouchContainer> (
                "touch", 130013, K::ostrevinTouch, P::ostrevinTouch, "QEVPANEL_TOUCH_DEVICE", "TOUCH_PANEL",
                "PanelDevice.xml", 3, " 011", 17, 3, 75, 74, "XOstrevinTouchDevice::XsaveTouchDeviceXML", false),
        };

        return kinds;
    }

    /** The first and second image of any panel device, as raw pointers. */
    std::pair<void*, void*> imagesOf (XOstrevinPanelDevice& device)
    {
        if (auto* mini = dynamic_cast<XOstrevinMiniDevice*> (&device))
            return { mini->miniPanelConfig.get(), mini->panelDesign.get() };

        auto& panel = dynamic_cast<XOstrevinPanelConfigDevice&> (device);
        return { panel.panelConfig.get(), panel.panelImageList.get() };
    }

    /** Gives the device images of its kind, as a compile or push would. */
    void giveImages (XOstrevinPanelDevice& device)
    {
        if (auto* mini = dynamic_cast<XOstrevinMiniDevice*> (&device))
        {
            mini->miniPanelConfig = new XOstrevinMiniPanelConfig();
            mini->panelDesign = new XDSPKavrelSchematic();
            return;
        }

        auto& panel = dynamic_cast<XOstrevinPanelConfigDevice&> (device);
        panel.panelConfig = new XOstrevinPanelConfig();
        panel.panelImageList = new XOstrevinPanelImageConfig();
    }

    XFakePhysicalDevice& ostrevinPanelDeviceAddBox (XRecordingDeviceSeam& seam, const XPanelKind& kind, juce::int64 id = 1234)
    {
        auto& box = seam.add (id);
        box.physicalClass = kind.physicalClass;
        box.proxyClass = kind.proxyClass;
        box.dante = false;
        box.name = "Panel at the door";
        return box;
    }

    /** A device of a kind bound to a box of its kind, with the log captured
        and the push's list and message at hand. */
    struct XPanelRig
    {
        explicit XPanelRig (const XPanelKind& kind, juce::int64 id = 1234)
            : box (ostrevinPanelDeviceAddBox (scope.seam, kind, id)), device (kind.make (&box))
        {
        }

        bool compile()                  { return compileRun.run (*device); }
        bool push()                     { return push (message); }
        bool push (juce::String& text)  { return device->XpushProjectToPhysicalDevice (devices, false, true, text); }

        XDeviceScope scope;
        XLogCapture log;
        XFakePhysicalDevice& box;
        std::unique_ptr<XOstrevinPanelDevice> device;
        XDeviceCompileRun compileRun;
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
    };

    /** The design bytes a command carried, from its second (mini) or first
        (PC, touch) value. */
    juce::MemoryBlock ostrevinPanelDeviceDesignOf (const XFakePhysicalDevice::XRemoteCommand& command)
    {
        if (auto* design = dynamic_cast<XDSPKavrelSchematic*> (command.values[1].getObject()))
            return { design->XgetBuffer(), design->XgetBufferSize() };

        if (auto* config = dynamic_cast<XOstrevinPanelConfig*> (command.values[0].getObject()))
            return { config->XgetPanelConfig(), config->XgetPanelConfigSize() };

        return {};
    }

    const juce::String ostrevinPanelDeviceNotBound ("<12>Panel<15>\n");
}

//==============================================================================
TEST (XOstrevinPanelDevice, FamilyDefaultsAndElement)
{
    for (const auto& kind : panelKinds())
    {
        SCOPED_TRACE (kind.name);
        XDeviceScope scope;
        const auto constructed = kind.construct();
        EXPECT_EQ (constructed->compWidth, 250);
        EXPECT_EQ (constructed->compHeight, 120);

        auto device = kind.make (nullptr);
        EXPECT_EQ (imagesOf (*device), std::make_pair ((void*) nullptr, (void*) nullptr));
        EXPECT_TRUE (device->XisAllowedTag (kind.pageElement));

        for (auto* other : { "MINI_PANEL", "PC_PANEL", "TOUCH_PANEL", "WEB_PANEL", "COMPONENT" })
        {
            if (juce::String (other) != kind.pageElement)
            {
                EXPECT_FALSE (device->XisAllowedTag (other)) << other;
            }
        }

        auto status = XRESULT_ERROR;
        juce::String message ("kept");
        EXPECT_TRUE (device->XvalidateDeviceForSave (status, message));
        EXPECT_EQ (status, XRESULT_OK);
        EXPECT_EQ (message, "kept");

        juce::StringArray writes, compiles;
        kind.addPage (*device, writes, compiles, "Front");
        const auto saved = XsaveDevice (*device);
        EXPECT_TRUE (saved.startsWith ("\n<" + juce::String (kind.element) + " ")) << saved;
        EXPECT_TRUE (saved.endsWith ("\n</" + juce::String (kind.element) + ">")) << saved;
        EXPECT_TRUE (saved.contains ("<" + juce::String (kind.pageElement))) << saved;
        EXPECT_EQ (writes, juce::StringArray ("Front 100"));
    }
}

TEST (XOstrevinPanelDevice, AnUnboundDeviceIsNotSelectedAndItsPushSaysSoOnce)
{
    for (const auto& kind : panelKinds())
    {
        for (const bool otherBox : { false, true })
        {
            SCOPED_TRACE (juce::String (kind.name) + (otherBox ? " bound to another kind" : " unbound"));
            XDeviceScope scope;
            auto& box = scope.seam.add (77);
            box.physicalClass = KavrelPhysicalDeviceClass::ostrevinDSP;
            auto device = kind.make (otherBox ? &box : nullptr);
            giveImages (*device);
            const auto before = imagesOf (*device);

            XDeviceCompileRun compile;
            compile.selected = true;
            compile.targetName = "unchanged";
            EXPECT_TRUE (compile.run (*device));
            EXPECT_FALSE (compile.selected);
            EXPECT_EQ (compile.status, XRESULT_WARNING);
            EXPECT_TRUE (compile.message.isEmpty());
            EXPECT_EQ (compile.targetName, "unchanged");
            EXPECT_EQ (imagesOf (*device), before);

            if (otherBox)
                continue;

            juce::Array<XPhysicalDevice*> devices;
            juce::String message;
            EXPECT_FALSE (device->XpushProjectToPhysicalDevice (devices, false, true, message));
            EXPECT_EQ (message, ostrevinPanelDeviceNotBound);
            EXPECT_TRUE (devices.isEmpty());

            // The mini push drops its images on every path; the others keep
            // them when there is nothing to push to.
            const bool mini = juce::String (kind.name) == "mini";
            EXPECT_EQ (imagesOf (*device), mini ? std::make_pair ((void*) nullptr, (void*) nullptr) : before);
        }
    }
}

TEST (XOstrevinPanelDevice, APushWithoutACompileCannotObtainCompiledData)
{
    for (const auto& kind : panelKinds())
    {
        SCOPED_TRACE (kind.name);
        XPanelRig rig (kind);
        juce::StringArray writes, compiles;
        kind.addPage (*rig.device, writes, compiles, "Front");

        EXPECT_FALSE (rig.push());
        EXPECT_EQ (rig.message, "<68>Panel\n");
        EXPECT_TRUE (rig.devices.isEmpty());
        EXPECT_TRUE (rig.box.commands.empty());
        EXPECT_EQ (rig.box.readyStatus, XDEVICE_READY);

        // The PC and touch pushes write the design before they find the
        // picture list missing; the mini push looks first.
        EXPECT_EQ (writes.size(), juce::String (kind.name) == "mini" ? 0 : 1);
        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
    }
}

TEST (XOstrevinPanelDevice, CompileThenPushQueuesOneLoadWithTheDesign)
{
    for (const auto& kind : panelKinds())
    {
        SCOPED_TRACE (kind.name);
        XPanelRig rig (kind);
        auto& box = rig.box;
        juce::StringArray writes, compiles;
        kind.addPage (*rig.device, writes, compiles, "Front");
        kind.addPage (*rig.device, writes, compiles, "Back");
        rig.device->modified = true;

        const auto& compile = rig.compileRun;
        ASSERT_TRUE (rig.compile()) << compile.message;
        EXPECT_TRUE (compile.selected);
        EXPECT_EQ (compile.targetName, "Panel at the door");
        EXPECT_TRUE (compile.targetOnline);
        EXPECT_EQ (compile.modified, XNETLIST_NOT_COMPARED);
        EXPECT_EQ (compile.status, XRESULT_OK);
        EXPECT_TRUE (compile.message.isEmpty()) << compile.message;

        ASSERT_TRUE (rig.push()) << rig.message;
        EXPECT_TRUE (rig.message.isEmpty()) << rig.message;
        EXPECT_EQ (rig.devices, juce::Array<XPhysicalDevice*> { &box });
        EXPECT_FALSE (rig.device->modified);

        ASSERT_EQ (box.commands.size(), 1u);
        const auto& command = box.commands[0];
        EXPECT_EQ (command.mode, 0);
        EXPECT_EQ (command.command, kind.command);
        ASSERT_EQ (command.values.size(), kind.values);
        EXPECT_EQ (command.values[2].toString(), "Panel");
        EXPECT_EQ (command.readyAtQueue, XDEVICE_LOADING);
        EXPECT_EQ (command.proxyReadyAtQueue, XDEVICE_LOADING);
        EXPECT_EQ (box.readyStatus, XDEVICE_LOADING);
        EXPECT_EQ (box.proxyReadyStatus, XDEVICE_LOADING);
        EXPECT_EQ (box.readyMessages, 1);

        if (kind.command == 18)
        {
            EXPECT_TRUE (command.values[3].isBool());
            EXPECT_TRUE ((bool) command.values[3]);
            auto* table = dynamic_cast<XOstrevinMiniPanelConfig*> (command.values[0].getObject());
            ASSERT_NE (table, nullptr);
            EXPECT_EQ (table->XgetDeviceID(), 1234u);
            EXPECT_EQ (table->XgetHash().length(), 32);
        }
        else
        {
            auto* config = dynamic_cast<XOstrevinPanelConfig*> (command.values[0].getObject());
            auto* images = dynamic_cast<XOstrevinPanelImageConfig*> (command.values[1].getObject());
            ASSERT_NE (config, nullptr);
            ASSERT_NE (images, nullptr);
            EXPECT_EQ (config->XgetDeviceID(), 1234u);
            EXPECT_EQ (images->XgetDeviceID(), 1234u);
            EXPECT_EQ (config->XgetGenericProtocolSize(), 0u);
            EXPECT_EQ (config->XgetHash().length(), 32);
        }

        // The design is the device's own element in a file of the kind's
        // type, its pages written with the kind's flags.
        const auto design = ostrevinPanelDeviceDesignOf (command);
        ASSERT_GT (design.getSize(), 0u);
        auto root = XXMLReader::XparseData (design, "design");
        ASSERT_NE (root, nullptr);
        juce::String application, version;
        KavrelOemID edition {};
        EXPECT_EQ (XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition), kind.xmlType);
        EXPECT_NE (root->getChildByName (kind.element), nullptr);
        EXPECT_EQ (writes, juce::StringArray ("Front" + juce::String (kind.pageFlags), "Back" + juce::String (kind.pageFlags)));
        EXPECT_EQ (compiles.size(), kind.command == 18 ? 0 : 2);

        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
        const auto images = imagesOf (*rig.device);
        EXPECT_EQ (images.first, nullptr);
        EXPECT_EQ (images.second != nullptr, kind.keepsImageListAfterPush);
    }
}

TEST (XOstrevinPanelDevice, ASecondPushNeedsANewCompileExceptOnThePC)
{
    for (const auto& kind : panelKinds())
    {
        SCOPED_TRACE (kind.name);
        XPanelRig rig (kind);
        ASSERT_TRUE (rig.compile());
        ASSERT_TRUE (rig.push()) << rig.message;

        juce::String second;
        const bool again = rig.push (second);
        EXPECT_EQ (again, kind.keepsImageListAfterPush);
        EXPECT_EQ (second, again ? juce::String() : juce::String ("<68>Panel\n"));
        EXPECT_EQ ((int) rig.box.commands.size(), again ? 2 : 1);
        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
    }
}

TEST (XOstrevinPanelDevice, ANegativeIDNamesTheDesignFileAndAFailedSaveIsReported)
{
    for (const auto& kind : panelKinds())
    {
        SCOPED_TRACE (kind.name);
        XPanelRig rig (kind, -5);
        ASSERT_EQ (rig.device->mappedDeviceID, -5);
        ASSERT_TRUE (rig.compile());

        // A folder where the design file goes: only that exact name blocks the save.
        const auto designFile = XSystemSetting::C_Singleton.XgetDataFile ("-5temp_" + juce::String (kind.designFile));
        ASSERT_TRUE (designFile.createDirectory());

        EXPECT_FALSE (rig.push());
        EXPECT_EQ (rig.message, "<" + juce::String (kind.saveFailedRow) + ">Panel\n");
        EXPECT_TRUE (rig.log.contains (juce::String (kind.saveLogName) + ": Error copying temp file")) << rig.log.text();
        EXPECT_TRUE (rig.box.commands.empty());
        EXPECT_TRUE (rig.devices.isEmpty());
        EXPECT_FALSE (designFile.exists());
        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");

        const auto images = imagesOf (*rig.device);
        EXPECT_EQ (images.first, nullptr);
        EXPECT_EQ (images.second != nullptr, kind.keepsImageListAfterPush);

        // Unblocked, the negative id loads like any other.
        if (! kind.keepsImageListAfterPush)
        {
            ASSERT_TRUE (rig.compile());
        }

        juce::String again;
        EXPECT_TRUE (rig.push (again)) << again;
        EXPECT_EQ (rig.box.commands.size(), 1u);
    }
}

TEST (XOstrevinPanelDevice, RefusedLoadsKeepTheBoxInTheListAndItsStatus)
{
    struct Case { const char* what; bool withProxy, foreignProxy, accept; int commands; };
    const Case cases[] = {
        { "no proxy", false, false, true, 0 },
        { "a proxy of another kind", true, true, true, 0 },
        { "the command refused", true, false, false, 1 },
    };

    for (const auto& kind : panelKinds())
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (kind.name) + ", " + c.what);
            XPanelRig rig (kind);
            auto& box = rig.box;

            // Bound first: a box without a proxy has no identity to bind by.
            box.proxy = c.withProxy;
            box.proxyClass = c.foreignProxy ? KavrelProxyClass::ostrevinDSP : kind.proxyClass;
            box.acceptCommands = c.accept;
            box.readyStatus = XDEVICE_LOAD_FAILED;
            ASSERT_TRUE (rig.compile());

            EXPECT_FALSE (rig.push());
            EXPECT_EQ (rig.message, "<" + juce::String (kind.refusedRow) + ">Panel\n");
            EXPECT_EQ (rig.devices, juce::Array<XPhysicalDevice*> { &box });
            EXPECT_EQ ((int) box.commands.size(), c.commands);
            EXPECT_EQ (box.readyStatus, XDEVICE_LOAD_FAILED);
            EXPECT_EQ (box.proxyReadyStatus, XDEVICE_READY);
            EXPECT_EQ (box.readyMessages, 0);
            EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
        }
    }
}

TEST (XOstrevinPanelDevice, AProxyAlreadyLoadingGetsNoSecondActionMessage)
{
    for (const auto& kind : panelKinds())
    {
        SCOPED_TRACE (kind.name);
        XPanelRig rig (kind);
        rig.box.proxyReadyStatus = XDEVICE_LOADING;
        ASSERT_TRUE (rig.compile());

        ASSERT_TRUE (rig.push()) << rig.message;
        EXPECT_EQ (rig.box.readyStatus, XDEVICE_LOADING);
        EXPECT_EQ (rig.box.proxyReadyStatus, XDEVICE_LOADING);
        EXPECT_EQ (rig.box.readyMessages, 0);
    }
}

TEST (XOstrevinPanelDevice, GenericPushesTakeOnlyTheirOwnKindOfBox)
{
    using K = KavrelPhysicalDeviceClass;
    using Push = std::function<bool (XPhysicalDevice*, bool withImages, juce::Array<XPhysicalDevice*>&, juce::String&)>;

    struct Case { const char* what; K own; Push push; };
    const Case cases[] = {
        { "mini", K::ostrevinMini, [] (XPhysicalDevice* box, bool images, juce::Array<XPhysicalDevice*>& devices, juce::String& message)
          {
              return XOstrevinMiniDevice::XgenericPushProjectToPhysicalDevice (
                  "Panel", box, images ? new XOstrevinMiniPanelConfig() : nullptr,
                  images ? new XDSPKavrelSchematic() : nullptr, devices, message);
          } },
        { "pc", K::ostrevinPC, [] (XPhysicalDevice* box, bool images, juce::Array<XPhysicalDevice*>& devices, juce::String& message)
          {
              return XOstrevinPCDevice::XgenericPushProjectToPhysicalDevice (
                  "Panel", box, images ? new XOstrevinPanelConfig() : nullptr,
                  images ? new XOstrevinPanelImageConfig() : nullptr, devices, message);
          } },
        { "touch", K::ostrevinTouch, [] (XPhysicalDevice* box, bool images, juce::Array<XPhysicalDevice*>& devices, juce::String& message)
          {
              return XOstrevinTouchDevice::XgenericPushProjectToPhysicalDevice (
                  "Panel", box, images ? new XOstrevinPanelConfig() : nullptr,
                  images ? new XOstrevinPanelImageConfig() : nullptr, devices, message);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;

        EXPECT_FALSE (c.push (nullptr, true, devices, message));
        EXPECT_EQ (message, ostrevinPanelDeviceNotBound);

        for (auto other : { K::ostrevinMini, K::ostrevinPC, K::ostrevinTouch, K::gliven, K::pelmorControl })
        {
            if (other == c.own)
                continue;

            auto& box = scope.seam.add (10 + (int) other);
            box.physicalClass = other;
            message.clear();
            EXPECT_FALSE (c.push (&box, true, devices, message));
            EXPECT_EQ (message, ostrevinPanelDeviceNotBound);
            EXPECT_TRUE (box.commands.empty());
        }

        auto& own = scope.seam.add (99);
        own.physicalClass = c.own;
        message.clear();
        EXPECT_FALSE (c.push (&own, false, devices, message));
        EXPECT_EQ (message, "<68>Panel\n");
        EXPECT_TRUE (devices.isEmpty());
    }
}
