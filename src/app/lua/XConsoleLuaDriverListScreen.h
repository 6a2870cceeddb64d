#pragma once

#include <app/downloads/XURLFileLoader.h>
#include <gui/windows/XBaseTableScreen.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class XConsoleLuaDriverBuilderDialog;
class XLuaDeviceDriverDefinition;

//==============================================================================
/**
    The table of every Lua driver the libraries know (official drivers first,
    then custom ones in creation order) with the row buttons that download,
    edit, copy, export and delete them, and the buttons that create a new
    driver and import one from a file.

    Edit, Copy and Create are reported to the dialog listeners
    (XdialogScreenActionHandler 5, 6, 7); the console opens the editor.

    Downloads: the archive "Lua_<id>.zip" at the driver's download address is
    fetched whole by the screen's own URL loader into a staging file; back on
    the message thread only the entry "Lua_<id>.xml" is taken from it, within
    a size cap, from an archive without links, absolute or ".." paths, and
    installed only when it carries the Lua driver header (XML_TYPE 15).

    The two lists are guarded by the list lock; it is never held while a box
    asks the user. The download completion arrives on the loader's thread and
    only hands the file name on to the message thread.

    One per process (held by the dialog); message thread apart from the
    loader's completion callback.
*/
class XConsoleLuaDriverListScreen : public XBaseTableScreen,
                                    public XURLFileLoaderListener,
                                    public juce::Timer,
                                    public juce::Button::Listener
{
public:
    XConsoleLuaDriverListScreen();
    ~XConsoleLuaDriverListScreen() override;

    //==============================================================================
    /** Rebuilds the lists from the Lua driver library: ids ascending, removed
        drivers left out. */
    void xrefreshDriverDescList();

    /** Empties both lists, stops the timer and lets the table show no rows. */
    void XdeactivateScreen();

    /** The row on which Edit, Copy, Export or Delete was pressed; null after Create. */
    XLuaDeviceDriverDefinition* XgetSelectedDefinition() const noexcept     { return selectedDefinition; }

    void XaddDialogListener (XConsoleLuaDriverBuilderDialog* dialog);
    void XremoveDialogListener (XConsoleLuaDriverBuilderDialog* dialog);

    /** The ids shown, in row order. */
    juce::Array<juce::uint32> XgetShownDriverIDs() const;

    /** The folder where downloads are staged before they are checked: a
        sub-folder of the driver cache unless set (tests). */
    static juce::File XgetDownloadStagingFolder();
    static void XsetDownloadStagingFolder (const juce::File& folder);

    /** Takes "Lua_<id>.xml" out of the downloaded archive at zipFile and
        installs it as the cached driver file of id. False, logged, for an
        archive that is no zip, is too big, holds a link, an absolute path or a
        ".." part, lacks the entry, or whose entry is no Lua driver file; the
        cached file is then left as it was. Message thread. */
    static bool XinstallDownloadedDriver (const juce::File& zipFile, juce::uint32 id);

    /** What an import of a driver file came to. */
    struct XImportResult
    {
        enum XKind { XNOT_A_DRIVER, XSAME_SIGNATURE, XSAVE_FAILED, XINSTALL_FAILED, XINSTALLED };

        XKind kind = XNOT_A_DRIVER;
        juce::uint32 id = 0;        ///< the driver of the same signature, or the new id
        juce::String errorText;     ///< the installer's, for XINSTALL_FAILED
    };

    /** Imports a driver file as a new custom driver: refused unless the file
        carries the Lua driver header and reads as a driver, or when an
        installed custom driver has its signature; otherwise rewritten under
        the next custom id into the driver cache and installed. The file itself
        is never copied. Message thread. */
    static XImportResult XimportDriverFile (const juce::File& file);

    /** Limits of a download: the archive and the driver file in it. */
    static constexpr juce::int64 C_maxArchiveBytes = 8 * 1024 * 1024;
    static constexpr juce::int64 C_maxDriverBytes = 8 * 1024 * 1024;

    //==============================================================================
    void paint (juce::Graphics&) override {}
    void resized() override;

    bool XperformAction (int row, int column, KavrelTableAction action) override;
    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    void XfileDownloadCompleted (juce::String name, bool ok) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    //==============================================================================
    juce::Label titleLabel;
    juce::TextButton createButton;
    juce::TextButton importButton;
    juce::TableListBox table;
    XURLFileLoader urlLoader { C_maxArchiveBytes };

    /** Ids at and above this are custom drivers. */
    static constexpr juce::uint32 C_firstCustomID = 4500000;

    /** The description and category columns, and the space the look and
        feel leaves on either side of a column's title. */
    static constexpr int C_descriptionColumn = 3;
    static constexpr int C_categoryColumn = 6;
    static constexpr int C_titleInset = 4;

private:
    /** Widens the columns the user cannot resize to their titles. */
    void xfitFixedColumnTitles();
    /** Widens the category column to the widest category listed. */
    void xfitCategoryColumn();
    XLuaDeviceDriverDefinition* xdefinitionAt (int row) const;
    void xreloadTable();
    void xdeleteDriver (XLuaDeviceDriverDefinition& definition);
    void xloadDriver (XLuaDeviceDriverDefinition& definition);
    void xexportDriver (XLuaDeviceDriverDefinition& definition);
    void ximportDriver();
    void xdownloadArrived (const juce::String& name);
    void xtellDialogs (int action);

    juce::CriticalSection listLock;      // recursive
    juce::Array<juce::uint32> driverIDs;
    juce::Array<XLuaDeviceDriverDefinition*> driverDefinitions;
    XLuaDeviceDriverDefinition* selectedDefinition = nullptr;
    juce::Array<XConsoleLuaDriverBuilderDialog*> dialogListeners;
    std::atomic<bool> refreshPending { false };

    /** Lets the loader's callback know whether the screen still exists. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (XConsoleLuaDriverListScreen)
};
