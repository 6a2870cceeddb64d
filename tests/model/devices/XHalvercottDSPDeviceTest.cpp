/*
 * Checks the box binding of XHalvercottDSPDevice, its saved form and its default design. A binding
 * has two parts: the stored ID, which is saved, and the pointer to the box, which is looked up
 * from that ID on loading or mapping. The tests set the fields or call the mapping methods, then
 * look at the modified flag, the box's listeners, the saved text and the log. Boxes exist only
 * where a test adds them to the seam.
 */
#include "XPelmorDeviceTestSupport.h"

#include <model/devices/pelmor/XHalvercottDSPDevice.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/parameters/XPropertyDataList.h>

using namespace XPelmorFixture;

namespace
{
    // Follows the same steps as XmakeDevice. The model ID goes in before the two calls that set
    // the device up, as they have nothing else to tell them its kind.
    std::unique_ptr<XHalvercottDSPDevice> halvercottDevice (KavrelObjectID kind = halvercott)
    {
        auto device = std::make_unique<XHalvercottDSPDevice> (nullptr);
        device->objectID = kind;
        device->XobjectInitialize();
        device->XreConstructIOPointsFromDefinition();
        return device;
    }
}

TEST (XHalvercottDSPDevice, ElementRoundTripsTheBindingAttributes)
{
    XPelmorScope scope;
    auto& box = scope.seam.add (31);

    // written is the expected end of the start tag. The row with -5 keeps its ID through saving
    // and loading although no such box exists, so a project does not lose a binding because its
    // box is absent.
    struct Case { juce::int64 id; const char* ip; const char* written; bool bound; };
    const Case cases[] = {
        { 0, "", "", false },
        { -5, "", " MAPPED_DEVICE_ID=\"-5\"", false },
        { 31, "", " MAPPED_DEVICE_ID=\"31\"", true },
        { 0, "10.1.2.3", " MAPPED_CONTROL_IP=\"10.1.2.3\"", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        auto device = halvercottDevice();
        device->compName = "DSP & <main>";
        // Only the ID is set here, without binding. The pointer checked below therefore comes from
        // the loading of the second device.
        device->mappedDeviceID = c.id;
        device->controlDeviceIP = c.ip;
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);

        const auto text = XsaveDevice (*device);
        EXPECT_TRUE (XisWellFormed (text)) << text;
        EXPECT_TRUE (text.startsWith ("\n<HALVERCOTT_DSP_DEVICE DEF_ID=\"701500\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</HALVERCOTT_DSP_DEVICE>")) << text;
        // This cuts at the first closing bracket, which belongs to the tag only because the one in
        // the name is written escaped.
        const auto start = text.upToFirstOccurrenceOf (">", false, false);
        EXPECT_TRUE (start.endsWith (c.written)) << start;

        auto loaded = halvercottDevice();
        auto element = XparseElement (text);
        ASSERT_TRUE (loaded->XloadXML (element.get()));
        EXPECT_EQ (loaded->mappedDeviceID, c.id);
        EXPECT_EQ (loaded->mappedPhysicalDevice, c.bound ? &box : nullptr);
        EXPECT_EQ (loaded->children.size(), 1);
        EXPECT_EQ (XsaveDevice (*loaded), text);
    }

    // An attribute that is no address is dropped on reading.
    auto element = XparseElement ("<HALVERCOTT_DSP_DEVICE DEF_ID=\"701500\" MAPPED_CONTROL_IP=\"1.2.3.4&quot; X=&quot;\"/>");
    auto device = halvercottDevice();
    ASSERT_TRUE (device->XloadXML (element.get()));
    // The value starts as an address but goes on with a quote and more text. The whole value has
    // to be an address, so none of it is kept.
    EXPECT_TRUE (device->controlDeviceIP.isEmpty());
}

TEST (XHalvercottDSPDevice, BindingAndUnbindingMarkTheDeviceModified)
{
    XPelmorScope scope;
    auto& box = scope.seam.add (31);
    auto device = halvercottDevice();
    device->controlDeviceIP = "10.0.0.1";

    // The flag is reset before each step, so that each one has to set it by itself.
    device->modified = false;
    EXPECT_TRUE (device->XmapPhysicalDevice (31));
    EXPECT_EQ (device->mappedPhysicalDevice, &box);
    EXPECT_TRUE (box.statusListeners.contains (device.get()));
    EXPECT_TRUE (device->modified);

    device->modified = false;
    // A failed bind is not without effect: it returns false, yet it drops box 31 with its listener
    // and counts as a change.
    EXPECT_FALSE (device->XmapPhysicalDevice (99));     // not held: unbound, id 0
    EXPECT_EQ (device->mappedDeviceID, 0);
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    EXPECT_FALSE (box.statusListeners.contains (device.get()));
    EXPECT_TRUE (device->modified);

    device->modified = false;
    // The device is already unbound at this point. Unbinding again still succeeds and still marks
    // it modified.
    EXPECT_TRUE (device->XunMapPhysicalDevice());
    EXPECT_TRUE (device->modified);
    // The control address is kept apart from the binding and survives both the failed bind and the
    // unbinding.
    EXPECT_EQ (device->controlDeviceIP, "10.0.0.1");

    EXPECT_TRUE (device->XisSupportConfigMapping());
    EXPECT_EQ (device->XgetDevicePhysicalModelName(), "HALVERCOTT_DSP");
    EXPECT_EQ (device->XgetAssociatedDeviceProjectID(), device->componentID);
}

TEST (XHalvercottDSPDevice, DefaultDesignHoldsTheHiddenHardwareModuleAndAMissingOneIsLogged)
{
    XPelmorScope scope;
    auto device = halvercottDevice();
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);

    // The three modules come back through these variables. They are found in the default design,
    // which is why the child is made first.
    XDSPCompilableComponent* hardware = nullptr;
    XDSPCompilableComponent* system = nullptr;
    XDSPCompilableComponent* cpu = nullptr;
    device->XgetSystemModules (hardware, system, cpu);
    ASSERT_NE (hardware, nullptr);
    EXPECT_EQ (hardware->objectID, 65499u);
    ASSERT_NE (system, nullptr);
    EXPECT_EQ (system->objectID, 65518u);
    ASSERT_NE (cpu, nullptr);
    EXPECT_EQ (cpu->objectID, 65517u);

    auto missingDesign = halvercottDevice (missing);
    EXPECT_EQ (missingDesign->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (missingDesign->children.isEmpty());
    EXPECT_TRUE (scope.log.contains ("XHalvercottDSPDevice::XcreateDefaultChild: Error creating child schematic"));
    // The variables still point at the modules of the first device, so null shows that the call
    // clears them when there is no design to search.
    missingDesign->XgetSystemModules (hardware, system, cpu);
    EXPECT_EQ (hardware, nullptr);
    EXPECT_EQ (system, nullptr);
    EXPECT_EQ (cpu, nullptr);

    auto target = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    // The target is a device of another class. Each level of the class checks the target for
    // itself, which is why two log lines are expected from one call.
    device->XobjectClone (target.get(), true);
    EXPECT_TRUE (scope.log.contains ("XHalvercottBasedDevice::XobjectClone: Invalid object type!"));
    EXPECT_TRUE (scope.log.contains ("XHalvercottDSPDevice::XobjectClone: Invalid object type!"));
}
