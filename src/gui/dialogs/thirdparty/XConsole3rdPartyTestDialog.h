#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <memory>

class XDSP3rdPartyParameterID;
class XDSP3rdPartyTestProcessor;
class XScrollWindow;

//==============================================================================
/**
    Sends a binding's write or read command once and shows, refreshed every
    second, where it went, the bytes sent, the bytes received and what they
    mean. The screen grows with the rows of bytes.
    Message thread; the test runs on its own thread and hands its bytes over
    under its lock.
*/
class XConsole3rdPartyTestScreen : public juce::Component,
                                   public juce::Timer
{
public:
    XConsole3rdPartyTestScreen();
    ~XConsole3rdPartyTestScreen() override;

    /** Starts a read (read true) or write test of binding, unless a test is
        still running (then only warns). */
    void XactivateScreen (XDSP3rdPartyParameterID* binding, bool read);

    /** The result line for what was received so far. */
    juce::String XgetResultText() const;

    /** The background of the hex cell of byte position (from 1) in a message
        of size bytes: start and end bytes, the checksum, then the value range
        (valueStart and valueLength, when dataColour); transparent for none. */
    static juce::Colour XgetCellColour (const XDSP3rdPartyParameterID& binding, int position, int size,
                                        int valueStart, int valueLength, bool dataColour);

    /** Top of the reply rows and of the result line for the bytes so far. */
    int XgetReplyTop() const;
    int XgetResultTop() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    XDSP3rdPartyParameterID* binding = nullptr;   ///< not owned
    std::unique_ptr<XDSP3rdPartyTestProcessor> testThread;
    const int groupTop = 10;
    bool readTest = false;
    bool tcp = true;
    juce::MemoryBlock sent, received;               ///< the last copies taken from the thread

    juce::Label sentLabel, sentHexLabel, sentAsciiLabel, replyLabel, replyHexLabel, replyAsciiLabel;

private:
    void xtakeExchange();
    void xpaintBytes (juce::Graphics& g, const juce::MemoryBlock& bytes, int top, int valueStart, int valueLength) const;
    void xfitHeight();

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyTestScreen)
};

//==============================================================================
/** The test dialog; "Ok" ends it with 0. One per process; message thread. */
class XConsole3rdPartyTestDialog : public XBaseDialog,
                                   public juce::Component,
                                   public juce::Button::Listener
{
public:
    XConsole3rdPartyTestDialog();
    ~XConsole3rdPartyTestDialog() override;

    static XConsole3rdPartyTestDialog* XgetInstance();
    static void XdeleteInstance();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsole3rdPartyTestScreen* C_3rdPartyScreen;
    static XScrollWindow* C_3rdPartyScroll;

private:
    std::unique_ptr<XConsole3rdPartyTestScreen> thirdPartyScreen;
    std::unique_ptr<XScrollWindow> thirdPartyScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyTestDialog)
};
