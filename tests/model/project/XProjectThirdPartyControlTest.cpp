/*
 * Tests third-party control entries and their container: the element text, cloning, the check
 * before a parameter is exposed, renaming, and the sorted lists. parameterOf builds a parameter
 * address from plain numbers, and projectThirdPartyControlAddEntry puts a copy of it into a new
 * entry under a name. The container tests then look entries up by that address and compare both
 * the answer and the message text. In the renaming test the cases share one container, so their
 * order matters.
 */
#include "XProjectTestSupport.h"

namespace
{
    // The casts cut each number to its field, so device and module must fit 0 to 65535 and the
    // other four 0 to 255.
    std::unique_ptr<XDSPKavrelParameterID> parameterOf (int device, int module, int type, int channel, int aux, int param)
    {
        auto parameter = std::make_unique<XDSPKavrelParameterID>();
        parameter->XsetDeviceProjectPermID ((unsigned short) device);
        parameter->XsetModulePermID ((unsigned short) module);
        parameter->XsetModuleDefinitionName (juce::String ("MIXER"));   // a parameter without one matches nothing
        parameter->XsetDSPModType ((unsigned char) type);
        parameter->XsetDSPChannelID ((unsigned char) channel);
        parameter->XsetDSPAuxID ((unsigned char) aux);
        parameter->XsetDSPParamID ((unsigned char) param);
        return parameter;
    }

    XProjectThirdPartyControlComponent* projectThirdPartyControlAddEntry (XProjectThirdPartyControlContainer& container, const juce::String& name,
                                                  const std::unique_ptr<XDSPKavrelParameterID>& parameter)
    {
        auto* entry = new XProjectThirdPartyControlComponent();
        entry->objectID = XProjectThirdPartyControlComponent::C_objectID;
        entry->XobjectInitialize();
        entry->compName = name;
        // The entry gets its own copy, so the caller's parameter may be a temporary that ends with
        // the call.
        entry->parameter.XcopyFromIDObject (parameter.get());
        container.XaddChild (entry);
        return entry;
    }

    juce::String projectThirdPartyControlNamesOf (const juce::Array<XProjectThirdPartyControlComponent*>& list)
    {
        juce::StringArray names;

        for (auto* entry : list)
            names.add (entry->compName);

        return names.joinIntoString (" ");
    }
}

//==============================================================================
TEST (XProjectThirdPartyControlComponent, PrecisionSitsBetweenTheNameAndTheParameter)
{
    auto entry = XmakeByFactory<XProjectThirdPartyControlComponent> (78105);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->precision, 0);        // made without one

    auto parameter = parameterOf (12, 34, 3, 1, 0, 7);
    entry->parameter.XcopyFromIDObject (parameter.get());
    entry->compName = "Main \"Level\" & <Gain>";
    entry->precision = 2;

    const auto text = XwrittenElement (*entry);
    // The address 12, 34, 3, 1, 0, 7 comes out as DEVICE_PERM_ID 12, MID 34, MT 3, C 1, A 0 and P
    // 7. The module comes before the device in the text, the reverse of the argument order.
    EXPECT_EQ (text, "\n<THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"78105\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\""
                     " BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" NAME=\"Main &quot;Level&quot; &amp; &lt;Gain&gt;\""
                     " PRECISION=\"2\" DSP_TYPE=\"0\" MN=\"MIXER\" MID=\"34\" DEVICE_PERM_ID=\"12\" MT=\"3\" C=\"1\" A=\"0\""
                     " P=\"7\">\n</THIRD_PARTY_CONTROL_OBJECT>");
    const auto precisionAt = text.indexOf (" PRECISION=\"2\"");
    EXPECT_TRUE (text.startsWith ("\n<THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"78105\"")) << text;
    EXPECT_TRUE (text.endsWith (">\n</THIRD_PARTY_CONTROL_OBJECT>")) << text;
    // Both searches must find the same place, so the first NAME attribute is the full escaped name
    // with PRECISION straight after it. If the long text were missing, the left side would be -1
    // and the check would fail.
    EXPECT_EQ (text.indexOf ("NAME=\"Main &quot;Level&quot; &amp; &lt;Gain&gt;\" PRECISION=\"2\" "), text.indexOf ("NAME=\"")) << text;
    EXPECT_GT (precisionAt, 0);

    auto reread = XexpectElementRoundTrip<XProjectThirdPartyControlComponent> (text, 78105);
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->precision, 2);
    EXPECT_TRUE (reread->parameter.XisTheSame (parameter.get()));
    EXPECT_EQ (reread->compName, entry->compName);
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return entry->XupdateXML (&s, true, false, false); });

    // Precision is not limited to positive values: -3 is written and survives the round trip.
    entry->precision = -3;
    EXPECT_TRUE (XwrittenElement (*entry).contains (" PRECISION=\"-3\" "));
    XexpectElementRoundTrip<XProjectThirdPartyControlComponent> (XwrittenElement (*entry), 78105);
    // The factory makes the same class for a second kind id.
    EXPECT_NE (XmakeByFactory<XProjectThirdPartyControlComponent> (114000), nullptr);

    // The object held precision 2 from the round trip, so 0 here shows that a missing attribute
    // resets the value and does not keep the old one.
    reread->XloadXMLAttribute (XelementWith (" NAME=\"X\"").get());
    EXPECT_EQ (reread->precision, 0);
}

TEST (XProjectThirdPartyControlComponent, CloneCopiesNameAndParameterButNotPrecision)
{
    XLogCapture log;
    auto source = XmakeByFactory<XProjectThirdPartyControlComponent> (78105);
    auto parameter = parameterOf (1, 2, 3, 4, 5, 6);
    source->parameter.XcopyFromIDObject (parameter.get());
    source->compName = "Src";
    source->precision = 5;

    auto target = XmakeByFactory<XProjectThirdPartyControlComponent> (78105);
    // 1 differs from both the source's 5 and the default 0, so finding it afterwards shows that
    // cloning neither copies nor resets the precision.
    target->precision = 1;
    source->XobjectClone (target.get(), true);
    EXPECT_EQ (target->compName, "Src");
    EXPECT_TRUE (target->parameter.XisTheSame (parameter.get()));
    EXPECT_EQ (target->precision, 1);

    // A target of the base type still receives the name; the mismatch is only logged.
    XNamedComponent other;
    source->XobjectClone (&other, true);
    EXPECT_EQ (other.compName, "Src");
    EXPECT_TRUE (log.contains ("*ERROR  * XProjectThirdPartyControlComponent::XobjectClone: Invalid object type!"));
}

//==============================================================================
TEST (XProjectThirdPartyControlContainer, ExposingAndRenamingAnswerWithTheirMessages)
{
    auto container = XmakeByFactory<XProjectThirdPartyControlContainer> (78104);
    ASSERT_NE (container, nullptr);
    // gain and mute differ only in the parameter number, 7 and 8, while absent differs from gain
    // only in the device. Matching therefore has to compare those parts of the address too.
    auto gain = parameterOf (1, 10, 3, 1, 0, 7);
    auto mute = parameterOf (1, 10, 3, 1, 0, 8);
    auto meter = parameterOf (1, 11, 1, 0, 0, 0);
    auto absent = parameterOf (2, 10, 3, 1, 0, 7);

    // The marker text shows whether a call wrote to message: a refusal replaces it and an
    // acceptance leaves it alone.
    juce::String message ("untouched");
    EXPECT_FALSE (container->XaddControlParameterOkay (meter.get(), message));
    EXPECT_EQ (message, "Control parameter not supported by 3rd party control protocol.");

    message = "untouched";
    EXPECT_TRUE (container->XaddControlParameterOkay (gain.get(), message));
    EXPECT_EQ (message, "untouched");
    // The check above only answers; the entry is added here, and from then on the same address is
    // refused.
    projectThirdPartyControlAddEntry (*container, "Gain", gain);
    projectThirdPartyControlAddEntry (*container, "Mute", mute);
    EXPECT_FALSE (container->XaddControlParameterOkay (gain.get(), message));
    EXPECT_EQ (message, "Control parameter already exists.");

    struct Case { XDSPKavrelParameterID* parameter; const char* newName; bool renamed; const char* message; const char* names; };
    // Each row works on the names the row before it left. An entry may be given its own exact name
    // again, but "gain" for "Gain" counts as used, so the comparison ignores case and includes the
    // entry itself. Once Gain has become Volume, Mute can take the name Gain.
    const Case cases[] = {
        { absent.get(), "X",      false, "Cannot rename control object. Object NOT found.", "Gain Mute" },
        { gain.get(),   "",       false, "Control object name cannot be empty. Please retry.", "Gain Mute" },
        { gain.get(),   "Gain",   true,  "",  "Gain Mute" },
        { gain.get(),   "Mute",   false, "Control object name has already been used. Please select a different name.", "Gain Mute" },
        { gain.get(),   "gain",   false, "Control object name has already been used. Please select a different name.", "Gain Mute" },
        { gain.get(),   "Volume", true,  "",  "Volume Mute" },
        { mute.get(),   "Gain",   true,  "",  "Volume Gain" },     // the old name was released
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.newName);
        // Cleared for each row, because a successful rename is expected to leave the message
        // empty.
        message = "";
        EXPECT_EQ (container->XrenameControlObjectName (c.parameter, c.newName, message), c.renamed);
        EXPECT_EQ (message, c.message);
        // After a refusal the names must be the same as before, so a failed rename changes
        // nothing.
        EXPECT_EQ (XnamesOfChildren (*container), c.names);
    }
}

TEST (XProjectThirdPartyControlContainer, ListsSortByNameOrDeviceAndTheContainerRoundTrips)
{
    auto container = XmakeByFactory<XProjectThirdPartyControlContainer> (130016);
    // The devices are 5, 9 and 5 in child order, so sorting by device puts C and B before A, while
    // sorting by name gives A, B, C.
    projectThirdPartyControlAddEntry (*container, "C", parameterOf (5, 1, 3, 0, 0, 1));
    projectThirdPartyControlAddEntry (*container, "A", parameterOf (9, 1, 3, 0, 0, 2));
    projectThirdPartyControlAddEntry (*container, "B", parameterOf (5, 1, 3, 0, 0, 3));

    juce::Array<XProjectThirdPartyControlComponent*> byName, byDevice;
    // True sorts by name and false by device.
    container->Xfill3rdPartyControlList (byName, true);
    container->Xfill3rdPartyControlList (byDevice, false);
    EXPECT_EQ (projectThirdPartyControlNamesOf (byName), "A B C");
    EXPECT_EQ (projectThirdPartyControlNamesOf (byDevice), "C B A");

    const auto text = XwrittenElement (*container);
    // The container was made with its second kind id, 130016, and that id has to be written, not
    // 78104.
    EXPECT_TRUE (text.startsWith ("\n<THIRD_PARTY_CONTROL DEF_ID=\"130016\"")) << text;
    EXPECT_TRUE (text.endsWith ("</THIRD_PARTY_CONTROL_OBJECT>\n</THIRD_PARTY_CONTROL>")) << text;
    auto reread = XexpectElementRoundTrip<XProjectThirdPartyControlContainer> (text, 130016);
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->children.size(), 3);
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return container->XupdateXML (&s, true, false, false); });
}
