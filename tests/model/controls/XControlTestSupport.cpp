/*
 * Builds the fixtures the control tests share: two small definition libraries, controls and
 * bindings that refer to them, and a fake source of DSP proxies. Tests create an XControlScope
 * first, which loads both libraries, and then make controls and bindings with the helper
 * functions. XFakeProxySeam files its proxies by device and proxy key, so controls whose bindings
 * agree in both meet on one proxy. The helpers report failures through EXPECT and still return, so
 * a test runs on after a bad fixture.
 */
#include "XControlTestSupport.h"

namespace
{
    // The IDs are the numbers that XmakeKavrelBinding takes as p. Parameters 7 and 8 belong
    // together as a delay counted in samples and a choice among four unit texts.
    const char* const controlTestSupportFixtureLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"830\" NAME=\"CTLW_TEST\" DESC=\"Control widgets\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"100\" D_MIN=\"-1000\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Step\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"100\" D_MIN=\"0\" D_STEP=\"5\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Mode\" VT=\"0\" DEFAULT=\"1\" D_MAX=\"3\" D_MIN=\"0\" D_STEP=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\""
        " MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Command\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" NON_CURRENT_VALUE_PARAM=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"Meter\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"1\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"Wide\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"2147483647\" D_MIN=\"-2147483647\" D_STEP=\"0\""
        " MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" MAP_STR=\"TRUE\" STR_0=\"Zero\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"Delay\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"4800\" D_MIN=\"0\" D_STEP=\"1\" UNIT=\"samples\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"Delay Unit\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"3\" D_MIN=\"0\" D_STEP=\"1\" MODTYPE=\"6\" DUPLICATE_POLICY=\"MODULE\""
        " MAP_STR=\"TRUE\" STR_0=\"ms\" STR_1=\"samples\" STR_2=\"ft\" STR_3=\"m\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

    // The default of 7 lets a test tell a default that was applied from a value that merely stayed
    // at zero.
    const char* const fixtureAWLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"4661\" NAME=\"CtlwScaler\">"
        "<AW_DSP_PARAMETER ID=\"1\" HANDLE=\"gain\" VT=\"0\" DEFAULT=\"7\" D_MAX=\"100\" D_MIN=\"-100\" PRECISION=\"1\" UNIT=\"dB\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";
}

// The ASSERT macros return from the function and cannot be used in a constructor, hence EXPECT.
// The members are complete before this body runs, so the libraries can be loaded here.
XControlScope::XControlScope()
{
    EXPECT_TRUE (libraries.manager.dspLibrary.XloadLibraryText (controlTestSupportFixtureLibrary));
    EXPECT_TRUE (libraries.manager.awDSPLibrary.XloadLibraryText (fixtureAWLibrary));
}

std::unique_ptr<XControlBaseComponent> XmakeControl (XBaseObject* owner)
{
    return XmakeComponent<XControlBaseComponent> (owner, 112000);
}

// Returns a bare pointer that the caller must place: tests either hand it to XaddDSPParameter or
// keep it in a unique_ptr when they need just its keys.
XDSPKavrelParameterID* XmakeKavrelBinding (int p, juce::uint16 deviceProjectID, juce::uint64 physicalID,
                                           unsigned char moduleType, unsigned char channel, unsigned char aux)
{
    auto* id = new XDSPKavrelParameterID();
    id->XsetModuleDefinitionName (juce::String ("CTLW_TEST"));
    id->XsetModulePermID (7);
    id->XsetDeviceProjectPermID (deviceProjectID);
    id->XsetDevicePhysicalID (physicalID);
    id->XsetDSPModType (moduleType);
    id->XsetDSPChannelID (channel);
    id->XsetDSPAuxID (aux);
    id->XsetDSPParamID ((unsigned char) p);
    // Both keys are regenerated after the last field is set, so neither can describe a half-filled
    // binding.
    id->XregenerateProxyKey();
    id->XregenerateParamKey();
    return id;
}

std::unique_ptr<XControlBaseComponent> XmakeBoundControl (int p, XBaseObject* owner)
{
    auto control = XmakeControl (owner);
    EXPECT_TRUE (control->XaddDSPParameter (XmakeKavrelBinding (p)));
    return control;
}

juce::String XelementTextOf (XControlBaseComponent& control, bool withDefinition)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (control.XupdateXML (&out, true, withDefinition, false));
    return out.toString();
}

std::unique_ptr<XControlBaseComponent> XreadControl (const juce::String& text, bool* result)
{
    auto element = juce::parseXML (text);
    EXPECT_NE (element, nullptr) << text;
    auto control = XmakeControl();
    // Text that does not parse skips XloadXML and counts as a failed read; the caller still gets
    // the new control, with nothing loaded into it.
    const bool r = element != nullptr && control->XloadXML (element.get());

    if (result != nullptr)
        *result = r;

    return control;
}

//==============================================================================
XDSPProxyHandle* XFakeProxySeam::XgetDSPProxyObject (juce::int64 device, XDSPParameterID* id)
{
    // The limit counts successful calls, not distinct proxies. With refuseAfter 1 the first call
    // succeeds and the second returns null, even if it asks for the same proxy again.
    if (id == nullptr || (refuseAfter >= 0 && handedOut >= refuseAfter))
        return nullptr;

    ++handedOut;
    // The lookup inserts an empty slot for a new key, so a null slot means first use. Later calls
    // with the same device and key get the same proxy back.
    auto& slot = proxies[{ device, id->XgenerateProxyKey() }];

    if (slot == nullptr)
    {
        slot = std::make_unique<XFakeDSPProxy>();
        slot->online = online;
        slot->received = online;

        if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (id))
        {
            // The proxy keeps its own copy of the binding, so it does not depend on how long the
            // control's binding lives. For other kinds of ID the parameter stays null and kavrel
            // stays false.
            auto copy = std::make_unique<XDSPKavrelParameterID>();
            copy->XcopyFromIDObject (kavrel);
            copy->moduleDescription = kavrel->moduleDescription;
            slot->kavrel = true;
            slot->parameter = std::move (copy);
        }
    }

    return slot.get();
}

XFakeDSPProxy* XFakeProxySeam::proxyFor (juce::int64 device, XDSPParameterID& id)
{
    // Uses find so that a lookup neither leaves an empty slot behind nor counts towards
    // refuseAfter.
    const auto found = proxies.find ({ device, id.XgenerateProxyKey() });
    return found != proxies.end() ? found->second.get() : nullptr;
}

XTestBindingDevice& XaddBindingDevice (XProjectContainer& project, juce::uint16 id, const juce::String& name)
{
    auto device = XmakeComponent<XTestBindingDevice>();
    device->componentID = id;
    device->compName = name;
    // The reference is taken before release() empties the pointer; it is good for as long as the
    // project keeps the device.
    auto& reference = *device;
    project.XaddChild (device.release());
    return reference;
}
