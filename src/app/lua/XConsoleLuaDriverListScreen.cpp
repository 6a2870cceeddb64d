#include "XConsoleLuaDriverListScreen.h"

#include "XConsoleLuaDriverBuilderDialog.h"

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <gui/windows/XBaseTableComponent.h>
#include <model/lua/XLuaDriverContainer.h>

#include <cstring>

namespace
{
    /** Columns: id, label row, width, minimum width. The id column holds
        seven digits (custom ids run from 4500001); the description gives up
        the width, so every row button still fits the dialog's first size. */
    struct XLuaDriverListColumn
    {
        int id, label, width, minimum;
    };

    const XLuaDriverListColumn xLuaDriverListColumns[] =
    {
        { 1, 113, 66, 60 },  { 2, 114, 140, 40 },  { 3, 559, 184, 40 }, { 4, 896, 60, 40 },
        { 5, 111, 120, 40 }, { 6, 897, 80, 40 },   { 7, 115, 50, 50 },  { 8, 898, 70, 70 },
        { 9, 903, 40, 40 },  { 10, 899, 60, 60 },  { 11, 928, 40, 40 }, { 12, 89, 40, 40 }
    };

    const juce::String xLuaDriverListImportTitle ("Select the Lua Device Driver to import to system");
    const juce::String xLuaDriverListIndent ("      - ");

    juce::File xLuaDriverListStagingOverride;

    juce::String xLuaDriverListLabel (int row)     { return XTextTables::XlookupLabel (row); }
    juce::String xLuaDriverListMessage (int row)   { return XTextTables::XlookupMessage (row); }

    bool xLuaDriverListIsCustom (juce::uint32 id)  { return id > XConsoleLuaDriverListScreen::C_firstCustomID - 1; }

    /** The names inside an archive that may not be unpacked anywhere. */
    bool xLuaDriverListUnsafeEntry (const juce::ZipFile::ZipEntry& entry)
    {
        const auto& name = entry.filename;

        // The archive's name bytes come as they are; juce's string operations
        // below overrun on broken UTF-8.
        const auto* raw = name.toRawUTF8();

        if (! juce::CharPointer_UTF8::isValidString (raw, (int) std::strlen (raw)))
            return true;

        if (entry.isSymbolicLink || name.isEmpty() || name.startsWithChar ('/') || name.startsWithChar ('\\')
            || name.startsWithChar ('~') || (name.length() > 1 && name[1] == ':'))
            return true;

        for (auto& part : juce::StringArray::fromTokens (name.replaceCharacter ('\\', '/'), "/", ""))
            if (part == "..")
                return true;

        return false;
    }
}

//==============================================================================
XConsoleLuaDriverListScreen::XConsoleLuaDriverListScreen()
{
    titleLabel.setText (xLuaDriverListLabel (894), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    titleLabel.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    createButton.setButtonText (xLuaDriverListLabel (895));
    importButton.setButtonText (xLuaDriverListLabel (927));

    for (auto* button : { &createButton, &importButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    table.setModel (this);
    table.setOutlineThickness (1);
    table.setColour (juce::ListBox::outlineColourId, juce::Colours::grey);
    // Even rows are left unfilled and show the list's own background: the look
    // and feel's is dark, under grey text.
    table.setColour (juce::ListBox::backgroundColourId, juce::Colours::white);

    for (auto& column : xLuaDriverListColumns)
    {
        int columnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::draggable
                  | juce::TableHeaderComponent::appearsOnColumnMenu;
        columnFlags |= column.id <= 6 ? (int) juce::TableHeaderComponent::resizable : (int) juce::TableHeaderComponent::sortable;
        table.getHeader().addColumn (xLuaDriverListLabel (column.label), column.id, column.width, column.minimum, -1, columnFlags);
    }

    xfitFixedColumnTitles();

    addAndMakeVisible (table);
    urlLoader.XaddDownloadListener (this);
}

void XConsoleLuaDriverListScreen::xfitFixedColumnTitles()
{
    // The type and button columns cannot be resized by the user, so each is
    // made as wide as its title ("Driver Installed" would be cut at its
    // first width). The look and feel draws a title in a bold face half the
    // header's height, 4 px in from either side. The description, which the
    // user can widen again, gives up what they take beyond their widths.
    auto& header = table.getHeader();
    int taken = 0;

    for (auto& column : xLuaDriverListColumns)
    {
        if (column.id <= 6)
            continue;

        const int fit = XLookAndFeel::XgetTableHeaderTitleWidth (table.getHeaderHeight(), header.getColumnName (column.id)) + 2 * C_titleInset;

        if (fit > header.getColumnWidth (column.id))
        {
            taken += fit - header.getColumnWidth (column.id);
            header.setColumnWidth (column.id, fit);
        }
    }

    header.setColumnWidth (C_descriptionColumn, header.getColumnWidth (C_descriptionColumn) - taken);
}

XConsoleLuaDriverListScreen::~XConsoleLuaDriverListScreen()
{
    *alive = false;
    urlLoader.XstopAndJoin (10000);
    urlLoader.XremoveDownloadListener (this);
    stopTimer();
    table.setModel (nullptr);
}

//==============================================================================
void XConsoleLuaDriverListScreen::xrefreshDriverDescList()
{
    const juce::ScopedLock sl (listLock);
    driverIDs.clear();
    driverDefinitions.clear();

    auto& library = XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary;

    for (auto id : library.XgetDefinitionIDList())
    {
        auto* definition = dynamic_cast<XLuaDeviceDriverDefinition*> (library.XgetDefinition (id));

        if (definition == nullptr || definition->XisRemoved())
            continue;

        int place = 0;
        while (place < driverIDs.size() && driverIDs.getUnchecked (place) <= id)
            ++place;

        driverIDs.insert (place, id);
    }

    for (auto id : driverIDs)
        if (auto* definition = dynamic_cast<XLuaDeviceDriverDefinition*> (library.XgetDefinition (id)))
            driverDefinitions.add (definition);

    xfitCategoryColumn();
}

void XConsoleLuaDriverListScreen::xfitCategoryColumn()
{
    // The categories are a few words ("Custom Defined"): the column grows to
    // the widest one listed, in the cells' font and 2 px in from either side,
    // and the description gives up what it takes.
    const juce::Font cellFont;
    int widest = 0;

    for (auto* definition : driverDefinitions)
        if (definition != nullptr)
            widest = juce::jmax (widest, juce::roundToInt (std::ceil (cellFont.getStringWidthFloat (definition->XgetCategory1()))) + 6);

    auto& header = table.getHeader();
    const int grow = widest - header.getColumnWidth (C_categoryColumn);

    if (grow <= 0)
        return;

    header.setColumnWidth (C_categoryColumn, widest);
    header.setColumnWidth (C_descriptionColumn, juce::jmax (40, header.getColumnWidth (C_descriptionColumn) - grow));
}

void XConsoleLuaDriverListScreen::XdeactivateScreen()
{
    {
        const juce::ScopedLock sl (listLock);
        driverIDs.clear();
        driverDefinitions.clear();
    }

    stopTimer();
    table.updateContent();
}

juce::Array<juce::uint32> XConsoleLuaDriverListScreen::XgetShownDriverIDs() const
{
    const juce::ScopedLock sl (listLock);
    juce::Array<juce::uint32> ids;

    for (auto* definition : driverDefinitions)
        ids.add (definition != nullptr ? definition->XgetDefinitionID() : 0u);

    return ids;
}

void XConsoleLuaDriverListScreen::XaddDialogListener (XConsoleLuaDriverBuilderDialog* dialog)
{
    XaddListenerOnce (dialogListeners, dialog);
}

void XConsoleLuaDriverListScreen::XremoveDialogListener (XConsoleLuaDriverBuilderDialog* dialog)
{
    dialogListeners.removeAllInstancesOf (dialog);
}

void XConsoleLuaDriverListScreen::xtellDialogs (int action)
{
    XcallListenersLastFirst (dialogListeners, [action] (XConsoleLuaDriverBuilderDialog& d) { d.XdialogScreenActionHandler (action); });
}

void XConsoleLuaDriverListScreen::xreloadTable()
{
    XdeactivateScreen();
    xrefreshDriverDescList();
    table.updateContent();
    refreshPending = false;
}

XLuaDeviceDriverDefinition* XConsoleLuaDriverListScreen::xdefinitionAt (int row) const
{
    const juce::ScopedLock sl (listLock);
    return juce::isPositiveAndBelow (row, driverDefinitions.size()) ? driverDefinitions.getUnchecked (row) : nullptr;
}

//==============================================================================
void XConsoleLuaDriverListScreen::resized()
{
    const int w = getWidth(), h = getHeight();
    titleLabel.setBounds (10, 10, w - 120, 50);
    importButton.setBounds (w - 210, 20, 100, 30);
    createButton.setBounds (w - 110, 20, 100, 30);
    table.setBounds (10, 60, w - 20, h - 70);
}

int XConsoleLuaDriverListScreen::getNumRows()
{
    const juce::ScopedLock sl (listLock);
    return juce::jmin (driverIDs.size(), driverDefinitions.size());
}

void XConsoleLuaDriverListScreen::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (juce::Colours::lightblue);
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (0xffeeeeeeu));
}

void XConsoleLuaDriverListScreen::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    const juce::ScopedLock sl (listLock);

    g.setColour (juce::Colours::grey);
    g.drawLine (0.0f, (float) height, (float) width, (float) height);
    g.drawLine ((float) width, 0.0f, (float) width, (float) height);

    auto* definition = xdefinitionAt (row);

    if (definition == nullptr)
        return;

    const auto id = definition->XgetDefinitionID();
    juce::String text;

    switch (column)
    {
        case 1:  text = juce::String (id); break;
        case 2:  text = definition->XgetName(); break;
        case 3:  text = definition->XgetDescription(); break;
        case 4:  text = definition->XgetVersion(); break;
        case 5:  text = definition->XgetManufacturer(); break;
        case 6:  text = definition->XgetCategory1(); break;
        case 7:
            text = xLuaDriverListIsCustom (id) ? xLuaDriverListLabel (454) : xLuaDriverListLabel (901);
            if (xLuaDriverListIsCustom (id))
                g.setColour (juce::Colours::red);
            break;
        default:
            g.drawText ("N/A", 2, 0, width - 4, height, juce::Justification::centred, true);
            return;
    }

    g.drawText (text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

juce::Component* XConsoleLuaDriverListScreen::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    delete existing;

    const juce::ScopedLock sl (listLock);
    auto* definition = xdefinitionAt (row);

    if (definition == nullptr || column < 8 || column > 12)
        return nullptr;

    const bool installed = definition->XisInstalled();
    const bool custom = xLuaDriverListIsCustom (definition->XgetDefinitionID());
    int caption = 0;
    auto action = TABLE_ACTION_DELETE;
    bool enabled = true;

    switch (column)
    {
        case 8:
            caption = installed ? 811 : (definition->XisDownloading() ? 744 : 902);
            action = TABLE_ACTION_INSTALL;
            enabled = ! installed && ! definition->XisDownloading();
            break;
        case 9:  if (installed && custom) { caption = 903; action = TABLE_ACTION_EDIT; }   break;
        case 10: if (installed)           { caption = 87;  action = TABLE_ACTION_COPY; }   break;
        case 11: if (installed && custom) { caption = 928; action = TABLE_ACTION_EXPORT; } break;
        case 12: if (custom)              { caption = 89;  action = TABLE_ACTION_DELETE; } break;
        default: break;
    }

    if (caption == 0)
        return nullptr;

    auto* cell = new XButtonTableComponent (row, column, this, xLuaDriverListLabel (caption), action);
    cell->button.setEnabled (enabled);

    if (column == 12)
    {
        // The look and feel's white caption cannot be read on pink.
        cell->button.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
        cell->button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
        cell->button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    }

    return cell;
}

//==============================================================================
bool XConsoleLuaDriverListScreen::XperformAction (int row, int, KavrelTableAction action)
{
    auto* definition = xdefinitionAt (row);

    switch (action)
    {
        case TABLE_ACTION_EDIT:
        case TABLE_ACTION_COPY:
            selectedDefinition = definition;
            xtellDialogs (action == TABLE_ACTION_EDIT ? 5 : 6);
            return true;

        case TABLE_ACTION_DELETE:
            if (definition != nullptr && xLuaDriverListIsCustom (definition->XgetDefinitionID()))
                xdeleteDriver (*definition);
            return true;

        case TABLE_ACTION_INSTALL:
            if (definition != nullptr)
                xloadDriver (*definition);
            return true;

        case TABLE_ACTION_EXPORT:
            if (definition != nullptr && xLuaDriverListIsCustom (definition->XgetDefinitionID()))
                xexportDriver (*definition);
            return true;

        default:
            return false;
    }
}

void XConsoleLuaDriverListScreen::xdeleteDriver (XLuaDeviceDriverDefinition& definition)
{
    selectedDefinition = &definition;
    const auto id = definition.XgetDefinitionID();

    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (xLuaDriverListMessage (437) + definition.XgetName()
                                                            + " (" + juce::String (id) + ")\""))
        return;

    XSystemSetting::XgetSettings().XremoveLocallyInstalledLuaDriverID (id);
    XDefinitionLibraryManager::XremoveLuaDeviceAndDriverID (id);
    xreloadTable();
}

void XConsoleLuaDriverListScreen::xloadDriver (XLuaDeviceDriverDefinition& definition)
{
    const auto id = definition.XgetDefinitionID();
    const auto fileName = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id);

    if (id == 0 || fileName.isEmpty() || definition.XgetDownloadURL().isEmpty()
        || definition.XisInstalled() || definition.XisDownloading())
        return;

    auto staging = XgetDownloadStagingFolder();

    if (! staging.createDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleLuaDriverListScreen::xloadDriver: Cannot create the download folder "
                                       + staging.getFullPathName());
        return;
    }

    // Fetched whole, unpacked here: only the driver's own entry is taken.
    const auto archive = staging.getChildFile (fileName.upToLastOccurrenceOf (".", false, false) + ".zip");

    if (! urlLoader.XaddFileToLoader (archive.getFullPathName(), staging.getFullPathName(),
                                      definition.XgetDownloadURL(), false))
        return;

    definition.XsetDownloading (true);

    if (! urlLoader.isThreadRunning())
        urlLoader.startThread();

    XdeactivateScreen();
    table.updateContent();
    xrefreshDriverDescList();
    table.updateContent();
    refreshPending = false;
    startTimer (100);
}

void XConsoleLuaDriverListScreen::xexportDriver (XLuaDeviceDriverDefinition& definition)
{
    selectedDefinition = &definition;
    const auto id = definition.XgetDefinitionID();

    if (! XMessageBox::XshowOkCancelMessage (xLuaDriverListMessage (444) + definition.XgetName()
                                             + " (" + juce::String (id) + ")\""))
        return;

    auto& settings = XSystemSetting::XgetSettings();
    juce::File target;

    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToSave (xLuaDriverListMessage (445), settings.lastBrowseFolder,
                                                                     "*.xml", target))
        return;

    settings.lastBrowseFolder = target.getParentDirectory();

    // A failed copy leaves the old file.
    const juce::File source (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id));
    juce::String reason;
    const auto copied = source.existsAsFile()
                        && XreplaceFileThroughTemporary (target, false, [&source] (juce::OutputStream& out)
                           {
                               juce::FileInputStream in (source);
                               return in.openedOk() && out.writeFromInputStream (in, -1) == in.getTotalLength();
                           }, &reason) == XFileReplacement::done;

    if (! copied)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleLuaDriverListScreen::xexportDriver: Cannot export "
                                       + source.getFullPathName() + " to " + target.getFullPathName()
                                       + (reason.isNotEmpty() ? " (" + reason + ")" : juce::String()));
        XMessageBox::XshowWarningMessage (xLuaDriverListMessage (448));
        return;
    }

    XMessageBox::XshowInfoMessage (xLuaDriverListMessage (446) + target.getFullPathName() + "\"");
}

//==============================================================================
void XConsoleLuaDriverListScreen::buttonClicked (juce::Button* button)
{
    if (button == &createButton)
    {
        selectedDefinition = nullptr;
        xtellDialogs (7);
    }
    else if (button == &importButton)
    {
        ximportDriver();
    }
}

void XConsoleLuaDriverListScreen::ximportDriver()
{
    auto& settings = XSystemSetting::XgetSettings();
    juce::File chosen;

    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToOpen (xLuaDriverListImportTitle, settings.lastBrowseFolder,
                                                                     "*.xml", chosen))
        return;

    settings.lastBrowseFolder = chosen.getParentDirectory();
    const auto result = XimportDriverFile (chosen);

    switch (result.kind)
    {
        case XImportResult::XNOT_A_DRIVER:
            XMessageBox::XshowWarningMessage (chosen.getFullPathName() + xLuaDriverListMessage (449));
            break;

        case XImportResult::XSAME_SIGNATURE:
            if (auto* installed = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (result.id))
            {
                juce::String text = xLuaDriverListMessage (464) + juce::String (result.id) + "\n";
                text << xLuaDriverListIndent << xLuaDriverListLabel (405) << installed->XgetDescription() << "\n"
                     << xLuaDriverListIndent << xLuaDriverListLabel (24) << installed->XgetManufacturer() << "\n"
                     << xLuaDriverListIndent << xLuaDriverListLabel (401) << installed->XgetAuthor() << "\n"
                     << xLuaDriverListIndent << xLuaDriverListLabel (935) << installed->XgetCreationDate() << "\n"
                     << xLuaDriverListMessage (465);
                XMessageBox::XshowWarningMessage (text);
            }
            break;

        case XImportResult::XSAVE_FAILED:
            XMessageBox::XshowWarningMessage (xLuaDriverListMessage (448));
            break;

        case XImportResult::XINSTALL_FAILED:
            XMessageBox::XshowWarningMessage (result.errorText);
            break;

        case XImportResult::XINSTALLED:
            XMessageBox::XshowInfoMessage (xLuaDriverListMessage (447) + juce::String (result.id));
            xreloadTable();
            break;
    }
}

XConsoleLuaDriverListScreen::XImportResult XConsoleLuaDriverListScreen::XimportDriverFile (const juce::File& chosen)
{
    XImportResult result;
    const auto path = chosen.getFullPathName();

    auto refuse = [&path, &result]
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleLuaDriverListScreen::XimportDriverFile: Not a Lua driver file: " + path);
        result.kind = XImportResult::XNOT_A_DRIVER;
        return result;
    };

    if (path.isEmpty() || ! XLuaDeviceDriverDefinition::XisLuaDriverFile (chosen))
        return refuse();

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XLuaDriverContainer::C_objectID, nullptr, nullptr));
    auto* container = dynamic_cast<XLuaDriverContainer*> (made.get());

    if (container == nullptr)
        return refuse();

    container->guiObjectID = XLuaDriverContainer::C_guiObjectID;
    container->XsetContainerSize (500, 500);

    // A driver that does not read would be installed empty.
    if (! container->XloadDriverXML (path))
        return refuse();

    if (const auto found = XDefinitionLibraryManager::XsearchLuaDefinitionIDWithSignature (container->definition.XgetSignature()))
    {
        result.kind = XImportResult::XSAME_SIGNATURE;
        result.id = found;
        return result;
    }

    const auto newID = XLuaDeviceDriverDefinition::C_maxCustomDriverID + 1;
    result.id = newID;

    if (container->definition.XgetDefinitionID() != newID)
    {
        container->definition.XsetDefinitionID (newID);
        container->definition.XsetControlProtocol ((int) newID);
        container->XpropagateParentModifiedState (true);
    }

    if (! container->XsaveDriverXML (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (newID)))
    {
        result.kind = XImportResult::XSAVE_FAILED;
        return result;
    }

    XLuaDeviceDriverDefinition::C_maxCustomDriverID = juce::jmax (XLuaDeviceDriverDefinition::C_maxCustomDriverID, newID);

    result.kind = XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (newID, result.errorText)
                      ? XImportResult::XINSTALLED : XImportResult::XINSTALL_FAILED;
    return result;
}

//==============================================================================
juce::File XConsoleLuaDriverListScreen::XgetDownloadStagingFolder()
{
    if (xLuaDriverListStagingOverride != juce::File())
        return xLuaDriverListStagingOverride;

    return juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).getChildFile ("Download");
}

void XConsoleLuaDriverListScreen::XsetDownloadStagingFolder (const juce::File& folder)
{
    xLuaDriverListStagingOverride = folder;
}

bool XConsoleLuaDriverListScreen::XinstallDownloadedDriver (const juce::File& zipFile, juce::uint32 id)
{
    auto fail = [&zipFile] (const juce::String& why)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleLuaDriverListScreen::XinstallDownloadedDriver: " + why + ": " + zipFile.getFullPathName());
        return false;
    };

    if (id == 0 || zipFile.getSize() <= 0 || zipFile.getSize() > C_maxArchiveBytes)
        return fail ("Missing or oversized archive");

    juce::MemoryBlock archive;

    if (! zipFile.loadFileAsData (archive))
        return fail ("Archive cannot be read");

    const auto entryName = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id);
    bool hasEntry = false;

    {
        juce::MemoryInputStream stream (archive, false);
        juce::ZipFile zip (stream);

        if (zip.getNumEntries() == 0)
            return fail ("Not a zip archive");

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);

            if (entry == nullptr || xLuaDriverListUnsafeEntry (*entry))
                return fail ("Archive entry refused (" + (entry != nullptr ? entry->filename : juce::String()) + ")");

            if (entry->filename == entryName)
            {
                if (entry->uncompressedSize <= 0 || entry->uncompressedSize > C_maxDriverBytes)
                    return fail ("Driver entry size refused");

                hasEntry = true;
            }
        }
    }

    juce::MemoryBlock driver;

    if (! hasEntry || ! XUtility::XunzipIndividualFileMemoryToMemory (archive.getData(), archive.getSize(), entryName, driver,
                                                                    { C_maxDriverBytes, "a Lua driver" })
        || (juce::int64) driver.getSize() > C_maxDriverBytes)
        return fail ("No readable " + entryName + " in archive");

    const juce::File target (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id));
    // The driver's own status test decides: whatever is installed here must
    // then show as installed.
    const auto installed = XreplaceFileThroughTemporary (target, false, [&driver] (juce::OutputStream& out)
    {
        return out.write (driver.getData(), driver.getSize());
    }, nullptr, [] (const juce::File& written) { return XLuaDeviceDriverDefinition::XisLuaDriverFile (written); });

    if (installed != XFileReplacement::done)
        return fail (entryName + " is not a Lua driver file");

    return true;
}

void XConsoleLuaDriverListScreen::XfileDownloadCompleted (juce::String name, bool)
{
    // Definitions and lists belong to the message thread.
    std::weak_ptr<bool> screenAlive = alive;

    juce::MessageManager::callAsync ([this, screenAlive, name]
    {
        if (auto stillAlive = screenAlive.lock())
            if (*stillAlive)
                xdownloadArrived (name);
    });
}

void XConsoleLuaDriverListScreen::xdownloadArrived (const juce::String& name)
{
    const juce::File archive (name);
    const auto id = XLuaDeviceDriverDefinition::XgetLuaDriverIDFromFileName (archive.getFileNameWithoutExtension() + ".xml");

    if (id != 0)
    {
        XinstallDownloadedDriver (archive, id);

        if (auto* definition = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (id))
        {
            definition->XsetDownloading (false);
            definition->XupdateDriverDefinitionStatus();
        }
    }

    archive.deleteFile();
    xrefreshDriverDescList();
    refreshPending = true;
    startTimer (100);
}

void XConsoleLuaDriverListScreen::timerCallback()
{
    if (refreshPending.exchange (false))
        table.updateContent();

    if (urlLoader.isThreadRunning())
        startTimer (100);
    else
        stopTimer();
}
