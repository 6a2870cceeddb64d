#pragma once

#include "XControlComboBox.h"
#include "XControlSliderThumb.h"
#include "XGUIControlComponent.h"
#include "XFaderLaw.h"
#include "XValueBoxDrag.h"

#include <gui/widgets/XClickableLabel.h>

#include <climits>

class XControlDialComponent;

//==============================================================================
/**
    The view of a dial control (XControlDialComponent): a round knob, a
    vertical or horizontal slider, a text dial, up/down buttons with or
    without a x1/x5/x10 scale, an option box, a compact dial or a radio
    button, by the model's dial type (1 to 12).

    Thumb movement, button presses, list choices and typed numbers become a
    UI-raw value handed to the model (XupdateNetworkDSPValue), which snaps it
    and sends it on its offline or online path. Positions are linear in the
    UI-raw value over the control's effective range; a range that is empty
    (maximum not above minimum) or a step of 0 or less puts every thumb at the
    minimum and gives the option box one item.

    The value label is rewritten only when the model's display value changed;
    a value change repaints only the strip a slider thumb moved through, the
    track of a knob, text or compact dial, or nothing (up/down types). There is
    no mouse-wheel handling.

    Message thread only.
*/
class XGUIControlDialComponent : public XGUIControlComponent,
                                 public juce::Label::Listener,
                                 public juce::ComboBox::Listener,
                                 public XClickableLabelListener
{
public:
    explicit XGUIControlDialComponent (XComponent* model);
    ~XGUIControlDialComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XperformThumbAction (KavrelThumbType kind, KavrelThumbAction action, double dx, double dy, int index) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;
    void XcontrolComponentValueChangedHandler (XBaseObject* widget) override;
    void xregenerateControlThumb() override;

    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    void XclickableLabelMouseDown (const juce::MouseEvent& e) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    /** The dial model, or null. */
    XControlDialComponent* xgetDialModel() const;

    /** The option box item id that stands for more steps than it lists. */
    static constexpr int C_tooManyItemsID = -99999999;

    /** The most steps the option box lists. */
    static constexpr int C_maxOptionSteps = 500;

    //==============================================================================
    int dialType = 0;
    bool pressed = false;
    juce::String maxLabel, minLabel, optionLabel;
    juce::StringArray optionList;
    bool noTextInput = false;
    int stepMultiplier = 1;
    int lastPosition = INT_MAX;
    juce::Rectangle<int> track;         ///< the control area
    juce::Rectangle<int> thumb;         ///< the main thumb
    juce::Rectangle<int> labelBox;      ///< x, y, width; height is the text line height
    int knobWidth = 0, knobHeight = 0;  ///< kw and kh of the sliders
    bool dragging = false;
    int dragOriginX = 0, dragOriginY = 0;
    juce::int64 turnStart = 0;          ///< a knob's value at its press
    juce::Colour knobColour { 0xFF555555 }, railColour { 0xFFFFFFFF };

    std::unique_ptr<XClickableLabel> valueLabel;
    std::unique_ptr<XControlSliderThumb> mainThumb, upThumb, downThumb, scaleX1, scaleX5, scaleX10, compactThumb;
    std::unique_ptr<XControlComboBox> optionBox;
    XValueBoxDrag numberDrag;

private:
    void xdeleteChildren();
    void xtakeColours();
    void xapplyLabelEditing();
    void xfillOptionBox();
    void xapplyInactive();
    void xupdateLabel (juce::int64 v);
    void xfitValueFont();
    /** Every display listening to the view: a drag of its value ended. */
    void xtellDragEnded();
    void xselectOption (juce::int64 v);
    juce::int64 xclampedValue() const;
    juce::int64 xrange() const noexcept     { return (juce::int64) maximum - (juce::int64) minimum; }
    int xsliderPosition (juce::int64 v) const;
    /** How a slider's travel holds the range: a level's as on a console. */
    XFaderLaw xfaderLaw() const;
    double xfraction (juce::int64 v) const;
    void xplaceThumbs (juce::int64 v);
    void xsend (juce::int64 v);
    /** The range a drag crosses: the view's, logarithmic for a frequency. */
    XValueBoxDrag::Range xdragRange() const;
    /** Sends what a knob, text or compact dial turned by pixelsUp from its
        press gives, the whole range taking rangePixels. */
    void xsendTurned (double pixelsUp, double rangePixels);
    static double xsliderFineness() noexcept  { return juce::ModifierKeys::currentModifiers.isShiftDown() ? 10.0 : 1.0; }
    void xsendFromDrag (double c, double extent, bool fromTop);
    XControlSliderThumb* xmakeThumb (int kind);

    JUCE_DECLARE_NON_COPYABLE (XGUIControlDialComponent)
};
