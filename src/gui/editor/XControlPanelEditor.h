#pragma once

#include "XBaseEditor.h"

class XControlBaseComponent;
class XDeviceGenericParameterID;
class XDragableComponent;

//==============================================================================
/**
    The editor of a control panel page (object ids 220002-220004 and
    220006-220013): the page's background colour or image, a hint on an empty
    page, the edit and operate modes that follow the editing state, and the
    drops of panel controls, third-party and Lua-driver controls and preset
    buttons from the palette and of widgets copied from other panels, with the
    page's main-family rule and the fit into the page.

    Message thread only.
*/
class XControlPanelEditor : public XBaseEditor
{
public:
    explicit XControlPanelEditor (XBaseContainer* container);
    ~XControlPanelEditor() override;

    using XBaseEditor::XremoveChild;
    void XaddChild (XBaseObject* twin) override;
    void XremoveChild (XBaseObject* twin) override;
    void XsetGUIContainerMode (KavrelGUIOperatingMode mode) override;
    void XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String& imageName) override;
    void paint (juce::Graphics& g) override;

    /** The empty page's hint laid out inside area: wrapped at its words in the
        title font, smaller (down to the medium font) while taller than area,
        never squeezed or shortened. */
    static juce::GlyphArrangement XlayOutHint (const juce::String& text, juce::Rectangle<int> area);

    /** Where the empty page's hint wraps: 10 pixels inside the page's edges,
        and no wider than the part of the page its scroll window shows from
        the page's left edge, so it reads without scrolling sideways. */
    juce::Rectangle<int> XgetHintArea() const;

    void XsetEditingState (bool on) override;
    bool XdropOrPasteComponentToContainer (XSizableComponent* object) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}

    /** Binds the page's widgets to the device (deviceId not 0: live proxies)
        or back to the project's modules (0). */
    void XsetDisplayAssociatedDevice (long long deviceId, XDeviceGenericParameterID* genericId);

    /** Subscribes the operate-mode widgets for pushed values while the page
        is visible and online, and unsubscribes them otherwise; repeated calls
        with the same answer do nothing. */
    void XcheckEditorPelmorSubscriptionState (bool visible, bool online);

    /** Whether the page takes main-family control elements. */
    bool XsupportsMainFamily() const;

    /** Whether the page refuses object for lack of main-family support. */
    bool XisRefusedOnThisPage (XSizableComponent& object) const;

    /** The preset button's binding: the processor's CPU module. */
    static constexpr juce::uint32 C_presetButtonObjectID = 112012;

    bool subscribed = false;
    juce::Image backgroundImage;
    int backgroundImageWidth = 0;
    int backgroundImageHeight = 0;
    /** Why the page's background picture did not load (the page's message),
        logged and shown along the page's foot in edit mode; empty once one
        loads or the page has none. */
    juce::String backgroundRefusal;

private:
    /** Edit mode: the control off its proxies, showing its module's design
        value, or 0 when the design holds none for it. */
    static void xshowDesignValue (XControlBaseComponent& control);

    void xdropCopies (const juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>& twins, juce::Point<int> at);
    XSizableComponent* xcreatePresetButton (XBaseObject* preset);

    JUCE_DECLARE_NON_COPYABLE (XControlPanelEditor)
};

//==============================================================================
/** The wall controller's panel editor (220018): a plain editor without drops. */
class DravoControlPanelEditor : public XBaseEditor
{
public:
    using XBaseEditor::XBaseEditor;
    ~DravoControlPanelEditor() override = default;
};

/** The mini panels' and CAN-bus controllers' editor (220005, 220019): a plain
    editor without drops. */
class XMiniControlPanelEditor : public XBaseEditor
{
public:
    using XBaseEditor::XBaseEditor;
    ~XMiniControlPanelEditor() override = default;
};
