#pragma once

#include "XPelmorDeviceTestSupport.h"

#include <model/devices/ostrevin/XQevConsoleDevice.h>

#include <base/core/XObjectFactory.h>

//==============================================================================
/** The shipped catalogue with the classes registered (XPelmorScope), plus one
    console model of each compile kind in the older line's library:

    - 950201 QEV_TEST_DSP: OSTREVIN_DSP, design "VEK_XLR_xml", DSP_D_TYPE 0,
      8 audio, 2 Dante and 4 logic points each way, hardware 2, system 2,
      CPU 3 channels, MAX_MIPS 1000, MAX_DM 11, MAX_PM 22, MAX_EM 77,
      MAX_IO 32, MAX_NETWORK_IO 16; IMPORT_DSG, EXPORT_DSG, CONF_MAP.
    - 950202 QEV_TEST_DSP_NO_CHILD: OSTREVIN_DSP without a design.
    - 950203 QEV_TEST_DSP_TYPE_1: as 950201 with DSP_D_TYPE 1.
    - 950204 QEV_TEST_TOUCH: OSTREVIN_TOUCH.
    - 950205 QEV_TEST_MINI: OSTREVIN_MINI, design "MiniPanel_B4_xml".
    - 950206 QEV_TEST_MINI_NO_CHILD: OSTREVIN_MINI without a design.
    - 950207 QEV_TEST_PC: OSTREVIN_PC.
    - 950208 QEV_TEST_SM: OSTREVIN_SITE_MANAGER.
    - 950209 QEV_TEST_CONTROL: PELMOR_CONTROL.
    - 950210 QEV_TEST_PELMOR_DSP: PELMOR_DSP.
    - 950211 QEV_TEST_NONE: no COMPILE_TYPE; MANUFACTURER "Unknown".
*/
struct XQevConsoleScope : public XPelmorScope
{
    XQevConsoleScope();
};

namespace XQevFixture
{
    constexpr KavrelObjectID dsp = 950201, dspNoChild = 950202, dspType1 = 950203, touch = 950204, mini = 950205,
                             miniNoChild = 950206, pc = 950207, siteManager = 950208, consoleControl = 950209,
                             pelmorDSP = 950210, none = 950211;
}

/** A console device of model kind, made as the factory makes it, owned by
    owner and bound to device when given. */
std::unique_ptr<XQevConsoleDevice> XmakeConsole (KavrelObjectID kind, XBaseObject* owner = nullptr,
                                                 XPhysicalDevice* device = nullptr);

/** device read back from its own element into a fresh console of its kind. */
std::unique_ptr<XQevConsoleDevice> XreloadConsole (XQevConsoleDevice& device, XBaseObject* owner = nullptr);

//==============================================================================
/** An editor stand-in that remembers what it was made for. */
class XConsoleStubEditor : public XBaseObject
{
public:
    explicit XConsoleStubEditor (const XObjectExtra& what) : shown (what.XgetObject()) {}
    const XBaseObject* shown;
};

/** Stub editors in place of the user interface's, registered for the scope. */
struct XScopedConsoleStubEditors
{
    XScopedConsoleStubEditors()
    {
        for (auto* name : names)
            XObjectFactory::XgetInstance().XregisterClass (name, [] (const XObjectExtra& what) -> XBaseObject*
                                                           { return new XConsoleStubEditor (what); });
    }

    static constexpr const char* names[] = { "XSchematicEditor", "XControlPanelEditor", "XMiniControlPanelEditor" };

    XScopedObjectFactory factoryBefore;
};

/** A design of class Page made directly and added to device with displayOrder. */
template <class Page>
Page* XaddConsolePage (XBaseContainer& device, KavrelObjectID id, int displayOrder)
{
    auto* page = new Page();
    page->objectID = id;
    page->XobjectInitialize();
    device.XaddChild (page);
    page->displayOrder = displayOrder;
    return page;
}
