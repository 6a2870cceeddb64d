/*
 * Builds the popup menu of a control device's block and carries out the entry chosen from it.
 * Preparing the design-mode menu of a mappable device refills associatedProcessors from the
 * project, and processor ids are positions in that list, so they make sense only against the menu
 * prepared last. The action side tells ids apart by exact value first, then by range, and leaves
 * the rest to the base class. Exporting goes its own way, through a file chooser and a closing
 * message box.
 */
#include "XPelmorDeviceGUIComponent.h"

#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XPelmorControlDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>

namespace
{
    constexpr int xPelmorControlPhysicalDevicesLabel = 827;     // "Physical Devices ..."
    constexpr int xPelmorControlAssociateLabel = 828;           // "Associate Gliven design with Pelmor DSP Devices ..."
    constexpr int xPelmorControlSaveTitleMessage = 135;
    constexpr int xPelmorControlSavedMessage = 137;
    constexpr int xPelmorControlSaveErrorMessage = 136;
    const juce::String xPelmorControlExportText ("Export Universal Control Panel");
    const juce::String xPelmorControlPattern ("*.xml");
}

bool XPelmorControlDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* device = XgetDevice();

    // In operate mode the base menu is all there is, and associatedProcessors keeps what the last
    // design-mode menu put into it.
    if (menu == nullptr || operatingMode == XGUI_MODE_OPERATE)
        return XDeviceGUIComponent::XpreparePopup (menu);

    if (device != nullptr && device->XisSupportConfigMapping())
    {
        const bool found = xcollectSeriesCandidates (*device);
        associatedProcessors.clearQuick();

        // Looks only at the project's direct children. Without a project container the list simply
        // stays empty, which the menu below treats like a project without processors.
        if (auto* project = dynamic_cast<XProjectContainer*> (model->XgetContainerProject()))
            for (auto* child : project->children)
                if (auto* processor = dynamic_cast<XPelmorDSPDevice*> (child))
                    associatedProcessors.add (processor);

        juce::PopupMenu devices, processors;

        if (found)
            xfillMapSubmenu (devices, *device, false, true);

        for (int j = 0; j < associatedProcessors.size(); ++j)
        {
            auto* processor = associatedProcessors.getUnchecked (j);
            const auto* definition = processor->XgetDeviceDefinition();
            processors.addItem (C_firstProcessorMenuID + j,
                                processor->compName + " (" + (definition != nullptr ? definition->XgetName() : juce::String()) + ")",
                                true, processor->XgetAssociatedControlDeviceList().contains (device));
        }

        const auto mapText = XTextTables::XlookupLabel (C_mapMenuLabel);

        // The menu takes one of four shapes. No target at all gives a single disabled entry, one
        // kind of target hangs directly under one submenu, and both kinds together get a level of
        // their own.
        if (! found && associatedProcessors.isEmpty())
        {
            juce::PopupMenu none;
            none.addItem (C_noDeviceMenuID, XTextTables::XlookupLabel (C_noDeviceLabel), false, false);
            menu->addSubMenu (mapText, none);
        }
        else if (associatedProcessors.isEmpty())
        {
            menu->addSubMenu (mapText, devices);
        }
        else if (! found)
        {
            menu->addSubMenu (XTextTables::XlookupLabel (xPelmorControlAssociateLabel), processors);
        }
        else
        {
            juce::PopupMenu both;
            both.addSubMenu (XTextTables::XlookupLabel (xPelmorControlPhysicalDevicesLabel), devices);
            both.addSubMenu (XTextTables::XlookupLabel (xPelmorControlAssociateLabel), processors);
            menu->addSubMenu (mapText, both);
        }

        menu->addSeparator();
    }

    // Stands outside the mapping test, so a super user gets the export even for a device that
    // cannot be mapped.
    if (XSystemSetting::XgetSettings().superUser)
    {
        menu->addItem (C_exportMenuID, xPelmorControlExportText);
        menu->addSeparator();
    }

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XPelmorControlDeviceGUIComponent::XperformPopupAction (int id)
{
    auto* device = XgetDevice();

    if (id == C_exportMenuID)
        return xexportUniversalControlPanel();

    if (id == C_noDeviceMenuID)
    {
        XLogger::Xlog (XLOG_DEBUG, "XPelmorControlDeviceGUIComponent->XperformPopupAction ID pressed : " + juce::String (id));
        return;
    }

    // Must come before the candidate test, which has no upper bound and would otherwise take the
    // processor ids as well.
    if (id >= C_firstProcessorMenuID)
    {
        // Id 2000003 gives j = 2, the third processor listed. j cannot be negative after the test
        // above, so only the upper bound is checked below.
        const int j = id - C_firstProcessorMenuID;

        if (device == nullptr || j >= associatedProcessors.size() || associatedProcessors.getUnchecked (j) == nullptr)
        {
            XLogger::Xlog (XLOG_DEBUG, "XPelmorControlDeviceGUIComponent->XperformPopupAction Unable to map device : ");
            return;
        }

        auto* processor = associatedProcessors.getUnchecked (j);

        // Whether to add or remove is decided by the association as it is now, not by the tick the
        // menu showed when it was opened.
        if (processor->XgetAssociatedControlDeviceList().contains (device))
            processor->XremoveAssoicatedControlDevice (device);
        else
            processor->XaddAssociatedControlDevice (device);

        repaint();
        return;
    }

    if (id >= C_firstCandidateMenuID)
    {
        // Without a device the mapping is not tried and nothing is logged.
        if (device != nullptr && ! xmapCandidate (id, false))
            XLogger::Xlog (XLOG_DEBUG, "XPelmorControlDeviceGUIComponent->XperformPopupAction Unable to map device : ");

        return;
    }

    XDeviceGUIComponent::XperformPopupAction (id);
}

void XPelmorControlDeviceGUIComponent::xexportUniversalControlPanel()
{
    auto* device = dynamic_cast<XPelmorControlDevice*> (model);

    if (device == nullptr)
        return;

    auto& settings = XSystemSetting::XgetSettings();
    juce::File chosen;

    // A false result ends the export without a message and leaves the remembered folder as it was.
    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToSave (XTextTables::XlookupMessage (xPelmorControlSaveTitleMessage),
                                                                    settings.lastBrowseFolder, xPelmorControlPattern, chosen))
        return;

    // Remembered before the export runs, so the next browse starts here even if writing fails.
    settings.lastBrowseFolder = chosen.getParentDirectory();

    if (device->XexportUniversalControlDesign (chosen))
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xPelmorControlSavedMessage));
    else
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xPelmorControlSaveErrorMessage));
}
