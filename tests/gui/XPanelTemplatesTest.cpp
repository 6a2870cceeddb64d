// The control-panel templates the editor panels open windows with: each one
// loads, binds its controls to the modules it is made for, and a broken one
// is refused.

#include "KavrelTestSupport.h"

#include <base/parameters/XDSPParameterID.h>
#include <model/container/XModelRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
    // Registers the model classes first, because the object is then created by its ID rather than
    // with a constructor. The cast gives a null pointer if the result is of another type, so both
    // tests assert on the pointer before they use it.
    std::unique_ptr<XExpandableControlPanelContainer> xmakeTemplatePage()
    {
        XModelRegistration::XregisterClasses();
        return std::unique_ptr<XExpandableControlPanelContainer> (dynamic_cast<XExpandableControlPanelContainer*> (
            XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr)));
    }
}

TEST (XPanelTemplates, EachTemplateLoadsAndBindsItsModules)
{
    struct Case
    {
        const char* name;
        // A set, so a module bound by several controls is listed once: MicLinePre has four
        // controls but one entry here.
        std::set<juce::String> modules;
        int controls;
    };

    const Case cases[] = {
        { "DeviceResource", { "SYS____0" }, 4 },
        { "PelmorDeviceResource", { "PELSYS_0", "PELSYS20" }, 6 },
        { "MicLinePre", { "OHW8___0" }, 4 },
        { "Level__0", { "Level__0" }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Made anew for each case, so an error logged by one template is not charged to the next.
        XLogCapture log (XLOG_ERROR);
        auto page = xmakeTemplatePage();
        ASSERT_NE (page, nullptr);
        const auto resource = XExpandableControlPanelContainer::C_templatePrefix + c.name
                            + XExpandableControlPanelContainer::C_templateSuffix;
        ASSERT_TRUE (page->XloadContainerXMLFromResource (resource.toRawUTF8()));
        EXPECT_EQ (log.text(), juce::String());

        std::set<juce::String> bound;
        int controls = 0;

        for (auto* child : page->children)
        {
            // Children that are not controls are passed over and do not count towards the expected
            // number.
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            {
                ++controls;
                // Must hold before the next line, which dereferences the first parameter ID
                // without a check.
                ASSERT_EQ (control->parameterIDs.size(), 1);
                bound.insert (control->parameterIDs.getFirst()->XgetModuleDefinitionName());
            }
        }

        EXPECT_EQ (controls, c.controls);
        EXPECT_EQ (bound, c.modules);
        EXPECT_GT (page->containerWidth, 0);
        EXPECT_LE (page->containerWidth, 400);
    }
}

TEST (XPanelTemplates, ABrokenTemplateIsRefused)
{
    // One capture spans both loads; the check at the end asks for some error text, not for a
    // particular wording.
    XLogCapture log (XLOG_ERROR);
    auto page = xmakeTemplatePage();
    ASSERT_NE (page, nullptr);
    EXPECT_FALSE (page->XloadContainerXMLFromResource ("Kavrel_BrokenTemplate_xml"));
    EXPECT_FALSE (page->XloadContainerXMLFromResource ("Kavrel_NoSuchTemplate_xml"));
    EXPECT_NE (log.text(), juce::String());
}
