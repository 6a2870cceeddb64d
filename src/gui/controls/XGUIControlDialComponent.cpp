/*
 * Draws and operates one numeric control in the layout its model's dialType names: knob, slider,
 * text dial, up/down buttons, option box, compact dial or radio choice. XobtainDataFromModel
 * copies the model's settings, xregenerateControlThumb builds the children for the layout, resized
 * places them and xplaceThumbs moves them to the value. Input from thumbs, the draggable number,
 * the typed label, the option box and radio clicks ends in xsend, which hands a raw value to the
 * model; the view then reads the model back. lastPosition and lastDisplayValue remember what is
 * shown, and INT_MAX and C_noDisplayValue in them mean that nothing is known and the next update
 * must go through.
 */
#include "XGUIControlDialComponent.h"
#include "XValueTextFit.h"

#include <base/core/KavrelPropertyID.h>
#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <gui/twins/XGUIConstant.h>
#include <model/widgets/XControlDialComponent.h>

#include <cmath>

namespace
{
    // These numbers are compared with the model's dialType and also index mainKinds in
    // xregenerateControlThumb, so renumbering a layout means changing that table too. 0 is no
    // layout.
    enum XGUIControlDialComponentType : int
    {
        xDialRound = 1, xDialVertical = 2, xDialHorizontal = 3, xDialText = 4, xDialUpDown = 5, xDialUpDownScale = 6,
        xDialOption = 7, xDialCompact = 8, xDialVerticalCustom = 9, xDialHorizontalCustom = 10, xDialRoundCustom = 11,
        xDialRadio = 12
    };

    // Keeps font heights above zero: a size of 0 or less becomes 0.1, and a large one stops at
    // 10000.
    float xGUIControlDialComponentFontHeight (int size) noexcept
    {
        return size <= 0 ? 0.1f : juce::jlimit (0.1f, 10000.0f, (float) size);
    }

    // An empty name and a name JUCE does not know both end in the fallback, so a mistyped colour
    // still gives a visible part.
    juce::Colour xGUIControlDialComponentColour (const juce::String& name, juce::Colour fallback)
    {
        return name.isEmpty() ? fallback : juce::Colours::findColourForName (name, fallback);
    }

    bool xGUIControlDialComponentIsTransparent (juce::Colour c) noexcept
    {
        return c.getAlpha() == 0;
    }
}

// Builds no children yet; they depend on the model's type and come with xregenerateControlThumb.
// The numberDrag callbacks capture this and ask for mode, range and value at each call, so a later
// change of the model needs no new set-up here.
XGUIControlDialComponent::XGUIControlDialComponent (XComponent* dialModel)
    : XGUIControlComponent (dialModel)
{
    xsetMinimumSize (40, 30);
    offersDetailConfig = true;
    detailSecondSection = true;

    numberDrag.allowed = [this] { return operatingMode == XGUI_MODE_OPERATE && ! inactive && xgetControlModel() != nullptr; };
    numberDrag.current = [this] { return xclampedValue(); };
    numberDrag.range = [this] { return xdragRange(); };
    // Refreshes the view directly after sending, so the label and the thumb follow the drag
    // without relying on a notification from the model.
    numberDrag.send = [this] (juce::int64 v)
    {
        xsend (v);

        if (auto* control = xgetControlModel())
            XcontrolComponentValueChangedHandler (control);
    };
    numberDrag.finished = [this] { xtellDragEnded(); };
}

// The children refer back to this view as owner or listener, and valueLabel to numberDrag, so they
// are deleted while all members still exist.
XGUIControlDialComponent::~XGUIControlDialComponent()
{
    xdeleteChildren();
}

// Null when the model is absent or of another kind; callers test for it and leave early.
XControlDialComponent* XGUIControlDialComponent::xgetDialModel() const
{
    return dynamic_cast<XControlDialComponent*> (model);
}

// Leaves each pointer null. The other methods take a null pointer to mean that the current layout
// has no such part, so a rebuild must start from here.
void XGUIControlDialComponent::xdeleteChildren()
{
    valueLabel.reset();
    mainThumb.reset();
    optionBox.reset();
    upThumb.reset();
    downThumb.reset();
    scaleX1.reset();
    scaleX5.reset();
    scaleX10.reset();
    compactThumb.reset();
}

void XGUIControlDialComponent::xtakeColours()
{
    if (auto* dial = xgetDialModel())
    {
        knobColour = xGUIControlDialComponentColour (dial->knobColour, juce::Colour (0xFF555555));
        railColour = xGUIControlDialComponentColour (dial->railColour, juce::Colour (0xFFFFFFFF));
    }
}

//==============================================================================
void XGUIControlDialComponent::XobjectInitialize()
{
    // Type 0 and the empty strings make the comparisons in XobtainDataFromModel see a change as
    // soon as the model has a real type or labels, which is what triggers the first build.
    xdeleteChildren();
    dialType = 0;
    maxLabel.clear();
    minLabel.clear();
    optionLabel.clear();
    optionList.clear();
    knobColour = juce::Colour (0xFF555555);
    railColour = juce::Colour (0xFFFFFFFF);
    dragging = false;

    XGUIControlComponent::XobjectInitialize();

    // No position is known yet, so the first value change repaints the whole track instead of the
    // strip between an old and a new position.
    lastPosition = INT_MAX;
    pressed = false;
    track = thumb = labelBox = {};
    knobWidth = knobHeight = 0;
    dragOriginX = dragOriginY = 0;
    stepMultiplier = 1;
    xtakeColours();
}

// Typing starts with a double click, as a single press belongs to dragging the number. The last
// false makes the label keep the typed text when it loses the focus, so leaving the field counts
// as entering the value.
void XGUIControlDialComponent::xapplyLabelEditing()
{
    if (valueLabel != nullptr)
        valueLabel->setEditable (false, ! noTextInput && ! inactive, false);
}

// Brings the children that exist in line with the inactive flag. It runs after a rebuild and after
// each reading of the model, so both new and kept children are covered.
void XGUIControlDialComponent::xapplyInactive()
{
    for (auto* t : { mainThumb.get(), upThumb.get(), downThumb.get(), scaleX1.get(), scaleX5.get(), scaleX10.get(), compactThumb.get() })
        if (t != nullptr)
            t->XsetNonControllable (inactive);

    if (optionBox != nullptr)
    {
        optionBox->setEnabled (! inactive);

        // The stop cursor is a shared pointer that may be null; the box then keeps the pointing
        // hand even while inactive.
        if (inactive && XGUIConstant::C_customStopCursorPtr != nullptr)
            optionBox->setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
        else
            optionBox->setMouseCursor (juce::MouseCursor::PointingHandCursor);

        optionBox->setColour (juce::ComboBox::backgroundColourId, bodyColour);
        optionBox->setColour (juce::ComboBox::textColourId, textColour);
    }

    xapplyLabelEditing();
}

// Compares the model with the copies held here and rebuilds the children only when the type or the
// options changed, since a rebuild throws away the label and any editor open in it. The colours
// and the base's data are taken before the rebuild, because new children are made from textColour
// and the option items from minimum, maximum and step.
void XGUIControlDialComponent::XobtainDataFromModel()
{
    auto* dial = xgetDialModel();

    if (dial == nullptr)
    {
        XGUIControlComponent::XobtainDataFromModel();
        return;
    }

    bool typeChanged = false, optionsChanged = false;

    if (dial->dialType != dialType)
    {
        dialType = dial->dialType;
        typeChanged = true;
    }

    if (dial->maxLabel != maxLabel)
        maxLabel = dial->maxLabel;

    if (dial->minLabel != minLabel)
        minLabel = dial->minLabel;

    if (dial->optionLabel != optionLabel)
    {
        optionLabel = dial->optionLabel;
        // addTokens appends, so the old items must go first. Separators inside quotes do not split
        // an item, and an empty optionLabel leaves the list empty, which makes xfillOptionBox ask
        // the model for the texts.
        optionList.clear();

        if (optionLabel.isNotEmpty())
            optionList.addTokens (optionLabel, XControlBaseComponent::C_optionStringTokens, XControlBaseComponent::C_optionStringQuotes);

        optionsChanged = true;
    }

    if (dial->noTextInput != noTextInput)
    {
        noTextInput = dial->noTextInput;
        xapplyLabelEditing();
    }

    // With one of these flags set the box is filled again at each reading, because a new range or
    // new item texts would not show in the comparison of optionLabel above.
    if (dialType == xDialOption && (dial->dynInputMax || dial->dynOutputMax || dial->dynFreqMax || dial->dynInputLabel || dial->dynOutputLabel))
        optionsChanged = true;

    xtakeColours();
    XGUIControlComponent::XobtainDataFromModel();

    if (valueLabel != nullptr)
        valueLabel->setColour (juce::Label::textColourId, textColour);

    // New children have no bounds until resized has run, so the two calls belong together in this
    // order.
    if (typeChanged || optionsChanged)
    {
        xregenerateControlThumb();
        resized();
    }
    else
    {
        // The children stay, but the range, the end labels or the font size may have changed, and
        // each of them affects which font fits.
        xfitValueFont();
    }

    // Forgets what was shown, so the next update writes the label and positions the thumb even
    // when the value itself is the same.
    lastPosition = INT_MAX;
    lastDisplayValue = C_noDisplayValue;

    if ((dialType == xDialVerticalCustom || dialType == xDialHorizontalCustom || dialType == xDialRoundCustom) && mainThumb != nullptr)
        mainThumb->XsetColours (knobColour, railColour);

    xapplyInactive();
    repaint();
}

//==============================================================================
XControlSliderThumb* XGUIControlDialComponent::xmakeThumb (int kind)
{
    // Returns a bare pointer that the caller must put into one of the unique_ptr members at once.
    // Sliders and knobs get the knob and rail colours; buttons, text dial and compact dial do
    // without them.
    auto* t = new XControlSliderThumb (kind, this, inactive);

    if (kind == XControlSliderThumb::C_verticalSlider || kind == XControlSliderThumb::C_horizontalSlider
         || kind == XControlSliderThumb::C_knob || kind == XControlSliderThumb::C_verticalCustomSlider
         || kind == XControlSliderThumb::C_horizontalCustomSlider || kind == XControlSliderThumb::C_customKnob)
        t->XsetColours (knobColour, railColour);

    return t;
}

// Replaces all children by those of the model's current type. The radio layout gets none, as paint
// draws it completely. Without a dial model it stops after deleting, leaving an empty view.
void XGUIControlDialComponent::xregenerateControlThumb()
{
    xdeleteChildren();
    auto* dial = xgetDialModel();

    if (dial == nullptr)
        return;

    dialType = dial->dialType;

    // Thumb kind by dialType: type 1 gives 9, type 2 gives 7, type 9 gives 18. The zeros stand at
    // types that have no main thumb and are not looked up by the cases below.
    static const int mainKinds[] = { 0, 9, 7, 8, 10, 0, 0, 0, 0, 18, 19, 20 };

    switch (dialType)
    {
        case xDialRound: case xDialVertical: case xDialHorizontal: case xDialText:
        case xDialVerticalCustom: case xDialHorizontalCustom: case xDialRoundCustom:
            mainThumb.reset (xmakeThumb (mainKinds[dialType]));
            break;

        case xDialUpDownScale:
            scaleX1.reset (xmakeThumb (XControlSliderThumb::C_scaleX1));
            scaleX5.reset (xmakeThumb (XControlSliderThumb::C_scaleX5));
            scaleX10.reset (xmakeThumb (XControlSliderThumb::C_scaleX10));
            // A new row of scale buttons starts at x1; the highlighted button and stepMultiplier
            // must agree, so both are set here.
            scaleX1->XsetSelected (true);
            stepMultiplier = 1;
            // The scale layout is the up/down layout with an extra row, so it goes on to make the
            // two buttons as well.
            [[fallthrough]];

        case xDialUpDown:
            upThumb.reset (xmakeThumb (XControlSliderThumb::C_upButton));
            downThumb.reset (xmakeThumb (XControlSliderThumb::C_downButton));
            break;

        case xDialCompact:
            compactThumb.reset (xmakeThumb (XControlSliderThumb::C_compactDial));
            break;

        case xDialOption:
            optionBox = std::make_unique<XControlComboBox> (this);
            // Filled before the listener is added, so building the list cannot reach
            // comboBoxChanged and send a value to the device.
            xfillOptionBox();
            optionBox->addListener (this);
            addAndMakeVisible (*optionBox);
            break;

        default:
            break;
    }

    // The label goes with the layouts that have a thumb or buttons; upThumb stands for both
    // up/down kinds. The option box shows its own text and the radio layout is painted, so neither
    // has a label.
    if (mainThumb != nullptr || upThumb != nullptr || compactThumb != nullptr)
    {
        valueLabel = std::make_unique<XClickableLabel>();
        valueLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        valueLabel->setColour (juce::Label::textColourId, textColour);
        valueLabel->setJustificationType (juce::Justification::centred);
        valueLabel->setFont (juce::Font (xGUIControlDialComponentFontHeight (dial->compFontSize)));
        // A value is shown whole or not at all: the font gives way, the text is never squeezed.
        valueLabel->setMinimumHorizontalScale (1.0f);
        valueLabel->setBorderSize ({ 1, 2, 1, 2 });
        xapplyLabelEditing();
        valueLabel->setText (dial->XgetDisplayString(), juce::dontSendNotification);
        valueLabel->addListener (this);
        valueLabel->XaddClickListener (this);
        // False leaves out the label's children, so selecting text with the mouse in the open
        // editor does not drag the number.
        valueLabel->addMouseListener (&numberDrag, false);
        addAndMakeVisible (*valueLabel);

        // Added after the label so that they lie above it. In the compact layout both cover the
        // same rectangle, and the label would otherwise take the thumb's mouse events.
        for (auto* t : { mainThumb.get(), upThumb.get(), downThumb.get(), scaleX1.get(), scaleX5.get(), scaleX10.get(), compactThumb.get() })
            if (t != nullptr)
                addAndMakeVisible (t);
    }

    xapplyInactive();
    // Comes last because it raises the covers; children added afterwards would lie on top of them.
    XGUIControlComponent::xregenerateControlThumb();
}

// Lists the values from minimum upwards by step. An item's id is its distance from minimum plus 1,
// as JUCE keeps 0 for no selection: from -10 to 10 by 5 the ids are 1, 6, 11, 16 and 21.
// xselectOption and comboBoxChanged use the same rule, so the three must change together.
void XGUIControlDialComponent::xfillOptionBox()
{
    auto* dial = xgetDialModel();

    if (optionBox == nullptr || dial == nullptr)
        return;

    optionBox->clear (juce::dontSendNotification);
    juce::int64 steps = 0;

    // An empty range or a step of nothing lists the minimum alone.
    if (step > 0 && maximum > minimum)
        steps = xrange() / step;

    // A long list is cut, with a notice as its first item. The notice has its own id, by which
    // comboBoxChanged knows to ignore it.
    if (steps > C_maxOptionSteps)
    {
        optionBox->addItem ("Too many items", C_tooManyItemsID);
        steps = C_maxOptionSteps;
    }

    for (juce::int64 i = 0; i <= steps; ++i)
    {
        // Worked out in 64 bits, because the default range from -2147483647 to 2147483647 is wider
        // than an int. A step of 0 or less counts as 1, though then just the minimum is listed.
        const juce::int64 v = (juce::int64) minimum + i * juce::jmax (1, step);
        const juce::int64 id = i * juce::jmax (1, step) + 1;

        // Ids are ints and grow with i, so the first one too large ends the list. With a step of
        // 1073741824 the ids 1 and 1073741825 fit and 2147483649 does not.
        if (id > INT_MAX)
            break;

        juce::String text;

        // The model's own option texts come first, by position. Values beyond the end of that list
        // take the model's display text, and if that is empty the plain number, since a combo box
        // does not accept empty items.
        if (i < optionList.size())
            text = optionList[(int) i];
        else
            text = dial->XgetDSPDisplayStirngFromDisplayRawValue ((int) v);

        if (text.isEmpty())
            text = juce::String (v);

        optionBox->addItem (text, (int) id);
    }

    optionBox->XfitTextToItems();
    xselectOption (xclampedValue());
}

//==============================================================================
juce::int64 XGUIControlDialComponent::xclampedValue() const
{
    // Without a control the value is the minimum, and so it is for an empty or reversed range,
    // where jlimit would have no valid limits. Thumb placement and option selection rely on this
    // range; the label gets the unclamped value instead.
    auto* control = xgetControlModel();
    const juce::int64 v = control != nullptr ? control->displayRawValue : minimum;
    return maximum > minimum ? juce::jlimit ((juce::int64) minimum, (juce::int64) maximum, v) : (juce::int64) minimum;
}

// The share of the range a value has reached, 0 at minimum and 1 at maximum. From -100 to 100 the
// value 50 gives 0.75; on a logarithmic range from 20 to 20000 the value 200 gives log 10 / log
// 1000, a third. An empty range gives 0 and so avoids the division. The logarithmic branch needs a
// minimum above 0.
double XGUIControlDialComponent::xfraction (juce::int64 v) const
{
    const auto r = xrange();

    if (r <= 0)
        return 0.0;

    // A frequency's marker turns as its drag does, a decade a third of the
    // way: straight in Hz, everything below 2 kHz would share its first tenth.
    if (xdragRange().logarithmic)
        return std::log ((double) juce::jmax ((juce::int64) minimum, v) / minimum) / std::log ((double) maximum / minimum);

    return (double) (v - minimum) / (double) r;
}

// Made afresh at each call, so it follows the current range. Without a parameter definition it is
// asked for with no unit and precision 0.
XFaderLaw XGUIControlDialComponent::xfaderLaw() const
{
    auto* control = xgetControlModel();
    const auto* definition = control != nullptr ? control->parameterDefinition : nullptr;
    return definition != nullptr ? XFaderLaw::Xof (definition->XgetUnit(), definition->XgetPrecision(), minimum, maximum)
                                 : XFaderLaw::Xof ({}, 0, minimum, maximum);
}

// The knob's left or top edge in the view, including the margin of 3. The knob travels the track
// less its own size, and vertically the maximum is at the top: with a track of 100, a knob of 20
// and a range of 0 to 100, the value 75 gives 25 * 80 / 100 + 3 = 23. An empty range puts the knob
// at the minimum's end.
int XGUIControlDialComponent::xsliderPosition (juce::int64 v) const
{
    const auto r = xrange();
    const auto law = xfaderLaw();
    const bool vertical = dialType == xDialVertical || dialType == xDialVerticalCustom;
    const int span = vertical ? track.getHeight() - knobHeight : track.getWidth() - knobWidth;

    if (r <= 0)
        return vertical ? span + 3 : 3;

    // A console law replaces the even spread. xsendFromDrag turns pixels back into values by the
    // same law; if one of them changed alone, the knob would leave the pointer during a drag.
    if (law.console)
    {
        const double f = law.XfractionOf (v);
        return (int) ((vertical ? 1.0 - f : f) * span + 3.0);
    }

    return vertical ? (int) ((double) (maximum - v) * span / (double) r + 3.0)
                    : (int) ((double) (v - minimum) * span / (double) r + 3.0);
}

// Selects without notifying, so showing a value never sends it back. A value between two steps has
// an id that no item carries, and the box then shows no choice.
void XGUIControlDialComponent::xselectOption (juce::int64 v)
{
    if (optionBox == nullptr)
        return;

    const juce::int64 id = v - minimum + 1;

    if (id != optionBox->getSelectedId() && id <= INT_MAX)
        optionBox->setSelectedId ((int) id, juce::dontSendNotification);
}

// Moves the thumb to v and stores the new place in lastPosition. Paint and the value handler both
// call it, so a caller that needs the former position has to read it first.
void XGUIControlDialComponent::xplaceThumbs (juce::int64 v)
{
    switch (dialType)
    {
        case xDialRound:
        case xDialRoundCustom:
            // The round thumbs take the share counted down from the maximum, unlike the text and
            // compact dials below.
            if (mainThumb != nullptr)
                mainThumb->XsetFraction ((float) (1.0 - xfraction (v)));
            break;

        case xDialVertical:
        case xDialVerticalCustom:
        {
            lastPosition = xsliderPosition (v);
            if (mainThumb != nullptr)
                mainThumb->setBounds (thumb.getX(), lastPosition, knobWidth, knobHeight);
            break;
        }

        case xDialHorizontal:
        case xDialHorizontalCustom:
        {
            lastPosition = xsliderPosition (v);
            if (mainThumb != nullptr)
                mainThumb->setBounds (lastPosition, thumb.getY(), knobWidth, knobHeight);
            break;
        }

        case xDialText:
        {
            const double f = xfraction (v);
            // Not a thumb position but a measure in pixels by which the value handler tells
            // whether a repaint is worth it. Its formula, and the compact one below, must match
            // the one there.
            lastPosition = (int) ((1.0 - f) * (getHeight() - 6 - 2));
            if (mainThumb != nullptr)
                mainThumb->XsetFraction ((float) f);
            break;
        }

        case xDialCompact:
        {
            const double f = xfraction (v);
            lastPosition = (int) ((1.0 - f) * (getHeight() - 6));
            if (compactThumb != nullptr)
                compactThumb->XsetFraction ((float) f);
            break;
        }

        case xDialOption:
            // INT_MAX is tested on its own because it is also a possible value; without the test
            // that value would look as if it were already selected.
            if (lastPosition == INT_MAX || lastPosition != (int) v)
            {
                lastPosition = (int) v;
                xselectOption (v);
            }
            break;

        default:
            break;
    }
}

// Chooses the text by order: empty while the device's value is awaited, then the maximum's label,
// the minimum's label and last the model's own string. Callers pass the unclamped value, so one
// beyond an end shows that end's label. If both ends are equal, the maximum's label wins.
void XGUIControlDialComponent::xupdateLabel (juce::int64 v)
{
    auto* control = xgetControlModel();

    if (valueLabel == nullptr || control == nullptr)
        return;

    juce::String text;

    // Nothing rather than a start value the device never had.
    if (control->XawaitsDeviceValue())
        text = {};
    else if (v >= maximum && maxLabel.isNotEmpty())
        text = maxLabel;
    else if (v <= minimum && minLabel.isNotEmpty())
        text = minLabel;
    else
        text = control->XgetDisplayString();

    // The same number can read otherwise: its unit was switched.
    if (lastDisplayValue != C_noDisplayValue && control->displayValue == lastDisplayValue && text == valueLabel->getText())
        return;

    lastDisplayValue = control->displayValue;
    valueLabel->setText (text, juce::dontSendNotification);
    xfitValueFont();
}

// Fits the font to the widest readings of the whole range and not just to the present text, so the
// size stays steady while the value moves. The present text is added in case it is wider than
// those.
void XGUIControlDialComponent::xfitValueFont()
{
    auto* dial = xgetDialModel();

    if (valueLabel == nullptr || dial == nullptr)
        return;

    auto texts = XValueTextFit::XwidestCandidates (*dial, minimum, maximum, step, minLabel, maxLabel);
    texts.addIfNotAlreadyThere (valueLabel->getText());
    const juce::Font wanted (xGUIControlDialComponentFontHeight (dial->compFontSize));
    const float room = XValueTextFit::XtextWidthOf (*valueLabel);
    bool unitDropped = false;
    const auto fitted = XValueTextFit::XfittedReading (wanted, texts, room, unitDropped);

    // A box too narrow to show a reading with its unit at a readable size
    // (a calibration's 31 band levels, -100.0dBFS each) shows the number:
    // its row's caption names the unit.
    if (unitDropped)
    {
        const auto number = XValueTextFit::XwithoutUnit (valueLabel->getText());

        // The label now differs from the model's string, so the comparison in xupdateLabel fails
        // and the next update writes the full text and fits it again.
        if (number != valueLabel->getText())
            valueLabel->setText (number, juce::dontSendNotification);
    }

    if (fitted != valueLabel->getFont())
        valueLabel->setFont (fitted);
}

//==============================================================================
void XGUIControlDialComponent::resized()
{
    // The base goes first because textLineHeight, read just below as LH, is set there. Each layout
    // then keeps a margin of 3 pixels around its parts.
    XGUIControlComponent::resized();

    if (xgetDialModel() == nullptr)
        return;

    const int W = getWidth(), H = getHeight(), LH = textLineHeight;
    // Skips parts that do not exist, so the layout can run before the children are built. A thumb
    // is told its size separately, in addition to its bounds.
    auto place = [] (XControlSliderThumb* t, juce::Rectangle<int> r)
    {
        if (t != nullptr)
        {
            t->XsetSize (r.getWidth(), r.getHeight());
            t->setBounds (r);
        }
    };

    // The default place of the value, a strip along the bottom. The layouts that show it beside or
    // under their thumbs replace it.
    juce::Rectangle<int> label (0, H - LH, W, LH);

    switch (dialType)
    {
        case xDialRound:
        case xDialRoundCustom:
        {
            track = { 3, 3, W - 6, H - LH - 3 };
            // The shorter side makes the knob square: a view of 100 by 120 with a text line of 20
            // gives the smaller of 94 and 97, so 94.
            const int side = juce::jmin (W - 6, H - LH - 3);
            thumb = { 3, 3, side, side };
            place (mainThumb.get(), thumb);
            break;
        }

        case xDialVertical:
        case xDialVerticalCustom:
        {
            const int th = H - LH - 3;
            track = { 3, 3, W - 6, th };
            // The knob takes 60 percent of the track's width, but the space beside it is held
            // between 6 and 30 pixels in all. With W at 106 the track is 100 and the knob 60; the
            // 40 left over is too much, so it becomes 70.
            int kw = (int) (0.6 * (W - 6));

            if ((W - 6) - kw < 6)
                kw = W - 12;
            else if ((W - 6) - kw >= 31)
                kw = W - 36;

            // At least 15 pixels, so it can be grabbed. A custom slider's knob 70 wide gets 0.4 *
            // 70 = 28. On a short track the height is cut to just under the track's.
            int kh = juce::jmax (15, (int) ((dialType == xDialVertical ? 0.7 : 0.4) * kw));

            if (kh > th)
                kh = th - 2;

            knobWidth = kw;
            knobHeight = kh;
            // The y here is a starting place; xplaceThumbs sets the real one from the value and
            // keeps x and the size.
            thumb = { ((W - 6) - kw) / 2 + 3, th - kh, kw, kh };
            place (mainThumb.get(), thumb);
            break;
        }

        case xDialHorizontal:
        case xDialHorizontalCustom:
        {
            const int th = H - LH - 3;
            track = { 3, 3, W - 6, th };
            // As in the vertical layout with the axes exchanged: the knob's length along the track
            // comes from the track's height.
            int kw = juce::jmax (15, (int) ((dialType == xDialHorizontal ? 0.7 : 0.4) * th));

            if (kw > W - 6)
                kw = W - 8;

            knobWidth = kw;
            knobHeight = th - 6;
            thumb = { 3, 6, kw, th - 6 };
            place (mainThumb.get(), thumb);
            break;
        }

        case xDialText:
            track = thumb = { W - 13, 3, 10, H - 6 };
            place (mainThumb.get(), thumb);
            label = { 3, 3, W - 16, H - 6 };
            break;

        case xDialUpDown:
        {
            track = { 3, 3, W - 6, H - 6 };
            // Each button takes a fifth of the width and the label the rest between them. With W
            // at 106 the buttons are 20 wide at 3 and 83, and the label runs from 23 to 83.
            const int bw = (int) (0.2 * (W - 6));
            place (upThumb.get(), { 3, 3, bw, H - 6 });
            place (downThumb.get(), { 3 + (W - 6) - bw, 3, bw, H - 6 });
            label = { bw + 3, 3, (W - 6) - 2 * bw, H - 6 };
            break;
        }

        case xDialUpDownScale:
        {
            const int bh = (int) (0.7 * (H - 6));
            track = { 3, 3, W - 6, bh };
            const int bw = (int) (0.2 * (W - 6));
            place (upThumb.get(), { 3, 3, bw, bh });
            place (downThumb.get(), { 3 + (W - 6) - bw, 3, bw, bh });
            // The scale row gets the height the buttons leave. Whole-number thirds may leave up to
            // two pixels free at the right: 34 gives three buttons of 11.
            const int sw = (W - 6) / 3, sh = H - bh - 6;
            place (scaleX1.get(), { 3, bh + 3, sw, sh });
            place (scaleX5.get(), { sw + 3, bh + 3, sw, sh });
            place (scaleX10.get(), { 2 * sw + 3, bh + 3, sw, sh });
            label = { bw + 3, 3, (W - 6) - 2 * bw, bh };
            break;
        }

        case xDialOption:
            track = { 3, 3, W - 6, H - 6 };
            if (optionBox != nullptr)
                optionBox->setBounds (track);
            label = {};
            break;

        case xDialCompact:
            track = { 3, 3, W - 6, H - 6 };
            place (compactThumb.get(), track);
            label = track;
            break;

        default:
            label = {};
            break;
    }

    // In these layouts the label is not the bottom strip, so the line height becomes that of the
    // label's own box.
    if (dialType == xDialText || dialType == xDialUpDown || dialType == xDialUpDownScale || dialType == xDialCompact)
        textLineHeight = label.getHeight();

    labelBox = label;

    if (valueLabel != nullptr)
        valueLabel->setBounds (label);

    xfitValueFont();
    // The bounds just given do not reflect the value, so the old position must not be used to work
    // out a repaint area.
    lastPosition = INT_MAX;
}

//==============================================================================
void XGUIControlDialComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* dial = xgetDialModel();

    if (dial == nullptr)
        return;

    const juce::int64 v = xclampedValue();
    const int W = getWidth(), H = getHeight();
    // Done at each paint, because resized and XobtainDataFromModel merely reset lastPosition and
    // leave it to the next paint or value change to bring the thumb to its value.
    xplaceThumbs (v);

    if (dialType == xDialVertical || dialType == xDialVerticalCustom)
    {
        // The rail starts and ends half a knob inside the track, so it covers just the way the
        // knob's middle can travel.
        g.setColour (railColour);
        g.fillRoundedRectangle ((float) (3 + (W - 9) / 2), (float) (3 + knobHeight / 2), 3.0f,
                                (float) (track.getHeight() - knobHeight), 2.0f);
    }
    else if (dialType == xDialHorizontal || dialType == xDialHorizontalCustom)
    {
        g.setColour (railColour);
        g.fillRoundedRectangle ((float) (3 + knobWidth / 2), (float) (3 + (track.getHeight() - 3) / 2),
                                (float) ((W - 6) - knobWidth), 3.0f, 2.0f);
    }

    if (dialType == xDialRadio)
    {
        // With a visible border the box is one pixel smaller on each side, so the covers drawn
        // below leave the border free.
        auto box = xGUIControlDialComponentIsTransparent (borderColour) ? juce::Rectangle<int> (0, 0, W, H)
                                                                        : juce::Rectangle<int> (1, 1, W - 2, H - 2);

        // Veiled, the value is the design's: no choice of a group shows as made.
        if (xisVeiled() || (juce::int64) dial->displayRawValue != (juce::int64) value)
        {
            g.setColour (XGUIConstant::C_controlButtonOffCoverColour);
            g.fillRoundedRectangle (box.toFloat(), 5.0f);
        }

        if (pressed)
        {
            g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
            g.fillRoundedRectangle (box.toFloat(), 5.0f);
        }

        g.setColour (textColour);
        g.setFont (juce::Font (xGUIControlDialComponentFontHeight (dial->compFontSize)));
        g.drawFittedText (dial->radioLabel.isNotEmpty() ? dial->radioLabel : dial->XgetDSPDisplayStringFromDSPValue (value),
                          box, juce::Justification::centred, 10);
        return;
    }

    if (dialType != xDialOption)
        xupdateLabel (dial->displayRawValue);
}

//==============================================================================
void XGUIControlDialComponent::xsend (juce::int64 v)
{
    // All input passes through here. Callers calculate in 64 bits and the model takes an int,
    // hence the limits; they are those of int and not of the control, so keeping to minimum and
    // maximum is up to the caller.
    if (auto* control = xgetControlModel())
        control->XupdateNetworkDSPValue ((int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, v));
}

// The reverse of xsliderPosition, with the margin already taken off: c is the knob's place on its
// travel of extent pixels. Over a range of 0 to 100 and an extent of 80, c = 20 from the top
// leaves 60 of 80, which sends 75. Without a range or any travel it sends the minimum, avoiding a
// division by zero.
void XGUIControlDialComponent::xsendFromDrag (double c, double extent, bool fromTop)
{
    const auto r = xrange();

    if (r <= 0 || extent <= 0.0)
    {
        xsend (minimum);
        return;
    }

    c = juce::jlimit (0.0, extent, c);
    const double part = fromTop ? extent - c : c;
    const auto law = xfaderLaw();
    xsend (law.console ? law.XvalueAt (part / extent) : (juce::int64) ((double) minimum + (double) r * part / extent));
}

// The one place that decides whether the control runs logarithmically. The number drag, the turned
// thumbs and xfraction all ask here, so the marker and the drag keep to the same scale. Without a
// definition the range is linear.
XValueBoxDrag::Range XGUIControlDialComponent::xdragRange() const
{
    auto* control = xgetControlModel();
    const auto* definition = control != nullptr ? control->parameterDefinition : nullptr;
    const bool logarithmic = definition != nullptr && XValueBoxDrag::XisLogarithmic (definition->XgetUnit(), minimum, maximum);
    return { minimum, maximum, step, logarithmic };
}

void XGUIControlDialComponent::xsendTurned (double pixelsUp, double rangePixels)
{
    // A knob's marker does not follow the pointer: its whole range takes a
    // hand's distance rather than the knob's few pixels, a frequency's
    // logarithmically, and a tenth as fast with Shift.
    const bool fine = juce::ModifierKeys::currentModifiers.isShiftDown();
    auto range = xdragRange();
    // Counts from turnStart, the value at the press, so pixelsUp is the whole way since then and
    // not the last movement. On a linear range Shift shortens the distance here; on a logarithmic
    // one the distance stays and XdraggedValue is told to go finely.
    xsend (XValueBoxDrag::XdraggedValue (turnStart, fine && ! range.logarithmic ? pixelsUp / 10.0 : pixelsUp, range,
                                         fine && range.logarithmic, rangePixels));
}

// Receives both the handles that size the view and the control's own thumbs, told apart by kind;
// the former go on to the sizing base. For a control thumb a start records the origin or acts as a
// button, a drag sends a value worked out from that origin, and an end tells the listeners. The
// view is then refreshed from the model.
void XGUIControlDialComponent::XperformThumbAction (KavrelThumbType kind, KavrelThumbAction action, double dx, double dy, int index)
{
    auto* control = xgetControlModel();
    const int k = (int) kind;

    if (k < XControlSliderThumb::C_verticalSlider || k > XControlSliderThumb::C_customKnob || k == 17)
    {
        if (action == XTHUMB_ACTION_START || action == XTHUMB_ACTION_DRAG)
            XGUISizableComponent::XperformThumbAction (kind, action, dx, dy, index);
        return;
    }

    if (control == nullptr)
        return;

    const juce::int64 cur = control->displayRawValue;
    const int th = track.getHeight(), tw = track.getWidth();

    if (action == XTHUMB_ACTION_START)
    {
        switch (k)
        {
            case XControlSliderThumb::C_verticalSlider: case XControlSliderThumb::C_horizontalSlider:
            case XControlSliderThumb::C_verticalCustomSlider: case XControlSliderThumb::C_horizontalCustomSlider:
                dragging = true;
                if (mainThumb != nullptr)
                {
                    // The distances of a drag are measured from the press, so they are added to
                    // where the knob stood then and not to where it is now.
                    dragOriginX = mainThumb->getX();
                    dragOriginY = mainThumb->getY();
                }
                break;

            case XControlSliderThumb::C_knob: case XControlSliderThumb::C_customKnob:
            case XControlSliderThumb::C_textDial: case XControlSliderThumb::C_compactDial:
                dragging = true;
                // Held within the range, so a drag that starts from a value outside it takes
                // effect at once.
                turnStart = juce::jlimit ((juce::int64) minimum, (juce::int64) maximum, cur);
                break;

            case XControlSliderThumb::C_upButton:
                // In 64 bits, so that a huge step times 10 does not overflow, and a negative step
                // counts as 0. At 95 with a step of 3 and x5 the sum is 110, which a maximum of
                // 100 cuts to 100.
                xsend (juce::jmin (cur + (juce::int64) stepMultiplier * juce::jmax (0, step), (juce::int64) maximum));
                break;

            case XControlSliderThumb::C_downButton:
                xsend (juce::jmax (cur - (juce::int64) stepMultiplier * juce::jmax (0, step), (juce::int64) minimum));
                break;

            case XControlSliderThumb::C_scaleX1: case XControlSliderThumb::C_scaleX5: case XControlSliderThumb::C_scaleX10:
                // Changes what the next press of up or down adds, and sends nothing itself.
                stepMultiplier = k == XControlSliderThumb::C_scaleX1 ? 1 : (k == XControlSliderThumb::C_scaleX5 ? 5 : 10);

                if (scaleX1 != nullptr && scaleX5 != nullptr && scaleX10 != nullptr)
                {
                    scaleX1->XsetSelected (k == XControlSliderThumb::C_scaleX1);
                    scaleX5->XsetSelected (k == XControlSliderThumb::C_scaleX5);
                    scaleX10->XsetSelected (k == XControlSliderThumb::C_scaleX10);
                }
                break;

            default:
                break;
        }
    }
    else if (action == XTHUMB_ACTION_DRAG)
    {
        switch (k)
        {
            // A slider's knob stays under the pointer along its track; with
            // Shift it moves a tenth of the pointer's way.
            case XControlSliderThumb::C_verticalSlider: case XControlSliderThumb::C_verticalCustomSlider:
                // Taking off 3 removes the margin that xsliderPosition adds. A knob at 23 pulled
                // up by 16 comes to 4 on its travel of 80, which is 76 from the bottom and, on 0
                // to 100, sends 95.
                xsendFromDrag (dragOriginY + dy / xsliderFineness() - 3.0, th - knobHeight, true);
                break;

            case XControlSliderThumb::C_horizontalSlider: case XControlSliderThumb::C_horizontalCustomSlider:
                xsendFromDrag (dragOriginX + dx / xsliderFineness() - 3.0, tw - knobWidth, false);
                break;

            case XControlSliderThumb::C_knob: case XControlSliderThumb::C_customKnob:
                // Screen coordinates grow downwards, so the sign is turned to let an upward
                // movement raise the value.
                xsendTurned (-dy, XValueBoxDrag::C_rangePixels);
                break;

            // The text dial's thumb already divides its drags by 8.
            case XControlSliderThumb::C_textDial:
                xsendTurned (-dy, XValueBoxDrag::C_rangePixels / 8.0);
                break;

            case XControlSliderThumb::C_compactDial:
                // The compact dial turns sideways: movement to the right raises the value.
                xsendTurned (dx, XValueBoxDrag::C_rangePixels);
                break;

            default:
                // The up, down and scale buttons act at the press alone; dragging on them neither
                // sends nor refreshes.
                return;
        }
    }
    else if (action == XTHUMB_ACTION_END)
    {
        dragging = false;
        xtellDragEnded();
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIControlDialComponent->XperformThumbAction : Invalid Thumb action:" + juce::String ((int) action));
        return;
    }

    XcontrolComponentValueChangedHandler (control);
}

void XGUIControlDialComponent::xtellDragEnded()
{
    // Thumb drags and drags on the number both end here, so listeners are told the same way for
    // either.
    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
}

//==============================================================================
void XGUIControlDialComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    // Shows a new value while repainting as little as possible: the label is updated, the area the
    // marker leaves and enters is worked out, and just that is repainted. The model is read again
    // here, so the object passed in is not used.
    auto* control = xgetControlModel();

    if (control == nullptr || xgetDialModel() == nullptr)
        return;

    if (dialType == xDialRadio)
    {
        // A change can switch the cover over the whole view on or off, so all of it is repainted.
        repaint();
        return;
    }

    const juce::int64 v = xclampedValue();

    if (dialType == xDialOption)
    {
        if (lastPosition != INT_MAX && lastPosition == (int) v)
            return;

        lastPosition = (int) v;
        xselectOption (v);
        return;
    }

    xupdateLabel (control->displayRawValue);

    // Read before xplaceThumbs overwrites it; otherwise the old and new places would be equal and
    // the former one would not be cleared.
    const int old = lastPosition;
    juce::Rectangle<int> dirty;

    switch (dialType)
    {
        case xDialRound:
        case xDialRoundCustom:
            dirty = track;
            break;

        case xDialVertical:
        case xDialVerticalCustom:
        {
            const int y = xsliderPosition (v);

            // Spans the knob's old and new places. From 23 to 83 with a knob 20 high it starts at
            // 23 and is 80 high, ending at 103. Without a known old place the whole track is
            // taken.
            if (y != old)
                dirty = old == INT_MAX ? track : juce::Rectangle<int> (thumb.getX(), juce::jmin (old, y), knobWidth,
                                                                       std::abs (y - old) + knobHeight);
            break;
        }

        case xDialHorizontal:
        case xDialHorizontalCustom:
        {
            const int x = xsliderPosition (v);

            if (x != old)
                dirty = old == INT_MAX ? track : juce::Rectangle<int> (juce::jmin (old, x), thumb.getY(),
                                                                       std::abs (x - old) + knobWidth, knobHeight);
            break;
        }

        case xDialText:
        case xDialCompact:
        {
            const double f = xfraction (v);
            // The same measure as in xplaceThumbs. A change too small to move it by a pixel
            // repaints nothing but the label.
            const int position = (int) ((1.0 - f) * (getHeight() - 6 - (dialType == xDialText ? 2 : 0)));

            if (position != old)
                dirty = track;
            break;
        }

        default:
            break;
    }

    xplaceThumbs (v);
    // Stays empty when nothing moved, and for the up/down layouts, which have no marker; the label
    // repaints itself.
    dirty = dirty.getIntersection (getLocalBounds());

    if (! dirty.isEmpty())
        repaint (dirty);
}

//==============================================================================
void XGUIControlDialComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    if (inactive)
        return;

    pressed = true;
    repaint();
}

void XGUIControlDialComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    if (inactive)
        return;

    pressed = false;

    // A radio choice sends the fixed value it stands for, and does so at release. In the other
    // layouts a click on the view changes no value.
    if (dialType == xDialRadio)
        xsend (value);

    repaint();
}

// The label covers part of the view, so clicks with Ctrl or Command on it are handed on as clicks
// on the view, in the view's coordinates. Plain clicks stay with the label for dragging and
// typing.
void XGUIControlDialComponent::XclickableLabelMouseDown (const juce::MouseEvent& e)
{
    if (! inactive && (e.mods.isCtrlDown() || e.mods.isCommandDown()))
        XperformControlThumbAction (XCONTROL_THUMB_MOUSE_DOWN, e.getEventRelativeTo (this));
}

void XGUIControlDialComponent::XclickableLabelMouseUp (const juce::MouseEvent& e)
{
    if (! inactive && (e.mods.isCtrlDown() || e.mods.isCommandDown()))
        XperformControlThumbAction (XCONTROL_THUMB_MOUSE_UP, e.getEventRelativeTo (this));
}

void XGUIControlDialComponent::labelTextChanged (juce::Label* label)
{
    auto* control = xgetControlModel();

    if (control == nullptr || label == nullptr)
        return;

    const auto text = label->getText();

    if (! XUtility::XisDoubleNumberString (text))
    {
        // Puts the model's text back in place of something that is not a number. It does so
        // without notifying, or this method would be called again.
        label->setText (control->XgetDisplayString(), juce::dontSendNotification);
        return;
    }

    // The conversion does not check the range, so the limits follow here: a raw 250 on a range of
    // 0 to 100 becomes 100. It is sent only if it differs from the model's value.
    const int raw = control->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (text.getDoubleValue());
    const juce::int64 v = maximum > minimum ? juce::jlimit ((juce::int64) minimum, (juce::int64) maximum, (juce::int64) raw)
                                            : (juce::int64) minimum;

    if (v != control->displayRawValue)
        xsend (v);

    // The typed text stays until the label is written again from the model.
    lastDisplayValue = C_noDisplayValue;
    XcontrolComponentValueChangedHandler (control);
}

// The editor uses the model's font size and not the one fitted to the label. The text scrolls to
// its start, so a long one is seen from its first character.
void XGUIControlDialComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    auto* control = xgetControlModel();

    editor.setFont (juce::Font (xGUIControlDialComponentFontHeight (control != nullptr ? control->compFontSize : 0)));
    editor.scrollEditorToPositionCaret (0, 0);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, textColour);
}

void XGUIControlDialComponent::editorHidden (juce::Label*, juce::TextEditor&)
{
    // Makes the next xupdateLabel write the label again instead of taking it as up to date, also
    // when the editor closes without a new value.
    lastDisplayValue = C_noDisplayValue;
}

void XGUIControlDialComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr)
        return;

    const int n = box->getSelectedId();

    // The notice at the head of a cut list stands for no value, so choosing it sends nothing.
    if (n == C_tooManyItemsID)
        return;

    // Undoes the id rule of xfillOptionBox: with a minimum of -10 the id 16 sends 5. No selection
    // sends the minimum, and the sum is made in 64 bits and held at the maximum.
    xsend (n <= 0 ? (juce::int64) minimum : juce::jmin ((juce::int64) minimum + n - 1, (juce::int64) maximum));
    repaint();
}
