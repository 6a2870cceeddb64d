#pragma once

#include "XPropertyInputBox.h"

//==============================================================================
/**
    The combo-box family of the property widgets. The combo box always holds a
    disabled placeholder "<-->" (id C_noValue) at item index 0, followed by the
    options: item index i is option i - 1.

    rememberedIndex is the item index the widget itself last selected or
    accepted. Every selection the widget makes sets it before JUCE's
    asynchronous change notification arrives, so only the user's own choices
    reach xacceptInput.

    Message thread only.
*/
class XBaseComboBox  : public XPropertyInputBox,
                       public juce::ComboBox::Listener
{
public:
    XBaseComboBox();
    ~XBaseComboBox() override;

    //==============================================================================
    /** Enables the box and gives it the enabled or disabled background. */
    void XsetEnable (bool enabled) override;

    /** The combo box. */
    juce::Component* XgetPropertyUI() override  { return &comboBox; }

    /** Selects the placeholder. */
    void XsetMultipleDataValue() override;

    /** Replaces the options (texts and ids of equal length; ids non-zero, distinct
        and not C_noValue). A list equal to the current one changes nothing, so
        owners may call this before every display. */
    void XsetOptions (const juce::StringArray& texts, const juce::Array<int>& ids);

    /** The box's change notification; reports only the user's new choices. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** The kind's reaction to a user's choice. */
    virtual void xacceptInput (juce::ComboBox& box) = 0;

    /** Owners of the number, boolean and colour kinds show a value themselves:
        this makes itemIndex the remembered index and selects it (asynchronous
        notification), unless it is remembered already. */
    void XselectItemIndex (int itemIndex);

    //==============================================================================
    juce::ComboBox comboBox;
    int rememberedIndex = 0;
    juce::StringArray optionTexts;
    juce::Array<int> optionIds;

protected:
    /** The option position of the selected item, or -1 for the placeholder, no
        selection or an item beyond the options. */
    int XgetSelectedOption (juce::ComboBox& box) const;

    /** The text kinds' acceptance: the selected option's text becomes current
        and is reported as a string var, unless it is the marker or, outside the
        mixed state, equals current already. */
    void XacceptOptionText (juce::ComboBox& box, juce::String& current);

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseComboBox)
};

//==============================================================================
/** Chooses a text; reports it as a string var. */
class XStringComboBox  : public XBaseComboBox
{
public:
    XStringComboBox() = default;

    void xacceptInput (juce::ComboBox& box) override;

    /** Shows value: its option, or the placeholder when it is not an option
        (exact, case-sensitive comparison). Reports nothing. */
    void XsetValue (juce::String& value);

    juce::String currentText;
};

//==============================================================================
/** Chooses a number: reports the chosen option's id (not its text) as an int var. */
class XNumberComboBox  : public XBaseComboBox
{
public:
    XNumberComboBox() = default;

    void xacceptInput (juce::ComboBox& box) override;

    int currentNumber = C_noValue;
};

//==============================================================================
/** "True" (id 1) or "False" (id 2); reports a bool var. A new box shows "False". */
class XBooleanComboBox  : public XBaseComboBox
{
public:
    XBooleanComboBox();

    void xacceptInput (juce::ComboBox& box) override;

    bool currentFlag = false;

    /** The fixed options, filled by the first construction. */
    static juce::StringArray C_booleanString;
    static juce::Array<int> C_booleanID;
    static bool C_initialized;
};

//==============================================================================
/** The swatch icon of a colour item: a 350 x 150 rectangle in the colour. */
class XColourThumb  : public juce::DrawableRectangle
{
public:
    XColourThumb() = default;
};

//==============================================================================
/**
    Chooses one of the 140 named colours, each item with a swatch; reports the
    name exactly as listed as a string var. "DEFAULT", a name JUCE does not know,
    gets a black swatch.
*/
class XColorComboBox  : public XBaseComboBox
{
public:
    XColorComboBox();

    void xacceptInput (juce::ComboBox& box) override;

    juce::String currentColourName;

    /** The fixed options (the application's colour names and ids 1 to 140),
        filled by the first construction. */
    static juce::StringArray C_colourString;
    static juce::Array<int> C_colourID;
    static bool C_initialized;
};
