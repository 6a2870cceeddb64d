#pragma once

#include "XDeviceGUIComponent.h"

#include <gui/modal/XModalDialog.h>

class XDSPBaseDevice;
class XProjectPresetContainer;

//==============================================================================
/**
    The block of a device of the second processor family or of the console
    device, and the base of the main family's blocks. Its menu, in groups:

    - presets: copy the device's current values into a named project preset
      (200 + n) or a new one (401), remove them from the current preset (50);
    - third-party: remove every third-party control configuration (51);
    - design: import from a template (52), a design file (53) or a
      discovered device (54), export to a design file (55);
    - "Map Physical Device ...": the discovered devices of the same physical
      model, the bound one ticked (choosing it drops the binding).

    The editors tell these blocks apart for the preset and third-party
    highlights and the preset values.

    Message thread only.
*/
class XOstrevinDeviceGUIComponent : public XDeviceGUIComponent,
                                    public XModalDialogResultListener
{
public:
    explicit XOstrevinDeviceGUIComponent (XComponent* model);

    /** Leaves the dialog listeners, so a dialog still open cannot reach it. */
    ~XOstrevinDeviceGUIComponent() override;

    /** The block's groups, then the common entries. True. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** The block's ids here; every other id to the device block. */
    void XperformPopupAction (int id) override;

    /** New preset (1), device choice for read-back (2), design template (3). */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    //==============================================================================
    /** Adds the "Map Physical Device ..." submenu of the discovered devices
        whose model is the device's physical model, and a separator; nothing
        when the device does not map. */
    void xaddModelMapGroup (juce::PopupMenu& menu, const char* logName);

    /** The action of the map group's ids (1000 and up); false for other ids. */
    bool xperformModelMapAction (int id, const char* logName);

    /** Whether a discovered main-family processor reports option cards that do
        not fit design: slot by slot, then the Dante option card where its
        model takes one, a reported card (not 0) other than the design's, with
        an IO-board definition whose affiliated cards do not hold the design's.
        Any other device: none. These are the pairs the card-conflict warning
        shows. */
    static bool XhasCardConflict (XComponent* design, juce::int64 candidateId);

    /** The model as a DSP device (XisDSPDevice), or null. */
    XDSPBaseDevice* XgetDSPDevice() const;

    /** The preset container of the project above the model, or null. */
    XProjectPresetContainer* XgetPresetContainer() const;

    /** 70 preset numbers for DSP type 0, else 200. */
    int XgetPresetCapacity() const;

    //==============================================================================
    /** @name Design import and export */
    /** @{ */
    void ximportFromTemplate();
    void ximportFromFile();
    void ximportFromPhysicalDevice();
    void xexportToFile();

    /** The end of the device choice: reads the chosen device's design back
        (result 0 is OK; Cancel and a close do nothing). */
    void xreadBackChosenDevice (int result);

    /** The end of the template dialog: the success note only after an import. */
    void xtemplateDialogEnded (int result);

    /** "temp_" + id + "_Schematic.xml" in the data folder. */
    static juce::File XgetReadBackFile (juce::int64 deviceId);

    /** The model's design import and export, whichever processor kind it is. */
    bool xmodelImportDesign (const juce::File& file, juce::String& error);
    bool xmodelExportDesign (const juce::File& file);
    /** @} */

    //==============================================================================
    static constexpr int C_firstPresetMenuID = 200;
    static constexpr int C_newPresetMenuID = 401;
    static constexpr int C_removePresetMenuID = 50;
    static constexpr int C_remove3rdPartyMenuID = 51;
    static constexpr int C_importTemplateMenuID = 52;
    static constexpr int C_importFileMenuID = 53;
    static constexpr int C_importDeviceMenuID = 54;
    static constexpr int C_exportFileMenuID = 55;

    static constexpr int C_newPresetDialogID = 1;
    static constexpr int C_readBackDialogID = 2;
    static constexpr int C_templateDialogID = 3;

    static const juce::String C_designFilePattern;     ///< "*.sxml"

private:
    void xaddPresetGroup (juce::PopupMenu& menu, XDSPBaseDevice& dsp);
    void xtellListeners (void (XGUIComponentListener::*request) (unsigned short), unsigned short preset);
    void xcloseChildEditors();

    /** A file from the user; the folder becomes the last-used one. */
    bool xchooseFile (int titleMessage, bool save, juce::File& chosen);

    JUCE_DECLARE_NON_COPYABLE (XOstrevinDeviceGUIComponent)
};

/** A processor of the second family: the third-party marker while its
    device holds third-party control configurations. */
class XOstrevinDSPDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
    void paint (juce::Graphics& g) override;
};

class XOstrevinMiniDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

class XOstrevinTouchDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

class XOstrevinPCDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

class XOstrevinSMDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};
