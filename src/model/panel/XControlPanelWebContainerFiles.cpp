// The two files of one page of the site-manager device's web site.
#include "XControlPanelPages.h"
#include <model/component/XWebAppend.h>

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    const char* const xControlPanelWebStyleSheets[] = { "XHome", "XSlider", "XLabel", "XButton", "XMeter", "XImage",
                                                        "XOption", "XTextDial", "XPresetButton", "XRectangle", "XLed" };
    const char* const xControlPanelWebScripts[] = { "XSlider", "XLabel", "XButton", "XMeter", "XImage",
                                                    "XOption", "XTextDial", "XPresetButton", "XRectangle", "XLed" };

    /** An empty file at target (an older file deleted first) and a stream on
        it, or null. */
    std::unique_ptr<juce::FileOutputStream> xControlPanelWebOpen (const juce::File& target)
    {
        if (target.existsAsFile())
            target.deleteFile();

        if (! target.create().wasOk() || ! target.existsAsFile())
            return nullptr;

        auto stream = std::make_unique<juce::FileOutputStream> (target, 32768);

        if (! stream->openedOk())
            return nullptr;

        return stream;
    }
}

bool XControlPanelWebContainer::XgenerateContainerWebFiles (XWebControlHash& map, int& pageIndex, const juce::String& fileStem)
{
    if (fileStem.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelWebContainer::XgenerateContainerWebFiles: Web page name is null or empty string. Web Panel NOT saved!");
        return false;
    }

    std::unique_ptr<juce::FileOutputStream> html, js;

    try
    {
        int objectIndex = 0;
        const auto web = XSystemSetting::XgetSettings().XgetDataFile ("web");
        const auto index = juce::String (pageIndex);
        const auto name = XWebText::XhtmlText (compName);

        html = xControlPanelWebOpen (web.getChildFile (fileStem + ".html"));

        if (html != nullptr)
            js = xControlPanelWebOpen (web.getChildFile ("javascript").getChildFile ("XObjectList_" + index + ".js"));

        if (html == nullptr || js == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlPanelWebContainer::XgenerateContainerWebFiles: Cannot create web files. Web Panel NOT saved!");
            return false;
        }

        XWebAppend::Xappend (*html, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                           "<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n");
        XWebAppend::Xappend (*html, "<title>" + XOem::XgetEditionCode() + " Web Control - " + name + "</title>\n");

        for (auto* sheet : xControlPanelWebStyleSheets)
            XWebAppend::Xappend (*html, "<link rel=\"stylesheet\" href=\"styles/" + juce::String (sheet) + ".css\" type=\"text/css\" />\n");

        XWebAppend::Xappend (*html, "<script src=\"javascript/XBaseCore.js\"> </script>\n");
        XWebAppend::Xappend (*html, "<script src=\"javascript/XObjectList_" + index + ".js\"> </script>\n");

        for (auto* script : xControlPanelWebScripts)
            XWebAppend::Xappend (*html, "<script src=\"javascript/" + juce::String (script) + ".js\"> </script>\n");

        XWebAppend::Xappend (*html, "</head>\n<body bgcolor=\"black\" onload=\"XscreenInit()\">\n<div class=\"XPageHeader\">\nPage - " + name + "\n</div>\n"
                           "<input class=\"XHomeButton\" type=\"button\" value=\"Home\" onClick=\"window.location='index.html'\">\n<div>\n");

        XWebAppend::Xappend (*js, "var G_pageIndex = " + index + ";\nvar G_objectList = new Array(" + juce::String (children.size())
                         + ");\nfunction XscreenInit()\n{\n");

        XreArrangeChildDisplayOrder();

        // The orders are 0 to n-1 now; one stable sort gives the display order.
        std::vector<XBaseObject*> ordered (children.begin(), children.end());
        std::stable_sort (ordered.begin(), ordered.end(),
                          [] (const XBaseObject* a, const XBaseObject* b) { return a->displayOrder < b->displayOrder; });

        for (size_t k = 0; k < ordered.size() && ordered[k]->displayOrder == (int) k; ++k)
            if (auto* object = dynamic_cast<XSizableComponent*> (ordered[k]))
                if (! object->XgenerateWebFiles (html.get(), js.get(), map, pageIndex, objectIndex))
                    return false;

        XWebAppend::Xappend (*js, "XobjectListInit();\n}\n");

        if (objectIndex <= 0)
            XWebAppend::Xappend (*html, "<div class=\"XMessage\">\n<p>No control object defined!</p></div>\n<div class=\"XMessage\">\n<p>Please use \""
                               + XWebText::XhtmlText (XSystemSetting::XgetSettings().applicationName) + "\" to setup web control page</p></div>\n");

        XWebAppend::Xappend (*html, "</div>\n</body>\n</html>\n");
        html->flush();
        js->flush();

        if (html->getStatus().failed() || js->getStatus().failed())
        {
            XLogger::Xlog (XLOG_ERROR, "XControlPanelWebContainer::XgenerateContainerWebFiles: Cannot create web files. Web Panel NOT saved!");
            return false;
        }

        ++pageIndex;
        return true;
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelWebContainer::XgenerateContainerWebFiles: Exception detected");
        return false;
    }
}
