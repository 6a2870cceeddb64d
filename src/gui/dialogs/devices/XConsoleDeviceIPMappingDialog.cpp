/*
 * Edits the control IP of one device and the values of its device-specific parameters as text.
 * XsetupDialog hands the opener's data to the screen, which copies it into a working IP and a
 * working attribute buffer and shows one row per description. Return or loss of focus sends a
 * field's text through xaccept, which checks it, stores it in the working data and reloads the
 * fields from there. Ok copies the working buffer back to the opener and leaves the working IP for
 * it to read; Cancel copies nothing. The focus ring is drawn by the dialog itself, over its
 * children.
 */
#include "XConsoleDeviceIPMappingDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/parameters/XGenericAttributeText.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>

namespace
{
    XComponentSingletonHolder<XConsoleDeviceIPMappingDialog> consoleDeviceIPMappingDialogSingleton;

    void xDeviceIPMappingStyle (juce::Label& label)
    {
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    }

    void xDeviceIPMappingStyle (juce::TextEditor& editor)
    {
        editor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        XBaseDialog::XsetFieldColours (editor);
    }

    juce::String xDeviceIPMappingShownValue (const XGenericAttributeBuffer& attributes, int index)
    {
        return XGenericAttributeText::Xformat (attributes.typeList[index], attributes.locationList[index], attributes.lengthList[index]);
    }
}

XConsoleDeviceIPMappingScreen* XConsoleDeviceIPMappingDialog::C_genericScreen = nullptr;
XScrollWindow* XConsoleDeviceIPMappingDialog::C_genericScroll = nullptr;
const juce::Colour XConsoleDeviceIPMappingDialog::C_focusRingColour (0xFF1F5FB4);

//==============================================================================
juce::Array<XDeviceIPMappingParameter> XDeviceIPMappingParameter::XfromDeviceParameters (
    const juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter>& parameters, int secretIndex)
{
    juce::Array<XDeviceIPMappingParameter> rows;

    for (int i = 0; i < parameters.size(); ++i)
        rows.add ({ parameters.getReference (i).name, parameters.getReference (i).dataType, i == secretIndex });

    return rows;
}

//==============================================================================
XConsoleDeviceIPMappingScreen::XConsoleDeviceIPMappingScreen()
{
    ipLabel.setText (XTextTables::XlookupLabel (429), juce::dontSendNotification);
    xDeviceIPMappingStyle (ipLabel);
    xDeviceIPMappingStyle (ipEditor);
    ipEditor.addListener (this);
    addAndMakeVisible (ipLabel);
    addAndMakeVisible (ipEditor);
    setSize (560, 150);
}

XConsoleDeviceIPMappingScreen::~XConsoleDeviceIPMappingScreen()
{
    deviceParameter = nullptr;
    rows.clear();
}

// Rows are kept between uses, so a new showing only adds or drops the difference in count. The
// parameter object is held as a bare pointer and must stay alive until Ok writes to it; the
// descriptions are copied.
void XConsoleDeviceIPMappingScreen::Xsetup (const juce::String& ip, XDeviceGenericParameterID* parameter,
                                            const juce::Array<XDeviceIPMappingParameter>* list)
{
    workingIP = ip;
    deviceParameter = parameter;
    descriptions = list != nullptr ? *list : juce::Array<XDeviceIPMappingParameter>();

    // Without the opener's buffer nothing of an earlier use may show or be written.
    workingCopy.XclearData();

    if (parameter != nullptr)
        workingCopy.XcopyFromDeviceIDObject (parameter);

    const int n = descriptions.size();

    while ((int) rows.size() < n)
    {
        auto row = std::make_unique<XRow>();
        xDeviceIPMappingStyle (row->name);
        xDeviceIPMappingStyle (row->kind);
        xDeviceIPMappingStyle (row->value);
        row->value.addListener (this);
        addAndMakeVisible (row->name);
        addAndMakeVisible (row->kind);
        addAndMakeVisible (row->value);
        rows.push_back (std::move (row));
    }

    rows.resize ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        // Everything is set afresh for each row, because a reused row may have shown a secret
        // before: character 0 turns the masking off again.
        const auto& description = descriptions.getReference (i);

        // A password is typed and kept as it is, and shown to no one looking on.
        rows[(size_t) i]->value.setPasswordCharacter (description.secret ? (juce::juce_wchar) 0x2022 : 0);
        rows[(size_t) i]->name.setText (description.name + " :", juce::dontSendNotification);
        rows[(size_t) i]->kind.setText (juce::isPositiveAndBelow (description.kind, XDeviceGenericParameterID::C_paramTypeCount)
                                            ? XDeviceGenericParameterID::C_paramTypeName[description.kind] : juce::String(),
                                        juce::dontSendNotification);

        // The kind is what the field takes, not a caption of its own: beside
        // the name it read as the value ("Password :  String"). It stands in
        // the empty field, greyed, and the field takes the caption's room.
        rows[(size_t) i]->kind.setVisible (false);
        rows[(size_t) i]->value.setTextToShowWhenEmpty (rows[(size_t) i]->kind.getText(), juce::Colours::grey);
    }

    resized();
    repaint();
    XreloadValues();

    hasParameters = n > 0;
    // Both heights end at the lower edge of the last group box that paint draws: 10 + 55 = 65
    // without parameters, and 75 + 25 * 3 + 30 = 180 with three.
    setSize (getWidth(), n == 0 ? 65 : 75 + 25 * n + 30);
}

// Overwrites every field with the stored data, which is how Escape drops a text being typed and
// how a refused one disappears. A description without an attribute shows an empty field: with
// three rows and two attributes the third stays blank.
void XConsoleDeviceIPMappingScreen::XreloadValues()
{
    ipEditor.setText (workingIP, juce::dontSendNotification);
    const auto& attributes = workingCopy.deviceAttributes;

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->value.setText ((int) i < attributes.count ? xDeviceIPMappingShownValue (attributes, (int) i) : juce::String(),
                                juce::dontSendNotification);
}

void XConsoleDeviceIPMappingScreen::XcommitTypedIP()
{
    if (ipEditor.getText() != workingIP)
        xaccept (ipEditor);
}

// The text is stored before onReturn presses Ok, and a refused one stops there, so the dialog
// stays open with the old value back in the field.
void XConsoleDeviceIPMappingScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (xaccept (editor) && onReturn != nullptr)
        onReturn();
}

// Finds the target by the editor's address: the IP field or one of the rows. False is kept for a
// text that raised a warning; one that is merely ignored, such as an empty IP, counts as taken, so
// Return still goes on to Ok.
bool XConsoleDeviceIPMappingScreen::xaccept (juce::TextEditor& editor)
{
    const auto text = editor.getText();
    bool taken = true;

    if (&editor == &ipEditor)
    {
        if (text.isNotEmpty())
        {
            juce::uint8 bytes[4] {};

            // The first call checks the form and the second the value, so an address that converts
            // to 0 is refused too.
            if (XUtility::XconvertStringToIPAddress (text, bytes) && XUtility::XconvertStringToIPAddress (text) != 0)
            {
                workingIP = text;
            }
            else
            {
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (53));
                taken = false;
            }
        }
    }
    else
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (&editor == &rows[i]->value)
                taken = xstoreValue ((int) i, text);
    }

    XreloadValues();
    return taken;
}

// Returns false only for a value out of range, after a warning. A row without an attribute, a kind
// that may not replace the stored one and a text that is not parsed leave the buffer alone and
// return true; the reload in xaccept then restores the field.
bool XConsoleDeviceIPMappingScreen::xstoreValue (int index, const juce::String& text)
{
    const auto& attributes = workingCopy.deviceAttributes;

    if (index >= descriptions.size() || index >= attributes.count)
        return true;

    // For example, kind 3 over a stored type 5 is ignored, while kind 1 over a stored 5 goes on
    // and turns the entry into type 1 once the text is parsed.
    const int kind = descriptions.getReference (index).kind;
    const int stored = attributes.typeList[index];

    // Texts and binary data take any new value; a fixed kind only its own.
    if (stored != kind && kind != 1 && kind != 12)
        return true;

    juce::MemoryBlock bytes;
    const auto outcome = XGenericAttributeText::Xparse (kind, text, bytes);

    if (outcome == XGenericAttributeText::XOUT_OF_RANGE)
    {
        XMessageBox::XshowWarningMessage (descriptions.getReference (index).name + ": " + text.trim() + " - "
                                          + XDeviceGenericParameterID::C_paramTypeName[kind]);
        return false;
    }

    if (outcome != XGenericAttributeText::XSTORED)
        return true;

    // The new value may differ in length, so the buffer is built anew: every entry is appended in
    // its old order and only the one at index is replaced, which keeps each row matched to its
    // attribute. It has to be a second object, because the loop still reads workingCopy through
    // attributes.
    XDeviceGenericParameterID rebuilt;
    rebuilt.XclearData();

    for (int i = 0; i < attributes.count; ++i)
    {
        if (i == index)
            rebuilt.deviceAttributes.XappendAttribute (kind, bytes.getData(), (juce::uint32) bytes.getSize());
        else
            rebuilt.deviceAttributes.XappendAttribute (attributes.typeList[i], attributes.locationList[i], attributes.lengthList[i]);
    }

    workingCopy.XcopyFromDeviceIDObject (&rebuilt);
    return true;
}

void XConsoleDeviceIPMappingScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    auto group = [&g, w] (int top, int height, int row, int titleWidth)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) top, (float) (w - 100), (float) height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (XTextTables::XlookupLabel (row), 55, top + 2, titleWidth, 15, juce::Justification::centredLeft, true);
    };

    group (groupTops[0], 55, 641, 500);

    if (hasParameters)
        group (groupTops[1], 25 * (int) rows.size() + 30, 913, 400);
}

void XConsoleDeviceIPMappingScreen::resized()
{
    const int w = getWidth();
    ipLabel.setBounds (70, 30, 100, 20);
    ipEditor.setBounds (175, 30, w - 245, 20);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int y = 95 + 25 * (int) i;
        rows[i]->name.setBounds (70, y, 100, 20);
        rows[i]->kind.setBounds (175, y, 150, 20);
        rows[i]->value.setBounds (175, y, w - 245, 20);
    }
}

//==============================================================================
XConsoleDeviceIPMappingDialog::XConsoleDeviceIPMappingDialog()
{
    // The screen and scroll window have to exist before setSize below, because it leads to
    // resized, which uses both without a check.
    XbuildScrollingScreen (*this, genericScreen, genericScroll, C_genericScreen, C_genericScroll);

    XaddOkCancelButtons (*this, *this, okButton, cancelButton);

    // Return in a field takes its text first, then presses Ok like Return
    // anywhere else in the dialog.
    genericScreen->onReturn = [this] { okButton.triggerClick(); };
    XsetDialogKeys (*this, &okButton, &cancelButton);
    // The desktop reports focus changes of all components, the fields inside the scroll window
    // included. It keeps a bare pointer, hence the removal in the destructor.
    juce::Desktop::getInstance().addFocusChangeListener (this);

    setWantsKeyboardFocus (true);
    setSize (640, 130);
}

XConsoleDeviceIPMappingDialog::~XConsoleDeviceIPMappingDialog()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    XdropScrollingScreen (*this, genericScreen, genericScroll, C_genericScreen, C_genericScroll);
}

XConsoleDeviceIPMappingDialog* XConsoleDeviceIPMappingDialog::XgetInstance()  { return consoleDeviceIPMappingDialogSingleton.XgetInstance(); }
void XConsoleDeviceIPMappingDialog::XdeleteInstance()                         { consoleDeviceIPMappingDialogSingleton.XdeleteInstance(); }

void XConsoleDeviceIPMappingDialog::XsetupDialog (const juce::String& ip, XDeviceGenericParameterID* deviceParameter,
                                                  const juce::Array<XDeviceIPMappingParameter>* descriptions)
{
    genericScreen->Xsetup (ip, deviceParameter, descriptions);
}

// Leaves room for the whole screen above the buttons: four descriptions give 180 + 25 * 4 = 280,
// of which resized passes 280 - 54 = 226 to the scroll window, while the screen needs 75 + 100 +
// 30 = 205.
juce::Point<int> XConsoleDeviceIPMappingDialog::XgetContentSize (int descriptionCount) noexcept
{
    return { 640, descriptionCount > 0 ? 180 + 25 * descriptionCount : 130 };
}

void XConsoleDeviceIPMappingDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDeviceIPMappingDialog::paintOverChildren (juce::Graphics& g)
{
    const auto ring = XgetFocusRing();

    if (ring.isEmpty())
        return;

    g.setColour (C_focusRingColour);
    g.drawRoundedRectangle (ring.toFloat().reduced (1.0f), 4.0f, 2.0f);
}

juce::Rectangle<int> XConsoleDeviceIPMappingDialog::XgetFocusRing() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || focused == this || ! isParentOf (focused) || ! focused->isShowing())
        return {};

    // Two pixels round the control, inside what the scroll window shows of it.
    auto ring = getLocalArea (focused, focused->getLocalBounds()).expanded (3);

    // A field scrolled partly out of view gets a ring cut at the scroll window's edge; one wholly
    // out of view gets none.
    if (genericScroll != nullptr && genericScroll->isParentOf (focused))
        ring = ring.getIntersection (genericScroll->getBounds());

    return ring;
}

void XConsoleDeviceIPMappingDialog::globalFocusChanged (juce::Component* focused)
{
    const bool ours = focused != nullptr && isParentOf (focused);

    // Repaints when a ring appears or moves, and also when the focus leaves the dialog, since the
    // old ring must go. ringed only remembers that there was one; XgetFocusRing works out its
    // place from the current focus.
    if (ours || ringed != nullptr)
        repaint();

    ringed = ours ? focused : nullptr;
}

void XConsoleDeviceIPMappingDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    genericScroll->setSize (w - 4, h - 54);
    // The screen stays 20 pixels narrower than the scroll window but not below 620: w = 640 gives
    // 620 and not 616, and from 644 on it grows with the dialog. Its height was set by Xsetup and
    // is kept.
    genericScreen->setSize (w < 644 ? 620 : w - 24, genericScreen->getHeight());
    XplaceOkCancelButtons (okButton, cancelButton, w, h);
}

void XConsoleDeviceIPMappingDialog::focusGained (FocusChangeType)
{
    genericScreen->ipEditor.grabKeyboardFocus();
}

void XConsoleDeviceIPMappingDialog::buttonClicked (juce::Button* button)
{
    int result = 1;

    if (button == &okButton)
    {
        genericScreen->XcommitTypedIP();

        if (genericScreen->deviceParameter != nullptr)
            genericScreen->deviceParameter->XcopyFromDeviceIDObject (&genericScreen->workingCopy);

        result = 0;
    }
    else if (button != &cancelButton)
    {
        return;
    }

    XendDialog (*this, result);
}
