#pragma once

#include <model/controls/XControlBaseComponent.h>
#include <model/drawing/XDrawingPicture.h>

//==============================================================================
/**
    A push, toggle or momentary button on a control panel.

    The kind (BUTTON_TYPE) decides what a press does with the bound parameter
    (the view carries it out through the base's value paths), how the button
    is drawn and which rows and attributes it has:
    - push kinds 1, 2, 3, 7, 9 send actionValue at every click (sendUnchanged);
    - toggle kinds 4, 5, 6, 8, 10 switch between the effective minimum and maximum;
    - momentary kinds 11, 12, 13 hold the on value while pressed, at least
      minHoldTime, repeating every repeatTime;
    - image kinds 7, 8, 12 show pictures, 8 and 12 an on picture as well.

    The picture bytes are kept beside their names so the project carries
    them; a name that is an embedded resource writes no bytes.

    Message thread only.
*/
class XControlButtonComponent : public XControlBaseComponent
{
public:
    XControlButtonComponent() = default;
    ~XControlButtonComponent() override = default;

    //==============================================================================
    XCONTROL_DECLARE_WIDGET_PERSISTENCE
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** Loads the off picture from a file the user picked, used as picked (a
        relative name from the working directory). On failure error holds
        message 80, 81 or 82 with the name or size and the bytes stay. */
    bool XloadButtonImageDataFromFile (const juce::String& fileName, juce::String& error);
    bool XloadButtonOnImageDataFromFile (const juce::String& fileName, juce::String& error);

    /** Loads the off picture a name from a project file denotes, from the
        first of folders (the project folder, the image data folder) holding
        it; absolute names and names climbing with ".." are refused with
        message 80. */
    bool XloadButtonImageDataFromName (const juce::String& name, const juce::Array<juce::File>& folders, juce::String& error);
    bool XloadButtonOnImageDataFromName (const juce::String& name, const juce::Array<juce::File>& folders, juce::String& error);

    const juce::MemoryBlock& XgetImageData() const noexcept     { return offImage.XgetImageData(); }
    const juce::MemoryBlock& XgetOnImageData() const noexcept   { return onImage.XgetImageData(); }

    //==============================================================================
    static bool XisPushKind (int kind) noexcept;
    static bool XisImageKind (int kind) noexcept;
    static bool XhasOnImage (int kind) noexcept       { return kind == 8 || kind == 12; }

    //==============================================================================
    int buttonType = 1;                 ///< BUTTON_TYPE
    juce::String offText;               ///< BUTTON_TEXT
    juce::String onText;                ///< BUTTON_ON_TEXT
    juce::String offImageName;          ///< BUTTON_IMG_NAME
    juce::String onImageName;           ///< BUTTON_ON_IMG_NAME
    juce::String offColour;             ///< BUTTON_OFF_COLOR, empty: not set
    bool offImageSystem = true;         ///< IMG_SYS
    bool onImageSystem = true;          ///< ON_IMG_SYS
    bool offImageChanged = false;       ///< not saved; the view reloads and clears it
    bool onImageChanged = false;        ///< not saved
    bool reverse = false;               ///< REVERSE
    int minHoldTime = 50;               ///< BUTTON_MIN_HOLD_TIME, milliseconds
    int repeatTime = 0;                 ///< BUTTON_REPEAT_TIME, milliseconds, 0 none
    juce::String consoleKindName;       ///< DEF_NAME; not reset, not cloned

    //==============================================================================
    static const juce::String C_buttonOffTextTag;
    static const juce::String C_buttonOnTextTag;
    static const juce::String C_buttonImageNameTag;
    static const juce::String C_buttonOnImageNameTag;
    static const juce::String C_buttonOffColorTag;
    static const juce::String C_buttonImageDataTag;
    static const juce::String C_buttonOnImageDataTag;
    static const juce::String C_buttonImgLocationTag;
    static const juce::String C_buttonOnImgLocationTag;
    static const juce::String C_buffonTypeTag;
    static const juce::String C_buttonNameTag;
    static const juce::String C_buttonReverseTag;
    static const juce::String C_buttonMomentaryMinHoldTimeTag;
    static const juce::String C_buttonMomentaryRepeatTimeTag;
    static const juce::String C_qevconsoleButtonTypeTag;

    static constexpr int C_minimumHoldTime = 50;

private:
    /** Holds one picture's bytes and loads them under the picture rules. */
    struct XButtonPicture : public XDrawingPicture {};

    XButtonPicture offImage, onImage;

    JUCE_DECLARE_NON_COPYABLE (XControlButtonComponent)
};
