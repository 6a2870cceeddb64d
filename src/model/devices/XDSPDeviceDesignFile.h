#pragma once

#include <model/container/KavrelContainerTypes.h>
#include <model/devices/KavrelDeviceTypes.h>

#include <juce_core/juce_core.h>

class XBaseDevice;
class XBaseObject;
class XComponent;
class XDSPKavrel3rdPartyControlConfig;
class XDSPKavrelNetlist;
class XDSPKavrelPreset;
class XDSPKavrelSchematic;
class XIO;
class XPhysicalDevice;
class XSchematicContainer;

/** What the two processor devices (Ostrevin and Pelmor) do alike with their
    design: opening its editor, relabelling their connection points, and
    reading the design saved by a compile back into the schematic image.
    className only names the caller in logs and editor requests. */
namespace XDSPDeviceDesignFile
{
    /** One editor, of schematic; false (and an error log) when there is none. */
    bool XcreateSchematicEditor (const char* className, XSchematicContainer* schematic, XBaseObject* editorOwner,
                                 KavrelEditingPanelType& panelType, juce::Array<XBaseObject*>& editors);

    /** The editor of child, which must be one of children and a schematic;
        nullptr (and an error log) otherwise. */
    XBaseObject* XcreateSchematicEditorForChild (const char* className, const juce::Array<XBaseObject*>& children,
                                                 XBaseObject* editorOwner, XBaseObject* child);

    /** Finds the point source stands for among inputs or outputs (the n-th of
        its type when byKind, the n-th of the list otherwise) and gives it label
        (cleared when blank). False when source is no input or output point or
        has no counterpart; the caller announces the change. */
    bool XrelabelPoint (const juce::Array<XIO*>& inputs, const juce::Array<XIO*>& outputs, XComponent* source,
                        bool byKind, const juce::String& label);

    /** How many points of point's type and direction come before it in its list. */
    int XpositionAmongLikePoints (const juce::Array<XIO*>& inputs, const juce::Array<XIO*>& outputs, const XIO& point);

    /** Deletes file when it leaves scope, whichever way the work ends, unless
        XkeepFile was called. */
    class XScopedFileRemoval
    {
    public:
        explicit XScopedFileRemoval (const juce::File& f) : file (f) {}
        ~XScopedFileRemoval()       { if (! kept) file.deleteFile(); }

        XScopedFileRemoval (const XScopedFileRemoval&) = delete;
        XScopedFileRemoval& operator= (const XScopedFileRemoval&) = delete;

        void XkeepFile() noexcept   { kept = true; }

    private:
        juce::File file;
        bool kept = false;
    };

    enum class XReadResult
    {
        read,           ///< image filled and hashed
        unreadable,     ///< the file cannot be opened or is larger than one read
        notReadBack     ///< no buffer for it, or fewer bytes read than it holds
    };

    /** Fills schematic's image with the whole of designFile and computes its MD5. */
    XReadResult XreadDesignInto (const juce::File& designFile, XDSPKavrelSchematic& schematic);

    /** The compile of design for the device called name: checks its modules
        against the box, compiles it into the images, saves it to designFile
        and reads that back into schematic's image with its MD5. designFile
        (and the temporary file it is written through) is created readable
        by the user only and is gone afterwards, whichever way it ends. A refusal is logged as
        className's XgenericCompileDSPDevice, with its rows in message and,
        except for a module or compile refusal, status set to an error. A file
        that cannot be opened is told apart from one read short only when
        distinguishUnreadable. */
    bool XcompileAndReadBackDesign (const char* className, XSchematicContainer& design, XBaseDevice* device,
                                    XPhysicalDevice* physicalDevice, XDSPKavrelNetlist* netlist,
                                    XDSPKavrelPreset* preset, XDSPKavrelSchematic* schematic,
                                    XDSPKavrel3rdPartyControlConfig* thirdPartyConfig, const juce::File& designFile,
                                    const juce::String& name, bool distinguishUnreadable,
                                    KavrelResultStatus& status, juce::String& message);
}
