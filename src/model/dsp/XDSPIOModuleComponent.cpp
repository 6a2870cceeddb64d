/*
 * Adds the device side to a compilable DSP module: how many physical points back it, how they are
 * drawn, and how its point labels are checked and passed on. Counts and labels come in through the
 * setters, which end in a change message when they take a value. The DXF drawing then reads the
 * counts to mark the points in use. A label edit on a point goes the other way: it is first
 * checked, and after the change it is handed to the owner unless the module has physical points.
 */
#include "XDSPIOModuleComponent.h"

#include <model/component/XComponentPrompt.h>

#include <base/parameters/XPropertyDataList.h>
#include <export/XDxfDocWriter.h>

const juce::String XDSPIOModuleComponent::C_activeIOCaption ("Active Physical IO");

namespace
{

    bool isPhysicalType (int type) noexcept
    {
        return type == XIOTYPE_PHYSICAL_AUDIO || type == XIOTYPE_PHYSICAL_LOGIC || type == XIOTYPE_PHYSICAL_CONTROL;
    }
}

//==============================================================================
void XDSPIOModuleComponent::XobjectInitialize()
{
    XDSPCompilableComponent::XobjectInitialize();
    // Zero means that no physical points have been reported yet, and the DXF drawing then adds
    // neither caption nor bar.
    physicalInputConnections = 0;
    physicalOutputConnections = 0;
}

void XDSPIOModuleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XDSPCompilableComponent::XobjectClone (target, copy);
    // The base part has already been copied when the type is tested, so a target of another kind
    // keeps that part and only misses the counts. The IO type is not copied: it is const and stays
    // as the target was constructed.
    auto* module = XBaseObject::XcloneTarget<XDSPIOModuleComponent> (target, "XDSPIOModuleComponent::XobjectClone: Invalid object type!");

    if (module == nullptr)
        return;

    module->physicalInputConnections = physicalInputConnections;
    module->physicalOutputConnections = physicalOutputConnections;
}

bool XDSPIOModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XDSPCompilableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    // An older-line processor has a fixed number of system channels.
    if (XgetDSPDeviceType() == 0)
    {
        // The removal has to come after the base call, which fills the list.
        list.XremovePropertyData (KPROP_NUM_OF_INPUT);
        list.XremovePropertyData (KPROP_NUM_OF_OUTPUT);
    }

    return true;
}

//==============================================================================
bool XDSPIOModuleComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XDSPCompilableComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);

    // The setter writes one of the two counts, chosen by the module's direction, so the larger one
    // is the count in use and the direction need not be asked again.
    const int available = juce::jmax (physicalInputConnections, physicalOutputConnections);

    if (available <= 0 || origin == nullptr)
        return true;

    // Vertical positions are subtracted because y grows upwards in DXF. With the origin at 0, 0
    // and the module at 100, 200, the caption lands at 100, -225 and the bar at 116, -235, inset
    // 16 units on either side. Four points give a height of 39.
    XDxfDocWriter::XwriteString (stream, handle, C_activeIOCaption,
                                 { origin->x + compX, origin->y - compY - 25 }, compWidth, 6, 5.0f,
                                 XDXF_ALIGN_MIDDLE_CENTRE, C_captionColour);
    XDxfDocWriter::XwriteFillRectangle (stream, handle, { origin->x + compX + 16, origin->y - compY - 35 },
                                        compWidth - 32, 10 * available - 1, 3, C_barColour);

    // The points draw their labels after this, in the colour set here.
    for (int i = 0; i < juce::jmin (physicalInputConnections, inputPoints.size()); ++i)
        if (auto* point = inputPoints.getUnchecked (i))
            point->ioDXFLabelColour = C_activePointColour;

    // The smaller number bounds the loop, since a processor may offer more points than the module
    // has: 8 offered to a module of 4 colours 4.
    for (int i = 0; i < juce::jmin (physicalOutputConnections, outputPoints.size()); ++i)
        if (auto* point = outputPoints.getUnchecked (i))
            point->ioDXFLabelColour = C_activePointColour;

    return true;
}

//==============================================================================
bool XDSPIOModuleComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source,
                                                                        XComponent* requester, juce::String& newLabel,
                                                                        juce::String& message)
{
    // A source that is no IO point gives null here; the Dante rule is then skipped and the base
    // check alone decides.
    auto* point = dynamic_cast<XIO*> (source);

    // The transmit channels of the network output module name the device's
    // Dante channels, which must be named and told apart.
    if (point != nullptr && ioType == XIOTYPE_NETWORK_AUDIO && point->ioInOut == XIO_INPUT
        && ! XcheckDanteChannelLabel (inputPoints, point, XIOTYPE_LOCAL_AUDIO, newLabel, message))
        return false;

    return XDSPCompilableComponent::XtriggerConnectivityComponentCheckLabelName (propagate, requester, source,
                                                                                newLabel, message);
}

bool XDSPIOModuleComponent::xhasPhysicalSide() const
{
    // One physical point on either side settles it for the whole module, including its points of
    // other types.
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (point != nullptr && isPhysicalType (point->ioPointType))
                return true;

    return false;
}

bool XDSPIOModuleComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* source,
                                                                                  XComponent* requester,
                                                                                  juce::String& newLabel)
{
    // A module's input is fed by the schematic and leaves the device: the
    // device sees it as an output of the module's IO type.
    return xforwardPointLabelToDevice (source, requester, newLabel, ioType,
                                       [this] (const juce::Array<XIO*>& points, XIO& point, std::optional<int>&)
                                       {
                                           // The number is left unset, so the copy handed to the
                                           // device keeps the point's own number.
                                           return points.contains (&point) && ! xhasPhysicalSide();
                                       },
                                       "XDSPIOModuleComponent::XtriggerConnectivityComponentPostLabelChangeProcessing: "
                                       "Cannot make point of kind :");
}

//==============================================================================
void XDSPIOModuleComponent::XsetAvailablePhysicalIO (int physicalInputs, int physicalOutputs)
{
    // The directions cross: a signal source brings the processor's inputs into the schematic
    // through its own output points. With 8 physical inputs and 4 outputs, a source stores 8 as
    // output connections and another module stores 4 as input connections. A module without a
    // definition is treated as an output module.
    if (moduleDefinition != nullptr && moduleDefinition->XisSignalSource())
        physicalOutputConnections = physicalInputs;
    else
        physicalInputConnections = physicalOutputs;

    sendChangeMessage();
}

void XDSPIOModuleComponent::xsetPointLabel (juce::Array<XIO*>& points, int count, int index, const juce::String& label)
{
    if (! juce::isPositiveAndBelow (index, count))
        return;

    if (auto* point = XgetPointAt (points, index))
    {
        // Trimming only decides whether the label is blank. Spaces around a real label are kept,
        // while a label of spaces alone becomes empty.
        point->ioLabel = label.trim().isEmpty() ? juce::String() : label;
        sendChangeMessage();
    }
}

void XDSPIOModuleComponent::XsetInputPointLabel (int index, const juce::String& label)
{
    xsetPointLabel (inputPoints, numInPoints, index, label);
}

void XDSPIOModuleComponent::XsetOutputPointLabel (int index, const juce::String& label)
{
    xsetPointLabel (outputPoints, numOutPoints, index, label);
}

//==============================================================================
XDSPAudioIOModuleComponent::XDSPAudioIOModuleComponent() : XDSPIOModuleComponent (XIOTYPE_SYSTEM_AUDIO) {}
XDSPLogicIOModuleComponent::XDSPLogicIOModuleComponent() : XDSPIOModuleComponent (XIOTYPE_SYSTEM_LOGIC) {}
XDSPControlIOModuleComponent::XDSPControlIOModuleComponent() : XDSPIOModuleComponent (XIOTYPE_SYSTEM_CONTROL) {}
// Of the four kinds only this one passes the network type, so the Dante naming rule does not touch
// the other three.
XDSPNetworkIOModuleComponent::XDSPNetworkIOModuleComponent() : XDSPIOModuleComponent (XIOTYPE_NETWORK_AUDIO) {}
