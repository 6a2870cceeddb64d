#pragma once

#include "XNetworkViewTestSupport.h"

#include <gui/twins/XGUIConstant.h>
#include <model/cards/XDeviceIOCard.h>
#include <model/devices/XDanteConnectionDetailDevice.h>
#include <model/system/XSystemIO.h>

#include <XFakeDeviceSeam.h>

//==============================================================================
/** The network view fixture plus what detail devices of recording fake boxes
    need: the channel point classes and the view constants. */
class XDanteDetailTest : public XNetworkViewTest
{
protected:
    void SetUp() override
    {
        XNetworkViewTest::SetUp();
        XDeviceIOCard::XregisterClasses();
        XSystemIO::XregisterClasses();
        XGUIConstant::XinitializeConstant();
    }

    void TearDown() override
    {
        XGUIConstant::XreleaseConstant();
        XNetworkViewTest::TearDown();
    }

    /** A detail device on box with its receive and transmit channels, named
        after the box, as the Dante view makes it. */
    static std::unique_ptr<XDanteConnectionDetailDevice> XmakeDetailDevice (XFakePhysicalDevice& box)
    {
        auto made = std::make_unique<XDanteConnectionDetailDevice> (&box);
        made->objectID = XDanteConnectionDetailDevice::C_objectID;
        made->XobjectInitialize();
        made->XsetNumOfDanteInputOutput (-1, box.XgetDanteNumOfInput(), box.XgetDanteNumOfOutput());
        made->XsetName (box.danteName);
        made->danteDeviceName = box.danteName;
        made->headerLabel = box.danteName;
        return made;
    }
};
