#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class XDSPCompilableComponent;
class XSchematicContainer;

//==============================================================================
/**
    The schematic's own part of its SCHEMATIC element and the schematic file
    "Schematic.xml": the schematic's attributes after the document's, its
    system modules inside their tags (CPU_COMP, HW_COMP, SYS_COMP,
    SYS_COMP_CORE2) with their links, and the element read from a file, an
    embedded resource or bytes received from a device, or written to a file
    through a temporary one.

    Owned by the schematic, which reads and writes the document's part and
    its children itself; it may call the schematic's own XML methods, the
    component XML helpers, the XML reader and the file replacement.

    Message thread only.
*/
class XSchematicXML
{
public:
    explicit XSchematicXML (XSchematicContainer& schematic);

    //==============================================================================
    /** DSP_TYPE (0), NUM_DSP_CORE (1), SAMPLING_RATE (0), up to two numbers
        of MIPS and Memory1 to Memory7 (missing numbers keep their value),
        Phatom (-1) and the two IO buffer counts (0). False, logged, when
        NUM_DSP_CORE or an IO buffer count lies outside the unsigned 32-bit
        range. */
    bool XreadAttributes (juce::XmlElement* element);

    /** DSP_TYPE, NUM_DSP_CORE, SAMPLING_RATE, the figures of the first two
        cores, the IO buffer counts, Phatom (when computed), MODEL and
        FILE_HASH. False at the first failed write. */
    bool XwriteAttributes (juce::OutputStream* stream);

    /** The system modules from their tags of element (made by the factory
        when missing), then the links that end at or start from them. False,
        logged, when a module fails; the modules read before stay. */
    bool XreadSystemModules (juce::XmlElement& element);

    /** Each system module present inside its tag: CPU, hardware, system,
        second core. False at the first failed write. */
    bool XwriteSystemModules (juce::OutputStream* stream, bool full, bool second, bool third);

    //==============================================================================
    /** See XSchematicContainer::XloadContainerXMLFromResource. */
    bool XloadFromResource (const char* resourceName);

    /** See XSchematicContainer::XloadContainerXMLFromDataBuffer. */
    bool XloadFromDataBuffer (unsigned char* data, unsigned int size);

    /** See XSchematicContainer::XloadSchematicXML. */
    bool XloadFile (const juce::File& file);

    /** See XSchematicContainer::XsaveSchematicXML. */
    bool XsaveFile (const juce::File& target, bool full, bool ownerOnly);

    //==============================================================================
    /** The names the schematic's part of the element uses. */
    static constexpr int C_numMemoryKinds = 7;          ///< the schematic's, one Memory attribute each

    static const juce::String C_cpuModuleTag;           ///< "CPU_COMP"
    static const juce::String C_hardwareModuleTag;      ///< "HW_COMP"
    static const juce::String C_systemModuleTag;        ///< "SYS_COMP"
    static const juce::String C_secondCoreModuleTag;    ///< "SYS_COMP_CORE2"
    static const juce::String C_dspTypeTag;             ///< " DSP_TYPE=\""
    static const juce::String C_numCoresTag;            ///< " NUM_DSP_CORE=\""
    static const juce::String C_samplingRateTag;        ///< " SAMPLING_RATE=\""
    static const juce::String C_mipsTag;                ///< " MIPS=\""
    static const juce::String C_memoryTag[C_numMemoryKinds];    ///< " Memory1=\"" to " Memory7=\""
    static const juce::String C_audioIOBufferTag;       ///< " AUDIO_IO_BUFFER=\""
    static const juce::String C_logicIOBufferTag;       ///< " LOGIC_IO_BUFFER=\""
    static const juce::String C_phantomTag;             ///< " Phatom=\""
    static const juce::String C_modelTag;               ///< " MODEL=\""
    static const juce::String C_fileHashTag;            ///< " FILE_HASH=\""
    static const juce::String C_modelName;              ///< "Generic"
    static const juce::String C_fileHashPlaceholder;    ///< 32 blanks

private:
    /** Reads the SCHEMATIC element of a parsed schematic file; source and
        what name the caller in the logs. */
    bool xloadParsedSchematic (std::unique_ptr<juce::XmlElement> root, const juce::String& error,
                               const juce::String& parseFailure, const juce::String& notFound);

    /** The slot of the system module a tag names (any letter case), or null. */
    std::unique_ptr<XDSPCompilableComponent>* xsystemModuleSlot (const juce::String& tag);

    /** The system module slots in the order they are written: CPU, hardware,
        system, second core. */
    std::unique_ptr<XDSPCompilableComponent>* xsystemModuleSlotAt (int index);

    XSchematicContainer& schematic;

    JUCE_DECLARE_NON_COPYABLE (XSchematicXML)
};
