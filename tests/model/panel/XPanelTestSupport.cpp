#include "XPanelTestSupport.h"

#include <model/drawing/XDrawingRegistration.h>

namespace
{
    template <class T>
    XBaseObject* create (const void*)   { return new T(); }

    struct XTestDial : public XControlBaseComponent {};
}

XScopedPanelClasses::XScopedPanelClasses()
{
    auto& factory = XObjectFactory::XgetInstance();
    XBaseContainer::XregisterClasses();
    XDrawingRegistration::XregisterClasses();
    factory.XregisterClass ("XControlDialComponent", &create<XTestDial>);
    factory.XregisterClass ("XControlMiniDialComponent", &create<XTestMiniDial>);
    factory.XregisterClass ("XControlMiniButtonComponent", &create<XTestMiniDial>);

    for (auto* name : { "XControlDravoControlComponent", "XControlCANButtonComponent", "XControlCANDialComponent" })
        factory.XregisterClass (name, &create<XTestDial>);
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

    juce::ChildProcess lint;

    if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }))
        return false;

    lint.readAllProcessOutput();
    return lint.waitForProcessToFinish (20000) && lint.getExitCode() == 0;
}
