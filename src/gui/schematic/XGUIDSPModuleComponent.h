#pragma once

#include <gui/modal/XModalDialog.h>
#include <gui/twins/XGUIConnectivityComponent.h>

class XDSPModuleComponent;
class XProjectPresetContainer;

//==============================================================================
/**
    The block of a module on a processor's DSP schematic: a block twin whose
    colour shows whether the processor supports the module, with the module's
    context menu (project presets, third-party control configuration,
    parameter copy and paste between similar modules, reset, export and import
    of the parameters, copy, delete and stacking order) and two property-sheet
    actions that load a file into a parameter: FIR coefficients and an echo
    canceller's configuration.

    Every request that changes the design goes to the display. Message thread
    only; the file choosers and message boxes run modally on it.
*/
class XGUIDSPModuleComponent : public XGUIModuleConnectivityComponent,
                               public XModalDialogResultListener
{
public:
    explicit XGUIDSPModuleComponent (XComponent* model);
    ~XGUIDSPModuleComponent() override;

    void XobjectInitialize() override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool XallowDelete() override    { return true; }
    bool XallowCopy() override      { return true; }

    void XmodalDialogResultCallback (int dialogId, int result) override;

    /** The model as a DSP module, or null. */
    XDSPModuleComponent* XgetDSPModel() const;

    /** 70 preset slots on DSP type 0, 200 on the others. */
    int XgetPresetSlotCount() const noexcept     { return dspDeviceType == 0 ? 70 : 200; }

    /** The preset container of the module's project, or null. */
    XProjectPresetContainer* XgetPresetContainer() const;

    /** The FIR tap limit of a band choice 1 to 12 (the table's entry plus
        one); 0 for any other choice. */
    static int XgetFIRMaximumTaps (int choice);

    bool fixedBaseColour = false;
    int dspDeviceType = 0;

    static constexpr int C_newPresetDialogID = 1;

protected:
    /** The common start of every module view's initialisation. */
    void xinitializeModuleView();

private:
    /** Sends request to every listener, the last registered first. */
    template <typename Call> void xtell (Call&& call);

    /** Whether the display holds exactly one selected component. */
    bool xoneComponentSelected() const;

    void xexportParameters();
    void ximportParameters();
    void xnewPreset();
    bool xloadEchoCancellerConfig();
    bool xreloadFIRCoefficients();

    /** Asks for a coefficient file, reads it with load (file, block, error)
        and sets it as parameter of the module; each refusal is shown. True
        when the module took block. */
    template <typename Load>
    bool xsetCoefficientsFromFile (int parameter, juce::MemoryBlock& block, Load&& load);

    JUCE_DECLARE_NON_COPYABLE (XGUIDSPModuleComponent)
};

//==============================================================================
/** A DSP IO module: tells whether it is bound to physical IO, and paints its
    physical points' labels lime. Copy and Delete are off. */
class XGUIDSPIOModuleComponent : public XGUIDSPModuleComponent
{
public:
    using XGUIDSPModuleComponent::XGUIDSPModuleComponent;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool XallowDelete() override    { return false; }
    bool XallowCopy() override      { return false; }
};

/** The feedback module: a thick grey bar down its middle. */
class XGUIDSPFeedbackModuleComponent : public XGUIDSPModuleComponent
{
public:
    using XGUIDSPModuleComponent::XGUIDSPModuleComponent;

    void paint (juce::Graphics& g) override;
};

/** An Audio Weaver module: its description and channel count. */
class XGUIAWDSPModuleComponent : public XGUINamedComponent
{
public:
    explicit XGUIAWDSPModuleComponent (XComponent* model);

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    juce::String description;
    int channelCount = 1;
};
