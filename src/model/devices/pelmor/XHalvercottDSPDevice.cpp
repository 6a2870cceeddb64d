/*
 * Loads, saves and clones a DSP block whose link to a physical box travels as extra attributes
 * beside the module-connectivity ones. Reading only stores the mapped id; the box is bound
 * afterwards, once the whole element has been read. Model questions go through the definition and
 * fall back to false or an empty string when it is of another type. The default child is a
 * schematic built from that same definition, and the system modules are later looked up in the
 * first child.
 */
#include "XHalvercottDSPDevice.h"
#include "XPelmorDSPDevice.h"

#include <model/devices/XDeviceBinding.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

const juce::String XHalvercottDSPDevice::C_elementName ("HALVERCOTT_DSP_DEVICE");

namespace
{
    // A null definition and one of another class both come out as null, so callers need a single
    // test.
    const XPelmorDeviceDefinition* modelOf (const XObjectDefinition* definition)
    {
        return dynamic_cast<const XPelmorDeviceDefinition*> (definition);
    }
}

//==============================================================================
XHalvercottBasedDevice::XHalvercottBasedDevice (XPhysicalDevice* device)
    : XBaseDevice (device)
{
}

bool XHalvercottBasedDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    // The connectivity attributes come first; if they fail, the binding members keep their former
    // values.
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;

    XDeviceBinding::XreadAttributes (*this, element, "XHalvercottBasedDevice::XloadXMLAttribute");
    return true;
}

bool XHalvercottBasedDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The binding is written only after the connectivity attributes succeed. On false, the stream
    // may already hold part of the attributes.
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third)
        && XDeviceBinding::XwriteAttributes (*this, stream);
}

bool XHalvercottBasedDevice::XisSupportConfigMapping()
{
    const auto* model = modelOf (definition);
    return model != nullptr && model->XhasConfigurationMap();
}

juce::String XHalvercottBasedDevice::XgetDevicePhysicalModelName()
{
    const auto* model = modelOf (definition);
    return model != nullptr ? model->XgetPhysicalModel() : juce::String();
}

void XHalvercottBasedDevice::xbindingChanged (XBindingChange change)
{
    if (change == XBindingChange::physicalDevice)
        XpropagateParentModifiedState (true);
}

void XHalvercottBasedDevice::XgetSystemModules (XDSPCompilableComponent*& hardware, XDSPCompilableComponent*& system,
                                                XDSPCompilableComponent*& cpu)
{
    // An empty child list and a first child of another type both give three nulls. The pointers
    // handed out are borrowed: the schematic's own members keep the modules, so they must not be
    // used after it is gone.
    auto* schematic = children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
    hardware = schematic != nullptr ? schematic->hardwareModule.get() : nullptr;
    system = schematic != nullptr ? schematic->systemModule.get() : nullptr;
    cpu = schematic != nullptr ? schematic->cpuModule.get() : nullptr;
}

//==============================================================================
XHalvercottDSPDevice::XHalvercottDSPDevice (XPhysicalDevice* device)
    : XHalvercottBasedDevice (device)
{
    compWidth = C_blockWidth;
    compHeight = C_blockHeight;
}

void XHalvercottDSPDevice::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
}

void XHalvercottDSPDevice::XobjectClone (XBaseObject* target, bool deep)
{
    // The copy runs before the type checks, which only log and undo nothing. A target that is some
    // other XHalvercottBasedDevice logs the second error alone; an unrelated one logs both.
    XModuleConnectivityComponent::XobjectClone (target, deep);

    if (dynamic_cast<XHalvercottBasedDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XHalvercottBasedDevice::XobjectClone: Invalid object type!");

    if (dynamic_cast<XHalvercottDSPDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XHalvercottDSPDevice::XobjectClone: Invalid object type!");
}

bool XHalvercottDSPDevice::XloadXML (juce::XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXML (element))
        return false;

    // Binding needs the id stored during the reading above, so it comes last. Ids of 0 or below
    // are kept without a bind here: -5 stays in mappedDeviceID and XmapPhysicalDevice is not
    // called. The outcome of the bind does not change the result.
    if (mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);

    return true;
}

bool XHalvercottDSPDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The opening tag is left unclosed because the attributes still have to follow from the base
    // call. The chain stops at the first failed write, so a false result can leave an unfinished
    // element in the stream.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XModuleConnectivityComponent::XupdateXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XHalvercottDSPDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XModuleConnectivityComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    return true;
}

XBaseObject* XHalvercottDSPDevice::XcreateDefaultChild()
{
    auto made = XPelmorDSPDevice::XmakeDefinitionSchematic (*this, modelOf (definition));

    if (made == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XHalvercottDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }

    // The smart pointer lets go before the schematic joins the children, so the caller receives a
    // pointer to a child already in the tree and must not delete it.
    auto* schematic = made.release();
    XaddChild (schematic);
    return schematic;
}
