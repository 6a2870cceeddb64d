#pragma once

#include "XObjectDefinition.h"

#include <memory>

//==============================================================================
/**
    Holds every definition of one family of kinds, indexed by definition id and
    by the 64-bit hash of the name (juce::String::hashCode64), and builds them
    from DEFINITION elements.

    Ownership: the library owns every definition it indexes by id and every
    definition taken out with xremoveDefinition (kept alive until
    XcleanupLibraries, since project objects may still point to it). The name
    index owns nothing.

    A library class derives from this, creates exactly one definition class and
    writes its loader in one line:
    @code
    bool XContainerDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
    {
        return xloadDefinitionWith (std::make_unique<XContainerDefinition>(), element,
                                    "XContainerDefinitionLibrary");
    }
    @endcode
    Libraries that keep extra registers override xaddDefinition /
    xremoveDefinition / XcleanupLibraries and call the base first; note that
    xaddDefinition destroys a definition it refuses (see there).

    Filled on the message thread at start-up and read without locks afterwards;
    only user-made kinds are added and removed later, on the message thread.
*/
class XObjectDefinitionLibrary
{
public:
    XObjectDefinitionLibrary() = default;

    /** Destroys the definitions of the id index and the removed ones. */
    virtual ~XObjectDefinitionLibrary();

    XObjectDefinitionLibrary (const XObjectDefinitionLibrary&) = delete;
    XObjectDefinitionLibrary& operator= (const XObjectDefinitionLibrary&) = delete;

    //==============================================================================
    /** Destroys every definition the library owns (indexed and removed) and empties it. */
    virtual void XcleanupLibraries();

    /** Takes ownership of definition and indexes it by id and by name hash.
        - null: logged at ERROR, false.
        - id already held: logged at ERROR with the id, the definition is
          DESTROYED and false is returned; the caller must not use the pointer
          afterwards. The definition held under that id stays.
        - name hash already held: logged at ERROR with the name; the definition is
          kept, reachable by id only; true.
        @returns true when the definition is now held by the library. */
    virtual bool xaddDefinition (XObjectDefinition* definition);

    /** Takes definition out of the indexes (only the entries that point to it)
        and keeps it alive until XcleanupLibraries. Null is logged at ERROR. A
        definition this library does not hold is left alone and not adopted. */
    virtual void xremoveDefinition (XObjectDefinition* definition);

    /** Takes definition out as xremoveDefinition does and destroys it at once
        rather than keeping it until XcleanupLibraries, for a caller that knows
        nothing points to it any more. A definition this library does not hold
        (null included) is left alone. Message thread. */
    void XdestroyDefinition (XObjectDefinition* definition);

    /** Counts the changes to what the library already held: every definition
        taken out (xremoveDefinition, XdestroyDefinition), every one re-read in
        place (XreloadDefinition) and every XcleanupLibraries; a definition
        added is not counted. A caller that noted the count and the ids held
        then tells whether those definitions are all still there as they were
        loaded (the tests keep one loaded catalogue for many cases so). */
    juce::uint32 XgetChangeCount() const noexcept    { return changeCount; }

    /** Creates one definition of the library's class from a DEFINITION element,
        loads it and adds it. False when the definition is not usable (logged with
        the library's class name; the definition is destroyed). */
    virtual bool xloadComponentDefinition (juce::XmlElement* element) = 0;

    //==============================================================================
    /** The definition indexed under the hash of name, or null; logs nothing. */
    XObjectDefinition* XgetDefinition (const juce::String& name) const;

    /** The definition indexed under id, or null; logs nothing. */
    XObjectDefinition* XgetDefinition (juce::uint32 id) const;

    /** The ids of every definition in the id index (hash map order). */
    juce::Array<juce::uint32> XgetDefinitionIDList() const;

    /** Number of definitions in the id index. */
    int XgetNumDefinitions() const noexcept          { return idIndex.size(); }

    /** Number of definitions taken out and kept until cleanup. */
    int XgetNumRemovedDefinitions() const noexcept   { return removedDefinitions.size(); }

    //==============================================================================
    /** Reads a library document: root "KAVREL" (case ignored), every "LIBRARY"
        child and each of its "DEFINITION" children (case ignored) in document
        order through xloadComponentDefinition; stops at the first false and
        returns false. Logs a wrong root. */
    bool XloadLibraryElement (const juce::XmlElement& root);

    /** Parses XML text and reads it as XloadLibraryElement does; text that does
        not parse is logged and gives false. */
    bool XloadLibraryText (const juce::String& xmlText);

    /** Reads a library file (used for user files in "ConfigXML"); a missing or
        unparsable file is logged and gives false. */
    bool XloadLibraryFile (const juce::File& file);

    /** The name hash of the name index: h = h * 101 + code point, 64-bit wrapping. */
    static juce::int64 XgetNameHash (const juce::String& name) noexcept;

    static const juce::String C_rootTag;          ///< "KAVREL"
    static const juce::String C_libraryTag;       ///< "LIBRARY"
    static const juce::String C_definitionTag;    ///< "DEFINITION"

    /** Reads the library document built into the program under resourceName
        (BinaryData::getNamedResource). A name of no resource, a resource that
        is not UTF-8 text, or text without an XML document: logged at ERROR,
        false. A root other than "KAVREL" (case ignored): logged at WARNING, true,
        nothing added. Otherwise the walk of XloadLibraryElement: false at the
        first definition its class rejects, what was added before stays.
        Message thread. */
    bool XloadLibraryXML (const char* resourceName);

    //==============================================================================
    /** Reads the user's library file "ConfigXML/<fileName>" of the data folder
        (the generic-protocol library reads "CustomGenericProtocolConf.xml" at
        start-up): header XML_TYPE 4, root "KAVREL", every "DEFINITION" of every
        "LIBRARY" (case ignored) through xloadComponentDefinition, stopping at
        the first false; what was added before stays.
        - fileName with a separator or "..": refused, logged at ERROR, false;
        - no such file (or an empty name): logged at WARNING, true;
        - a header of another XML_TYPE, or none (a file that is not XML or
          whose root is not "KAVREL" has none): logged at ERROR, false;
        - a definition its class rejects: logged, false.
        Message thread. */
    bool XloadLibraryConfigFile (const juce::String& fileName);

    /** Re-reads held, a definition this library holds, from element without
        ever leaving it half rewritten: scratch (a fresh definition of held's
        class) loads element first, and only when that succeeds with held's id
        is held itself loaded from the same element. A changed name moves held's
        name entry (the old name is released; a name another definition holds
        leaves held reachable by id only, logged as xaddDefinition does) and is
        reported to xdefinitionReloaded. False, held untouched, when scratch does
        not load, carries another id, or held is not in this library.
        Message thread. */
    bool XreloadDefinition (XObjectDefinition& held, std::unique_ptr<XObjectDefinition> scratch,
                            juce::XmlElement* element);

    static const juce::String C_configFolder;     ///< "ConfigXML"

protected:
    /** Called by XreloadDefinition after held was re-read, with the name and
        description it had before. Nothing at this level. */
    virtual void xdefinitionReloaded (XObjectDefinition& held, const juce::String& oldName,
                                      const juce::String& oldDescription);

protected:
    /** Hands every "DEFINITION" of every "LIBRARY" child of root (case ignored,
        document order) to xloadComponentDefinition; false at the first one
        refused. The root's own tag is the caller's to check. */
    bool xloadLibraryDefinitions (const juce::XmlElement& root);

    /** The one loader every library class calls: loads fresh from element,
        adds it when the result is not 0 and returns true; otherwise logs
        libraryClassName + "->xloadComponentDefinition: Invalid definition
        detected!! Skipping definition!", destroys it and returns false. */
    bool xloadDefinitionWith (std::unique_ptr<XObjectDefinition> fresh, juce::XmlElement* element,
                              const char* libraryClassName);

    /** Whether the library holds this very definition in its id index. */
    bool xholdsDefinition (const XObjectDefinition* definition) const;

    juce::HashMap<int, XObjectDefinition*> idIndex;
    juce::HashMap<juce::int64, XObjectDefinition*> nameIndex;
    juce::Array<XObjectDefinition*> removedDefinitions;

private:
    juce::uint32 changeCount = 0;
};
