// The files a site manager's compile leaves in the data folder for its push:
// the scheduler and translation tables and the web site of its pages.

#include "XOstrevinSMDevice.h"
#include "XDSPBaseDevice.h"

#include <model/container/XProjectContainer.h>
#include <model/panel/XControlPanelPages.h>
#include <model/project/XProjectScheduleComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
    // Ends with a line feed, so each writer can append its root element directly.
    const char* const xmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";

    /** Writes target through its temporary file; write's exceptions (out of
        memory) end the write like a failed one. */
    bool replaceFile (const juce::File& target, bool ownerOnly, const std::function<bool (juce::OutputStream&)>& write,
                      bool& threw)
    {
        // Cleared on entry because the caller reads it after a failure to choose its log text:
        // false then means the file could not be written or the writer gave up, true that an
        // exception was caught.
        threw = false;

        // A false from the writer keeps the replacement from being done, so stopping halfway
        // through the content never puts a partial file in place of target.
        return XreplaceFileThroughTemporary (target, ownerOnly, [&] (juce::OutputStream& out)
        {
            try
            {
                return write (out);
            }
            catch (...)
            {
                // The exception ends here and becomes a plain false, so it does not unwind through
                // the replacement code.
                threw = true;
                return false;
            }
        }) == XFileReplacement::done;
    }

    // The log gets the detailed line, the caller's message the shorter text. The text is appended,
    // so what earlier steps reported stays; it must bring its own line feed, since none is added.
    void failWith (KavrelResultStatus& status, juce::String& message, const juce::String& logLine, const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, logLine);
        status = XRESULT_ERROR;
        message << text;
    }

    /** The device id as "0x" and at least 12 upper-case hex digits. */
    juce::String deviceIDText (juce::uint64 id)
    {
        // Sixteen hex digits, the prefix and the terminating zero need 19 characters, so any
        // 64-bit id fits. The 12 is a minimum width: 0x1A2B becomes "0x000000001A2B", while a
        // longer id is written in full.
        char digits[24];
        std::snprintf (digits, sizeof (digits), "0x%012llX", (unsigned long long) id);
        return digits;
    }

    // The value goes between the quotes as it is. Text that may hold quotes or markup characters
    // must be escaped by the caller first; numbers and device ids need no escaping.
    juce::String ostrevinSMDeviceFilesAttribute (const char* name, const juce::String& value)
    {
        return juce::String (" ") + name + "=\"" + value + "\"";
    }
}

//==============================================================================
bool XOstrevinSMDevice::XgenericCompileScheduler (juce::Array<XBaseObject*>& entries, KavrelResultStatus& status,
                                                  juce::String& message)
{
    const auto target = XSystemSetting::XgetSettings().XgetDataFile (C_schedulerFileName);
    bool threw = false;

    // The lambda runs inside this call, which is why it can capture entries by reference. Each
    // false it returns abandons the new file.
    const bool written = replaceFile (target, false, [&entries] (juce::OutputStream& out)
    {
        if (! XXMLUtility::XappendText (&out, juce::String (xmlDeclaration) + "<KAVREL>\n<SCHEDULE_LIST>\n"))
            return false;

        // An entry's writer may run code that changes the list; the length
        // is read again each time.
        for (int i = 0; i < entries.size(); ++i)
            if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (entries[i]))
                if (! entry->XgenerateScheduleConfigFile (&out))
                    return false;

        // Reached with no entries too, so an empty schedule still replaces the old file with an
        // empty list and earlier schedules do not linger.
        return XXMLUtility::XappendText (&out, "</SCHEDULE_LIST>\n</KAVREL>");
    }, threw);

    if (! written)
    {
        // The flag changes the log line only; the user's message is the same for both causes.
        failWith (status, message,
                  threw ? "XOstrevinSMDevice::XgenericCompileScheduler: Cannot generate config files. Scheduler NOT saved!"
                        : "XOstrevinSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!",
                  "Cannot create config files. Scheduler NOT saved!\n");
        return false;
    }

    return true;
}

//==============================================================================
bool XOstrevinSMDevice::XgenericCompile3rdPartyControl (juce::Array<XBaseObject*>& entries, const XDeviceIDMap& ids,
                                                        KavrelResultStatus& status, juce::String& message)
{
    const auto target = XSystemSetting::XgetSettings().XgetDataFile (C_translatorFileName);
    bool threw = false;
    // Filled by the writer and read after it has ended, because its false result alone cannot tell
    // a refused entry from a stream that failed.
    juce::String refusedEntry;
    bool refused = false;

    const bool written = replaceFile (target, false, [&] (juce::OutputStream& out)
    {
        if (! XXMLUtility::XappendText (&out, juce::String (xmlDeclaration) + "<KAVREL>\n<TRANSLATOR_TABLE>\n"))
            return false;

        for (int i = 0; i < entries.size(); ++i)
        {
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (entries[i]);
            // An element of another class gets component id 0, so the lookup below can run without
            // a null test of its own. The condition after it refuses 0 whatever the map holds.
            const auto component = entry != nullptr ? entry->parameter.XgetDeviceProjectPermID() : (unsigned short) 0;
            const auto device = ids.find (component);

            // One entry without a device gives up the whole table, including the lines already
            // written for earlier entries; nothing is skipped quietly.
            if (entry == nullptr || component == 0 || device == ids.end())
            {
                refused = true;
                refusedEntry = entry != nullptr ? entry->compName : juce::String ("(not a control entry)");
                return false;
            }

            auto& parameter = entry->parameter;
            // Changes the project's entry itself, not a copy. Only the file goes through a
            // temporary, so ids stored for earlier entries remain even when a later entry stops
            // the table.
            parameter.XsetDevicePhysicalID ((unsigned long long) device->second);

            // A copy, so the padding does not end up in the entry's own name.
            auto controlID = entry->compName;

            // "Volume" has 6 characters and gets 26 blanks; a name of 32 or more gets none and is
            // not cut.
            if (controlID.length() < C_controlIDWidth)
                controlID << juce::String::repeatedString (" ", C_controlIDWidth - controlID.length());

            // Padding comes before escaping, so the width counts the characters of the name and
            // not those of its escapes: "A&B" gets 29 blanks, and the line grows when the
            // ampersand is replaced. The casts to int make String format each id as a number,
            // whatever its own type.
            const auto line = "<DSP"
                              + ostrevinSMDeviceFilesAttribute ("CONTROL_ID", XXMLUtility::XconvertTextForXML (controlID))
                              + ostrevinSMDeviceFilesAttribute ("DEV", deviceIDText ((juce::uint64) device->second))
                              + ostrevinSMDeviceFilesAttribute ("NAME", XXMLUtility::XconvertTextForXML (parameter.XgetModuleDefinitionName()))
                              + ostrevinSMDeviceFilesAttribute ("MT", juce::String ((int) parameter.XgetDSPModType()))
                              + ostrevinSMDeviceFilesAttribute ("MOD", juce::String ((int) parameter.XgetModulePermID()))
                              + ostrevinSMDeviceFilesAttribute ("CH", juce::String ((int) parameter.XgetDSPChannelID()))
                              + ostrevinSMDeviceFilesAttribute ("AUX", juce::String ((int) parameter.XgetDSPAuxID()))
                              + ostrevinSMDeviceFilesAttribute ("PARAM", juce::String ((int) parameter.XgetDSPParamID()))
                              + ostrevinSMDeviceFilesAttribute ("PRECISION", juce::String (entry->precision))
                              + "></DSP>\n";

            if (! XXMLUtility::XappendText (&out, line))
                return false;
        }

        return XXMLUtility::XappendText (&out, "</TRANSLATOR_TABLE>\n</KAVREL>");
    }, threw);

    if (written)
        return true;

    // Tested first, since a refusal normally leaves threw false and would otherwise be logged as a
    // file that could not be created. This branch can also name the entry to correct.
    if (refused)
        failWith (status, message,
                  "XOstrevinSMDevice::XgenericCompile3rdPartyControl: No project device for control \"" + refusedEntry
                      + "\". translation XML NOT saved!",
                  "\nError generating config file.");
    else
        failWith (status, message,
                  threw ? "XOstrevinSMDevice::XgenericCompile3rdPartyControl: Cannot generate config files. translation XML NOT saved!"
                        : "XOstrevinSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!",
                  "Cannot create config files. translation XML NOT saved!\n");

    return false;
}

//==============================================================================
bool XOstrevinSMDevice::XgenericCompileWebPanels (XProjectContainer* project, XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                  XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                  juce::Array<XBaseObject*>& pages, KavrelResultStatus& status,
                                                  juce::String& message)
{
    auto& settings = XSystemSetting::XgetSettings();
    const auto webFolder = settings.XgetDataFile (C_webFolderName);

    // Settled before any page is compiled, so without a folder the pages' own web steps never run.
    if (! webFolder.isDirectory() && ! webFolder.createDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDevice::XgenericCompileWebPanels: Cannot create web files. Web Panel NOT saved!");
        return false;
    }

    const auto edition = XOem::XgetEditionCode();
    // Both texts grow side by side in the page loop and reach the disk only after every page has
    // passed, so a page that fails leaves index.html and password.conf as they were.
    juce::String index, passwords;

    index << "<!DOCTYPE html>\n<html lang=\"en\">\n"
          << "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
          << "<title>" << edition << " Web Control Home</title>\n"
          << "<link rel=\"stylesheet\" href=\"styles/XHome.css\" />\n"
          << "</head>\n<body bgcolor=\"black\">\n"
          << "<div class=\"XHeader\">\n<p>" << edition << " Web Control Home</p></div>\n"
          << "<div class=\"XButtonList\" align=\"center\">\n";

    passwords << "<KAVREL>\n";

    if (pages.isEmpty())
    {
        index << "<div class=\"XMessage\">\n<p>No control page defined!</p></div>\n"
              << "<div class=\"XMessage\">\n<p>Please use \"" << settings.applicationName
              << "\" to setup web control page</p></div>\n";
    }

    // One hash serves all pages: each page's web-file step receives it, and the later loop over
    // the widgets gets the same object with whatever those steps left in it. Making a new one per
    // page or swapping the loops would change what the widgets see.
    XWebControlHash controlHash;
    // Worked out for all pages at once, because a page's suffix depends on the pages before it.
    const auto pageFiles = XgetWebPageFileNames (pages);

    // A page without a name would be the file ".html", which the box's
    // login takes for no page: its password would guard nothing. Nothing is
    // written before every page has a name.
    if (pageFiles.contains (juce::String()))
    {
        status = XRESULT_ERROR;
        message << "\nA web control page has no name.";
        XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDevice::XgenericCompileWebPanels: a web control page has no name; web pages NOT compiled");
        return false;
    }
    juce::Array<XControlPanelWebContainer*> webPages;
    // Starts at 0 once for the whole site, not per page; the loop itself only passes it on.
    int pageIndex = 0;

    try
    {
        for (auto* object : pages)
        {
            auto* page = dynamic_cast<XControlPanelWebContainer*> (object);

            if (page == nullptr)
                continue;

            // The size is read before the page is added, so it equals the number of web pages
            // already seen, matching how pageFiles was filled. For an array of another object,
            // page X and page Y, X takes name 0 and Y name 1. Adding first would give each page
            // its successor's name.
            const auto fileStem = pageFiles[webPages.size()];
            webPages.add (page);

            // A page that does not compile gets no web files, as the second call is then skipped.
            // Either failure ends the whole site and leaves its three shared files unwritten.
            if (! page->XcompilePanel (ids, dspIds, genericParameters, dspTypes, status, message)
                || ! page->XgenerateContainerWebFiles (controlHash, pageIndex, fileStem))
            {
                // Overwrites any status the page's own steps set; their message text is kept and
                // this line follows it.
                status = XRESULT_ERROR;
                message << "\nError compiling web control page.";
                return false;
            }

            // The same name goes into the button's login link and into the password entry, so the
            // two agree for pages with a numbered name as well. Two pages called "Bar" become
            // "Bar.html" and "Bar_2.html", each with its own password entry.
            const auto fileName = fileStem + ".html";

            // Names and passwords are escaped: a quote or "<" in one would
            // otherwise break the page or the file the box parses.
            index << "<div><input class=\"XPageButton\" type=\"button\" value=\"" << XWebText::XhtmlText (page->compName)
                  << "\" onClick=\"window.location='cgi/XLogin.php?PAGE=" << XWebText::XurlComponent (fileName) << "'\"></div>\n";

            // The box's web server checks a login against these texts as stored;
            // the file is the user's alone and its content never goes to the log.
            if (page->password.isNotEmpty())
                passwords << "<PAGE>\n  <PAGE_NAME>" << fileName << "</PAGE_NAME>\n  <PASSWORD>" << XXMLUtility::XconvertTextForXML (page->password)
                          << "</PASSWORD>\n</PAGE>\n";
        }
    }
    catch (...)
    {
        // The handler leaves status and message alone; the caller learns of the failure from the
        // false result and the log holds the reason.
        XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDevice::XgenericCompileWebPanels: Cannot generate web files. Web Panel NOT saved!");
        return false;
    }

    index << "</div>\n</body>\n</html>\n";
    passwords << "</KAVREL>";

    // Collects the lines of all pages in memory, because they have to stand inside a single
    // DSP_DATA element and a failing widget must leave webserver.conf untouched.
    juce::MemoryOutputStream parameterLines;

    for (auto* page : webPages)
    {
        page->XreArrangeChildDisplayOrder();

        // Sorting works on a copy, so the page's own child array keeps its order.
        std::vector<XBaseObject*> ordered (page->children.begin(), page->children.end());
        // Stable, so children with equal display orders stay in the order of the page's array and
        // the output is the same from one compile to the next.
        std::stable_sort (ordered.begin(), ordered.end(),
                          [] (const XBaseObject* a, const XBaseObject* b) { return a->displayOrder < b->displayOrder; });

        // Goes on only while the orders run 0, 1, 2 without a gap or a repeat. With orders 0, 1
        // and 3 the third child sits at k = 2, so the loop ends and it writes nothing. Counting
        // starts afresh for each page, and a child that is no sizable component takes up its
        // number but adds no line.
        for (size_t k = 0; k < ordered.size() && ordered[k]->displayOrder == (int) k; ++k)
            if (auto* object = dynamic_cast<XSizableComponent*> (ordered[k]))
                if (! object->XgenerateWebConfigFiles (&parameterLines, controlHash))
                {
                    status = XRESULT_ERROR;
                    message << "\nError generating config file.";
                    return false;
                }
    }

    // Without any parameter lines the DSP_DATA element is still written, just empty.
    const juce::String webServer = juce::String (xmlDeclaration) + "<KAVREL>\n<DSP_DATA>\n" + parameterLines.toUTF8()
                                 + "</DSP_DATA>\n</KAVREL>";

    // Holds pointers to the local strings above, so the table may be used only while they live and
    // they must be complete by now.
    struct WebFile { juce::String name; const juce::String* text; bool ownerOnly; };
    const WebFile files[] = { { C_indexFileName, &index, false },
                              { C_webServerConfFileName, &webServer, false },
                              { C_passwordConfFileName, &passwords, true } };

    // Each file is replaced as a whole, but the three are not replaced together: when the second
    // fails, index.html is already new while webserver.conf and password.conf are still the old
    // ones.
    for (const auto& file : files)
    {
        bool threw = false;

        if (! replaceFile (webFolder.getChildFile (file.name), file.ownerOnly,
                           [&file] (juce::OutputStream& out) { return XXMLUtility::XappendText (&out, *file.text); }, threw))
        {
            XLogger::Xlog (XLOG_ERROR, threw ? "XOstrevinSMDevice::XgenericCompileWebPanels: Cannot generate web files. Web Panel NOT saved!"
                                             : "XOstrevinSMDevice::XgenericCompileWebPanels: Cannot create web files. Web Panel NOT saved!");
            return false;
        }
    }

    // A null project is accepted and gives an empty name and no device lines.
    juce::String projectConf;
    projectConf << xmlDeclaration << "<KAVREL>\n<PROJECT NAME=\""
                << (project != nullptr ? XXMLUtility::XconvertTextForXML (project->compName) : juce::String()) << "\">\n";

    // A child is listed only if it both reports itself as a DSP device and has the DSP base class.
    // The id written is that of the mapped box, in the same form as DEV in translator.conf.
    if (project != nullptr)
        for (auto* child : project->children)
            if (auto* device = dynamic_cast<XBaseDevice*> (child))
                if (device->XisDSPDevice() && dynamic_cast<XDSPBaseDevice*> (child) != nullptr)
                    projectConf << "    <DEVICE ID=\"" << deviceIDText ((juce::uint64) device->mappedDeviceID) << "\"></DEVICE>\n";

    projectConf << "</PROJECT>\n</KAVREL>\n";
    bool threw = false;

    // The push sends project.conf with the site: one not written would leave
    // the box the list of an earlier compile, or none, under a compile that
    // said it went well.
    if (! replaceFile (settings.XgetDataFile (C_projectConfFileName), false,
                       [&projectConf] (juce::OutputStream& out) { return XXMLUtility::XappendText (&out, projectConf); }, threw))
    {
        // The three web files are already replaced at this point and stay so. Unlike their
        // failures, this one sets status and message as well as the false result that ends the
        // caller's compile.
        failWith (status, message, "XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!",
                  "\nError generating config file.");
        return false;
    }

    return true;
}
