/*
 * Builds pages and objects in memory, compiles them into a web site and gives the tests access to
 * the result. A test calls page() first, then add(), which uses adopt() to number an object before
 * the page takes it, and finally compile(), which leaves its outcome in status and message. file()
 * then reads what was written, and XwebSiteRun passes it to outside programs. XwebSiteEveryKind
 * fills one page with a fixed set of objects.
 */
#include "XWebSiteTestSupport.h"

#include <definitions/library/XObjectDefinition.h>
#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingLineComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>
#include <model/drawing/XDrawingWebBrowserComponent.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>
#include <model/widgets/XControlPresetButtonComponent.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <base/settings/XSystemSetting.h>

#include <XChildProcess.h>

XObjectDefinition& XwebSiteDefinition()
{
    // One instance serves every object that comes without a definition. Being static, it outlives
    // the fixtures whose objects point at it.
    static XObjectDefinition definition;
    return definition;
}

XControlPanelWebContainer& XWebSiteFixture::page (const juce::String& name, const juce::String& password)
{
    auto made = XmakeComponent<XControlPanelWebContainer> (nullptr, XControlPanelWebContainer::C_objectID);
    made->compName = name;
    made->password = password;
    pages.add (made.get());
    // Growing the vector moves the pointers and not the pages, so the addresses in pages and the
    // references already returned stay valid.
    owned.push_back (std::move (made));
    return *owned.back();
}

void XWebSiteFixture::adopt (XControlPanelWebContainer& page, XBaseObject& object)
{
    // The count runs on across all pages of a fixture, so two pages never share an id as long as
    // it fits 16 bits.
    object.componentID = (juce::uint16) nextID++;
    object.owner = &page;

    // add() calls this before XaddChild, so the size is the object's own index: 0 for the first
    // child, 1 for the second.
    object.displayOrder = page.children.size();
}

bool XWebSiteFixture::compile (long long deviceID)
{
    XDeviceIDMap ids { { 2, deviceID } };
    XDeviceIDMap dspIds = ids;
    XDeviceParameterMap generic;
    XDeviceDSPTypeMap types;
    return XOstrevinSMDevice::XgenericCompileWebPanels (nullptr, ids, dspIds, generic, types, pages, status, message);
}

juce::String XWebSiteFixture::file (const juce::String& path) const
{
    // A missing file reads as an empty string, so comparing with non-empty text also proves that
    // the file exists.
    return XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile (path).loadFileAsString();
}

int XwebSiteRun (const juce::StringArray& command, juce::String& output)
{
    XChildProcess process;

    if (! process.start (command))
        return -1;

    // Output is read before waiting because a program that has filled its pipe stops until someone
    // reads it, and waiting first could use up the minute.
    output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (60000) ? (int) process.getExitCode() : -2;
}

// Adds 39 objects and calls text 108 times. The random text test counts those calls, so removing
// objects or texts here can take it below its minimum.
void XwebSiteEveryKind (XWebSiteFixture& site, XControlPanelWebContainer& page, const std::function<juce::String()>& text)
{
    for (int kind = 1; kind <= 12; ++kind)
    {
        auto& dial = site.add (page, XmakeWidget<XControlDialComponent> (112000));
        dial.dialType = kind;
        dial.knobColour = text();
        dial.railColour = text();
    }

    for (int kind = 1; kind <= 13; ++kind)
    {
        auto& button = site.add (page, XmakeWidget<XControlButtonComponent> (112005));
        button.buttonType = kind;
        button.offText = text();
        button.onText = text();
        button.offColour = text();
        button.offImageName = text();
        button.onImageName = text();
    }

    for (int type = 1; type <= 4; ++type)
    {
        auto& meter = site.add (page, XmakeWidget<XControlMeterComponent> (112003));
        meter.meterType = type;
        meter.ledColour = text();
        meter.ledOffColour = text();
    }

    auto& led = site.add (page, XmakeWidget<XControlLedComponent> (112006));
    led.ledColour = text();
    // ThreePagesWholeSite binds an LED on another page to this same parameter and expects one line
    // for both, so the two numbers must stay equal.
    led.parameterIDs.add (XmakeWidgetBinding (5));
    site.add (page, XmakeWidget<XControlTextBoxComponent> (112007)).compColourName = text();
    auto& preset = site.add (page, XmakeWidget<XControlPresetButtonComponent> (112012));
    preset.presetName = text();
    preset.parameterIDs.add (XmakeWidgetBinding (1));
    site.add (page, XmakeComponent<XDrawingRectangleComponent> (nullptr, 70011)).compTextColourName = text();
    site.add (page, XmakeComponent<XDrawingEllipseComponent> (nullptr, 70017)).compBorderColourName = text();
    site.add (page, XmakeComponent<XDrawingLineComponent>()).compColourName = text();
    site.add (page, XmakeComponent<XDrawingImageComponent> (nullptr, 112101)).imageName = text();
    site.add (page, XmakeComponent<XDrawingLabelComponent> (nullptr, 112100)).labelText = text();
    auto& pageButton = site.add (page, XmakeComponent<XDrawingPageButtonComponent> (nullptr, 112016));
    pageButton.buttonType = 2;
    pageButton.buttonLabel = text();
    pageButton.pageName = text();
    pageButton.imageName = text();
    site.add (page, XmakeComponent<XDrawingWebBrowserComponent>());
}
