#include "XPanelTestSupport.h"

#include <model/drawing/XDrawingRegistration.h>

#include <XChildProcess.h>

namespace
{
    template <class T>
    XBaseObject* panelTestSupportCreate (const XObjectExtra&)   { return new T(); }

    struct XTestDial : public XControlBaseComponent {};
}

XScopedPanelClasses::XScopedPanelClasses()
{
    auto& factory = XObjectFactory::XgetInstance();
    XBaseContainer::XregisterClasses();
    XDrawingRegistration::XregisterClasses();
    factory.XregisterClass ("XControlDialComponent", &panelTestSupportCreate<XTestDial>);
    factory.XregisterClass ("XControlMiniDialComponent", &panelTestSupportCreate<XTestMiniDial>);
    factory.XregisterClass ("XControlMiniButtonComponent", &panelTestSupportCreate<XTestMiniDial>);

    for (auto* name : { "XControlDravoControlComponent", "XControlCANButtonComponent", "XControlCANDialComponent" })
        factory.XregisterClass (name, &panelTestSupportCreate<XTestDial>);
}

juce::String XpageTextOf (XControlPanelContainer& page)
{
    XRecordingOutputStream out;
    EXPECT_TRUE (page.XupdateXML (&out, true, false, false));
    return out.text();
}

bool XxmllintAccepts (const juce::String& text)
{
    XTestFolder folder;
    const auto file = folder.file ("page.xml");

    if (! file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>" + text + "\n</ROOT>\n"))
        return false;

    XChildProcess lint;

    if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }))
        return false;

    lint.readAllProcessOutput();
    return lint.waitForProcessToFinish (20000) && lint.getExitCode() == 0;
}
