// Before the loads of going online, each Pelmor control device learns which
// DSP boxes its controls drive and the netlist hash of each.

#include "XControlWindowTestSupport.h"
#include "XFakeDeviceSeam.h"

#include <base/images/XDSPPelmorNetlist.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <model/devices/pelmor/XPelmorControlDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>

namespace
{
    struct XAssociatedListsControl : public XControlBaseComponent
    {
        XAssociatedListsControl (int kind, std::initializer_list<unsigned long long> boxes)
        {
            controlKind = kind;

            for (auto box : boxes)
            {
                auto* id = new XDSPKavrelParameterID();
                id->XsetDevicePhysicalID (box);
                parameterIDs.add (id);
            }
        }
    };

    /** A compiled netlist; the hash covers the cores, so the core count tells two apart. */
    XDSPKavrelNetlist::Ptr xAssociatedListsNetlist (juce::uint64 device, juce::uint32 cores)
    {
        XDSPKavrelNetlist::Ptr netlist (new XDSPPelmorNetlist());
        netlist->XinitializeNetlistHeader (device, cores);
        netlist->XgenerateHash();
        return netlist;
    }
}

TEST (XProjectEditorPanelLoads, ControlDevicesListTheDSPBoxesTheirControlsDriveWithTheirHashes)
{
    XControlWindowScope scope;
    XFakePhysicalDevice boxA, boxB;
    boxA.proxy = boxB.proxy = true;
    boxA.id = 0x1111;
    boxB.id = 0x2222;

    XPelmorDSPDevice first (&boxA), second (&boxB), again (&boxA), unbound (nullptr);
    first.mappedPhysicalDevice = again.mappedPhysicalDevice = &boxA;
    second.mappedPhysicalDevice = &boxB;
    first.netlistImage = xAssociatedListsNetlist (0x1111, 1);
    again.netlistImage = xAssociatedListsNetlist (0x1111, 2);
    unbound.netlistImage = xAssociatedListsNetlist (0, 2);
    ASSERT_NE (first.netlistImage->XgetHash(), again.netlistImage->XgetHash());

    XPelmorControlDevice control (nullptr);
    auto* page = XControlWindowScope::makePage (300, 200);
    control.XaddChild (page);
    page->XaddChild (new XAssociatedListsControl (1, { 0x2222, 0x1111 }));
    page->XaddChild (new XAssociatedListsControl (2, { 0x3333 }));          // a third-party control: not listed
    page->XaddChild (new XAssociatedListsControl (1, { 0x1111, 0x4444, 0 }));

    // Stale lists from an earlier run go.
    control.dspDevices.add (77);
    control.dspHashes.add ("old");

    juce::Array<XBaseDevice*> rows { &control, &second, &first, &again, &unbound };
    XProjectEditorPanel::XrebuildAssociatedDSPLists (control, rows);

    EXPECT_EQ (control.dspDevices, juce::Array<juce::int64> ({ 0x2222, 0x1111, 0x4444, 0 }));
    // Box B has second's netlist, which was never compiled; box A the first
    // bound device's; nobody has 0x4444; an unbound device answers for 0.
    EXPECT_EQ (control.dspHashes.joinIntoString ("|"), "|" + first.netlistImage->XgetHash() + "||" + unbound.netlistImage->XgetHash());

    second.netlistImage = xAssociatedListsNetlist (0x2222, 1);
    XProjectEditorPanel::XrebuildAssociatedDSPLists (control, rows);
    EXPECT_EQ (control.dspHashes[0], second.netlistImage->XgetHash());
    EXPECT_EQ (control.dspHashes.size(), 4);
}
