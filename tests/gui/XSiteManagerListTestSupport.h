#pragma once

#include "XControlWindowTestSupport.h"
#include "XListTestDevice.h"
#include "XScriptedDialogPresenter.h"

#include <definitions/components/XControlDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/project/XProjectPreset.h>
#include <model/project/XProjectScheduleComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>

#include <cmath>
#include <vector>


//==============================================================================
/** A project with two DSP devices ("Hall" and "Foyer"), a preset, a
    third-party control list and a schedule enclosed by it, the factories,
    the colours and a scripted message-box presenter. */
struct XSiteManagerListScope
{
    XSiteManagerListScope()
    {
        XProjectContainer::XregisterClasses();
        project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
        hall = addDevice ("Hall", { { 3, "Gain" }, { 4, "Mixer" } });
        foyer = addDevice ("Foyer", { { 7, "Delay" } });
        project->presetContainer->XaddProjectPresetData (4, "Night", true);

        thirdParty.reset (dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (130016, project.get(), nullptr)));
        schedule.reset (dynamic_cast<XProjectScheduleContainer*> (XBaseObject::XcreateObject (130017, project.get(), nullptr)));
    }

    XListTestDevice* addDevice (const juce::String& name, std::map<juce::uint16, juce::String> modules)
    {
        auto* device = new XListTestDevice();
        device->compName = name;
        device->modules = std::move (modules);
        project->XaddChild (device);
        return device;
    }

    /** A site manager named "Site" with its default documents, added to the project. */
    XOstrevinSMDevice* addSiteManager()
    {
        auto* made = new XOstrevinSMDevice (nullptr);
        made->objectID = 701004;
        made->XobjectInitialize();
        made->compName = "Site";
        EXPECT_NE (made->XcreateDefaultChild(), nullptr);
        project->XaddChild (made);
        return made;
    }

    /** A parameter of device's module. */
    static void describe (XDSPKavrelParameterID& id, XListTestDevice* device, int module, int type, int channel, int aux, int param)
    {
        id.XsetDeviceProjectPermID (device != nullptr ? device->componentID : (unsigned short) 999);
        id.XsetModulePermID ((unsigned short) module);
        id.XsetModuleDefinitionName (juce::String ("MIXER"));
        id.XsetDSPModType ((unsigned char) type);
        id.XsetDSPChannelID ((unsigned char) channel);
        id.XsetDSPAuxID ((unsigned char) aux);
        id.XsetDSPParamID ((unsigned char) param);
    }

    /** An entry named name for a parameter, added to the list. */
    XProjectThirdPartyControlComponent* addEntry (const juce::String& name, XListTestDevice* device, int module, int channel, int param)
    {
        auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (78105, dynamic_cast<XBaseObject*> (thirdParty.get()), nullptr));
        entry->compName = name;
        describe (entry->parameter, device, module, 3, channel, 0, param);
        thirdParty->XaddChild (entry);
        return entry;
    }

    /** A schedule entry named name starting at start (local time). */
    XProjectScheduleComponent* addSchedule (const juce::String& name, juce::Time start, int preset = 4)
    {
        auto* entry = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, dynamic_cast<XBaseObject*> (schedule.get()), nullptr));
        entry->compName = name;
        entry->presetID = (uint16_t) preset;
        entry->startTime = entry->endTime = start.toMilliseconds();
        schedule->XaddChild (entry);
        return entry;
    }

    XControlWindowScope scope;
    XScriptedDialogPresenter presenter;
    std::unique_ptr<XProjectContainer> project;
    std::unique_ptr<XProjectThirdPartyControlContainer> thirdParty;
    std::unique_ptr<XProjectScheduleContainer> schedule;
    XListTestDevice* hall = nullptr;
    XListTestDevice* foyer = nullptr;
};

/** A drag description of kind with payload, as the drag sources make one. */
inline juce::DragAndDropTarget::SourceDetails XlistTestDrag (XDragAndDropType kind, XDragPayload payload)
{
    auto* data = new XDragAndDropData (kind);
    data->payload = payload;
    return juce::DragAndDropTarget::SourceDetails (juce::var (data), nullptr, { 20, 100 });
}

/** The texts of the message boxes shown so far, then forgets them. */
inline juce::StringArray XtakeBoxTexts (XScriptedDialogPresenter& presenter)
{
    juce::StringArray texts;

    for (const auto& box : presenter.boxes)
        texts.add (box.message);

    presenter.boxes.clear();
    return texts;
}

/** Lets posted messages (text editor commands, async repaints) run. */
inline void XpumpListMessages (int ms = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

/** component painted alone into a new image of its size. */
inline juce::Image XpaintListComponent (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** The room a heading takes in list's header: its text in the header's bold
    font of half its height, 4 pixels in from either side. */
inline int XlistHeadingWidth (juce::TableListBox& list, const juce::String& title)
{
    const juce::Font font ((float) list.getHeaderHeight() * 0.5f, juce::Font::bold);
    return (int) std::ceil (font.getStringWidthFloat (title)) + 8;
}

/** Checks that list's columns carry titles, each at least its least width and
    its heading's room, and that the list is as wide as they are, least the
    least; returns the width the list took. */
inline int XexpectColumnsFitTheirHeadings (juce::TableListBox& list, const std::vector<const char*>& titles,
                                           const std::vector<int>& leastWidths, int leastFrameWidth)
{
    auto& header = list.getHeader();
    EXPECT_EQ (header.getNumColumns (true), (int) titles.size());
    int total = 0;

    for (int i = 0; i < (int) titles.size() && i < (int) leastWidths.size(); ++i)
    {
        EXPECT_EQ (header.getColumnIdOfIndex (i, true), i + 1);
        EXPECT_EQ (header.getColumnName (i + 1), titles[(size_t) i]);
        EXPECT_EQ (header.getColumnWidth (i + 1), juce::jmax (leastWidths[(size_t) i], XlistHeadingWidth (list, titles[(size_t) i])))
            << titles[(size_t) i];
        total += header.getColumnWidth (i + 1);
    }

    // The list grows with its columns rather than cutting the last ones off.
    const int width = juce::jmax (leastFrameWidth, total + 2 * list.getOutlineThickness());
    EXPECT_EQ (list.getWidth(), width);
    return width;
}
