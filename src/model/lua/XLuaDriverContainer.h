#pragma once

#include <model/container/XNamedContainer.h>

#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>

//==============================================================================
/**
    One Lua device driver while the user edits it: its definition (header
    data, device parameters and script) and, as children, the Lua panel pages
    (LUA_PANEL) that a device driven by it shows.

    The driver file, as XsaveDriverXML writes it (LF a line feed):

    @code
    <?xml ...?><KAVREL><KAVREL_HEADER XML_TYPE="15" .../>
    LF<LIBRARY>LF
    LF<DRIVER_DEF>LF
    LF<DEFINITION ID=... NAME=... ... SIGN=... CUSTOM="TRUE" LUA_SCRIPT="..."LF> <DEVICE_PARAM_ID .../>... LF</DEFINITION>
    LF</DRIVER_DEF>LF
    LF<LUA_INTERFACE_DEF DEF_ID="130026" ... NAME="..."> <LUA_PANEL ...>...</LUA_PANEL>... LF</LUA_INTERFACE_DEF>LF
    LF</LIBRARY>LF
    </KAVREL>
    @endcode

    The definition element is the definition's own (XLuaDeviceDriverDefinition::
    XupdateXML). The driver libraries install a driver from this same file.

    SIGN, the MD5 of description, manufacturer, author and creation date,
    names a driver so that a project can find it again under another id; it
    proves nothing about where the driver came from.

    The application makes one container per opened driver editor (object id
    130026, no owner, container size 500 x 500) and deletes it when the editor
    closes. Message thread only.
*/
class XLuaDriverContainer : public XNamedContainer
{
public:
    XLuaDriverContainer();
    ~XLuaDriverContainer() override = default;

    //==============================================================================
    /** @name The driver file */
    /** @{ */
    /** Writes the driver file onto target through a temporary file beside it.
        Before writing, the signature is computed, M_DATE becomes now and every
        page control bound through a generic parameter is re-bound to this
        driver (kind 4, PROTOCOL = the definition id); those changes stay when
        the write then fails. True when target holds the new file; then the
        container and its children are not modified. A failure is logged and
        leaves target as it was. */
    bool XsaveDriverXML (const juce::String& target);

    /** Reads the driver file at path: its root KAVREL (any letter case) and
        the first LIBRARY child are handed to XloadXML. False, logged, for a
        missing file, one that does not parse, another root, no LIBRARY, or a
        LIBRARY that XloadXML refuses; what was read before stays. */
    bool XloadDriverXML (const juce::String& path);

    /** Reads a LIBRARY element: the first DEFINITION (of the DRIVER_DEF
        children, in order) that the definition reads, then the first
        LUA_INTERFACE_DEF whose attributes and pages read. False, logged
        ("Driver tag not found!" / "Interface tag not found!"), when there is
        none; a definition read stays. True: not modified. */
    bool XloadXML (juce::XmlElement* element) override;

    /** DRIVER_DEF with the definition, then LUA_INTERFACE_DEF with the
        container's attributes and its pages (pieces between the LIBRARY tags).
        False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** MD5 of the UTF-8 bytes of description, manufacturer, author and
        creation date joined without separators: 32 lower-case hex digits. */
    static juce::String XcomputeSignature (const XLuaDeviceDriverDefinition& definition);
    /** @} */

    //==============================================================================
    /** @name Editing */
    /** @{ */
    /** The base container's copy of the pages, then, from another Lua driver
        container, its definition. */
    void XcontainerClone (XBaseContainer* destination) override;

    /** The header editor (220021), the script editor (220020), then a page
        editor (220008) per page in child order; panel type 1. True. */
    bool XcreateObjectEditor (XBaseObject* parent, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** A page editor for one of this container's Lua pages; else null, logged. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* parent, XBaseObject* child) override;

    /** Only Lua pages: a page of another kind would be saved under its own
        element, which the driver file does not hold. */
    bool XacceptsChild (XBaseObject* child) const override;

    /** A new Lua page named "Page 1", added; null, logged, when the factory
        has none. */
    XBaseObject* XcreateDefaultChild() override;

    /** Id (0), type (2) and the available UI names (203), all read-only. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Each stores a differing text and marks the container modified; an
        equal text changes nothing. */
    void XsetDriverDescription (const juce::String& text);
    void XsetDriverVersion (const juce::String& text);
    void XsetDriverCat2 (const juce::String& text);
    void XsetDriverAuthor (const juce::String& text);
    /** @} */

    //==============================================================================
    XLuaDeviceDriverDefinition definition;
    juce::String availableUINames;      ///< one name per line, each ended by a line feed

    static constexpr KavrelObjectID C_objectID = 130026;
    static constexpr KavrelObjectID C_pageObjectID = 130027;
    static constexpr KavrelObjectID C_driverEditorObjectID = 220021;
    static constexpr KavrelObjectID C_scriptEditorObjectID = 220020;
    static constexpr KavrelObjectID C_pageEditorObjectID = 220008;
    static constexpr KavrelObjectID C_guiObjectID = 9999999;
    static constexpr int C_luaDriverControlKind = 4;

    static const juce::String C_allowedXMLNode[1];  ///< "LUA_PANEL"
    static const juce::String C_interfaceDefTag;    ///< "LUA_INTERFACE_DEF"
    static const juce::String C_rootTag;            ///< "KAVREL"
    static const juce::String C_firstPageName;      ///< "Page 1"
    static constexpr int C_firstPageNameRow = 1189; ///< the label row that says it in the interface language

private:
    /** Stores text through set when it differs from current; marks modified. */
    template <typename Setter>
    void xsetHeaderText (const juce::String& current, const juce::String& text, Setter&& set);

    void xbindPageControlsToDriver();

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverContainer)
};
