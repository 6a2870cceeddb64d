/*
 * Exercises the base class of the console devices: how the binding and control address are saved
 * and read, what the model definition answers, how Dante labels are checked and pushed, and which
 * editors the designs get. Each test makes a device with XmakeConsole, sets fields or binds it to
 * a fake box, and then reads the saved text, the box's recorded calls or the captured log. The
 * calls are recorded in order and cleared between steps, so the order of a push is part of what is
 * checked.
 */
#include "XQevConsoleTestSupport.h"

#include <model/component/XBOMData.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/panel/XControlPanelMiniContainer.h>
#include <model/panel/XControlPanelPages.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemIO.h>

#include <base/parameters/XPropertyDataList.h>

using namespace XQevFixture;

namespace
{
    /** The Dante points of a list. */
    juce::Array<XIO*> dantePoints (const juce::Array<XIO*>& list)
    {
        juce::Array<XIO*> found;

        // The order of the list is kept, so the index in the result is the number of the point
        // among the Dante points, which is the channel number the tests expect in the calls to a
        // box.
        for (auto* point : list)
            if (dynamic_cast<XSystemNetworkAudioIO*> (point) != nullptr)
                found.add (point);

        return found;
    }
}

//==============================================================================
TEST (XOstrevinBaseDevice, BindingAttributesAreWrittenOnlyWhenSet)
{
    XQevConsoleScope scope;

    struct Row
    {
        juce::int64 id;
        const char* ip;
        const char* present;        // a fragment the element holds, or empty
        const char* absent;         // a fragment it must not hold
    };

    // Zero means unbound and is left out, while a negative ID is a real value and is written. The
    // last row also fixes the order, the ID before the address.
    const Row rows[] = {
        { 0, "", "", " MAPPED_DEVICE_ID=" },
        { -42, "", " MAPPED_DEVICE_ID=\"-42\"", " MAPPED_CONTROL_IP=" },
        { 1234, "10.0.0.1", " MAPPED_DEVICE_ID=\"1234\" MAPPED_CONTROL_IP=\"10.0.0.1\"", "" },
    };

    for (const auto& row : rows)
    {
        auto device = XmakeConsole (none);
        // Setting the field does not bind anything, so -42 can be saved without a box of that ID.
        device->mappedDeviceID = row.id;
        device->controlDeviceIP = row.ip;
        const auto text = XsaveDevice (*device);

        if (juce::String (row.present).isNotEmpty())
        {
            EXPECT_TRUE (text.contains (row.present)) << text;
        }

        if (juce::String (row.absent).isNotEmpty())
        {
            EXPECT_FALSE (text.contains (row.absent)) << text;
        }
    }

    // Written escaped, so a stored text can never open an attribute of its own.
    auto device = XmakeConsole (none);
    // Reading would refuse this text, so it is put straight into the field to reach the escaping
    // on the way out.
    device->controlDeviceIP = "1\"<&";
    EXPECT_TRUE (XsaveDevice (*device).contains (" MAPPED_CONTROL_IP=\"1&quot;&lt;&amp;\""));
}

TEST (XOstrevinBaseDevice, ControlIPIsReadOnlyAsAnAddress)
{
    XQevConsoleScope scope;

    struct Row { const char* attribute; const char* ip; juce::uint64 id; };
    const Row rows[] = {
        { "", "", 0 },
        { " MAPPED_CONTROL_IP=\"10.0.0.1\"", "10.0.0.1", 0x0F0000000A000001ull },
        { " MAPPED_CONTROL_IP=\"192.168.1.254\"", "192.168.1.254", 0x0F000000C0A801FEull },
        { " MAPPED_CONTROL_IP=\"host.local\"", "", 0 },
        { " MAPPED_CONTROL_IP=\"10.0.0.256\"", "", 0 },
    };

    for (const auto& row : rows)
    {
        auto element = XparseElement (juce::String ("<QEVCONSOLE_DEVICE DEF_ID=\"950211\" MAPPED_DEVICE_ID=\"-3\"")
                                      + row.attribute + "/>");
        ASSERT_NE (element, nullptr);
        auto device = XmakeConsole (none);
        // A bad address does not fail the load. It is dropped, and the device ID of the same
        // element is still read.
        EXPECT_TRUE (device->XloadXMLAttribute (element.get()));
        EXPECT_EQ (device->mappedDeviceID, -3);
        EXPECT_EQ (device->controlDeviceIP, row.ip) << row.attribute;
        EXPECT_EQ (device->controlDeviceID, row.id) << row.attribute;
    }

    auto device = XmakeConsole (none);
    EXPECT_TRUE (device->XsetControlDeviceID ("10.0.0.1"));
    EXPECT_EQ (device->controlDeviceID, 0x0F0000000A000001ull);
    // A refused text does not leave the earlier ID in place: it goes back to 0, so the device
    // cannot go on pointing at the address set before.
    EXPECT_FALSE (device->XsetControlDeviceID ("no address"));
    EXPECT_EQ (device->controlDeviceID, 0u);
    EXPECT_TRUE (device->XclearControlDeviceID());
    EXPECT_TRUE (device->controlDeviceIP.isEmpty());
    EXPECT_EQ (device->controlDeviceID, 0u);
}

TEST (XOstrevinBaseDevice, ManufacturerAndModelRowsAndTheBillOfMaterials)
{
    XQevConsoleScope scope;

    // The own texts are the user's overrides. The next three fields are what the property rows
    // must show, and the last two are what the bill of materials must hold.
    struct Row
    {
        KavrelObjectID model;
        const char* ownManufacturer;
        const char* ownModel;
        const char* manufacturer;
        const char* modelText;
        bool readOnly;
        const char* bomManufacturer;
        const char* bomModel;
    };

    // Each text falls back by itself. In the fourth row the manufacturer is empty and comes from
    // the definition as Unknown, while the own model M1 stands. The rows are locked for the dsp
    // model and can be edited for the others.
    const Row rows[] = {
        { dsp, "", "", "Kavrel", "Test console processor", true, "Kavrel", "Test console processor" },
        // Another maker's rows ignore the own texts; the bill of materials does not.
        { dsp, "Mine", "", "Kavrel", "Test console processor", true, "Mine", "Test console processor" },
        { none, "Mine", "", "Mine", "Plain", false, "Mine", "Plain" },
        { none, "", "M1", "Unknown", "M1", false, "Unknown", "M1" },
        { XPelmorFixture::processor, "Own", "O1", "Own", "O1", false, "Own", "O1" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        auto device = XmakeConsole (row.model);
        device->overrideManufacturer = row.ownManufacturer;
        device->overrideModel = row.ownModel;

        XPropertyDataList list;
        // The list is filled before the bill of materials is asked for, so one device shows both
        // views of the same overrides.
        EXPECT_TRUE (device->XloadPropertyAttributes (list, true, true));
        EXPECT_EQ (list.entries[KPROP_MANUFACTURER].value.toString(), juce::String (row.manufacturer));
        EXPECT_EQ (list.entries[KPROP_MODEL_PART].value.toString(), juce::String (row.modelText));
        EXPECT_EQ (list.entries[KPROP_MANUFACTURER].readOnly, row.readOnly);
        EXPECT_EQ (list.entries[KPROP_MODEL_PART].readOnly, row.readOnly);

        XBOMData bom;
        bool added = false;
        juce::Array<XBOMData*> bomList;
        int item = 0, sub = 0;
        device->XfillBOMList (&bom, false, added, bomList, true, item, sub);
        EXPECT_EQ (bom.manufacturer, row.bomManufacturer);
        EXPECT_EQ (bom.model, row.bomModel);
        EXPECT_TRUE (bom.modelOptions.isEmpty());
    }

    auto device = XmakeConsole (dsp);
    bool added = false;
    juce::Array<XBOMData*> bomList;
    int item = 0, sub = 0;
    // A null entry is tolerated and leaves a log line, so a caller gets no other sign that nothing
    // was filled in.
    device->XfillBOMList (nullptr, false, added, bomList, true, item, sub);
    EXPECT_TRUE (scope.log.contains ("XOstrevinBaseDevice::XfillBOMList: null bomData"));
}

TEST (XOstrevinBaseDevice, AnswersOfTheModelAndWithoutOne)
{
    XQevConsoleScope scope;
    // The box is added now but bound much later, so the answers up to then come from the
    // definition alone.
    auto& box = scope.seam.add (9);

    auto device = XmakeConsole (dsp);
    EXPECT_EQ (device->XgetDSPDeviceType(), 0);
    EXPECT_TRUE (device->XisSupportImportDesign());
    EXPECT_TRUE (device->XisSupportExportDesign());
    EXPECT_TRUE (device->XisSupportConfigMapping());
    EXPECT_FALSE (device->XisSupportControlMapping());
    EXPECT_TRUE (device->XisDeviceFixedArchitecture());
    EXPECT_EQ (device->XgetDeviceModel(), "QEV_TEST_DSP");
    EXPECT_EQ (device->XgetDevicePhysicalModelName(), "QEV-TEST");
    EXPECT_EQ (device->XgetDevicePhysicalProcessorName(), "OSTREVIN_DSP");

    // Each pair holds the answer and the expected value. The expected values differ between most
    // neighbours, which catches a method that reads the attribute next to its own.
    const std::pair<juce::uint16, juce::uint16> limits[] = {
        { device->XgetDeviceMaxAudioIO(), 32 }, { device->XgetDeviceMaxNetworkAudioIO(), 16 },
        { device->XgetDeviceMaxLogicIO(), 24 }, { device->XgetDeviceMaxReservedIO(), 8 },
        { device->XgetDeviceMaxHWChannel(), 2 }, { device->XgetDeviceHWModuleID(), 2 },
        { device->XgetDeviceMaxCPUChannel(), 3 }, { device->XgetDeviceCPUModuleID(), 1 },
        { device->XgetDeviceMaxSysChannel(), 2 }, { device->XgetDeviceSysModuleID(), 3 },
    };

    // The index is the only label on a failure; it counts the pairs in reading order, from 0.
    for (size_t i = 0; i < std::size (limits); ++i)
        EXPECT_EQ (limits[i].first, limits[i].second) << i;

    // Each row gives the kind of point, the direction and the count. The model answers for system
    // audio, network audio and system logic, and other kinds fall through to the box, which is 0
    // while unbound.
    const std::tuple<int, int, int> counts[] = {
        { XIOTYPE_SYSTEM_AUDIO, 0, 8 }, { XIOTYPE_SYSTEM_AUDIO, 1, 8 }, { XIOTYPE_NETWORK_AUDIO, 0, 2 },
        { XIOTYPE_NETWORK_AUDIO, 1, 2 }, { XIOTYPE_SYSTEM_LOGIC, 0, 4 }, { XIOTYPE_SYSTEM_LOGIC, 1, 4 },
        { XIOTYPE_LOCAL_AUDIO, 0, 0 },      // not the model's: the unbound answer
    };

    for (const auto& [kind, direction, expected] : counts)
        EXPECT_EQ (device->XgetNumIOPoints (kind, direction), expected) << kind << "/" << direction;

    // A model of the other library counts as none.
    auto without = XmakeConsole (XPelmorFixture::processor);
    // Without a usable model the answers fall back to 0, false or empty, so callers need no check
    // of their own.
    EXPECT_EQ (without->XgetDSPDeviceType(), 0);
    EXPECT_FALSE (without->XisSupportImportDesign());
    EXPECT_FALSE (without->XisSupportConfigMapping());
    // This is the exception: the architecture counts as fixed even when there is no model to say
    // so.
    EXPECT_TRUE (without->XisDeviceFixedArchitecture());
    EXPECT_TRUE (without->XgetDevicePhysicalModelName().isEmpty());
    EXPECT_EQ (without->XgetDeviceMaxAudioIO(), 0);
    EXPECT_EQ (without->XgetDeviceSysModuleID(), 0);
    EXPECT_EQ (without->XgetNumIOPoints (XIOTYPE_SYSTEM_AUDIO, 0), 0);
    ASSERT_TRUE (without->XmapPhysicalDevice (9));
    // Once bound, the device takes the count and the model name from the box. The same question
    // gave 0 two lines earlier.
    EXPECT_EQ (without->XgetNumIOPoints (XIOTYPE_SYSTEM_AUDIO, 0), 77);
    EXPECT_EQ (without->XgetDeviceModel(), box.modelName);

    // Both project IDs are simply the component ID, so they change along with it.
    device->componentID = 31;
    EXPECT_EQ (device->XgetAssociatedDeviceProjectID(), 31);
    EXPECT_EQ (device->XgetDeviceProjectPermID(), 31);
}

TEST (XOstrevinBaseDevice, BindingAndUnbindingMarkTheDeviceModified)
{
    XQevConsoleScope scope;
    auto& box = scope.seam.add (5);
    auto device = XmakeConsole (dsp);

    device->modified = false;
    // Here a failed bind on an unbound device leaves the flag alone, since nothing about the
    // device has changed.
    EXPECT_FALSE (device->XmapPhysicalDevice (6));      // no such box
    EXPECT_FALSE (device->modified);

    ASSERT_TRUE (device->XmapPhysicalDevice (5));
    EXPECT_TRUE (device->modified);
    // Binding signs the device up twice, for status and for Dante news, so unbinding has to undo
    // both.
    EXPECT_TRUE (box.statusListeners.contains (device.get()));
    EXPECT_TRUE (box.danteListeners.contains (device.get()));

    device->modified = false;
    EXPECT_TRUE (device->XunMapPhysicalDevice());
    EXPECT_TRUE (device->modified);
    EXPECT_EQ (device->mappedDeviceID, 0);
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    // The box holds plain pointers to its listeners. One left behind would dangle once the device
    // is deleted.
    EXPECT_FALSE (box.statusListeners.contains (device.get()));
    EXPECT_FALSE (box.danteListeners.contains (device.get()));
    // The cleared ID is 0, so the attribute disappears from the saved element.
    EXPECT_FALSE (XsaveDevice (*device).contains ("MAPPED_DEVICE_ID"));
}

TEST (XOstrevinBaseDevice, ControlIPInUseNamesTheDevice)
{
    XQevConsoleScope scope;
    auto device = XmakeConsole (dsp);
    device->compName = "Desk";
    device->XsetControlDeviceID ("10.0.0.7");

    // The text is seeded because an unused address must leave it as it was; a caller can pass the
    // same string along a row of devices.
    juce::String message ("kept");
    EXPECT_FALSE (device->XcheckConfigIPUsed ("10.0.0.8", message));
    EXPECT_EQ (message, "kept");
    EXPECT_TRUE (device->XcheckConfigIPUsed ("10.0.0.7", message));
    // The message is built from the address and then the name of the device that holds it.
    EXPECT_EQ (message, "<233>10.0.0.7<234>Desk<235>");
}

//==============================================================================
TEST (XOstrevinBaseDevice, DanteOutputLabelsMustBeSetAndUnique)
{
    XQevConsoleScope scope;
    auto device = XmakeConsole (dsp);
    const auto outputs = dantePoints (device->outputPoints);
    ASSERT_EQ (outputs.size(), 2);

    // The other output has no label of its own: it shows its base label.
    outputs[1]->ioLabel.clear();
    outputs[1]->ioBaseLabel = "Dante Out 2";
    // Points without a label show their base label, so this is the text that a new label can clash
    // with even though no user typed it.
    const juce::String shownBase ("Dante Out 2");

    struct Row { juce::String label; bool accepted; juce::String message; };
    const Row rows[] = {
        { "", false, "<224>" },
        { shownBase, false, "<225>" + shownBase },
        { "Fresh", true, "" },
    };

    for (const auto& row : rows)
    {
        // The check takes its texts by reference, so it gets fresh copies and the row stays as
        // written.
        juce::String label (row.label), message;
        EXPECT_EQ (device->XtriggerConnectivityComponentCheckLabelName (false, outputs[0], nullptr, label, message),
                   row.accepted) << row.label;
        EXPECT_EQ (message, row.message) << row.label;
    }

    // Dante inputs are not checked here.
    juce::String empty, message;
    // The empty label that was refused for an output passes for an input.
    EXPECT_TRUE (device->XtriggerConnectivityComponentCheckLabelName (false, dantePoints (device->inputPoints)[0], nullptr,
                                                                      empty, message));
}

TEST (XOstrevinBaseDevice, DantePartOfAPushWithTheFake)
{
    XQevConsoleScope scope;
    auto& box = scope.seam.add (4);
    // The box has three channels each way and the project two, so channel 2 shows what happens to
    // channels the project does not use.
    box.transmitNames = { "t0", "t1", "t2" };
    box.receiveNames = { "r0", "r1", "r2" };

    auto device = XmakeConsole (dsp);
    ASSERT_TRUE (device->XmapPhysicalDevice (4));
    const auto outputs = dantePoints (device->outputPoints);
    const auto inputs = dantePoints (device->inputPoints);
    ASSERT_EQ (outputs.size(), 2);
    ASSERT_EQ (inputs.size(), 2);
    // There are more outputs than Dante ones, so a position in the whole list would not do as a
    // channel number.
    ASSERT_GT (device->outputPoints.size(), 2);

    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
    EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
    // The outputs are muted before the push, with one call for each of the project's two outputs.
    // The third channel of the box is left alone.
    EXPECT_EQ (box.calls, juce::StringArray ({ "txmute 0 1", "txmute 1 1" }));

    box.calls.clear();
    outputs[0]->ioLabel = "Main";
    outputs[1]->ioLabel = "t1";         // what the box has: not sent again
    inputs[0]->ioLabel = "Mic";
    inputs[1]->ioLabel = "r1";
    juce::Array<XPhysicalDevice*> pushed;
    // The qualified name calls the base version directly, past any override in the console class,
    // so the Dante part runs without the rest of a push.
    EXPECT_TRUE (device->XOstrevinBaseDevice::XpushProjectToPhysicalDevice (pushed, false, true, message));
    // Label Main differs from t0 and is sent, t1 matches and is skipped, and channel 2 has no
    // output in the project and is blanked. On the receive side Mic is sent and r1 skipped. After
    // the names, all three receive channels are cleared.
    EXPECT_EQ (box.calls, juce::StringArray ({ "txlabel 0 'Main'", "txlabel 2 ''", "rxname 0 'Mic'", "rxclear 0",
                                               "rxclear 1", "rxclear 2" }));
    // This part reports no box of its own; the list of pushed boxes stays empty.
    EXPECT_TRUE (pushed.isEmpty());
    EXPECT_TRUE (message.isEmpty());

    box.calls.clear();
    EXPECT_TRUE (device->XpushProjectPostProcessing (status, message));
    // This is the counterpart of the muting before the push. It must cover the same channels, or
    // an output would stay silent.
    EXPECT_EQ (box.calls, juce::StringArray ({ "txmute 0 0", "txmute 1 0" }));

    // Names from the box: blank names clear the label, a transmit label wins over its name.
    box.transmitLabels = { "L0", "", "" };
    box.transmitNames = { "t0", "  ", "t2" };
    box.receiveNames = { "In A", "", "r2" };
    // Both counters come back as 3, the channels of the box, although the project has room for two
    // each way.
    int in = 0, out = 0;
    device->XupdateDanteIONamesFromPhysicalDevice (in, out);
    EXPECT_EQ (in, 3);
    EXPECT_EQ (out, 3);
    // Output 0 takes the label L0 over the name t0. Output 1 has an empty label and a name of two
    // spaces, which counts as blank and clears the old t1.
    EXPECT_EQ (outputs[0]->ioLabel, "L0");
    EXPECT_EQ (outputs[1]->ioLabel, "");
    EXPECT_EQ (inputs[0]->ioLabel, "In A");
    EXPECT_EQ (inputs[1]->ioLabel, "");

    // The box stays bound but no longer speaks Dante. A push then succeeds without sending
    // anything, while the update of the names is ignored with a log line.
    box.dante = false;
    box.calls.clear();
    EXPECT_TRUE (device->XOstrevinBaseDevice::XpushProjectToPhysicalDevice (pushed, false, false, message));
    device->XupdateDanteIONamesFromPhysicalDevice (in, out);
    EXPECT_TRUE (box.calls.isEmpty());
    EXPECT_TRUE (scope.log.contains ("XOstrevinBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored"));
}

//==============================================================================
TEST (XOstrevinBaseDevice, EditorsOfTheFirstDesign)
{
    XQevConsoleScope scope;
    // Editors made during the test are XConsoleStubEditor objects, and their shown pointer tells
    // which page each was made for.
    XScopedConsoleStubEditors stubs;

    // fill adds the pages to an empty device. The other fields are the expected answer, with one
    // display order for each editor returned.
    struct Row
    {
        const char* what;
        std::function<void (XBaseContainer&)> fill;
        bool result;
        KavrelEditingPanelType panelType;
        std::vector<int> shownOrders;       // display orders of the pages with editors, in order
        KavrelObjectID editor;
    };

    // The pages 1, 0 and 3 are added out of order and give editors for 0 and 1, sorted; page 3
    // lies behind a gap and gets none. A web page alone gives no editor here, although it gets one
    // when asked for as a single child.
    const Row rows[] = {
        { "none", [] (XBaseContainer&) {}, false, XEDITING_PANEL_SINGLE, {}, 0 },
        { "schematic", [] (XBaseContainer& d) { XaddConsolePage<XSchematicContainer> (d, 130005, 0); }, true,
          XEDITING_PANEL_SINGLE, { 0 }, 220001 },
        { "mini", [] (XBaseContainer& d) { XaddConsolePage<XControlPanelMiniContainer> (d, 130008, 0); }, true,
          XEDITING_PANEL_SINGLE, { 0 }, 220005 },
        { "pc 1 0 3", [] (XBaseContainer& d)
          {
              XaddConsolePage<XControlPanelPCContainer> (d, 130007, 1);
              XaddConsolePage<XControlPanelPCContainer> (d, 130007, 0);
              XaddConsolePage<XControlPanelPCContainer> (d, 130007, 3);
          }, true, XEDITING_PANEL_PAGES, { 0, 1 }, 220004 },
        { "touch", [] (XBaseContainer& d) { XaddConsolePage<XControlPanelTouchContainer> (d, 130013, 0); }, true,
          XEDITING_PANEL_PAGES, { 0 }, 220011 },
        { "control", [] (XBaseContainer& d) { XaddConsolePage<XPelmorControlPanelContainer> (d, 130020, 0); }, true,
          XEDITING_PANEL_PAGES, { 0 }, 220011 },
        { "web", [] (XBaseContainer& d) { XaddConsolePage<XControlPanelWebContainer> (d, 130015, 0); }, false,
          XEDITING_PANEL_SINGLE, {}, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Each row captures its own log, so the error line of one row cannot satisfy the check of
        // another.
        XLogCapture log;
        auto device = XmakeConsole (none);
        row.fill (*device);

        // None of the rows expects this starting value, so a call that left it unset would fail.
        auto panelType = XEDITING_PANEL_SITE_MANAGER;
        juce::Array<XBaseObject*> editors;
        EXPECT_EQ (device->XcreateObjectEditor (nullptr, panelType, editors), row.result);
        // The editors belong to the caller. They are handed over before the first assertion that
        // could leave the function, so a failure does not leak them.
        juce::OwnedArray<XBaseObject> owned;
        owned.addArray (editors);
        EXPECT_EQ (panelType, row.panelType);
        ASSERT_EQ ((size_t) editors.size(), row.shownOrders.size());

        for (size_t i = 0; i < row.shownOrders.size(); ++i)
        {
            auto* shown = static_cast<const XBaseObject*> (dynamic_cast<XConsoleStubEditor*> (editors[(int) i])->shown);
            EXPECT_EQ (shown->displayOrder, row.shownOrders[i]);
            EXPECT_EQ (editors[(int) i]->objectID, row.editor);
            EXPECT_EQ (editors[(int) i]->guiObjectID, 9999999);
        }

        // The error line has to appear exactly when no editor was made.
        EXPECT_EQ (log.contains ("XOstrevinBaseDevice::XcreateObjectEditor: Not able to obtain child for device"),
                   ! row.result);
    }
}

TEST (XOstrevinBaseDevice, EditorOfOneChild)
{
    XQevConsoleScope scope;
    XScopedConsoleStubEditors stubs;
    auto device = XmakeConsole (none);

    // All pages sit on one device at different display orders, so the editor must follow from the
    // class of the child and not from its place. Touch and control pages share editor 220011.
    struct Row { XBaseObject* child; KavrelObjectID editor; };
    const Row rows[] = {
        { XaddConsolePage<XControlPanelWebContainer> (*device, 130015, 0), 220013 },
        { XaddConsolePage<XSchematicContainer> (*device, 130005, 1), 220001 },
        { XaddConsolePage<XControlPanelMiniContainer> (*device, 130008, 2), 220005 },
        { XaddConsolePage<XControlPanelPCContainer> (*device, 130007, 3), 220004 },
        { XaddConsolePage<XControlPanelTouchContainer> (*device, 130013, 4), 220011 },
        { XaddConsolePage<XPelmorControlPanelContainer> (*device, 130020, 5), 220011 },
    };

    for (const auto& row : rows)
    {
        // The caller owns the single editor as well, and the pointer deletes it at the end of each
        // round.
        std::unique_ptr<XBaseObject> editor (device->XcreateObjectEditorForChild (nullptr, row.child));
        ASSERT_NE (editor, nullptr) << row.editor;
        EXPECT_EQ (editor->objectID, row.editor);
        EXPECT_EQ (dynamic_cast<XConsoleStubEditor*> (editor.get())->shown, row.child);
    }

    // This class has an editor when it is a child, as the third row shows. The null result
    // therefore comes from the page not belonging to the device.
    XControlPanelMiniContainer stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_TRUE (scope.log.contains ("XOstrevinBaseDevice->XcreateObjectEditorForChild: Child not found!"));

    // The opposite case: a real child, but of a class without an editor. It gets null too, with a
    // log line that tells the two apart.
    auto* other = new XProjectScheduleContainer();
    device->XaddChild (other);
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, other), nullptr);
    EXPECT_TRUE (scope.log.contains ("XOstrevinBaseDevice::XcreateObjectEditorForChild: Not able to obtain child for device"));
}

TEST (XOstrevinBaseDevice, DrawingPlacesTheDevicePictureInsideTheBlock)
{
    XQevConsoleScope scope;
    auto device = XmakeConsole (dsp);
    device->compX = 100;
    device->compY = 40;

    // The y axis of the drawing points up, so going down the page is subtracted from the origin's
    // 500.
    juce::Point<int> origin (10, 500), extent (1000, 1000);
    unsigned int handle = 100;
    XRecordingOutputStream out;
    EXPECT_TRUE (device->XprintDXFAttribute (&out, &origin, &extent, handle, 0));
    const auto text = out.text();
    // In DXF each value follows a line with its group code. Codes 10 and 20 are x and y of the
    // insertion point, and 11 is the x part of the vector that spans one pixel.
    EXPECT_TRUE (text.contains ("IMAGE")) << text;
    // Top-left corner (10 + 100 + 3, 500 - 40 - 19), 250 - 4 wide: the
    // 64-pixel square picture is never enlarged and stands in the middle,
    // x 113 + (246 - 64) / 2; the writer stores its lower-left corner: y 441 - 64.
    EXPECT_TRUE (text.contains ("\n10\n204\n20\n377\n")) << text;
    // A width of 1 keeps the 64 pixels at 64 units, where filling the block would have stretched
    // them over 246.
    EXPECT_TRUE (text.contains ("\n11\n1\n")) << text;           // one unit a pixel
}

TEST (XOstrevinBaseDevice, ModifiedStateReachesEveryDesignAndCloneChecksItsTarget)
{
    XQevConsoleScope scope;
    auto device = XmakeConsole (none);
    auto* first = XaddConsolePage<XControlPanelPCContainer> (*device, 130007, 0);
    auto* second = XaddConsolePage<XControlPanelPCContainer> (*device, 130007, 1);
    // Both start clear, so the second one shows that the state does not stop at the first design.
    first->modified = second->modified = false;

    EXPECT_TRUE (device->XpropagateChildModifiedState (true));
    EXPECT_TRUE (first->modified);
    EXPECT_TRUE (second->modified);

    XControlPanelMiniContainer stranger;
    // The target is no device at all. The clone reports it in the log and returns, so the caller
    // gets no result to check.
    device->XobjectClone (&stranger, false);
    EXPECT_TRUE (scope.log.contains ("XOstrevinBaseDevice::XobjectClone: Invalid object type!"));
}
