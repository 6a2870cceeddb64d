/*
 * Keeps a drop-down whose item 0 is the mixed placeholder, so option k sits at item k + 1. A
 * user's choice runs from comboBoxChanged through the derived xacceptInput, which maps the item
 * back to an option and passes on its text, id or flag. Selections made in code also send a
 * notification, later; rememberedIndex is set along with them, so comboBoxChanged can tell such an
 * echo from a choice. Options must be in place before a value is selected, since loading them
 * resets the selection.
 */
#include "XBaseComboBox.h"

#include <gui/text/XColourNames.h>

#include <base/utilities/XUtility.h>

XBaseComboBox::XBaseComboBox()
{
    comboBox.addListener (this);
}

XBaseComboBox::~XBaseComboBox()
{
    comboBox.removeListener (this);
}

void XBaseComboBox::XsetEnable (bool enabled)
{
    comboBox.setEnabled (enabled);
    comboBox.setColour (juce::ComboBox::backgroundColourId,
                        enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

void XBaseComboBox::XsetMultipleDataValue()
{
    rememberedIndex = 0;
    comboBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void XBaseComboBox::XsetOptions (const juce::StringArray& texts, const juce::Array<int>& ids)
{
    jassert (texts.size() == ids.size());

    // Equal lists leave the selection alone; different ones drop it to the placeholder, and the
    // value has to be set again.
    if (texts == optionTexts && ids == optionIds)
        return;

    comboBox.clear (juce::sendNotificationAsync);
    optionTexts = texts;
    optionIds = ids;

    comboBox.addItem (C_mixedMarker, C_noValue);

    for (int i = 0; i < optionTexts.size(); ++i)
        comboBox.addItem (optionTexts[i], optionIds[i]);

    // The user cannot pick the placeholder, while code can still select it by index.
    comboBox.setItemEnabled (C_noValue, false);
    comboBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
    rememberedIndex = 0;
}

void XBaseComboBox::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr)
        return;

    const int index = box->getSelectedItemIndex();

    // After XselectItemIndex (2) the delayed callback finds index 2 already remembered and stops,
    // so a value shown by the owner is not reported back.
    if (index == 0 || index == rememberedIndex)
        return;

    // Stored before the report, so a handler that selects this same item again returns early in
    // XselectItemIndex.
    rememberedIndex = index;
    xacceptInput (*box);
}

void XBaseComboBox::XselectItemIndex (int itemIndex)
{
    if (itemIndex == rememberedIndex)
        return;

    rememberedIndex = itemIndex;
    comboBox.setSelectedItemIndex (itemIndex, juce::sendNotificationAsync);
}

int XBaseComboBox::XgetSelectedOption (juce::ComboBox& box) const
{
    const int index = box.getSelectedItemIndex();

    // Index -1 means no item and 0 the placeholder; with two options, items 1 and 2 give options 0
    // and 1.
    if (index < 1 || index > optionTexts.size())
        return -1;

    return index - 1;
}

void XBaseComboBox::XacceptOptionText (juce::ComboBox& box, juce::String& current)
{
    const int k = XgetSelectedOption (box);

    if (k < 0)
        return;

    const auto text = optionTexts[k];

    if (text == C_mixedMarker)
        return;

    XreportChangedValue (current, text);
}

//==============================================================================
void XStringComboBox::xacceptInput (juce::ComboBox& box)
{
    XacceptOptionText (box, currentText);
}

void XStringComboBox::XsetValue (juce::String& value)
{
    if (XisMixed())
    {
        XsetMultipleDataValue();
        return;
    }

    // The mixed display leaves currentText as it was but zeroes rememberedIndex, so the same text
    // arriving afterwards must still be selected again.
    if (value == currentText && rememberedIndex != 0)
        return;

    currentText = value;

    // A value that is not an option shows the placeholder.
    XselectItemIndex (optionTexts.indexOf (value) + 1);
}

//==============================================================================
void XNumberComboBox::xacceptInput (juce::ComboBox& box)
{
    const int k = XgetSelectedOption (box);

    if (k < 0)
        return;

    // The id is itself the number passed on, so the option ids carry the values.
    const int id = juce::isPositiveAndBelow (k, optionIds.size()) ? optionIds.getUnchecked (k) : 0;

    if (id == C_noValue)
        return;

    XreportChangedValue (currentNumber, id);
}

//==============================================================================
juce::StringArray XBooleanComboBox::C_booleanString;
juce::Array<int> XBooleanComboBox::C_booleanID;
bool XBooleanComboBox::C_initialized = false;

XBooleanComboBox::XBooleanComboBox()
{
    if (! C_initialized)
    {
        C_initialized = true;
        C_booleanString = { "True", "False" };
        C_booleanID = { 1, 2 };
    }

    // Comes before the selection below because it resets the box to the placeholder; item 2 is
    // then "False", matching currentFlag.
    XsetOptions (C_booleanString, C_booleanID);
    currentFlag = false;

    if (XisMixed())
        XsetMultipleDataValue();
    else
        XselectItemIndex (2);
}

void XBooleanComboBox::xacceptInput (juce::ComboBox& box)
{
    const int k = XgetSelectedOption (box);

    if (k < 0 || optionTexts[k] == C_mixedMarker)
        return;

    // Option 0 is "True", so item 1 gives true and item 2 false.
    XreportChangedValue (currentFlag, k == 0);
}

//==============================================================================
namespace
{
    // JUCE's colour lookup knows the CSS names but not "TransparentBlack", whose
    // swatch must show no colour at all; unknown names ("DEFAULT") stay black.
    juce::Colour XswatchColour (const juce::String& name)
    {
        if (name == "TransparentBlack")
            return juce::Colours::transparentBlack;

        return juce::Colours::findColourForName (name, juce::Colours::black);
    }
}

juce::StringArray XColorComboBox::C_colourString;
juce::Array<int> XColorComboBox::C_colourID;
bool XColorComboBox::C_initialized = false;

XColorComboBox::XColorComboBox()
{
    if (! C_initialized)
    {
        C_initialized = true;

        for (int i = 0; i < XUtility::C_colourCount; ++i)
        {
            C_colourString.add (XUtility::C_colourNameString[(size_t) i]);
            C_colourID.add (XUtility::C_colourID[(size_t) i]);
        }
    }

    optionTexts = C_colourString;
    optionIds = C_colourID;

    auto* menu = comboBox.getRootMenu();
    // XsetOptions adds plain text items, so the ones with swatches are added here; the placeholder
    // still goes first, which keeps option i at item i + 1.
    comboBox.addItem (C_mixedMarker, C_noValue);

    for (int i = 0; i < optionTexts.size(); ++i)
    {
        auto thumb = std::make_unique<XColourThumb>();
        thumb->setRectangle (juce::Parallelogram<float> ({ 0.0f, 0.0f }, { 350.0f, 0.0f }, { 0.0f, 150.0f }));
        thumb->setFill (XswatchColour (optionTexts[i]));

        // The box shows the colour's name in the interface language and
        // reports its English name, which the project files keep.
        menu->addItem (optionIds[i], XColourNames::XgetText (i), true, false, std::move (thumb));
    }

    comboBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
    comboBox.setItemEnabled (C_noValue, false);
    currentColourName = {};
    rememberedIndex = 0;
}

void XColorComboBox::xacceptInput (juce::ComboBox& box)
{
    // Looks the name up by position in optionTexts, so the translated text in the box does not
    // affect the result.
    XacceptOptionText (box, currentColourName);
}
