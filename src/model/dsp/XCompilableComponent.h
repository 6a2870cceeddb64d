#pragma once

#include "XModuleComponentListener.h"
#include "XModulePreset.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XModuleConnectivityComponent.h>

#include <array>
#include <memory>

class XDSPModuleDefinition;
class XParameterDefinition;
class XUniqueAudioIOBufferID;
class XUniqueLogicIOBufferID;

//==============================================================================
/**
    The base of every schematic module that compiles into device data: DSP
    modules, Audio Weaver modules and control-logic blocks.

    It keeps the module's parameter values in XModulePreset objects: the
    current values (preset id 1000), generated from the definition and the
    module's shape, and up to 200 stored presets (ids 0 to 199). It owns them
    and the editing attributes, and writes them inside the module's element:

    @code
    <COMPONENT DEF_ID="5" ... DSP_TYPE="1">
    ...points and links...
    <PRESET DEF_ID="230000" ID="1000">...</PRESET>
    <PRESET DEF_ID="230000" ID="3">...</PRESET>
    <EDIT_ATTR DEF_ID="231002" .../>
    </COMPONENT>
    @endcode

    The concrete class writes the element's tags around XupdateXML.

    How the current values follow from the definition is
    XCurrentValueGeneration's, the packaged values XModuleValueImport's and
    the parameter file XModuleParameterFile's; the module decides when, keeps
    the values and tells its listeners.

    Module listeners are told of value and band changes, the last registered
    first. Message thread only; the IO-buffer pools are published for the one
    compile that runs.
*/
class XCompilableComponent : public XModuleConnectivityComponent,
                             public XCompilableNode
{
public:
    XCompilableComponent() = default;
    ~XCompilableComponent() override = default;

    XCompilableNode* XasCompilableNode() noexcept override  { return this; }

    //==============================================================================
    /** Drops the editing attributes, DSP type and bands 0, the generated shape
        unknown, no current values or presets; then the module's own. */
    void XobjectInitialize() override;

    /** The module's clone, then (into a compilable target, logged otherwise)
        DSP type, bands, the current values and every stored preset. Editing
        attributes, generated shape, compile state and listeners stay. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The module's reader; then each PRESET child (tag in any case) placed by
        its id: 1000 the current values, 70 too on DSP type 0, 0 to 199 its
        slot; any other id fails the read, logged. Without current values they
        are generated; otherwise their shape is recorded. Then each EDIT_ATTR
        child in turn replaces the editing attributes. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The module's attributes, then DSP_TYPE (absent: 0). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The module's part (attributes, ">", points, links); with full, the
        current values, the stored presets by id and the editing attributes.
        False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The module's attributes, then DSP_TYPE. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** Rebuilds the points, regenerates the current values in place and, for a
        definition with packaged values, imports them. The rebuild's result. */
    bool XreConstructIOPointsFromDefinition() override;

    //==============================================================================
    virtual bool XisSource()                            { return false; }
    virtual bool XisOutput()                            { return false; }
    /** Both a source and an output. */
    virtual bool XisFeedback()                          { return XisSource() && XisOutput(); }
    virtual juce::String XgetModuleDefinitionName()     { return {}; }
    virtual int XgetCoreNumber()                        { return 0; }

    /** @name IO-buffer pools of the running compile
        Take, give back and name the empty buffers of a point type; the highest
        buffers handed out are raised in place. */
    /** @{ */
    virtual juce::uint16 XgetNextIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) = 0;
    virtual void XreleaseIOBuffer (int ioType, juce::uint16 buffer) = 0;
    virtual juce::uint16 XgetEmptyInputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) = 0;
    virtual juce::uint16 XgetEmptyOutputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) = 0;
    /** @} */

    virtual int XgetDSPDeviceType()                     { return dspDeviceType; }

    /** The process type (XPelmorProcessType) of a parameter of this value type. */
    virtual int XdeterminePelmorProcessType (int valueType) = 0;

    /** The editing attributes, made first when the class has a kind of them;
        null here. */
    virtual XBaseObject* XcreateEditingAttributes()     { return nullptr; }

    //==============================================================================
    /** @name Current values
        Generation from the definition and the shape, the packaged values and
        empty preset slots. */
    /** @{ */
    /** Builds or refreshes the current values. With an unchanged shape it works
        in place and only adds keys (reset: every key back to its default;
        fromDevice with a device id: every key the device gives a value for
        takes it, the others keep theirs). Otherwise it builds a new list that
        keeps the values of the keys that stay, takes the device's value for
        new keys, and prunes the stored presets to the new keys. Listeners are
        not told. */
    void xreGenerateCurrentValueList (bool reset, bool fromDevice, juce::uint64 physicalDeviceID);

    /** A value a file keeps for the whole module (channel 255) of a parameter
        the definition keeps per channel becomes the value of every channel
        that has none of its own, in the current values and every stored
        preset; the whole-module value goes. So a design saved while a module
        shared such a parameter comes back with it on each channel. */
    void xspreadWholeModuleValues();

    /** Replaces the current values by the PRESET with id 1000 of the first
        DSP_PARAMETER element of the named embedded resource, when that element
        matches the module (definition name, NUM_IN, NUM_OUT and bands).
        errorText gets message row 292 for a mismatch, row 71 and "DSP0010"
        when there is nothing to take; a resource that does not parse is only
        logged. */
    void XimportCurrentValueFromResource (const juce::String& resourceName, juce::String& errorText);

    /** Puts a new empty preset into slot presetID (0 to 199; logged otherwise). */
    void xcreateEmptyPreset (juce::uint16 presetID);
    /** @} */

    //==============================================================================
    /** @name Value operations */
    /** @{ */
    /** The parameter's range: raw D_MAX and D_MIN and divided by 10^PRECISION,
        and its unit; all 0 and empty for a parameter the definition lacks. */
    void XgetModuleParameterRange (juce::uint8 parameter, double& maximum, double& minimum,
                                   int& rawMaximum, int& rawMinimum, juce::String& unit);

    /** Every current value back to its default (and the packaged values);
        listeners told, module modified. */
    void XapplyDefaultValueToModule();

    /** The parameters that presets do not hold and that repeat by channel:
        their value of channel (aux 0) back to the default. Listeners told and
        module modified on every path. */
    void XresetNoPresetValueParamToModule (juce::uint8 channel);

    /** A copy of a current value; false when the key is absent. */
    bool XgetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                           juce::var& value);

    /** Stores a current value; listeners told of the key, module modified. */
    bool XsetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                           const juce::var& value);

    /** The value band aux of a module of dsp starts with for parameter: an
        equalizer's band frequencies an octave apart around the default (1 kHz,
        500 Hz, 2 kHz, 250 Hz ... for bands 1, 2, 3, 4 ...), every other value
        the parameter's default. */
    static juce::var XgetBandDefaultValue (const XDSPModuleDefinition& dsp, const XParameterDefinition& parameter, int aux);

    /** value for a crossing of a crossover (a parameter named "A/B Frequency"),
        kept between the module's current values of the crossings below and
        above it on the same channel, so that the bands stay in their order;
        any other parameter's value as it is. */
    int XkeepCrossingInOrder (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter, int value);

    /** Stored preset source into destination; an empty or missing source
        empties the destination. False only for a destination above 199. */
    bool XcopyPreset (juce::uint16 source, juce::uint16 destination);

    /** Appends the listable values of stored preset presetID to list in order
        of owner name, module name, channel, aux and parameter. */
    void XfillModulePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID, const juce::String& ownerName);

    /** The current values into the process-wide copy buffer, with this
        module's identity. */
    bool XsetCurrentValueToParamCopyBuffer();

    /** The current values into stored preset presetID; true without storing
        for a definition with NO_PRESET. */
    bool XsetCurrentValueToPreset (juce::uint16 presetID);

    /** How many current values of LIMIT parameters are 1. */
    int XcheckNumberOfLimitedPowerDSPParameter();
    /** @} */

    //==============================================================================
    /** @name Module parameter file (".dspxml", written and read by XModuleParameterFile) */
    /** @{ */
    /** Writes the current values to file through a temporary file beside it.
        False with message set on failure. */
    bool XexportCurrentValueToFile (const juce::File& file, juce::String& message);

    /** Takes the current values from file when it matches the module; the
        listeners are told of all values and the module is marked modified.
        False with message set (the values unchanged) otherwise. */
    bool XimportCurrentValueFromFile (const juce::File& file, juce::String& message);
    /** @} */

    //==============================================================================
    /** Joins listener to the module listeners, once. */
    void XaddModuleListener (XModuleComponentListener* listener);

    /** Takes listener off the module listeners. */
    void XremoveModuleListener (XModuleComponentListener* listener);

    /** The current values, or null. */
    XModulePreset* XgetCurrentValues() const noexcept           { return currentValues.get(); }

    /** The stored preset of slot presetID, or null (also above 199). */
    XModulePreset* XgetPreset (int presetID) const noexcept
    {
        return presetID >= 0 ? presets.XgetPreset ((size_t) presetID) : nullptr;
    }

    /** The definition as a DSP module definition, or null. */
    XDSPModuleDefinition* XgetDSPModuleDefinition() const;

    //==============================================================================
    /** @name Signal-graph walk and IO-buffer assignment
        The schematic compile resets every module, walks from every source
        and every module without a connected input, then assigns buffers hop
        count by hop count in execution order, with the pools installed by an
        XCompilePoolScope. The rules are XSignalGraphWalk's. */
    /** @{ */
    /** Puts the compile state of the module, its points and its output wires
        back: output hop count -1, no flags but "input hop count known" for a
        module without inputs. */
    virtual void XresetCompileState();

    /** The hop count is one more than the highest of the connected inputs; a
        module with an input not yet reached stays uncompiled (false) and is
        compiled when the walk from its last source arrives. */
    bool XcompileObject() override;

    /** For a module of this hop count that is ready: buffers for every output
        (the shared empty one when unconnected) and the shared empty input
        buffer for unconnected inputs, then gives back what its inputs free.
        Logged and nothing done when not ready. */
    virtual void XassignIOBuffer (int hopCount, juce::uint16& highestAudio, juce::uint16& highestLogic);

    /** Gives back the buffers of outputs whose every wire has been consumed,
        marks the inputs consumed and goes on upstream. */
    virtual void XreleaseAllInputPointIOBuffers();

    /** False when origin is reached from here along output wires; a module
        already marked with pass answers true without walking again. */
    bool XcheckLinkLoop (XComponent* origin, bool flag, unsigned int pass) override;

    void XsetComponentInputHopCount (int index, int hopCount) override;
    void XsetComponentInputIOBuffer (int index, uint16_t buffer) override;
    /** @} */

    //==============================================================================
    /** @name Compile state (the signal-graph walk) */
    /** @{ */
    int outputHopCount = -1;
    int maxInputHopCount = 0;
    bool inputHopCountKnown = false;
    bool compiled = false;
    bool readyForAssignment = false;
    bool outputBuffersReleased = false;
    unsigned int linkLoopMark = 0;
    /** @} */

    int dspDeviceType = 0;                                  ///< DSP_TYPE, KavrelDSPType
    int numBands = 0;                                       ///< NUM_FRQ of DSP modules
    std::unique_ptr<XModulePreset> currentValues;           ///< preset id 1000
    XModulePresetSlots presets;                             ///< ids 0 to 199
    std::unique_ptr<XBaseObject> editingAttributes;         ///< EDIT_ATTR
    int generatedChannels = -1;                             ///< shape of the current values; -1 never generated
    int generatedAux = -1;
    int generatedParameters = -1;
    juce::Array<XModuleComponentListener*> moduleListeners; ///< not owned, no duplicates

    //==============================================================================
    static const juce::String C_moduleDSPTypeTag;       ///< " DSP_TYPE=\""
    static const juce::String C_spaceString;            ///< " "
    static const juce::String C_editAttributeTag;       ///< "EDIT_ATTR"
    static const juce::String C_definedParamSuffix;     ///< "_Param_xml"

    /** The one process-wide copy buffer, made empty with object id 9999999. */
    static XModuleParamCopyBuffer& C_globalModuleParamCopyBuffer();

    /** The pools of the compile in progress; null outside a compile. */
    static XUniqueAudioIOBufferID* C_audioIOBufferSequencePtr;
    static XUniqueLogicIOBufferID* C_logicIOBufferSequencePtr;

    /** Registers the module classes with the object factory: the compilable
        DSP modules, the physical IO cards and the Audio Weaver modules. */
    static void XregisterClasses();

protected:
    /** Tells every module listener, last first. */
    void xnotifyCurrentValueUpdated (unsigned int key, bool all);

    /** The shape current values are generated for: channels, aux, parameters. */
    void xcomputeShape (int& channels, int& aux, int& parameters) const;

    /** A new preset as the module owns them: id 230000, owner this, initialised. */
    std::unique_ptr<XModulePreset> xmakePreset();

    /** Writes the current values, the presets and the editing attributes. */
    bool xupdatePresetsXML (juce::OutputStream* stream, bool second, bool third);

    /** The highest hop count of the connected inputs (0 for a source) into
        highest, kept in maxInputHopCount; false while an input's source has
        not been reached or an input point is not an input. */
    bool xfindInputHopCount (int& highest);

private:
    bool xplacePreset (std::unique_ptr<XModulePreset> preset);

    JUCE_DECLARE_NON_COPYABLE (XCompilableComponent)
};

//==============================================================================
/**
    Installs the IO-buffer pools of the compile that runs as the current pools
    of every module for as long as it lives, and clears them on every way out.
    One compile at a time: installing while another scope lives is a bug.

    @code
    XUniquePelmorAudioIOBufferID audio;
    XUniquePelmorLogicIOBufferID logic;
    XCompilePoolScope pools (audio, logic);
    ...reset, walk, assign...
    @endcode
*/
class XCompilePoolScope
{
public:
    XCompilePoolScope (XUniqueAudioIOBufferID& audio, XUniqueLogicIOBufferID& logic);
    ~XCompilePoolScope();

private:
    JUCE_DECLARE_NON_COPYABLE (XCompilePoolScope)
};
