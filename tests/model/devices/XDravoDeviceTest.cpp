/*
 * Checks the wall controller as an object of the project: edits of its two password rows, saving
 * and loading its element, and building its panel from the model's template. Edits are validated
 * and refused with a prompt, while values from a file are taken as they stand. Round trips load
 * the saved text into a second device and save that again, so a value lost on either way shows up
 * as a difference.
 */
#include "XPelmorDeviceTestSupport.h"

#include <model/devices/pelmor/XDravoDevice.h>
#include <model/panel/XControlPanelPages.h>

#include <base/parameters/XPropertyDataList.h>

using namespace XPelmorFixture;

TEST (XDravoDevice, PasswordEditsTakeFourDigitsOrNothing)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XDravoDevice> (dravo);
    // The other password stays empty, so the refused texts are tried against both a filled and an
    // empty field.
    device->devicePassword = "1111";

    struct Case { const char* text; bool taken; };
    const Case cases[] = {
        { "123", false }, { "12345", false }, { "12a4", false }, { " 123", false },
        { "0000", true }, { "", true }, { "9876", true },
    };

    for (const auto& c : cases)
    {
        for (auto id : { KPROP_PANEL_SETTINGS_PASSWORD, KPROP_CONTROL_INTERFACE_PASSWORD })
        {
            SCOPED_TRACE (juce::String (c.text) + " row " + juce::String ((int) id));
            // This is a reference to the field itself, so it shows the new value after the edit,
            // while before is a copy taken ahead of it.
            auto& stored = id == KPROP_PANEL_SETTINGS_PASSWORD ? device->devicePassword : device->controlPassword;
            const auto before = stored;
            // The prompt collects its boxes over the whole loop, so each edit is judged by the
            // growth. The four refused texts on two rows leave eight boxes in the end.
            const auto boxes = scope.prompt.boxes.size();
            juce::var value (c.text);

            EXPECT_EQ (device->XupdatePropertyAttributes (id, value), c.taken);
            EXPECT_EQ (stored, c.taken ? juce::String (c.text) : before);
            // Asserted and not just expected, because back() below needs at least one box.
            ASSERT_EQ (scope.prompt.boxes.size(), boxes + (c.taken ? 0u : 1u));

            if (! c.taken)
            {
                const auto& box = scope.prompt.boxes.back();
                EXPECT_EQ (box.kind, XComponentPromptBox::XWARNING);
                EXPECT_EQ (box.messageRow, 424);
                EXPECT_EQ (box.titleRow, 341);
                EXPECT_EQ (box.firstButtonRow, 79);
                EXPECT_EQ (box.secondButtonRow, 80);
            }
        }
    }

    // A refused text is still an attempt at a password, so it must not turn up in the log.
    EXPECT_FALSE (scope.log.contains ("12a4"));
}

TEST (XDravoDevice, ElementRoundTripsPasswordsLogoAndDrivers)
{
    XPelmorScope scope;

    // present and absent are fragments of the saved element, and null skips that check. The first
    // data row holds a zero byte and 255, which would be damaged if the logo were handled as text.
    struct Case { const char* password; const char* logo; std::vector<juce::uint8> data; const char* present; const char* absent; };
    const Case cases[] = {
        { "ab&c", "Logo <1>", { 0x89, 'P', 'N', 'G', 0, 255 }, " LOGO=\"Logo &lt;1&gt;\" LOGO_DATA=\"6.", nullptr },
        { "", "", { 1, 2, 3 }, " LOGO_DATA=\"3.", " LOGO=" },               // data without a name
        { "", "", {}, nullptr, "LOGO" },                                      // no logo at all
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.logo);
        auto device = XmakePelmorDevice<XDravoDevice> (dravo);
        device->devicePassword = c.password;         // a file's password is taken as it stands
        device->logoName = c.logo;
        // With no data the logo stays as constructed, and the third row then expects neither a
        // name nor a data attribute.
        if (! c.data.empty())
            device->logoData = juce::MemoryBlock (c.data.data(), c.data.size());
        device->installedDrivers = { 4000001, 7 };

        const auto text = XsaveDevice (*device);
        EXPECT_TRUE (XisWellFormed (text)) << text;
        if (c.present != nullptr)
        {
            EXPECT_TRUE (text.contains (c.present)) << text;
        }
        if (c.absent != nullptr)
        {
            EXPECT_FALSE (text.contains (c.absent)) << text;
        }
        EXPECT_TRUE (text.contains (" INSTALLED_DRIVERS=\"4000001 7\"")) << text;

        auto loaded = XreloadPelmorDevice (*device);
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (loaded->devicePassword, c.password);
        EXPECT_EQ (loaded->logoName, c.logo);
        EXPECT_EQ (loaded->logoData.toBase64Encoding(), device->logoData.toBase64Encoding());
        // Comparing the whole text also covers attributes that have no check of their own here.
        EXPECT_EQ (XsaveDevice (*loaded), text);
    }

    // JUCE's base-64 block form, byte for byte: the count, a full stop, six bits a character from the lowest.
    auto device = XmakePelmorDevice<XDravoDevice> (dravo);
    // Read from the lowest bit, bytes 01 02 03 give the six-bit values 1, 8, 48 and 0. In this
    // alphabet the full stop is 0 and A is 1, so they become A, H, v and a full stop, after the
    // byte count 3.
    const juce::uint8 bytes[] = { 0x01, 0x02, 0x03 };
    device->logoData = juce::MemoryBlock (bytes, 3);
    EXPECT_TRUE (XsaveDevice (*device).contains (" LOGO_DATA=\"3.AHv.\"")) << XsaveDevice (*device);

    // A value without a full stop leaves the logo as it was.
    auto element = XparseElement ("<DRAVO_DEVICE DEF_ID=\"701021\" LOGO_DATA=\"QUJD\"/>");
    // The full stop separates the byte count from the data. Without it the value cannot be read,
    // and the three bytes set above must survive.
    device->XloadXMLAttribute (element.get());
    EXPECT_EQ (device->logoData, juce::MemoryBlock (bytes, 3));
}

TEST (XDravoDevice, ReadsOnlyItsPanelAndBuildsItFromTheTemplate)
{
    XPelmorScope scope;

    for (auto kind : { dravo, quilo })
    {
        SCOPED_TRACE ((int) kind);
        // Both arms of the conditional need one common pointer type, so one of the two classes
        // must derive from the other.
        auto device = kind == dravo ? XmakePelmorDevice<XDravoDevice> (kind) : XmakePelmorDevice<XZNBQuiloDevice> (kind);
        EXPECT_EQ (device->containerWidth, 200);
        auto* panel = dynamic_cast<DravoPanelContainer*> (device->XcreateDefaultChild());
        ASSERT_NE (panel, nullptr);
        // The new panel is already a child of the device, so the test holds a plain pointer and
        // does not delete it.
        EXPECT_EQ (device->children.size(), 1);

        auto text = XsaveDevice (*device);
        EXPECT_TRUE (text.contains ("<DRAVO_PANEL")) << text;
        // This slips a foreign child in before the closing tag. The replacement does nothing if
        // that tag is spelled otherwise, so both kinds must go on saving as DRAVO_DEVICE for the
        // case to test anything.
        text = text.replace ("</DRAVO_DEVICE>", "<SCHEMATIC DEF_ID=\"130005\" COMP_ID=\"40\"/></DRAVO_DEVICE>");

        auto loaded = kind == dravo ? XmakePelmorDevice<XDravoDevice> (kind) : XmakePelmorDevice<XZNBQuiloDevice> (kind);
        auto element = XparseElement (text);
        ASSERT_TRUE (loaded->XloadXML (element.get()));
        ASSERT_EQ (loaded->children.size(), 1);
        EXPECT_NE (dynamic_cast<DravoPanelContainer*> (loaded->children[0]), nullptr);
        // The schematic is dropped on loading, so the result saves just like the device it came
        // from.
        EXPECT_EQ (XsaveDevice (*loaded), XsaveDevice (*device));
    }

    // Without children the editor has no panel.
    auto bare = XmakePelmorDevice<XDravoDevice> (dravo);
    // Starts as the other panel type, which shows that the call sets it even when it fails.
    KavrelEditingPanelType type = XEDITING_PANEL_PAGES;
    juce::Array<XBaseObject*> editors;
    EXPECT_FALSE (bare->XcreateObjectEditor (nullptr, type, editors));
    EXPECT_EQ (type, XEDITING_PANEL_SINGLE);
    EXPECT_TRUE (scope.log.contains ("XDravoDevice::XcreateObjectEditor: Not able to obtain Dravo panel for device"));

    // A model without a template gets no panel.
    auto noTemplate = XmakePelmorDevice<XDravoDevice> (plain);
    // Without a template the failure is a null result and a log line, so a caller has to check the
    // pointer.
    EXPECT_EQ (noTemplate->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (scope.log.contains ("XDravoDevice::XcreateDefaultChild: Error creating child Dravo panel"));
}
