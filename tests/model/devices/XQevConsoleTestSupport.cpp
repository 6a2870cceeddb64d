/*
 * Feeds a small XML library of console definitions to the device library when the scope is
 * constructed, then builds devices from it and copies them through their saved text. XmakeConsole
 * turns an ID into an initialised device, and XreloadConsole saves a device, parses the text and
 * loads it into a second one from XmakeConsole. A scope has to exist before either is used with
 * these IDs, since its constructor loads the definitions.
 */
#include "XQevConsoleTestSupport.h"

namespace
{
    // The adjacent literals join into one string, so the space that opens each continued attribute
    // line separates two attributes. The IDs must stay equal to the constants in XQevFixture. In
    // 950201 the IO element carries the same 8, 2 and 4 as NUM_IN, NUM_NET_IN and NUM_LOG_IN.
    const char* const consoles =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"950201\" NAME=\"QEV_TEST_DSP\" DESC=\"Test console processor\" MANUFACTURER=\"Kavrel\""
        " IMAGE=\"device_ostrevin_png\" PROCESSOR=\"OSTREVIN_DSP\" PHYSICAL_MODEL=\"QEV-TEST\" COMPILE_TYPE=\"OSTREVIN_DSP\""
        " CHILD=\"VEK_XLR_xml\" NUM_IN=\"8\" NUM_OUT=\"8\" NUM_NET_IN=\"2\" NUM_NET_OUT=\"2\" NUM_LOG_IN=\"4\" NUM_LOG_OUT=\"4\""
        " MAX_MIPS=\"1000\" MAX_DM=\"11\" MAX_PM=\"22\" MAX_EM=\"77\" MAX_IO=\"32\" MAX_NETWORK_IO=\"16\" MAX_RESERVED_IO=\"8\""
        " MAX_LOGIC_IO=\"24\" HW_MOD_ID=\"2\" MAX_HW_CHNL=\"2\" HW_PANEL_NAME=\"Test_HW\" SYS_MOD_ID=\"3\" MAX_SYS_CHNL=\"2\""
        " CPU_MOD_ID=\"1\" MAX_CPU_CHNL=\"3\" EXPORT_DSG=\"TRUE\" IMPORT_DSG=\"TRUE\" FIXED_ARCHI=\"TRUE\" CONF_MAP=\"TRUE\""
        " DSP_D_TYPE=\"0\">"
        "<IO G_0_T_4_IN=\"8\" G_0_T_4_OUT=\"8\" G_0_T_2_IN=\"2\" G_0_T_2_OUT=\"2\" G_0_T_5_IN=\"4\" G_0_T_5_OUT=\"4\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"950202\" NAME=\"QEV_TEST_DSP_NO_CHILD\" DESC=\"No design\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"OSTREVIN_DSP\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950203\" NAME=\"QEV_TEST_DSP_TYPE_1\" DESC=\"Other DSP type\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"OSTREVIN_DSP\" CHILD=\"VEK_XLR_xml\" NUM_IN=\"8\" NUM_OUT=\"8\" MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\""
        " MAX_CPU_CHNL=\"3\" CONF_MAP=\"TRUE\" DSP_D_TYPE=\"1\"/>"
        "<DEFINITION ID=\"950204\" NAME=\"QEV_TEST_TOUCH\" DESC=\"Touch\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"OSTREVIN_TOUCH\" CONF_MAP=\"TRUE\"><IO G_0_T_9_INOUT=\"1\"/></DEFINITION>"
        "<DEFINITION ID=\"950205\" NAME=\"QEV_TEST_MINI\" DESC=\"Mini\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"OSTREVIN_MINI\" CHILD=\"MiniPanel_B4_xml\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950206\" NAME=\"QEV_TEST_MINI_NO_CHILD\" DESC=\"Mini without design\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"OSTREVIN_MINI\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950207\" NAME=\"QEV_TEST_PC\" DESC=\"PC\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"OSTREVIN_PC\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950208\" NAME=\"QEV_TEST_SM\" DESC=\"Site manager\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"OSTREVIN_SITE_MANAGER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950209\" NAME=\"QEV_TEST_CONTROL\" DESC=\"Control\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"PELMOR_CONTROL\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950210\" NAME=\"QEV_TEST_PELMOR_DSP\" DESC=\"Pelmor processor\" MANUFACTURER=\"Kavrel\""
        " COMPILE_TYPE=\"PELMOR_DSP\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950211\" NAME=\"QEV_TEST_NONE\" DESC=\"Plain\" MANUFACTURER=\"Unknown\"/>"
        "</LIBRARY></KAVREL>";
}

XQevConsoleScope::XQevConsoleScope()
{
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor. A failed load is reported and the test body still runs.
    EXPECT_TRUE (libraries.manager.ostrevinDeviceLibrary.XloadLibraryText (consoles));
}

std::unique_ptr<XQevConsoleDevice> XmakeConsole (KavrelObjectID kind, XBaseObject* owner, XPhysicalDevice* device)
{
    auto made = std::make_unique<XQevConsoleDevice> (device);
    // The ID has to be set before the two calls below, as neither is told the model by argument.
    made->objectID = kind;
    made->owner = owner;
    made->XobjectInitialize();
    made->XreConstructIOPointsFromDefinition();
    return made;
}

std::unique_ptr<XQevConsoleDevice> XreloadConsole (XQevConsoleDevice& device, XBaseObject* owner)
{
    auto element = XparseElement (XsaveDevice (device));
    EXPECT_NE (element, nullptr);

    // EXPECT_NE only records the failure, so this return keeps the null element from being
    // dereferenced. The caller then gets an empty pointer.
    if (element == nullptr)
        return {};

    // The model comes from the source device's ID, not from the parsed text, and the copy is bound
    // to no physical device.
    auto loaded = XmakeConsole (device.objectID, owner);
    EXPECT_TRUE (loaded->XloadXML (element.get()));
    return loaded;
}
