#include "XOstrevinPanelDevice.h"

#include <model/container/XContainerEditors.h>
#include <model/devices/XPanelConfigFiles.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/core/XDisplayOrder.h>
#include <base/core/XLogger.h>

XOstrevinPanelDevice::XOstrevinPanelDevice (XPhysicalDevice* device, const juce::String* pageElement)
    : XOstrevinDevice (device)
{
    compWidth = C_blockWidth;
    compHeight = C_blockHeight;
    XsetAllowedTags (pageElement, 1);
}

bool XOstrevinPanelDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, xgetElementName(), full, second, third, nullptr);
}

bool XOstrevinPanelDevice::XvalidateDeviceForSave (KavrelResultStatus& status, juce::String&)
{
    status = XRESULT_OK;
    return true;
}

//==============================================================================
bool XOstrevinPanelDevice::XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                           XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                           bool& selected, juce::String& targetName, bool& targetOnline,
                                           KavrelDSPNetlistModifiedType& modifiedType, juce::String& message,
                                           KavrelResultStatus& status)
{
    auto* device = mappedPhysicalDevice;

    if (! xselectCompileTarget (device != nullptr && device->XgetPhysicalDeviceClass() == xgetPhysicalDeviceClass(),
                                selected, targetName, status))
        return true;

    if (! xcompileDeviceSteps (ids, dspIds, genericParameters, dspTypes, modifiedType, message, status))
        return false;

    if (device->XhasProxy() ? device->XisProxyOnline() : device->XisDeviceOnline())
        targetOnline = true;

    return true;
}

bool XOstrevinPanelDevice::xcompilePages (juce::Array<XBaseObject*>& pages, XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                          XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                          KavrelResultStatus& status, juce::String& message)
{
    for (int i = 0; i < pages.size(); ++i)
        if (auto* page = dynamic_cast<XControlPanelContainer*> (pages[i]))
            if (! page->XcompilePanel (ids, dspIds, genericParameters, dspTypes, status, message))
                return false;

    return true;
}

void XOstrevinPanelDevice::xcompilePagesForSave (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                 XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes)
{
    // Only the bindings matter here: a page that does not compile is saved
    // with what it had, and the go-online compile reports it.
    auto status = XRESULT_OK;
    juce::String message;
    xcompilePages (children, ids, dspIds, genericParameters, dspTypes, status, message);
}

//==============================================================================
juce::File XOstrevinPanelDevice::XgetDesignFile (juce::int64 id, const juce::String& fileName)
{
    return XPanelConfigFiles::XgetPushFile (id, fileName);
}

bool XOstrevinPanelDevice::xsaveDesignFile (const juce::File& file, KavrelXMLType type, bool second, bool third,
                                            const juce::String& logName)
{
    const auto writeElement = [&] (juce::OutputStream& out) { return XupdateXML (&out, false, second, third); };

    if (! XPanelConfigFiles::XwriteFramedFile (file, type, writeElement, logName))
        return false;

    XpropagateChildModifiedState (false);
    return true;
}

bool XOstrevinPanelDevice::xreadDesignFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    return XPanelConfigFiles::XreadAndDelete (file, bytes);
}

//==============================================================================
bool XOstrevinPanelDevice::xqueueLoad (XPhysicalDevice* device, KavrelProxyClass proxyClass, int command,
                                       const juce::Array<juce::var>& values, int refusedRow, const juce::String& name,
                                       juce::String& message)
{
    if (device->XgetProxyClass() == proxyClass && device->XqueueLoadCommand (command, values))
        return true;

    XappendDeviceMessage (message, refusedRow, name);
    return false;
}

//==============================================================================
bool XOstrevinPanelDevice::xcreatePageEditors (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                               juce::Array<XBaseObject*>& editors, KavrelObjectID editorID,
                                               bool (*isPage) (XBaseObject*), const char* what)
{
    panelType = XEDITING_PANEL_PAGES;

    XvisitInDisplayOrder (children, [&] (XBaseObject& page)
    {
        if (isPage (&page))
            if (auto* editor = XContainerEditors::XcreateEditor (editorID, editorOwner, &page, what))
                editors.add (editor);
    });

    return true;
}

XBaseObject* XOstrevinPanelDevice::xcreateChildEditor (XBaseObject* editorOwner, XBaseObject* child,
                                                       KavrelObjectID editorID, bool (*isPage) (XBaseObject*),
                                                       const char* what)
{
    if (child == nullptr || ! children.contains (child) || ! isPage (child))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (what) + ": Child not found!");
        return nullptr;
    }

    return XContainerEditors::XcreateEditor (editorID, editorOwner, child, what);
}
