#include "XOstrevinBaseDevice.h"

#include <model/component/XBOMData.h>
#include <model/container/XContainerEditors.h>
#include <model/devices/XDeviceBinding.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/panel/XControlPanelMiniContainer.h>
#include <model/panel/XControlPanelPages.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemDrawing.h>
#include <model/system/XSystemIO.h>

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>

namespace
{
    constexpr KavrelObjectID miniEditorID = 220005, pcEditorID = 220004, ostrevinBaseDevicePageEditorID = 220011, webEditorID = 220013;

    bool ostrevinBaseDeviceIsPCPage (XBaseObject* object)         { return dynamic_cast<XControlPanelPCContainer*> (object) != nullptr; }

    bool isTouchOrControlPage (XBaseObject* object)
    {
        return dynamic_cast<XControlPanelTouchContainer*> (object) != nullptr
            || dynamic_cast<XPelmorControlPanelContainer*> (object) != nullptr;
    }

    /** The editor of each child that isPage takes, in display order 0, 1, 2 ...
        up to the first order no child has. */
    void createPageEditors (const juce::Array<XBaseObject*>& children, XBaseObject* editorOwner, KavrelObjectID editorID,
                            bool (*isPage) (XBaseObject*), juce::Array<XBaseObject*>& editors)
    {
        for (int order = 0;; ++order)
        {
            XBaseObject* page = nullptr;

            for (auto* child : children)
            {
                if (child->displayOrder == order && isPage (child))
                {
                    page = child;
                    break;
                }
            }

            if (page == nullptr)
                return;

            if (auto* editor = XContainerEditors::XcreateEditor (editorID, editorOwner, page,
                                                                 "XOstrevinBaseDevice::XcreateObjectEditor"))
                editors.add (editor);
        }
    }
}

//==============================================================================
XOstrevinBaseDevice::XOstrevinBaseDevice (XPhysicalDevice* device)
    : XBaseDevice (device)
{
}

const XOstrevinDeviceDefinition* XOstrevinBaseDevice::XgetOstrevinDefinition() const
{
    return dynamic_cast<const XOstrevinDeviceDefinition*> (definition);
}

void XOstrevinBaseDevice::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
    xsetAllowedTags (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO,
                     XIO::C_numDeviceAllowedIO);
}

void XOstrevinBaseDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XModuleConnectivityComponent::XobjectClone (target, deep);

    if (dynamic_cast<XOstrevinBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XOstrevinBaseDevice::XobjectClone: Invalid object type!");
}

//==============================================================================
bool XOstrevinBaseDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;

    XDeviceBinding::XreadAttributes (*this, element, "XOstrevinBaseDevice::XloadXMLAttribute");
    return true;
}

bool XOstrevinBaseDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third)
        && XDeviceBinding::XwriteAttributes (*this, stream);
}

//==============================================================================
bool XOstrevinBaseDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XModuleConnectivityComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const auto* model = XgetOstrevinDefinition();

    juce::String manufacturer = overrideManufacturer, modelText = overrideModel;
    bool readOnly = false;

    if (model != nullptr)
    {
        manufacturer = model->XgetManufacturer();
        modelText = model->XgetDescription();
        readOnly = true;

        // Models of an unknown maker are placeholders the user describes.
        if (manufacturer == XPelmorBaseDevice::C_unknownManufacturer)
        {
            if (overrideManufacturer.isNotEmpty())
                manufacturer = overrideManufacturer;

            if (overrideModel.isNotEmpty())
                modelText = overrideModel;

            readOnly = false;
        }
    }

    list.XaddPropertyData (KPROP_MANUFACTURER, readOnly, juce::var (manufacturer));
    list.XaddPropertyData (KPROP_MODEL_PART, readOnly, juce::var (modelText));
    return true;
}

bool XOstrevinBaseDevice::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                              juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XNamedComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);

    if (origin == nullptr)
        return true;

    XSystemDrawing::XwriteImage (stream, handle, XgetDeviceImageName(),
                                 { origin->x + compX + 3, origin->y - compY - 19 }, compWidth - 4);
    return true;
}

void XOstrevinBaseDevice::XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                                        bool newItem, int& itemCounter, int& subCounter)
{
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinBaseDevice::XfillBOMList: null bomData");
        return;
    }

    const auto* model = XgetOstrevinDefinition();
    bom->manufacturer = overrideManufacturer;
    bom->model = overrideModel;

    if (model != nullptr)
    {
        if (overrideManufacturer.isEmpty())
            bom->manufacturer = model->XgetManufacturer();

        if (overrideModel.isEmpty())
            bom->model = model->XgetDescription();
    }

    XConnectivityComponent::XfillBOMList (bom, addToList, added, list, newItem, itemCounter, subCounter);
}

bool XOstrevinBaseDevice::XpropagateChildModifiedState (bool modifiedState)
{
    XConnectivityComponent::XpropagateChildModifiedState (modifiedState);

    XpropagateToParts (children, modifiedState);

    return true;
}

bool XOstrevinBaseDevice::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source,
                                                                      XComponent* requester, juce::String& newLabel,
                                                                      juce::String& message)
{
    if (XDeviceBinding::XrefusesDanteOutputLabel (outputPoints, source, newLabel, message))
        return false;

    return XConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (propagate, source, requester,
                                                                               newLabel, message);
}

//==============================================================================
bool XOstrevinBaseDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                               juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_SINGLE;
    auto* first = children.getFirst();
    const char* what = "XOstrevinBaseDevice::XcreateObjectEditor";

    if (dynamic_cast<XSchematicContainer*> (first) != nullptr || dynamic_cast<XControlPanelMiniContainer*> (first) != nullptr)
    {
        const auto editorID = dynamic_cast<XSchematicContainer*> (first) != nullptr ? XSchematicContainer::C_editorObjectID
                                                                                   : miniEditorID;

        if (auto* editor = XContainerEditors::XcreateEditor (editorID, editorOwner, first, what))
            editors.add (editor);

        return true;
    }

    if (ostrevinBaseDeviceIsPCPage (first) || isTouchOrControlPage (first))
    {
        panelType = XEDITING_PANEL_PAGES;
        createPageEditors (children, editorOwner, ostrevinBaseDeviceIsPCPage (first) ? pcEditorID : ostrevinBaseDevicePageEditorID,
                           ostrevinBaseDeviceIsPCPage (first) ? ostrevinBaseDeviceIsPCPage : isTouchOrControlPage, editors);
        return true;
    }

    XLogger::Xlog (XLOG_ERROR, "XOstrevinBaseDevice::XcreateObjectEditor: Not able to obtain child for device");
    return false;
}

XBaseObject* XOstrevinBaseDevice::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    if (child == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinBaseDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    KavrelObjectID editorID = 0;

    if (dynamic_cast<XSchematicContainer*> (child) != nullptr)
        editorID = XSchematicContainer::C_editorObjectID;
    else if (dynamic_cast<XControlPanelMiniContainer*> (child) != nullptr)
        editorID = miniEditorID;
    else if (ostrevinBaseDeviceIsPCPage (child))
        editorID = pcEditorID;
    else if (isTouchOrControlPage (child))
        editorID = ostrevinBaseDevicePageEditorID;
    else if (dynamic_cast<XControlPanelWebContainer*> (child) != nullptr)
        editorID = webEditorID;

    if (editorID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinBaseDevice::XcreateObjectEditorForChild: Not able to obtain child for device");
        return nullptr;
    }

    return XContainerEditors::XcreateEditor (editorID, editorOwner, child, "XOstrevinBaseDevice::XcreateObjectEditorForChild");
}

//==============================================================================
juce::String XOstrevinBaseDevice::XgetDeviceModel()
{
    if (const auto* model = XgetOstrevinDefinition())
        return model->XgetName();

    return XBaseDevice::XgetDeviceModel();
}

juce::String XOstrevinBaseDevice::XgetDevicePhysicalModelName()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr ? model->XgetPhysicalModel() : juce::String();
}

juce::String XOstrevinBaseDevice::XgetDevicePhysicalProcessorName()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr ? model->XgetProcessorName() : juce::String();
}

bool XOstrevinBaseDevice::XisDeviceFixedArchitecture()
{
    const auto* model = XgetOstrevinDefinition();
    return model == nullptr || model->XgetDeviceFlag (XOstrevinDeviceDefinition::XFLAG_FIXED_ARCHI);
}

bool XOstrevinBaseDevice::XisSupportImportDesign()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr && model->XgetCapability (XOstrevinDeviceDefinition::XCAP_IMPORT_DSG);
}

bool XOstrevinBaseDevice::XisSupportExportDesign()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr && model->XgetCapability (XOstrevinDeviceDefinition::XCAP_EXPORT_DSG);
}

bool XOstrevinBaseDevice::XisSupportConfigMapping()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr && model->XisConfigurationMapping();
}

bool XOstrevinBaseDevice::XisSupportControlMapping()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr && model->XisControlMapping();
}

int XOstrevinBaseDevice::XgetDSPDeviceType()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr ? model->XgetDSPDeviceType() : 0;
}

namespace
{
    /** One limit of the model, 0 without one. */
    template <typename Getter>
    juce::uint16 limitOf (const XOstrevinDeviceDefinition* model, Getter getter)
    {
        return model != nullptr ? (model->*getter)() : (juce::uint16) 0;
    }
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceMaxAudioIO()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetMaxAudioIO);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceMaxNetworkAudioIO()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetMaxNetworkIO);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceMaxLogicIO()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetMaxLogicIO);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceMaxReservedIO()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetMaxReservedIO);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceMaxHWChannel()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetMaxHardwareChannels);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceHWModuleID()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetHardwareModuleID);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceMaxCPUChannel()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetMaxCPUChannels);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceCPUModuleID()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetCPUModuleID);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceMaxSysChannel()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetMaxSystemChannels);
}

juce::uint16 XOstrevinBaseDevice::XgetDeviceSysModuleID()
{
    return limitOf (XgetOstrevinDefinition(), &XOstrevinDeviceDefinition::XgetSystemModuleID);
}

int XOstrevinBaseDevice::XgetNumIOPoints (int kind, int behaviour)
{
    if (const auto* model = XgetOstrevinDefinition(); model != nullptr && (behaviour == 0 || behaviour == 1))
    {
        const bool in = behaviour == 0;

        switch (kind)
        {
            case XIOTYPE_SYSTEM_AUDIO:  return in ? model->XgetNumAudioInputs() : model->XgetNumAudioOutputs();
            case XIOTYPE_NETWORK_AUDIO: return in ? model->XgetNumNetworkInputs() : model->XgetNumNetworkOutputs();
            case XIOTYPE_SYSTEM_LOGIC:  return in ? model->XgetNumLogicInputs() : model->XgetNumLogicOutputs();
            default:                    break;
        }
    }

    return XBaseDevice::XgetNumIOPoints (kind, behaviour);
}

//==============================================================================
bool XOstrevinBaseDevice::XcheckConfigIPUsed (const juce::String& ip, juce::String& message)
{
    return XDeviceBinding::XcheckControlIPUsed (*this, ip, compName, message);
}
