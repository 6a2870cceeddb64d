#pragma once

#include <gui/twins/XGUIConnectivityComponent.h>

//==============================================================================
/**
    The block of a system component on the system canvas: a loudspeaker, an
    amplifier, a microphone, a source, a Dante transmitter, a switch. It shows
    the component's picture, name and ports on a grey body and offers the
    common editing entries; it maps to no device.

    Message thread only.
*/
class XGUISystemComponent : public XGUIModuleConnectivityComponent
{
public:
    explicit XGUISystemComponent (XComponent* model);
    ~XGUISystemComponent() override;

    /** Ports, white labels, the definition's picture, grey body. */
    void XobjectInitialize() override;

    /** Copy, Delete, Move to Top, Move to Back, after a separator; nothing
        in operate mode or on a display that does not edit. True. */
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    bool XallowDelete() override    { return true; }
    bool XallowCopy() override      { return true; }

    /** Decodes the embedded picture called name into the block's icon; an
        unknown name leaves the block without one. */
    static bool XloadBlockPicture (XGUIComponent& block, const juce::String& name);

    /** The four common entries (Copy, Delete, Move to Top, Move to Back). */
    static void XappendCommonEntries (juce::PopupMenu& menu);

    /** Carries out a common entry through the block's displays; false for
        any other id. */
    static bool XperformCommonEntry (XGUIComponent& block, int id);

    static constexpr int C_deleteID = 40;
    static constexpr int C_copyID = 41;
    static constexpr int C_moveToTopID = 42;
    static constexpr int C_moveToBackID = 43;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUISystemComponent)
};
