#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupNetworkScreenShared.h"
#include "XDeviceSetupDialogFrame.h"
#include "XNetworkInterfaceSelectionDialog.h"

#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

// The "Connectivity Test" section: the tests' states, the UDP statistic and its histogram.

namespace
{
    /** The row of the message table a test state reads as; 59 without a proxy. */
    int xNetworkScreenTestStateRow (const XOstrevinDeviceProxy* proxy, bool tcp)
    {
        static const int rows[] = { 56, 60, 57, 58 };

        if (proxy == nullptr)
            return 59;

        const int state = tcp ? proxy->XgetTCPTestState() : proxy->XgetUDPTestState();
        return rows[juce::jlimit (0, 3, state)];
    }
}

//==============================================================================
void XDeviceSetupNetworkScreen::xupdateStatisticButtonText()
{
    statisticButton.setButtonText (xNetworkScreenLabel (statisticRunning ? 771 : 770) + xNetworkScreenLabel (772));
}

int XDeviceSetupNetworkScreen::xtestSectionHeight() const noexcept
{
    // The histogram's room is kept only while it is drawn: kept always, it
    // left the lower half of a processor's page, and of its dialog, empty.
    return statisticRunning ? C_testHeightWithStatistic : C_testHeightIdle;
}

void XDeviceSetupNetworkScreen::xfitTestSection()
{
    if (! sectionShown[XSECTION_TEST])
        return;

    setSize (getWidth(), sectionTop[XSECTION_TEST] + xtestSectionHeight() + 10);
    repaint();

    if (auto* frame = findParentComponentOfClass<XDeviceSetupDialogFrame>())
        frame->XgrowToShow (*this);
}

void XDeviceSetupNetworkScreen::xstartStatistic()
{
    interfaceList = XSystemSetting::XgetSettings().localAddressList;

    if (interfaceList.isEmpty())
        return;

    if (interfaceList.size() == 1)
    {
        statisticRunning = true;
        XOstrevinPhysicalDevice::XperformUDPLoopTestStart (device->XgetDeviceProxy(), interfaceList[0]);
        xupdateStatisticButtonText();
        xfitTestSection();
        return;
    }

    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    dialog->XsetSelectionStringArray (xNetworkScreenMessage (366), interfaceList);
    waitingForInterface = true;
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, xNetworkScreenLabel (206), true, false, C_interfaceDialogId);
    xupdateStatisticButtonText();
    repaint();
}

void XDeviceSetupNetworkScreen::xstopStatistic()
{
    statisticRunning = false;

    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr)
        XOstrevinPhysicalDevice::XperformUDPLoopTestStop (device->XgetDeviceProxy());

    xfitTestSection();
}

void XDeviceSetupNetworkScreen::XmodalDialogResultCallback (int dialogId, int result)
{
    // Another dialog's answer while the interface question is open must not
    // cost the page its own: it stays registered for that.
    if (waitingForInterface && dialogId != C_interfaceDialogId)
        return;

    XModalDialog::C_callbackListener.remove (this);

    // Id 1 is the tiles' too: only the answer this page asked for counts.
    if (dialogId != C_interfaceDialogId || ! waitingForInterface)
        return;

    waitingForInterface = false;

    if (result < 1 || result > interfaceList.size())
    {
        XMessageBox::XshowOkCancelMessage (xNetworkScreenMessage (365));
        return;
    }

    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
        return;

    statisticRunning = true;
    XOstrevinPhysicalDevice::XperformUDPLoopTestStart (device->XgetDeviceProxy(), interfaceList[result - 1]);
    xupdateStatisticButtonText();
    xfitTestSection();
}

juce::String XDeviceSetupNetworkScreen::XgetTestStateText (bool tcp) const
{
    const bool ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr;
    return xNetworkScreenMessage (ostrevin ? xNetworkScreenTestStateRow (xgetOstrevinProxy(), tcp) : 59);
}

int XDeviceSetupNetworkScreen::XgetBarHeight (int bucket, int sent) noexcept
{
    return sent > 0 ? (int) ((juce::int64) bucket * 98 / sent) : 0;
}

juce::String XDeviceSetupNetworkScreen::XformatBucketPercentage (int bucket, int sent)
{
    const int percent = sent > 0 ? (int) ((juce::int64) bucket * 100 / sent) : 0;
    return juce::String ((double) percent, 1) + "%";
}

juce::Rectangle<int> XDeviceSetupNetworkScreen::XgetHistogramLabelArea (int column, int x, int valueWidth, int y) noexcept
{
    // A column is some 24 px wide: "Failed" was cut to "Fail...". The lost
    // column's label starts at its column, clear of its neighbour's figures,
    // and runs on right of the histogram up to the section's frame, 20 px on.
    const int c = valueWidth / C_histogramColumns;

    if (column < C_histogramColumns - 1)
        return { x + column * c, y, c, 20 };

    constexpr int insideTheFrame = 16;
    const int left = x + column * c + 1;
    return { left, y, x + valueWidth + insideTheFrame - left, 20 };
}

void XDeviceSetupNetworkScreen::xpaintTestSection (juce::Graphics& g, int top)
{
    const int w = getWidth();
    auto* proxy = dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr ? xgetOstrevinProxy() : nullptr;

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    const int x = XgetValueX(), valueWidth = XgetValueWidth (w);
    g.drawText (XgetTestStateText (true), x, top + 20, valueWidth, 20, juce::Justification::centredLeft, true);
    g.drawText (XgetTestStateText (false), x, top + 45, valueWidth, 20, juce::Justification::centredLeft, true);

    if (! statisticRunning || proxy == nullptr)
        return;

    // One snapshot, so the bars and percentages agree with the counts shown.
    const int sent = proxy->XgetUDPRequestsSent();
    const int failed = proxy->XgetUDPRequestsLost();
    int buckets[13];

    for (int k = 0; k < 13; ++k)
        buckets[k] = proxy->XgetUDPReplyHistogramCount (k);

    g.drawText (xNetworkScreenLabel (767) + juce::String (sent) + "      " + xNetworkScreenLabel (768) + " : " + juce::String (failed),
                x, top + 70, valueWidth, 20, juce::Justification::centredLeft, true);

    g.setColour (juce::Colours::white);
    g.fillRect (x, top + 95, valueWidth, 115);
    g.setColour (juce::Colours::black);
    g.drawRect (x, top + 95, valueWidth, 115, 1);

    static const char* const columnLabels[12] = { "1", "2", "3", "5", "10", "20", "30", "50", "100", "500", "1000", "2000" };
    const int c = valueWidth / 13;

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));
    g.drawText (xNetworkScreenLabel (769), C_captionX, top + 210, captionWidth, 20, juce::Justification::centredRight, true);

    for (int k = 0; k < 13; ++k)
    {
        g.setColour (k == 12 ? juce::Colours::red : juce::Colours::black);
        g.drawText (k == 12 ? xNetworkScreenLabel (768) : juce::String (columnLabels[k]),
                    XgetHistogramLabelArea (k, x, valueWidth, top + 210),
                    k == 12 ? juce::Justification::centredLeft : juce::Justification::centred, true);
    }

    // Nothing sent yet: there is nothing to divide by, so no bars either.
    if (sent <= 0)
        return;

    for (int k = 0; k < 13; ++k)
    {
        const int h = XgetBarHeight (buckets[k], sent);
        g.setColour (k < 10 ? juce::Colours::lightblue : juce::Colours::red);
        g.fillRect (x + 1 + k * c, top + 209 - h, c - 2, h);

        if (buckets[k] >= 1)
            g.drawFittedText (XformatBucketPercentage (buckets[k], sent), x + 1 + k * c, top + 194 - h, c, 20,
                              juce::Justification::centred, 1, 0.5f);
    }
}
