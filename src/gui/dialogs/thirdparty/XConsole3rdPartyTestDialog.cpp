#include "XConsole3rdPartyTestDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <proxy/generic/XDSP3rdPartyProxy.h>

namespace
{
    XComponentSingletonHolder<XConsole3rdPartyTestDialog> console3rdPartyTestDialogSingleton;

    constexpr int x3rdPartyTestCellsPerRow = 15;

    int x3rdPartyTestRows (const juce::MemoryBlock& bytes)
    {
        return ((int) bytes.getSize() + x3rdPartyTestCellsPerRow - 1) / x3rdPartyTestCellsPerRow;
    }
}

XConsole3rdPartyTestScreen* XConsole3rdPartyTestDialog::C_3rdPartyScreen = nullptr;
XScrollWindow* XConsole3rdPartyTestDialog::C_3rdPartyScroll = nullptr;

//==============================================================================
XConsole3rdPartyTestScreen::XConsole3rdPartyTestScreen()
{
    const auto style = [this] (juce::Label& l, int row, bool large)
    {
        l.setText (XTextTables::XlookupLabel (row), juce::dontSendNotification);
        l.setFont (juce::Font (large ? XLookAndFeel::C_fontSizeLarge : XLookAndFeel::C_fontSizeMedium));
        l.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        l.setJustificationType (large ? juce::Justification::centredLeft : juce::Justification::centredRight);
        addAndMakeVisible (l);
    };

    style (sentLabel, 485, true);
    style (sentHexLabel, 478, false);
    style (sentAsciiLabel, 461, false);
    style (replyLabel, 486, true);
    style (replyHexLabel, 478, false);
    style (replyAsciiLabel, 461, false);
    setSize (680, 350);
}

XConsole3rdPartyTestScreen::~XConsole3rdPartyTestScreen()
{
    binding = nullptr;
    stopTimer();
    testThread.reset();
}

void XConsole3rdPartyTestScreen::XactivateScreen (XDSP3rdPartyParameterID* newBinding, bool read)
{
    binding = newBinding;
    readTest = read;
    stopTimer();

    if (binding != nullptr)
        tcp = binding->transport == 0;

    for (auto* l : { &replyLabel, &replyHexLabel, &replyAsciiLabel })
        l->setVisible (tcp);

    if (testThread != nullptr && testThread->isThreadRunning())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (158));
        xfitHeight();
        return;
    }

    testThread.reset();
    sent.reset();
    received.reset();
    xfitHeight();

    if (binding == nullptr)
        return;

    {
        const juce::ScopedLock sl (XDSP3rdPartyTestProcessor::C_testLock);
        binding->lastTestMessage.reset();
        binding->lastTestReply.reset();
    }

    testThread = std::make_unique<XDSP3rdPartyTestProcessor> (read ? 0 : 1, binding);
    testThread->startThread();
    startTimer (1000);
}

void XConsole3rdPartyTestScreen::xtakeExchange()
{
    if (binding == nullptr)
        return;

    // The test thread writes both blocks whole under this lock.
    const juce::ScopedLock sl (XDSP3rdPartyTestProcessor::C_testLock);
    sent = binding->lastTestMessage;
    received = binding->lastTestReply;
}

int XConsole3rdPartyTestScreen::XgetReplyTop() const
{
    return 55 + juce::jmax (4, x3rdPartyTestRows (sent)) * 30 + 30;
}

int XConsole3rdPartyTestScreen::XgetResultTop() const
{
    return XgetReplyTop() + juce::jmax (4, x3rdPartyTestRows (received)) * 30 + 5;
}

void XConsole3rdPartyTestScreen::xfitHeight()
{
    setSize (getWidth(), XgetResultTop() + 20 + 35);
    resized();
}

juce::String XConsole3rdPartyTestScreen::XgetResultText() const
{
    if (received.isEmpty() || binding == nullptr)
        return XTextTables::XlookupMessage (148);

    if (! readTest)
        return XTextTables::XlookupMessage (151);

    int value = 0;

    if (! binding->XinterpretReadResultString (received, value))
        return XTextTables::XlookupMessage (150);

    return XTextTables::XlookupMessage (149) + binding->XconvertDSPRawToDSPString (value) + binding->dspUnit;
}

void XConsole3rdPartyTestScreen::timerCallback()
{
    xtakeExchange();
    xfitHeight();
    startTimer (1000);
    repaint();
}

juce::Colour XConsole3rdPartyTestScreen::XgetCellColour (const XDSP3rdPartyParameterID& b, int position, int size,
                                                         int valueStart, int valueLength, bool dataColour)
{
    const bool summed = b.checkSumType == THIRD_PARTY_CHECKSUM_INCLUDE_START || b.checkSumType == THIRD_PARTY_CHECKSUM_EXCLUDE_START;
    const int endFlag = b.endType != THIRD_PARTY_END_NONE ? 1 : 0;

    if ((position == 1 && b.startType != THIRD_PARTY_START_NONE) || (position == size && endFlag > 0))
        return XGUIConstant::C_3rdPartyStartByteColour;

    if ((summed && position >= b.checkSumStart && position < b.checkSumStart + b.checkSumLength)
        || (b.checkSumType == THIRD_PARTY_CHECKSUM_TOVRIN && position == size - endFlag))
        return XGUIConstant::C_3rdPartyCheckSumColour;

    if (dataColour && b.valueFormat != THIRD_PARTY_VALUE_NONE && valueStart > 0 && position >= valueStart && position < valueStart + valueLength)
        return XGUIConstant::C_3rdPartyDataColour;

    return {};
}

void XConsole3rdPartyTestScreen::xpaintBytes (juce::Graphics& g, const juce::MemoryBlock& bytes, int top, int valueStart, int valueLength) const
{
    if (binding == nullptr)
        return;

    const auto& b = *binding;
    const int size = (int) bytes.getSize();
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));

    for (int i = 0; i < size; ++i)
    {
        const int position = i + 1;
        const int x = 180 + (i % x3rdPartyTestCellsPerRow) * 30;
        const int y = top + (i / x3rdPartyTestCellsPerRow) * 30;
        const auto background = XgetCellColour (b, position, size, valueStart, valueLength, true);

        if (! background.isTransparent())
        {
            g.setColour (background);
            g.fillRect (x, y + 14, 30, 14);
        }

        if (data[i] >= 33 && data[i] <= 126)
        {
            g.setColour (juce::Colours::red);
            g.drawText (juce::String::charToString ((juce::juce_wchar) data[i]), x, y, 30, 14, juce::Justification::centred, false);
        }

        g.setColour (juce::Colours::black);
        g.drawText (juce::String::toHexString ((int) data[i]).paddedLeft ('0', 2), x, y + 14, 30, 14, juce::Justification::centred, false);
    }
}

void XConsole3rdPartyTestScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.0f, (float) groupTop, (float) (w - 100), (float) (getHeight() - 30), 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    g.drawText (XTextTables::XlookupLabel (481), 55, groupTop + 2, 400, 15, juce::Justification::centredLeft, true);

    // Where the bytes go: the user's own host, shown so a wrong address is seen.
    if (binding != nullptr)
        g.drawText (binding->ipAddress + ":" + juce::String (binding->port) + (tcp ? " (TCP)" : " (UDP)"), 280, groupTop + 25, w - 340, 20, juce::Justification::centredRight, true);

    if (binding == nullptr)
        return;

    xpaintBytes (g, sent, 55, binding->writeValueStart, binding->writeValueLength);

    if (! tcp)
        return;

    xpaintBytes (g, received, XgetReplyTop(), binding->readResultValueStart, binding->readResultValueLength);

    const auto result = XgetResultText();
    int value = 0;
    const bool good = readTest && ! received.isEmpty() && binding->XinterpretReadResultString (received, value);
    g.setColour (good ? juce::Colours::black : juce::Colours::red);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (result, 70, XgetResultTop(), w - 140, 20, juce::Justification::centredLeft, true);
}

void XConsole3rdPartyTestScreen::resized()
{
    const int t = groupTop;
    sentLabel.setBounds (70, t + 25, 200, 20);
    sentAsciiLabel.setBounds (70, t + 45, 100, 20);
    sentHexLabel.setBounds (70, t + 59, 100, 20);
    const int replyTop = XgetReplyTop();
    replyLabel.setBounds (70, replyTop - 30, 200, 20);
    replyAsciiLabel.setBounds (70, replyTop - 10, 100, 20);
    replyHexLabel.setBounds (70, replyTop + 4, 100, 20);
}

//==============================================================================
XConsole3rdPartyTestDialog::XConsole3rdPartyTestDialog()
{
    XbuildScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);

    okButton.setButtonText (XTextTables::XlookupLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (700, 430);
}

XConsole3rdPartyTestDialog::~XConsole3rdPartyTestDialog()
{
    XdropScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);
}

XConsole3rdPartyTestDialog* XConsole3rdPartyTestDialog::XgetInstance()  { return console3rdPartyTestDialogSingleton.XgetInstance(); }
void XConsole3rdPartyTestDialog::XdeleteInstance()                     { console3rdPartyTestDialogSingleton.XdeleteInstance(); }

void XConsole3rdPartyTestDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyTestDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    thirdPartyScroll->setSize (w - 4, h - 54);
    thirdPartyScreen->setSize (w < 704 ? 680 : w - 24, thirdPartyScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsole3rdPartyTestDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, 0);
}
