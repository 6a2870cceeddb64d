/*
 * Marks stretches of neighbouring points that share a card slot with labels at the middle of the
 * block, and draws lines between the groups. The labels are rebuilt from the model's point order
 * on instantiation and whenever the base class reports that it rebuilt its points. Two vectors own
 * them, and the block is their parent only while it is instantiated. Resizing and painting never
 * go back to the model: they work from the bounds the labels already have, so grouping must run
 * before either has anything to show. Edits of slot properties pass a model check before they are
 * applied.
 */
#include "XGUICardConnectivityComponent.h"

#include "XGUIIO.h"

#include <definitions/devices/XIOBoardDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <model/cards/XCardConnectivityComponent.h>
#include <model/cards/XDeviceIOCard.h>

namespace
{
    // Alpha 0x4C is 76 of 255, so this blue is about 30% opaque and the block shows through both
    // the labels and the separator lines.
    const juce::Colour xGUICardSlotColour (0x4C0000FFu);
}

XGUICardConnectivityComponent::XGUICardConnectivityComponent (XComponent* m)
    : XGUIConnectivityComponent (m)
{
}

XGUICardConnectivityComponent::~XGUICardConnectivityComponent()
{
    xclearIOCardSlotLabels();
}

void XGUICardConnectivityComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
    // Set after the base call, so that black stands whatever colour the base initialisation chose.
    labelColour = juce::Colour (0xFF000000u);
}

//==============================================================================
void XGUICardConnectivityComponent::xclearIOCardSlotLabels()
{
    for (auto* list : { &inputSlotLabels, &outputSlotLabels })
    {
        // The parent test lets this run after XunInstantiateGUIChildObject, which has already
        // detached the labels but left them in the lists.
        for (auto& label : *list)
            if (label->getParentComponent() == this)
                removeChildComponent (label.get());

        list->clear();
    }
}

juce::String XGUICardConnectivityComponent::xcardText (int slot) const
{
    auto* device = dynamic_cast<XCardConnectivityComponent*> (model);

    // Slots count from 1 and the model's arrays from 0, so slot 1 reads index 0. A slot outside
    // the range, or a model of another type, gives an empty text.
    if (device == nullptr || slot - 1 < 0 || slot - 1 >= XCardConnectivityComponent::C_numSlots)
        return {};

    if (auto& card = device->slotCard[(size_t) (slot - 1)])
        return card->cardDefinition != nullptr ? card->cardDefinition->XgetDescription() : XDeviceIOCard::C_emptyLabel;

    // Without a card object in the slot, the name the model stores for it is used instead.
    return device->slotCardName[slot - 1];
}

void XGUICardConnectivityComponent::xmakeSlotLabel (int slot, int length, int first, bool input, int width)
{
    auto label = std::make_unique<juce::Label> (juce::String(), "S" + juce::String (slot));
    label->setInterceptsMouseClicks (false, false);
    label->setColour (juce::Label::backgroundColourId, xGUICardSlotColour);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    label->setTooltip ("Option Card Slot " + juce::String (slot) + (input ? ": " : " - ") + xcardText (slot));
    // Each point takes a 10-pixel row. A run of 2 points starting at row 3 gets y = pointMarginY +
    // 30 and height 19, which leaves one pixel free before the next run. At width 200 an input
    // label spans x 71 to 99 and an output label 101 to 129, either side of the centre.
    label->setBounds (input ? width / 2 - 29 : width / 2 + 1, first * 10 + pointMarginY, 28, length * 10 - 1);
    label->setVisible (true);
    addAndMakeVisible (label.get(), -1);
    (input ? inputSlotLabels : outputSlotLabels).push_back (std::move (label));
}

void XGUICardConnectivityComponent::xreConstructSlotLabels()
{
    xclearIOCardSlotLabels();
    const int width = getWidth();
    auto* device = dynamic_cast<XCardConnectivityComponent*> (model);

    // The old labels are gone by now, so a device that no longer has an option card ends up with
    // none.
    if (device == nullptr || ! device->XhasOptionCardDefined())
        return;

    auto runs = [&] (const juce::Array<XIO*>& points, int count, bool input)
    {
        // -1 stands for points without a card slot. Such a stretch gets no label, but it does end
        // the run before it.
        int current = -1, length = 0;

        for (int j = 0; j < count; ++j)
        {
            auto* point = XConnectivityComponent::XgetPointAt (points, j);

            if (point == nullptr)
                continue;

            if (point->ioCardSlot == current)
            {
                if (current != -1)
                    ++length;

                continue;
            }

            // A change of slot closes the run before j. With slots 1, 1, 2, 2, 2 the change at j =
            // 2 makes a label for slot 1 with length 2 and first row 0.
            if (current != -1)
                xmakeSlotLabel (current, length, j - length, input, width);

            current = point->ioCardSlot;
            length = 1;
        }

        // The last run has no following point to close it. In the same example it is slot 2 with
        // length 3, starting at row 5 - 3 = 2.
        if (current != -1 && length > 0)
            xmakeSlotLabel (current, length, count - length, input, width);
    };

    runs (device->inputPoints, device->numInPoints, true);
    runs (device->outputPoints, device->numOutPoints, false);
}

//==============================================================================
bool XGUICardConnectivityComponent::xreConstructIOPoints (KavrelIOBehavior behaviour, int count, juce::Array<XGUIIO*>& points,
                                                          juce::Array<XGUIIO*>& reused, bool& rebuilt)
{
    const bool before = rebuilt;
    bool changedHere = false;
    // The base gets a fresh flag, so a true left in rebuilt by an earlier call can't trigger a
    // needless relabelling here. The earlier value is then merged back, so the caller doesn't lose
    // it.
    const bool result = XGUIConnectivityComponent::xreConstructIOPoints (behaviour, count, points, reused, changedHere);
    rebuilt = before || changedHere;

    if (result && changedHere)
        xreConstructSlotLabels();

    return result;
}

void XGUICardConnectivityComponent::XinstantiateGUIChildObject()
{
    xreConstructSlotLabels();
    XGUIConnectivityComponent::XinstantiateGUIChildObject();
}

void XGUICardConnectivityComponent::XunInstantiateGUIChildObject()
{
    for (auto* list : { &inputSlotLabels, &outputSlotLabels })
        for (auto& label : *list)
            if (label->getParentComponent() == this)
                removeChildComponent (label.get());

    XGUIConnectivityComponent::XunInstantiateGUIChildObject();
}

void XGUICardConnectivityComponent::xshowSlotLabels (bool show)
{
    for (auto* list : { &inputSlotLabels, &outputSlotLabels })
        for (auto& label : *list)
            label->setVisible (show);
}

void XGUICardConnectivityComponent::XstartMoveResize()
{
    XGUIConnectivityComponent::XstartMoveResize();
    xshowSlotLabels (false);
}

void XGUICardConnectivityComponent::XendMoveResize()
{
    XGUIConnectivityComponent::XendMoveResize();
    xshowSlotLabels (true);
}

void XGUICardConnectivityComponent::resized()
{
    XGUIConnectivityComponent::resized();
    const int w = getWidth();

    // Only x and width follow the new size. Row and height come from the grouping, which resizing
    // doesn't alter.
    if (inputSide == 3)
        for (auto& label : inputSlotLabels)
            label->setBounds (w / 2 - 29, label->getY(), 28, label->getHeight());

    if (outputSide == 4)
        for (auto& label : outputSlotLabels)
            label->setBounds (w / 2 + 1, label->getY(), 28, label->getHeight());
}

void XGUICardConnectivityComponent::paint (juce::Graphics& g)
{
    XGUIConnectivityComponent::paint (g);

    if (moveInProgress)
        return;

    const int w = getWidth();
    g.setColour (xGUICardSlotColour);

    auto separators = [&g] (const std::vector<std::unique_ptr<juce::Label>>& labels, float from, float to)
    {
        int remembered = -1;

        for (auto& label : labels)
        {
            const int top = label->getY();

            // The line below one label lies where an adjoining label starts: y 20 and height 19
            // give 40, the next label's top. Skipping that top line keeps the translucent colour
            // from being drawn twice and looking darker. After a gap the tops differ and both
            // lines appear.
            if (top != remembered)
                g.drawLine (from, (float) top, to, (float) top, 1.0f);

            remembered = top + label->getHeight() + 1;
            g.drawLine (from, (float) remembered, to, (float) remembered, 1.0f);
        }
    };

    separators (inputSlotLabels, 20.0f, (float) (w / 2));
    separators (outputSlotLabels, (float) (w / 2), (float) (w - 20));
}

bool XGUICardConnectivityComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (model == nullptr)
        return false;

    auto* device = dynamic_cast<XCardConnectivityComponent*> (model);
    const int property = (int) id;

    if (device == nullptr || property < C_firstSlotProperty || property > C_lastSlotProperty)
        return model->XupdatePropertyAttributes (id, value);

    auto text = value.toString();
    juce::String message;

    // The check takes a zero-based slot index, so property 114 is index 0 and 137 is index 23. A
    // refusal leaves the model untouched and returns false.
    if (device->XvalidateCardSlotChange (property - C_firstSlotProperty, text, message))
        return model->XupdatePropertyAttributes (id, value);

    XMessageBox::XshowWarningMessage (message);
    return false;
}
