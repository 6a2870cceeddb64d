#include "XConsoleWanDeviceDialog.h"

#include <base/core/XBaseObject.h>
#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

XConsoleWanDeviceDialog* XConsoleWanDeviceDialog::C_Singleton = nullptr;
XConsoleWanDeviceScreen* XConsoleWanDeviceDialog::C_wanScreen = nullptr;

namespace
{
    constexpr KavrelObjectID xWanProbeProxyKind = 300014;
    constexpr int xWanRetiredCheckMs = 200, xWanShutdownWaitMs = 10000;
    const juce::String xWanPrompt ("Please enter the IP address of remote device.");

    const juce::String& xWanLabel (int row)     { return XLabelText::XgetText ((XLabelTextID) row); }
}

//==============================================================================
XConsoleWanDeviceScreen::XConsoleWanDeviceScreen()
{
    const juce::Font large (XLookAndFeel::C_fontSizeLarge), titleFont (XLookAndFeel::C_fontSizeTitle);
    const int captionRows[3] = { 211, 188, 23 };

    heading.setText (xWanLabel (930), juce::dontSendNotification);
    heading.setFont (titleFont);
    heading.setJustificationType (juce::Justification::centred);
    promptLabel.setFont (large);
    promptLabel.setJustificationType (juce::Justification::centred);
    ipCaption.setText (xWanLabel (210), juce::dontSendNotification);

    for (int i = 0; i < 3; ++i)
    {
        captions[i].setText (xWanLabel (captionRows[i]), juce::dontSendNotification);
        resultLabels[i].setFont (large);
        resultLabels[i].setJustificationType (juce::Justification::centredLeft);
        resultLabels[i].setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        addAndMakeVisible (captions[i]);
        addAndMakeVisible (resultLabels[i]);
    }

    for (auto* caption : { &ipCaption, &captions[0], &captions[1], &captions[2] })
    {
        caption->setFont (large);
        caption->setJustificationType (juce::Justification::centredRight);
        caption->setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    }

    heading.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    promptLabel.setColour (juce::Label::textColourId, juce::Colours::red);
    ipAddressEntry.setFont (titleFont);
    ipAddressEntry.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    ipAddressEntry.setColour (juce::TextEditor::textColourId, juce::Colours::black);

    searchButton.setButtonText (xWanLabel (586));
    acceptButton.setButtonText (xWanLabel (735));
    cancelButton.setButtonText (xWanLabel (80));

    for (auto* button : { &searchButton, &acceptButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    for (auto* c : std::initializer_list<juce::Component*> { &heading, &promptLabel, &ipCaption, &ipAddressEntry })
        addAndMakeVisible (c);

    acceptButton.setEnabled (false);
}

XConsoleWanDeviceScreen::~XConsoleWanDeviceScreen()
{
    stopTimer();
    xretire (probe);
    probe = nullptr;

    // A command still running on a pool thread must end before its proxy goes;
    // one that never ends keeps its proxy rather than crash the pool.
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) xWanShutdownWaitMs;

    for (auto* proxy : retired)
    {
        while (proxy->XgetUseCount() > 0 && juce::Time::getMillisecondCounter() < until)
            juce::Thread::sleep (10);

        if (proxy->XgetUseCount() > 0)
            XLogger::Xlog (XLOG_ERROR, "XConsoleWanDeviceScreen: a remote device query did not end; its proxy is left");
        else
            delete proxy;
    }
}

void XConsoleWanDeviceScreen::XprepareScreen()
{
    ipAddressEntry.clear();
    promptLabel.setText (xWanPrompt, juce::dontSendNotification);

    for (auto& label : resultLabels)
        label.setText ({}, juce::dontSendNotification);

    searchButton.setEnabled (true);
    acceptButton.setEnabled (false);
}

void XConsoleWanDeviceScreen::xretire (XPelmorDeviceProxy* proxy)
{
    if (proxy == nullptr)
        return;

    proxy->removeChangeListener (this);

    // An address that takes the connection but never answers would hold the
    // query for the reply's whole time-out, and the dialog's close with it.
    if (auto* pool = XProxyProcessorPool::XgetExistingInstance())
        pool->XcancelProxy (proxy);

    retired.push_back (proxy);
    timerCallback();
}

void XConsoleWanDeviceScreen::timerCallback()
{
    // Deleted only once no pool thread holds it.
    retired.erase (std::remove_if (retired.begin(), retired.end(), [] (XPelmorDeviceProxy* proxy)
    {
        if (proxy->XgetUseCount() > 0)
            return false;

        delete proxy;
        return true;
    }), retired.end());

    if (retired.empty())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (xWanRetiredCheckMs);
}

void XConsoleWanDeviceScreen::xreCreateWanProxy()
{
    auto* identity = new XPelmorDeviceID();
    identity->deviceID = deviceID;
    identity->XsetDeviceIP (address);

    auto* made = XBaseObject::XcreateObject (xWanProbeProxyKind, nullptr, identity);
    auto* proxy = dynamic_cast<XPelmorDeviceProxy*> (made);

    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleWanDeviceScreen::xreCreateWanProxy: no remote device proxy");

        if (made != nullptr)
            delete made;
        else
            delete identity;
    }

    xretire (probe);
    probe = proxy;
}

void XConsoleWanDeviceScreen::xsearch()
{
    searchButton.setEnabled (false);
    juce::uint8 typed[4] {};

    if (! XUtility::XconvertStringToIPAddress (ipAddressEntry.getText().trim(), typed))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (394) + XTextTables::XlookupMessage (235));
        ipAddressEntry.clear();
        searchButton.setEnabled (true);
        return;
    }

    std::copy (std::begin (typed), std::end (typed), std::begin (address));
    deviceID = C_searchingDeviceID;
    acceptButton.setEnabled (false);

    // The lines of the previous search would pass for this address's answer
    // until it comes (or never comes).
    macText.clear();

    for (auto& label : resultLabels)
        label.setText ({}, juce::dontSendNotification);
    xreCreateWanProxy();

    if (probe == nullptr)
    {
        searchButton.setEnabled (true);
        return;
    }

    probe->addChangeListener (this);
    probe->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_REQUEST_WAN_INFO);
}

void XConsoleWanDeviceScreen::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (probe == nullptr || source != static_cast<juce::ChangeBroadcaster*> (probe))
        return;

    probe->removeChangeListener (this);
    auto* identity = probe->XgetDeviceID();

    if (identity != nullptr)
        probe->XdisconnectRemoteDevice();

    probe->XsetProxyOnlineStatus (false);

    juce::uint8 mac[6] {};

    if (auto* bytes = probe->XgetDeviceMacAddress())
        std::copy (bytes, bytes + 6, mac);

    macText = XUtility::XconvertMacAddressToString (mac);
    juce::uint8 parsed[6] {};
    XUtility::XconvertStringToMacAddress (macText, parsed);
    deviceID = 0;

    for (auto byte : parsed)
        deviceID = (deviceID << 8) | byte;

    resultLabels[0].setText (macText, juce::dontSendNotification);
    resultLabels[1].setText (identity != nullptr ? identity->deviceName : juce::String(), juce::dontSendNotification);
    resultLabels[2].setText (identity != nullptr ? identity->deviceModelName : juce::String(), juce::dontSendNotification);
    promptLabel.setText (XTextTables::XlookupMessage (deviceID != 0 ? 454 : 455), juce::dontSendNotification);
    acceptButton.setEnabled (deviceID != 0);
    searchButton.setEnabled (true);
}

void XConsoleWanDeviceScreen::xconnect()
{
    if (deviceID == 0 || deviceID == C_searchingDeviceID)
        return;

    xreCreateWanProxy();

    if (probe != nullptr)
        probe->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_REQUEST_WAN_INFO);

    xtellListeners (XSCREEN_ACTION_ACCEPT);
}

void XConsoleWanDeviceScreen::xtellListeners (KavrelDialogScreenAction action)
{
    for (int i = screenListeners.size(); --i >= 0;)
        if (auto* listener = screenListeners[i])
            listener->XdialogScreenActionHandler (action);
}

void XConsoleWanDeviceScreen::resized()
{
    const int w = getWidth(), h = getHeight(), c = (w - 60) / 2;

    heading.setBounds (75, 20, 450, 20);
    promptLabel.setBounds (75, 60, 450, 20);
    ipCaption.setBounds (75, 100, 150, 20);
    ipAddressEntry.setBounds (225, 100, 220, 20);
    searchButton.setBounds (455, 95, 70, 30);

    for (int i = 0; i < 3; ++i)
    {
        captions[i].setBounds (75, 140 + 20 * i, 150, 20);
        resultLabels[i].setBounds (225, 140 + 20 * i, 300, 20);
    }

    acceptButton.setBounds (c - 70, h - 35, 70, 30);
    cancelButton.setBounds (c + 60, h - 35, 70, 30);
}

void XConsoleWanDeviceScreen::buttonClicked (juce::Button* button)
{
    if (button == &searchButton)
        xsearch();
    else if (button == &acceptButton)
        xconnect();
    else if (button == &cancelButton)
        xtellListeners (XSCREEN_ACTION_CANCEL);
}

//==============================================================================
XConsoleWanDeviceDialog::XConsoleWanDeviceDialog()
{
    C_Singleton = this;

    wanScreen = std::make_unique<XConsoleWanDeviceScreen>();
    XnameAsCurrent (C_wanScreen, wanScreen);
    wanScreen->screenListeners.addIfNotAlreadyThere (this);
    addAndMakeVisible (*wanScreen);
    setSize (600, 280);
}

XConsoleWanDeviceDialog::~XConsoleWanDeviceDialog()
{
    XforgetAsCurrent (C_wanScreen, wanScreen);

    if (wanScreen != nullptr)
    {
        wanScreen->screenListeners.removeAllInstancesOf (this);
        removeChildComponent (wanScreen.get());
    }

    wanScreen.reset();

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsoleWanDeviceDialog* XConsoleWanDeviceDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        new XConsoleWanDeviceDialog();

    return C_Singleton;
}

void XConsoleWanDeviceDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsoleWanDeviceDialog::XdialogScreenActionHandler (KavrelDialogScreenAction action)
{
    if (action == XSCREEN_ACTION_ACCEPT)
        XendDialog (*this, C_connectResult);
    else if (action == XSCREEN_ACTION_CANCEL)
        XendDialog (*this, C_cancelResult);
}

void XConsoleWanDeviceDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleWanDeviceDialog::resized()
{
    if (wanScreen != nullptr)
        wanScreen->setBounds (wanScreen->getX(), wanScreen->getY(), getWidth() - 4, getHeight() - 4);
}
