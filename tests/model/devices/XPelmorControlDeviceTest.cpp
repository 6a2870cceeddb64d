/*
 * Checks how a control device saves and loads its attributes, answers the property sheet, clones
 * itself and creates its first page. Most tests set public fields or load a handwritten element,
 * then compare saved text, so that loading and saving are held against each other. Every test
 * declares its XPelmorScope first; it is therefore destroyed last and outlives the devices, and
 * its log and prompt record can be read at the end.
 */
#include "XPelmorDeviceTestSupport.h"

#include <model/panel/XControlPanelPages.h>

#include <base/parameters/XPropertyDataList.h>

using namespace XPelmorFixture;

namespace
{
    // Returns the attributes of the saved element, from the space after the tag name up to the
    // first ">". This relies on attribute values having ">" escaped. If the element is missing the
    // result is empty, which passes a check for absence, so callers also need a check for
    // something present.
    juce::String startTag (XBaseObject& device)
    {
        const auto text = XsaveDevice (device);
        return text.fromFirstOccurrenceOf ("<PELMOR_CONTROL_DEVICE", false, false).upToFirstOccurrenceOf (">", false, false);
    }

    // The attribute text is glued on directly after DEF_ID, so a non-empty argument has to begin
    // with a space. The load is checked with EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    std::unique_ptr<XPelmorControlDevice> loadedFrom (const juce::String& attributes)
    {
        auto device = XmakePelmorDevice<XPelmorControlDevice> (control);
        auto element = XparseElement ("<PELMOR_CONTROL_DEVICE DEF_ID=\"701003\"" + attributes + "/>");
        EXPECT_TRUE (device->XloadXML (element.get()));
        return device;
    }
}

TEST (XPelmorControlDevice, DefaultsWriteOnlyTheLaunchPad)
{
    XPelmorScope scope;
    const XPelmorControlDevice constructed (nullptr);
    EXPECT_EQ (constructed.compWidth, 200);
    EXPECT_EQ (constructed.compHeight, 300);

    auto device = XmakePelmorDevice<XPelmorControlDevice> (control);
    const auto start = startTag (*device);

    // These are substrings: PASSWORD also covers LOAD_PASSWORD and ACCESS_PASSWORD, and DSP_HASH_
    // covers a hash of any index.
    for (auto* absent : { "PASSWORD", "ACCESS_TIMEOUT", "INSTALLED_DRIVERS", "DSP_DEVICES", "DSP_HASH_" })
        EXPECT_FALSE (start.contains (absent)) << absent;

    EXPECT_TRUE (start.endsWith (" SCREEN_MENU=\"TRUE\"")) << start;
}

TEST (XPelmorControlDevice, AttributeTable)
{
    XPelmorScope scope;

    struct Case
    {
        const char* attributes;
        bool launchPad;
        int timeout;
        juce::Array<int> drivers;
        // 64-bit, since an id such as 9000000000 does not fit in 32 bits.
        juce::Array<juce::int64> dspDevices;
        juce::StringArray hashes;
    };

    // Only the exact text TRUE switches the launch pad on; lower case reads as false. A missing
    // timeout becomes -1, while 0 and -7 are kept as given. Driver ids may be parted by tabs or
    // line breaks, and 12x reads as 12. A device without its own hash attribute gets an empty
    // hash, so both lists keep the same length.
    const Case cases[] = {
        { "", false, -1, {}, {}, {} },                                  // written before the attribute existed
        { " SCREEN_MENU=\"true\" ACCESS_TIMEOUT=\"0\"", false, 0, {}, {}, {} },
        { " SCREEN_MENU=\"TRUE\" ACCESS_TIMEOUT=\"-7\"", true, -7, {}, {}, {} },
        { " INSTALLED_DRIVERS=\"4000001\t4000007\r\n12x\"", false, -1, { 4000001, 4000007, 12 }, {}, {} },
        { " DSP_DEVICES=\"12 9000000000\" DSP_HASH_0=\"ab12\"", false, -1, {}, { 12, 9000000000LL }, { "ab12", "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto device = loadedFrom (c.attributes);
        EXPECT_EQ (device->showLaunchPad, c.launchPad);
        EXPECT_EQ (device->accessTimeout, c.timeout);
        EXPECT_EQ (device->installedDrivers, c.drivers);
        EXPECT_EQ (device->dspDevices, c.dspDevices);
        EXPECT_EQ (device->dspHashes, c.hashes);

        // One load settles odd input: 12x is held as 12, so a second round trip has to reproduce
        // the same text.
        auto again = XreloadPelmorDevice (*device);
        ASSERT_NE (again, nullptr);
        EXPECT_EQ (XsaveDevice (*again), XsaveDevice (*device));
        // -1 alone means unset and is left out; 0 and -7 are written.
        EXPECT_EQ (startTag (*device).contains ("ACCESS_TIMEOUT"), c.timeout != -1);
    }

    // The second device had no hash when loaded, yet DSP_HASH_1 is written with an empty value,
    // one attribute for each device in the list.
    auto withHashes = loadedFrom (" DSP_DEVICES=\"12 9000000000\" DSP_HASH_0=\"ab12\"");
    EXPECT_TRUE (startTag (*withHashes).endsWith (" DSP_DEVICES=\"12 9000000000\" DSP_HASH_0=\"ab12\" DSP_HASH_1=\"\""));
}

TEST (XPelmorControlDevice, PasswordsAreEscapedAndReadBackUnchanged)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XPelmorControlDevice> (control);
    // The name and the passwords together hold &, <, > and the double quote; a single one written
    // raw would change the text or break the parse.
    device->compName = "Lobby & <bar> \"1\"";
    device->panelPassword = "a&b";
    device->loadPassword = "<load>";
    device->accessPassword = "\"quoted\"";
    device->accessTimeout = 1800000;
    device->XcreateDefaultChild();

    const auto text = XsaveDevice (*device);
    EXPECT_TRUE (XisWellFormed (text)) << text;
    EXPECT_TRUE (text.contains (" PASSWORD=\"a&amp;b\"")) << text;
    EXPECT_TRUE (text.contains (" LOAD_PASSWORD=\"&lt;load&gt;\"")) << text;
    EXPECT_TRUE (text.contains (" ACCESS_PASSWORD=\"&quot;quoted&quot;\"")) << text;
    EXPECT_TRUE (text.contains ("<PELMOR_PANEL")) << text;

    auto loaded = XreloadPelmorDevice (*device);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->panelPassword, "a&b");
    EXPECT_EQ (loaded->loadPassword, "<load>");
    EXPECT_EQ (loaded->accessPassword, "\"quoted\"");
    ASSERT_EQ (loaded->children.size(), 1);
    EXPECT_EQ (XsaveDevice (*loaded), text);
    // A password belongs in the saved element but must not turn up in the log.
    EXPECT_FALSE (scope.log.contains ("a&b"));
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return device->XupdateXML (&s, true, false, false); });
}

TEST (XPelmorControlDevice, RowsStoreWhatTheSheetGivesAndTheTimeoutListCarriesMilliseconds)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XPelmorControlDevice> (control);

    XPropertyDataList list;
    device->XloadPropertyAttributes (list, true, true);
    const auto& timeout = list.entries[KPROP_MASTER_TIMEOUT];
    // Asserted before the entries up to index 11 are read. Values are milliseconds: 30 minutes is
    // 30 * 60 * 1000 = 1800000, and the last entry is 24 hours, 86400000. Entry 0 holds -1, the
    // same value a device has when no timeout was loaded.
    ASSERT_EQ (timeout.optionNames.size(), 12);
    EXPECT_EQ (timeout.optionNames[6], "30 mins");
    EXPECT_EQ (timeout.optionValues[6], 1800000);
    EXPECT_EQ (timeout.optionValues[0], -1);
    EXPECT_EQ (timeout.optionValues[11], 86400000);
    EXPECT_TRUE ((bool) list.entries[KPROP_SHOW_LAUNCHPAD].value);

    XPropertyDataList readOnlyList;
    // The same rows asked for with the last flag false: the password row is still listed, but
    // read-only.
    device->XloadPropertyAttributes (readOnlyList, true, false);
    EXPECT_TRUE (readOnlyList.entries[KPROP_PANEL_SETTINGS_PASSWORD].readOnly);

    struct Edit { KavrelPropertyID id; juce::var value; };
    const Edit edits[] = {
        { KPROP_PANEL_SETTINGS_PASSWORD, "1" }, { KPROP_REMOTE_LOADING_PASSWORD, "any text at all" },
        { KPROP_PANEL_MASTER_PASSWORD, "" }, { KPROP_MASTER_TIMEOUT, 60000 }, { KPROP_SHOW_LAUNCHPAD, false },
    };

    for (auto edit : edits)
        EXPECT_TRUE (device->XupdatePropertyAttributes (edit.id, edit.value));

    EXPECT_EQ (device->panelPassword, "1");
    EXPECT_EQ (device->loadPassword, "any text at all");
    EXPECT_EQ (device->accessTimeout, 60000);
    EXPECT_FALSE (device->showLaunchPad);

    // An id that is not one of this device's rows is answered with false. The prompt check below
    // covers the accepted edits too: a one-character password and an empty one are stored without
    // a question.
    juce::var other (3);
    EXPECT_FALSE (device->XupdatePropertyAttributes (KPROP_PROJECT_SCHEDULER, other));
    EXPECT_TRUE (scope.prompt.boxes.empty());
}

TEST (XPelmorControlDevice, CloneCopiesTheAccessSettingsOnly)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XPelmorControlDevice> (control);
    device->panelPassword = "1234";
    device->accessTimeout = 30000;
    device->showLaunchPad = false;
    device->installedDrivers = { 4000001 };

    auto target = XmakePelmorDevice<XPelmorControlDevice> (control);
    device->XobjectClone (target.get(), true);
    EXPECT_EQ (target->panelPassword, "1234");
    EXPECT_EQ (target->accessTimeout, 30000);
    EXPECT_FALSE (target->showLaunchPad);
    // The installed drivers stay behind: the clone takes the access settings and the launch pad
    // flag, not what was installed on the source.
    EXPECT_TRUE (target->installedDrivers.isEmpty());

    // A target of another device class is reported in the log instead of being written to.
    auto wrong = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    device->XobjectClone (wrong.get(), true);
    EXPECT_TRUE (scope.log.contains ("XPelmorControlDevice::XobjectClone: Invalid object type!"));
}

TEST (XPelmorControlDevice, TheDefaultPageIsPageOne)
{
    XPelmorScope scope;
    auto device = XmakePelmorDevice<XPelmorControlDevice> (control);
    // The device adds the page to its own children and becomes its owner, so the test must not
    // delete the returned pointer.
    auto* page = dynamic_cast<XPelmorControlPanelContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->objectID, XPelmorControlPanelContainer::C_objectID);
    EXPECT_EQ (page->compName, "Page 1");
    EXPECT_EQ (page->owner, device.get());
    EXPECT_EQ (device->children.size(), 1);

    // Starts as the single-panel type so that the switch to pages is visible. The editors handed
    // back belong to the caller, who deletes them below.
    KavrelEditingPanelType type = XEDITING_PANEL_SINGLE;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (device->XcreateObjectEditor (nullptr, type, editors));
    EXPECT_EQ (type, XEDITING_PANEL_PAGES);
    for (auto* editor : editors)
        delete editor;

    XBaseObject stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_TRUE (scope.log.contains ("XPelmorControlDevice->XcreateObjectEditorForChild: Child not found!"));
}
