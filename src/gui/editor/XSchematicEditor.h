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

    /** Whether the edited device's definition marks a fixed architecture. */
    bool XisFixedArchitecture() const;

    /** The instance limit of a module kind on schematic, from its definition's
        total and per-core limits. DSP types other than 0 and 1 use the total. */
    static juce::uint32 XgetModuleLimit (const XSchematicContainer& schematic, juce::uint32 totalLimit,
                                         const int (&perCoreLimits)[2]);

    juce::String deviceModelName;
    juce::String processorModelName;

private:
    /** The checks of one module; false (a box shown) when it is refused. */
    bool xcheckModule (XDSPModuleComponent& module, XSchematicContainer& schematic);

    JUCE_DECLARE_NON_COPYABLE (XSchematicEditor)
};
