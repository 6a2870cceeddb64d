#include "XPelmorDeviceTestSupport.h"

#include "../../export/XReportTestSupport.h"

using namespace XPelmorFixture;

/* A processor block drawn into a DXF file and opened by ezdxf (Debian's
   python3, see scripts/deps): the boxes its buttons make on screen are in the
   drawing. With KAVREL_REPORT_PNG set to a folder the file is also rendered there. */

TEST (XPelmorDSPDeviceDxfReadBack, TheBlocksButtonsAreBoxesOfTheDrawing)
{
    XPelmorScope scope;
    XTestFolder output;
    auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor);
    device->compName = "Main DSP";
    device->compX = 100;
    device->compY = 40;
    device->compWidth = XPelmorDSPDevice::C_blockWidth;
    device->compHeight = XPelmorDSPDevice::C_blockHeight;
    device->controllerRole = device->schedulerRole = true;

    XFakeDxfDrawing page (800, 600, [&device] (juce::OutputStream* s, juce::Point<int>& origin, unsigned int& h)
    {
        juce::Point<int> extent (800, 600);
        return device->XprintDXFAttribute (s, &origin, &extent, h, 0);
    });

    const auto target = output.file ("processor.dxf");
    ASSERT_TRUE (XDxfDocWriter::XsaveDXF ({ &page }, target));

    EXPECT_EQ (XreadReportBack ("buttons", target, "processor.png"), "");
    XresetReportWriters();
}
