/*
 * Holds the steps shared by devices with a DSP design: opening schematic editors, relabelling and
 * counting IO points, and compiling a design. The compile runs strictly in order: validate the
 * modules, compile the schematic, save the design as XML to a temporary file, then load those
 * bytes into the schematic image and hash them. Each failing step ends the compile with false and
 * a log entry. The functions keep no state of their own; results go back through reference
 * parameters and the objects passed in.
 */
#include "XDSPDeviceDesignFile.h"

#include <model/component/XComponentPrompt.h>
#include <model/connectivity/XIO.h>
#include <model/container/XContainerEditors.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <base/native/XEmptyFile.h>
#include <base/images/XDSPKavrelSchematic.h>

#include <limits>

namespace
{
    // Row numbers of the shared message table, so they have to change together with that table.
    constexpr int dspDeviceDesignFileLiteralNoCompiledData = 68, literalCannotSave = 70, literalInternalError = 71,
                  literalUnsupportedModules = 125, literalRemoveModules = 126;

    juce::String dspDeviceDesignFileText (int row)
    {
        return XComponentPrompt::XmessageText (row);
    }

    void dspDeviceDesignFileAppendRow (juce::String& message, int row, const juce::String& name)
    {
        message << dspDeviceDesignFileText (row) << name << "\n";
    }
}

namespace XDSPDeviceDesignFile
{
    bool XcreateSchematicEditor (const char* className, XSchematicContainer* schematic, XBaseObject* editorOwner,
                                 KavrelEditingPanelType& panelType, juce::Array<XBaseObject*>& editors)
    {
        // Set before the check, so the caller gets a panel type even when the schematic is missing
        // and the answer is false.
        panelType = XEDITING_PANEL_SINGLE;

        if (schematic == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (className)
                                           + "::XcreateObjectEditor: Not able to obtain schematic for device");
            return false;
        }

        const auto what = juce::String (className) + "::XcreateObjectEditor";

        // An editor that could not be created is not added, yet the answer stays true: false is
        // reserved for a missing schematic.
        if (auto* editor = XContainerEditors::XcreateEditor (XSchematicContainer::C_editorObjectID, editorOwner, schematic,
                                                             what.toRawUTF8()))
            editors.add (editor);

        return true;
    }

    XBaseObject* XcreateSchematicEditorForChild (const char* className, const juce::Array<XBaseObject*>& children,
                                                 XBaseObject* editorOwner, XBaseObject* child)
    {
        auto* schematic = dynamic_cast<XSchematicContainer*> (child);

        // Both tests are needed: the cast rejects null and children of another type, the list
        // rejects a schematic that belongs to another device. The cast looks into child before the
        // list is searched, so child must be null or a live object.
        if (schematic == nullptr || ! children.contains (child))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (className) + "->XcreateObjectEditorForChild: Child not found!");
            return nullptr;
        }

        const auto what = juce::String (className) + "::XcreateObjectEditorForChild";
        return XContainerEditors::XcreateEditor (XSchematicContainer::C_editorObjectID, editorOwner, schematic,
                                                 what.toRawUTF8());
    }

    bool XrelabelPoint (const juce::Array<XIO*>& inputs, const juce::Array<XIO*>& outputs, XComponent* source,
                        bool byKind, const juce::String& label)
    {
        auto* point = dynamic_cast<XIO*> (source);

        // A source that is no IO point, or one with no direction, is refused, since the direction
        // picks the list to search. A point that reports both counts as an input.
        if (point == nullptr || (! point->XisInput() && ! point->XisOutput()))
            return false;

        const auto& list = point->XisInput() ? inputs : outputs;
        const int n = point->ioPointNum;
        XIO* target = nullptr;

        if (byKind)
        {
            int seen = 0;

            // Here the number counts only points of the same ioPointType. With types A, B, A, B
            // and a source of type B numbered 1, the first B sees 0, the second sees 1 and
            // matches, so the entry at index 3 is relabelled. seen advances only on a type match
            // because it stands last in the condition.
            for (auto* candidate : list)
                if (candidate != nullptr && candidate->ioPointType == point->ioPointType && seen++ == n)
                {
                    target = candidate;
                    break;
                }
        }
        else if (juce::isPositiveAndBelow (n, list.size()))
        {
            // Here the number is the plain index in the list, whatever the types. The entry may be
            // null, which the test below turns into false.
            target = list[n];
        }

        if (target == nullptr)
            return false;

        // A label of blanks only becomes empty, but any other label is stored untrimmed, with its
        // outer spaces.
        target->ioLabel = label.trim().isEmpty() ? juce::String() : label;
        return true;
    }

    int XpositionAmongLikePoints (const juce::Array<XIO*>& inputs, const juce::Array<XIO*>& outputs, const XIO& point)
    {
        const auto& list = point.XisInput() ? inputs : outputs;
        int position = 0;

        for (auto* candidate : list)
        {
            // Compares addresses, not contents, so point must be the very object in the list. For
            // types A, B, A in one direction, the last A has position 1. A point that is not in
            // the list gets the count of all its like points.
            if (candidate == &point)
                break;

            if (candidate != nullptr && candidate->ioPointType == point.ioPointType && candidate->ioInOut == point.ioInOut)
                ++position;
        }

        return position;
    }

    XReadResult XreadDesignInto (const juce::File& designFile, XDSPKavrelSchematic& schematic)
    {
        juce::FileInputStream stream (designFile);
        // A file that cannot be opened gets length -1 and so shares the unreadable result with one
        // that is too long.
        const auto length = stream.openedOk() ? stream.getTotalLength() : (juce::int64) -1;

        // One read call takes at most an int's worth of bytes.
        if (length < 0 || length > (juce::int64) std::numeric_limits<int>::max())
            return XReadResult::unreadable;

        auto* buffer = schematic.XcreateSchematicBuffer ((juce::uint32) length);

        // An empty file needs neither buffer nor read and still counts as read. A short read is a
        // failure, but by then the schematic's buffer has already been requested, so its former
        // content should not be relied on.
        if (length > 0 && (buffer == nullptr || stream.read (buffer, (int) length) != (int) length))
            return XReadResult::notReadBack;

        // The hash has to follow the read, since it would otherwise be made before the design
        // bytes are in the buffer.
        schematic.XgenerateHash();
        return XReadResult::read;
    }

    bool XcompileAndReadBackDesign (const char* className, XSchematicContainer& design, XBaseDevice* device,
                                    XPhysicalDevice* physicalDevice, XDSPKavrelNetlist* netlist,
                                    XDSPKavrelPreset* preset, XDSPKavrelSchematic* schematic,
                                    XDSPKavrel3rdPartyControlConfig* thirdPartyConfig, const juce::File& designFile,
                                    const juce::String& name, bool distinguishUnreadable,
                                    KavrelResultStatus& status, juce::String& message)
    {
        const auto caller = juce::String (className) + "::XgenericCompileDSPDevice: ";
        const auto logRefusal = [&] (const juce::String& reason)
        {
            XLogger::Xlog (XLOG_ERROR, caller + reason + " for device " + name);
        };

        if (! design.XvalidateDSPModules (device, physicalDevice, message))
        {
            logRefusal ("unsupported modules");
            // The text gathered in message so far is placed between a heading with the device name
            // and the closing row, so it must be read on the right-hand side before the assignment
            // replaces it.
            message = dspDeviceDesignFileText (literalUnsupportedModules) + "\"" + name + "\"\n\n" + message + dspDeviceDesignFileText (literalRemoveModules);
            return false;
        }

        // Only schematic is tested, as it is the one image dereferenced here; the netlist, preset
        // and third-party images are just handed to XcompileSchematic.
        if (schematic == nullptr)
        {
            logRefusal ("no schematic image");
            dspDeviceDesignFileAppendRow (message, dspDeviceDesignFileLiteralNoCompiledData, name);
            status = XRESULT_ERROR;
            return false;
        }

        // On failure no text is added and status is not changed here: both stay as
        // XcompileSchematic left them.
        if (! design.XcompileSchematic (device, netlist, preset, thirdPartyConfig, status, message))
        {
            logRefusal ("schematic compile failed");
            return false;
        }

        // The design is the user's work: no other account may read it while
        // it waits in the shared data folder.
        const XScopedFileRemoval removal (designFile);

        // The order matters: the restricted file is created before the design is written, and a
        // failed creation skips the save altogether. The removal object above is declared first,
        // so its scope spans every return from here on.
        if (! XcreateOwnerOnlyFile (designFile) || ! design.XsaveSchematicXML (designFile, false, true))
        {
            logRefusal ("design not saved to " + designFile.getFullPathName());
            dspDeviceDesignFileAppendRow (message, literalCannotSave, name);
            status = XRESULT_ERROR;
            return false;
        }

        if (! designFile.existsAsFile())
        {
            XLogger::Xlog (XLOG_ERROR, caller + "saved design missing: " + designFile.getFullPathName());
            message << dspDeviceDesignFileText (literalInternalError) << "DSP0001" << "\n";
            status = XRESULT_ERROR;
            return false;
        }

        const auto read = XreadDesignInto (designFile, *schematic);

        if (read != XReadResult::read)
        {
            // The flag changes only the wording in the log; the user's message and the error
            // status are the same for both kinds of read failure.
            logRefusal (distinguishUnreadable && read == XReadResult::unreadable ? "saved design unreadable"
                                                                                  : "saved design not read back");
            dspDeviceDesignFileAppendRow (message, dspDeviceDesignFileLiteralNoCompiledData, name);
            status = XRESULT_ERROR;
            return false;
        }

        return true;
    }
}
