#pragma once

#include "XDocumentEditor.h"

class XDSPModuleComponent;
class XSchematicContainer;

//==============================================================================
/**
    The editor of a processor's DSP schematic (object id 220001): takes DSP
    modules and drawing elements dragged from the palette and decides, for
    every module dropped or pasted, whether the processor takes it (a fixed
    architecture, the processor model, the sampling rate, instance limits and
    module kinds that exclude each other), telling the user why in an
    information box. Modules of a fixed-architecture device cannot be deleted.

    The host binds it to the device through XsetEditingDeviceModelName.
    Message thread only.
*/
class XSchematicEditor : public XDocumentEditor
{
public:
    explicit XSchematicEditor (XBaseContainer* container);
    ~XSchematicEditor() override = default;

    void XguiComponentDeleteRequestHandler() override;
    bool XdropOrPasteComponentToContainer (XSizableComponent* object) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** The physical device's model name (its definition tells whether the
        architecture is fixed) and its processor's model name. */
    void XsetEditingDeviceModelName (const juce::String& deviceModel, const juce::String& processorModel);

    /** Screens a change of the sampling rate (the cards of a main-family
        processor that cannot work at the new rate are named, and removed or
        replaced once the user agrees) and of an option-card slot (the
        device's own check, its message shown on refusal); then the document
        editor's update. A rate change that leaves unsupported modules still
        succeeds and lists them in a warning. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** Asks the host to open the mic-pre parameter editor of the processor:
        the schematic's analogue input module, system, CPU and hardware
        modules and its hardware panel name. Nothing without the system or
        the CPU module. */
    void XeditMicPreParameters();

    /** Whether the edited device's definition marks a fixed architecture. */
    bool XisFixedArchitecture() const;

    /** The instance limit of a module kind on schematic, from its definition's
        total and per-core limits. DSP types other than 0 and 1 use the total. */
    static juce::uint32 XgetModuleLimit (const XSchematicContainer& schematic, juce::uint32 totalLimit,
                                         const int (&perCoreLimits)[2]);

    juce::String deviceModelName;
    juce::String processorModelName;

protected:
    /** Adds nothing to the document editor's paint. */
    bool xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const override;

private:
    /** The checks of one module; false (a box shown) when it is refused. */
    bool xcheckModule (XDSPModuleComponent& module, XSchematicContainer& schematic);

    /** The question before a rate change on a main-family processor whose
        cards do not all work at rate; true to go on (also when nothing had to
        be asked). */
    bool xconfirmCardsForRate (XSchematicContainer& schematic, int rate);

    JUCE_DECLARE_NON_COPYABLE (XSchematicEditor)
};
