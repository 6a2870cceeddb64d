#include "XGUIControlCTLTextBoxComponent.h"

#include "XGUIControlTextBoxComponent.h"

#include <base/utilities/XUtility.h>
#include <gui/modal/XMessageBox.h>
#include <model/widgets/XControlTextBoxComponent.h>

namespace
{
    enum XGUIControlCTLTextBoxValueType : int
    {
        xCTLText = 0, xCTLInteger = 1, xCTLReal = 2, xCTLPercentage = 3, xCTLBytes = 4, xCTLAddress = 5
    };

    enum XGUIControlCTLTextBoxHexOption : int
    {
        xCTLHexOnly = 0, xCTLStartHex = 1, xCTLStartASCII = 2, xCTLASCIIOnly = 3
    };

    const char* const xGUIControlCTLTextBoxHexCaption = "Hex";
    const char* const xGUIControlCTLTextBoxASCIICaption = "ASCII";

    bool xGUIControlCTLTextBoxHasButton (int hexOption) noexcept
    {
        return hexOption != xCTLHexOnly && hexOption != xCTLASCIIOnly;
    }
}

XGUIControlCTLTextBoxComponent::XGUIControlCTLTextBoxComponent (XComponent* boxModel)
    : XGUIControlComponent (boxModel)
{
    xsetMinimumSize (70, 20);
}

XGUIControlCTLTextBoxComponent::~XGUIControlCTLTextBoxComponent()
{
    textField.removeListener (this);
    modeButton.removeListener (this);
}

XControlCTLTextBoxComponent* XGUIControlCTLTextBoxComponent::xgetCTLTextBoxModel() const
{
    return dynamic_cast<XControlCTLTextBoxComponent*> (model);
}

void XGUIControlCTLTextBoxComponent::xsetCaption()
{
    modeButton.setButtonText (hexMode ? xGUIControlCTLTextBoxHexCaption : xGUIControlCTLTextBoxASCIICaption);
}

//==============================================================================
void XGUIControlCTLTextBoxComponent::XobjectInitialize()
{
    hexMode = true;
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlCTLTextBoxComponent::XinstantiateGUIChildObject()
{
    XGUIControlTextBoxComponent::XattachTextField (*this, textField);

    if (auto* box = xgetCTLTextBoxModel())
        hexMode = box->hexOption != xCTLStartASCII && box->hexOption != xCTLASCIIOnly;

    xsetCaption();
    modeButton.removeListener (this);
    modeButton.addListener (this);
    addAndMakeVisible (modeButton);

    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlCTLTextBoxComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();

    auto* box = xgetCTLTextBoxModel();

    if (box == nullptr)
        return;

    XGUIControlTextBoxComponent::XstyleTextField (textField, textColour, box->compFontSize, ! inactive);
    textField.setText (xshownText(), juce::dontSendNotification);
    xsetCaption();
    modeButton.setVisible (xGUIControlCTLTextBoxHasButton (box->hexOption));
    repaint();
}

juce::String XGUIControlCTLTextBoxComponent::xshownText()
{
    auto* box = xgetCTLTextBoxModel();

    if (box == nullptr)
        return {};

    const auto& value = box->dspValue;

    switch (box->valueType)
    {
        case xCTLText:
        {
            if (hexMode && xGUIControlCTLTextBoxHasButton (box->hexOption))
            {
                const auto text = value.toString();
                return XUtility::XconvertMemoryBlockToDisplayString (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
            }

            return value.toString();
        }

        case xCTLAddress:       return value.toString();
        case xCTLInteger:       return juce::String ((juce::int64) value);
        case xCTLReal:
        case xCTLPercentage:    return juce::String ((double) value);

        case xCTLBytes:
        {
            const auto* bytes = value.getBinaryData();

            if (bytes == nullptr || bytes->getSize() == 0)
                return {};

            if (box->hexOption == xCTLASCIIOnly)
            {
                hexMode = false;
                return XUtility::XconvertByteToASCII (*bytes);
            }

            if (box->hexOption == xCTLHexOnly || hexMode)
                return XUtility::XconvertMemoryBlockToDisplayString (*bytes);

            if (! XUtility::XisASCIIHexData (*bytes))
            {
                hexMode = true;
                xsetCaption();
                return XUtility::XconvertMemoryBlockToDisplayString (*bytes);
            }

            return XUtility::XconvertByteToASCII (*bytes);
        }

        default:
            return {};
    }
}

void XGUIControlCTLTextBoxComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    if (xgetCTLTextBoxModel() != nullptr)
        textField.setText (xshownText(), juce::dontSendNotification);
}

//==============================================================================
bool XGUIControlCTLTextBoxComponent::xisHexEntry() const
{
    auto* box = xgetCTLTextBoxModel();

    if (box == nullptr)
        return false;

    if (box->valueType == xCTLBytes)
        return box->hexOption == xCTLHexOnly || (hexMode && box->hexOption != xCTLASCIIOnly);

    return box->valueType == xCTLText && hexMode && xGUIControlCTLTextBoxHasButton (box->hexOption);
}

void XGUIControlCTLTextBoxComponent::labelTextChanged (juce::Label* label)
{
    auto* box = xgetCTLTextBoxModel();

    if (box == nullptr || label != &textField || box->valueType < xCTLText || box->valueType > xCTLAddress)
        return;

    juce::String refusal;

    if (! box->XsubmitEntry (textField.getText(), xisHexEntry(), refusal) && refusal.isNotEmpty())
        XMessageBox::XshowWarningMessage (refusal);

    XcontrolComponentValueChangedHandler (box);
}

void XGUIControlCTLTextBoxComponent::buttonClicked (juce::Button* button)
{
    auto* box = xgetCTLTextBoxModel();

    if (box == nullptr || button != &modeButton)
        return;

    if (hexMode)
    {
        juce::String refusal;

        if (! box->XcanSwitchToASCII (box->dspValue, refusal))
        {
            XMessageBox::XshowWarningMessage (refusal);
            return;
        }
    }

    hexMode = ! hexMode;
    xsetCaption();
    XcontrolComponentValueChangedHandler (box);
}

void XGUIControlCTLTextBoxComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    if (auto* box = xgetCTLTextBoxModel())
        XGUIControlTextBoxComponent::XstyleEditor (editor, textColour, box->compFontSize);
}

void XGUIControlCTLTextBoxComponent::XclickableLabelMouseDown (const juce::MouseEvent& e)
{
    // Even an inactive box can be selected and moved through its text.
    if (XGUIControlTextBoxComponent::XhasSelectModifier (e))
        XperformControlThumbAction (XCONTROL_THUMB_MOUSE_DOWN, e.getEventRelativeTo (this));
}

void XGUIControlCTLTextBoxComponent::XclickableLabelMouseUp (const juce::MouseEvent& e)
{
    if (! inactive && XGUIControlTextBoxComponent::XhasSelectModifier (e))
        XperformControlThumbAction (XCONTROL_THUMB_MOUSE_UP, e.getEventRelativeTo (this));
}

//==============================================================================
void XGUIControlCTLTextBoxComponent::resized()
{
    XGUIControlComponent::resized();

    auto* box = xgetCTLTextBoxModel();
    const int w = getWidth(), h = getHeight();

    if (box == nullptr || box->hexOption == xCTLHexOnly)
    {
        textField.setBounds (0, 0, w, h);
        return;
    }

    textField.setBounds (0, 0, w - C_buttonStrip, h);
    modeButton.setBounds (w - C_buttonStrip, 1, C_buttonStrip - 1, h - 2);
}

void XGUIControlCTLTextBoxComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);
}
