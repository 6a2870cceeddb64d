/*
 * Builds and paints the block of one physical IO card. The constructor reads the card model to
 * choose the caption, its starting type height and the tooltip, and keeps caption and height as
 * the unbroken originals. Each resize fits the caption anew from those originals into the room
 * left beside the pins' labels. Each paint takes the colour from the model again and hands it to
 * the module block's own painting through baseColour. A model that is no physical IO card leaves
 * the block without caption or tooltip.
 */
#include "XGUIDSPPhysicalIOCardComponent.h"

#include <gui/text/XLabelText.h>
#include <gui/controls/XValueTextFit.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUIConstant.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/connectivity/XIO.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <cmath>

XGUIDSPPhysicalIOCardComponent::XGUIDSPPhysicalIOCardComponent (XComponent* m)
    : XGUIDSPModuleComponent (m)
{
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (m);

    // Leaves captionText empty and the label unadded; resized makes the same cast, so it skips the
    // caption as well.
    if (card == nullptr)
        return;

    // The caption covers much of the card, so clicks have to fall through it to the block for
    // selecting and dragging.
    cardCaption.setInterceptsMouseClicks (false, false);
    juce::String text;
    float height = 50.0f;

    // A name override wins over the slot's caption, whatever the slot, and starts at 30.
    if (card->nameOverride.isNotEmpty())
    {
        text = card->nameOverride;
        height = 30.0f;
    }
    else
    {
        switch (card->slot)
        {
            case 31: text = "Dante";           height = 30.0f; break;
            case 32: text = XLabelText::XgetText ((XLabelTextID) 1199); height = 30.0f; break;
            case 33: text = XLabelText::XgetText (XLABEL_NETWORK_LOGIC); height = 20.0f; break;
            case 34: text = XLabelText::XgetText ((XLabelTextID) 1193); height = 20.0f; break;
            // Any other slot shows its number at the full height of 50: slot 3 reads "S3".
            default: text = "S" + juce::String (card->slot); break;
        }
    }

    // The label's own text gets line breaks in resized, so the unbroken caption and its starting
    // height are kept apart from it.
    captionText = text;
    cardCaption.setText (text, juce::dontSendNotification);
    captionHeight = height;
    cardCaption.setFont (juce::Font (height));
    cardCaption.setJustificationType (juce::Justification::centred);
    cardCaption.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (cardCaption, -1);

    int row = -1;

    // The first matching cast decides, so a card class derived from another one in this chain has
    // to be tested before its base. Logic and relay cards share row 182; a card that matches none
    // keeps row at -1 and gets no tooltip.
    if (dynamic_cast<XDSPTriggerActionIOCardComponent*> (m) != nullptr)               row = 179;
    else if (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (m) != nullptr)          row = 180;
    else if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (m) != nullptr)        row = 181;
    else if (dynamic_cast<XDSPNetworkLogicPhysicalIOCardComponent*> (m) != nullptr)   row = 202;
    else if (dynamic_cast<XDSPNetworkControlPhysicalIOCardComponent*> (m) != nullptr) row = 203;
    else if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (m) != nullptr)          row = 182;
    else if (dynamic_cast<XDSPControlPhysicalIOCardComponent*> (m) != nullptr)        row = 183;
    else if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (m) != nullptr)      row = 182;

    if (row >= 0)
        setTooltip (XTooltips::XgetText (row));
}

XGUIDSPPhysicalIOCardComponent::~XGUIDSPPhysicalIOCardComponent()
{
    removeChildComponent (&cardCaption);
}

void XGUIDSPPhysicalIOCardComponent::XobjectInitialize()
{
    // Runs the shared module start directly, not the parent's XobjectInitialize.
    xinitializeModuleView();
    fixedBaseColour = true;
}

void XGUIDSPPhysicalIOCardComponent::XobtainDataFromModel()
{
    // Goes straight to the connectivity view's version, past the override in
    // XGUIDSPModuleComponent. That is why the device type is fetched here: XgetPresetSlotCount
    // depends on it, and without a module it keeps its previous value.
    XGUIConnectivityComponent::XobtainDataFromModel();

    if (auto* module = XgetDSPModel())
        dspDeviceType = module->XgetDSPDeviceType();
}

// Tests run from the special case to the general one, and the first match returns. A model of none
// of these kinds, or no model, ends at the plain physical IO colour.
juce::Colour XGUIDSPPhysicalIOCardComponent::XgetCardColour() const
{
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (model);

    // Slot 32 is decided by its number before the card's class is looked at.
    if (card != nullptr && card->slot == 32)
        return XGUIConstant::C_dspModuleActionTriggerCardColour;

    if (auto* audio = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (model))
    {
        // Kinds 2 and 1 have one colour for both directions; direction counts for kind 0 alone,
        // and what remains takes the analog input colour.
        if (audio->audioKind == 2)  return XGUIConstant::C_dspModuleUSBCardColour;
        if (audio->audioKind == 1)  return XGUIConstant::C_dspModuleAesEbuICardColour;
        if (audio->audioKind == 0 && ! audio->inputCard)  return XGUIConstant::C_dspModuleAnalogOutputCardColour;
        return XGUIConstant::C_dspModuleAnalogInputCardColour;
    }

    if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (model) != nullptr
        || dynamic_cast<XDSPControlPhysicalIOCardComponent*> (model) != nullptr)
        return card->inputCard ? XGUIConstant::C_dspModuleLogicInputCardColour : XGUIConstant::C_dspModuleLogicOutputCardColour;

    if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (model) != nullptr)
        return XGUIConstant::C_dspModuleLogicOutputCardColour;

    if (dynamic_cast<XDSPSerialPhysicalIOCardComponent*> (model) != nullptr)
        return XGUIConstant::C_dspModuleSerialCardColour;

    if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (model) != nullptr
        || dynamic_cast<XDSPNetworkLogicPhysicalIOCardComponent*> (model) != nullptr
        || dynamic_cast<XDSPNetworkControlPhysicalIOCardComponent*> (model) != nullptr
        || dynamic_cast<XDSPCompilableComponent*> (model) != nullptr)
        return XGUIConstant::C_dspModuleDanteCardColour;

    return XGUIConstant::C_dspModulePhysicalIOCardColour;
}

void XGUIDSPPhysicalIOCardComponent::paint (juce::Graphics& g)
{
    // Set before the parent paints, so a changed card kind or direction shows at the next repaint.
    baseColour = XgetCardColour();
    XGUIDSPModuleComponent::paint (g);
}

void XGUIDSPPhysicalIOCardComponent::resized()
{
    XGUIConnectivityComponent::resized();

    if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (model))
    {
        // The caption keeps clear of the half where the pins' labels stand:
        // the right one on an input card, the left one on an output card.
        auto area = juce::Rectangle<int> (card->inputCard ? 5 : 25, 20, getWidth() - 30, getHeight() - 25);
        // An input card feeds the schematic, so its pins are the block's output points, and the
        // other way round.
        const auto& points = card->inputCard ? outputPoints : inputPoints;
        const auto labelFont = XgetPortLabelFont();
        int widest = 0;

        // Null views and views whose model is no XIO are passed over. Widths are rounded up so
        // that a fraction of a pixel cannot bring caption and label together.
        for (auto* view : points)
            if (auto* point = view != nullptr ? dynamic_cast<XIO*> (view->model) : nullptr)
                widest = juce::jmax (widest, (int) std::ceil (labelFont.getStringWidthFloat (point->XgetDisplayLabel())));

        if (widest > 0)
        {
            const int pw = xfirstPointView() != nullptr ? xfirstPointView()->pointWidth : 15;
            // The strip taken by the pins: margin, point, widest label and a gap of 3. With points
            // 15 wide and a widest label of 20 it is the margin plus 38, so on an input card 100
            // wide the caption's right edge moves from 75 to 62 less the margin.
            const int labels = pointMarginX + pw + widest + 3;

            if (card->inputCard)
                area.setRight (juce::jmin (area.getRight(), getWidth() - labels));
            else
                area.setLeft (juce::jmax (area.getX(), labels));
        }

        // With 10 pixels or less left between the labels, the caption goes back to the full area
        // and may overlap them.
        cardCaption.setBounds (area.getWidth() > 10 ? area : juce::Rectangle<int> (card->inputCard ? 5 : 25, 20, getWidth() - 30, getHeight() - 25));

        // A long caption on a narrow card takes a smaller type rather than
        // being cut short or squeezed over the pins' labels; it has the
        // card's height to break onto lines at its words, where one line
        // would take a type too small to read ("Action Trigger" beside the
        // eight pins of a 100 px card).
        const auto room = cardCaption.getBorderSize().subtractedFrom (cardCaption.getLocalBounds());
        // Fitting starts from captionHeight, not from the label's present font, so a caption
        // shrunk on a narrow card grows again when the card widens.
        const auto font = XValueTextFit::XfittedLines (juce::Font (captionHeight), captionText, room, XValueTextFit::C_readableHeight);
        cardCaption.setFont (font);
        // Keeps the label from squeezing the letters sideways, which would undo the size just
        // chosen.
        cardCaption.setMinimumHorizontalScale (1.0f);
        // Wrapped with the same font and width as the fitting, so the line breaks agree with the
        // chosen size.
        cardCaption.setText (XValueTextFit::XwrappedLines (captionText, font, (float) room.getWidth()).joinIntoString ("\n"),
                             juce::dontSendNotification);
    }
}
