/*
 * Provides what the widget tests share: a small parameter library loaded by XWidgetScope, a maker
 * of parameter bindings, and thin wrappers that write older-layout attributes, edit a property row
 * or list the rows. The wrappers for writing and listing record a failure in the running test and
 * still return what they have, so a test goes on after one.
 */
#include "XWidgetTestSupport.h"

namespace
{
    // Adjacent literals join into one XML string. Parameters 1 to 8 use the MODULE duplicate
    // policy and 9 to 11 use AUX. Many and TooMany differ only in name, ID and maximum, 64 against
    // 65, which gives 65 and 66 whole steps. Names spans -10 to 3, 14 values, but has only four
    // strings.
    const char* const widgetLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"831\" NAME=\"CTLW_WIDGET\" DESC=\"Panel widgets\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"250\" D_MAX=\"1000\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Freq\" VT=\"0\" DEFAULT=\"1000\" D_MAX=\"20000\" D_MIN=\"20\" UNIT=\"Hz\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Q\" VT=\"0\" DEFAULT=\"10\" D_MAX=\"100\" D_MIN=\"1\" PRECISION=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Bypass\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"Gain\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"150\" D_MIN=\"-150\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"Many\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"64\" D_MIN=\"0\" D_STEP=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"TooMany\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"65\" D_MIN=\"0\" D_STEP=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"Names\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"3\" D_MIN=\"-10\" D_STEP=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\""
        " MAP_STR=\"TRUE\" STR_0=\"A\" STR_1=\"B\" STR_2=\"C\" STR_3=\"D\"/>"
        "<DSP_PARAMETER ID=\"9\" NAME=\"BandGain\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"150\" D_MIN=\"-150\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"10\" NAME=\"BandFreq\" VT=\"0\" DEFAULT=\"1000\" D_MAX=\"20000\" D_MIN=\"20\" UNIT=\"Hz\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"11\" NAME=\"BandQ\" VT=\"0\" DEFAULT=\"10\" D_MAX=\"100\" D_MIN=\"1\" PRECISION=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";
}

XWidgetScope::XWidgetScope()
{
    // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE (libraries.manager.dspLibrary.XloadLibraryText (widgetLibrary));
}

// Returns a new object that the caller must take over. The casts narrow the arguments, so a p of
// 258 becomes 2 and a modulePermID of 65537 becomes 1.
XDSPKavrelParameterID* XmakeWidgetBinding (int p, const juce::String& module, int modulePermID)
{
    auto* id = new XDSPKavrelParameterID();
    id->XsetModuleDefinitionName (module);
    id->XsetModulePermID ((unsigned short) modulePermID);
    id->XsetDeviceProjectPermID (2);
    id->XsetDSPChannelID (0);
    id->XsetDSPAuxID (0);
    id->XsetDSPParamID ((unsigned char) p);
    // The keys are regenerated last, once every part of the ID is set.
    id->XregenerateProxyKey();
    id->XregenerateParamKey();
    return id;
}

juce::String XolderAttributesOf (XBaseObject& object)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (object.XupdateXMLAttribute (&out, false, true));
    return out.toString();
}

// Passes the widget's own answer back unchecked, so a test can also expect an edit to be refused.
bool XeditRow (XControlBaseComponent& widget, KavrelPropertyID id, juce::var value)
{
    return widget.XupdatePropertyAttributes (id, value);
}

XPropertyDataList XrowsOf (XControlBaseComponent& widget, bool editing, bool dragAndDrop)
{
    XPropertyDataList list;
    EXPECT_TRUE (widget.XloadPropertyAttributes (list, editing, dragAndDrop));
    return list;
}
