// Components whose points are derived, as the project file holds them: modules
// (group counts, user counts) and card-based devices (slot and option card
// names, option-card counts, the custom master card's element), read over
// points and links of the file, rebuilt, saved and read back until the text
// settles, edited as the property sheet edits them, cloned, and let go.
//
// Input: an XML document; each child of its root is one component, read by
// its tag: "MODULE" (DEF_ID 710 to 712 are modules; 712 counts user points)
// or "DEVICE" (DEF_ID 701500 has a custom master card, slots, a Dante choice
// and network cards; 701501 a fixed master and a Dante card by rate). The
// root's attribute RATE is the devices' sampling rate.

#include "XFuzzTarget.h"

#include <model/cards/XCardConnectivityComponent.h>
#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XModuleConnectivityComponent.h>
#include <model/container/XUndoableContainer.h>
#include <model/system/XSystemIO.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <memory>

namespace
{
    // Of the group counts 4, 1, 3 and 2 that derivedIOExercise sets, 710 flags 1, 2 and 4 for
    // inputs but only 1 and 3 for outputs, so flagged and unflagged counts are both tried. 711 has
    // 100 inputs in its group: three such groups would make 300, past the limit of 256 that
    // checkPoints holds.
    const char* const modules =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"710\" NAME=\"Repeater\"><IO G_0_T_0_IN=\"1\" G_0_T_0_OUT=\"1\" G_1_T_0_IN=\"2\" G_1_T_0_IN_0=\"L\""
        " G_2_T_1_OUT=\"1\" G_3_T_1_IN=\"1\" IN_1=\"TRUE\" IN_2=\"TRUE\" IN_4=\"TRUE\" OUT_1=\"TRUE\" OUT_3=\"TRUE\"/></DEFINITION>"
        "<DEFINITION ID=\"711\" NAME=\"Wide\"><IO G_1_T_0_IN=\"100\" IN_1=\"TRUE\" IN_3=\"TRUE\"/></DEFINITION>"
        "<DEFINITION ID=\"712\" NAME=\"User\"><IO/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // The device definitions refer to these boards by NAME, and derivedIOExercise picks slot cards
    // by DESC ("In", "Big", "Logic") and one Dante card by its ID, 600101. A change to any of
    // these must be made in both places, or the edits no longer reach a card. BIG200 is large on
    // purpose for the limit: two of them would ask for 400 inputs.
    const char* const derivedIOBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>"
        "<DEFINITION ID=\"600001\" NAME=\"MASTER_8\" IOFIX=\"TRUE\"><IO G_3_T_4_IN=\"8\" G_3_T_4_OUT=\"8\"/></DEFINITION>"
        "<DEFINITION ID=\"600002\" NAME=\"AIN4\" DESC=\"In\" CARD_MODULE_ID=\"65505\"><IO G_3_T_4_IN=\"4\" G_3_T_4_IN_0=\"L\"/></DEFINITION>"
        "<DEFINITION ID=\"600003\" NAME=\"LOG8\" DESC=\"Logic\" SUPPORT_RATE=\"1\"><IO G_3_T_5_IN=\"8\" G_3_T_5_OUT=\"8\"/></DEFINITION>"
        "<DEFINITION ID=\"600004\" NAME=\"BIG200\" DESC=\"Big\"><IO G_3_T_4_IN=\"200\"/></DEFINITION>"
        "<DEFINITION ID=\"600100\" NAME=\"DANTE_2_8\" DESC=\"D8\" MIN_NUM_OF_POINTS=\"2\" NUM_OF_POINTS=\"8\">"
        "<IO G_3_T_2_IN=\"8\" G_3_T_2_OUT=\"8\"/></DEFINITION>"
        "<DEFINITION ID=\"600101\" NAME=\"DANTE_64\" DESC=\"D64\" SUPPORT_RATE=\"0\" NUM_OF_POINTS=\"64\">"
        "<IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"
        "<DEFINITION ID=\"600102\" NAME=\"NETLOG\" MIN_NUM_OF_POINTS=\"1\" NUM_OF_POINTS=\"4\"><IO G_3_T_3_IN=\"4\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // Lists such as SLOT_TYPE are board names separated by blanks. 701501 names no slots and no
    // network logic card, yet gets the same edits as 701500, so the paths for a device without
    // them run too.
    const char* const derivedIODevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701500\" NAME=\"DEV_SLOTS\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" IOCARD_CONFIGURABLE=\"TRUE\""
        " IOCARD_MAX=\"3\" SLOT_TYPE=\"AIN4 LOG8 BIG200\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_2_8 DANTE_64\""
        " NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"NETLOG\" MAX_ANALOG_IN=\"8\"/>"
        "<DEFINITION ID=\"701501\" NAME=\"DEV_FIXED\" MASTER_IO_CARD=\"MASTER_8\" DANTE_DEFAULT_TYPE=\"DANTE_64 DANTE_2_8\"/>"
        "</LIBRARY></KAVREL>";

    class DerivedIOFuzzModule : public XModuleConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XModuleConnectivityComponent::XobjectInitialize();
            // Depends on objectID, which makeComponent therefore sets before it calls
            // XobjectInitialize.
            userDefinedIO = objectID == 712;
            xsetAllowedTags (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                             XIO::C_numDSPAllowedIO);
        }
    };

    class FuzzDevice : public XCardConnectivityComponent
    {
    public:
        explicit FuzzDevice (int r) : rate (r) {}

        void XobjectInitialize() override
        {
            XCardConnectivityComponent::XobjectInitialize();
            xsetAllowedTags (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO,
                             XIO::C_DeviceAllowedInputOutputIO, XIO::C_numDeviceAllowedIO);
        }

        // The number from the document is cast as it stands, so the base class can be given a rate
        // that no enumerator names.
        KavrelDSPSamplingRate XgetComponentSamplingRate() override   { return (KavrelDSPSamplingRate) rate; }

        const int rate;
    };

    class DerivedIOFuzzSchematic : public XUndoableContainer
    {
    };

    /** The libraries hold the fixture definitions for the scope. */
    struct DerivedIODefinitions
    {
        DerivedIODefinitions()
        {
            // The libraries belong to a singleton and outlive this object, so whatever was loaded
            // earlier in the process is dropped before the fixtures go in.
            XDefinitionLibraryManager::XcleanupLibraries();
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            XfuzzCheck (manager.dspLibrary.XloadLibraryText (modules), "the module definitions do not load");
            XfuzzCheck (manager.ioBoardLibrary.XloadLibraryText (derivedIOBoards), "the board definitions do not load");
            XfuzzCheck (manager.pelmorDeviceLibrary.XloadLibraryText (derivedIODevices), "the device definitions do not load");
        }

        ~DerivedIODefinitions()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };

    // Returns null for a tag other than the two, compared with case. The DEF_ID is not checked
    // here: an id without a fixture definition still gives a component, and its XloadXML decides
    // whether it is kept.
    std::unique_ptr<XConnectivityComponent> makeComponent (const juce::String& tag, KavrelObjectID kind, int rate)
    {
        std::unique_ptr<XConnectivityComponent> component;

        if (tag == "MODULE")
            component = std::make_unique<DerivedIOFuzzModule>();
        else if (tag == "DEVICE")
            component = std::make_unique<FuzzDevice> (rate);
        else
            return nullptr;

        component->objectID = kind;
        component->XobjectInitialize();
        return component;
    }

    // The inverse of makeComponent, used to save and to clone. "MODULE" stands for whatever is not
    // a FuzzDevice, which holds while makeComponent builds just two classes; a third kind needs a
    // branch in both.
    juce::String tagOf (XBaseObject& component)
    {
        return dynamic_cast<FuzzDevice*> (&component) != nullptr ? "DEVICE" : "MODULE";
    }

    /** Lists within 256 points, without empty entries; numbered by position
        once rebuilt. A rebuild that is refused keeps the points as the file
        gave them, numbers included. */
    void checkPoints (XConnectivityComponent& component)
    {
        // This changes the component: its points are built anew before they are checked, so a
        // caller must expect the lists to be replaced.
        const bool rebuilt = component.XreConstructIOPointsFromDefinition();

        XfuzzCheck (component.inputPoints.size() <= XConnectivityComponent::C_maxPointsPerList
                        && component.outputPoints.size() <= XConnectivityComponent::C_maxPointsPerList,
                    "a derived list holds more than 256 points");

        // Each list is numbered on its own from 0: with four inputs and two outputs, the inputs
        // are 0 to 3 and the outputs 0 and 1.
        for (auto* list : { &component.inputPoints, &component.outputPoints })
        {
            for (int i = 0; i < list->size(); ++i)
            {
                auto* point = list->getUnchecked (i);
                XfuzzCheck (point != nullptr, "a derived list holds an empty entry");
                XfuzzCheck (! rebuilt || point->ioPointNum == i, "a derived point is not numbered by its position");
                XfuzzCheck (point->owner == &component, "a derived point belongs to another component");
            }
        }
    }

    // Fills an empty schematic from the children of the root. Elements with an unknown tag, and
    // components whose XloadXML fails, are left out, so the schematic may end up empty.
    void derivedIOLoad (DerivedIOFuzzSchematic& schematic, const juce::XmlElement& root, int rate)
    {
        schematic.loading = true;

        for (auto* element : root.getChildIterator())
        {
            auto component = makeComponent (element->getTagName(),
                                             (KavrelObjectID) element->getIntAttribute ("DEF_ID", 0), rate);

            if (component == nullptr)
                continue;

            // Set before XloadXML so that the component knows its container while it reads. The
            // unique_ptr still owns it, and frees it if the read fails.
            component->owner = &schematic;

            if (component->XloadXML (element))
            {
                checkPoints (*component);
                // Ownership passes to the schematic here, which is why the points are checked
                // first: after release() the pointer is null.
                schematic.XaddChild (component.release());
            }
        }

        // Runs once all the children are in, since a link may lead to a component that comes later
        // in the document.
        schematic.XreConnectChildComponentLinks();
        schematic.loading = false;
    }

    // Each schematic gets a name set of its own, so the copies read back do not share names with
    // the first schematic, which is still alive then.
    std::unique_ptr<DerivedIOFuzzSchematic> derivedIOMakeSchematic()
    {
        auto schematic = std::make_unique<DerivedIOFuzzSchematic>();
        schematic->XobjectInitialize();
        schematic->XsetUniqueNameSet (std::make_unique<XUniqueName>());
        return schematic;
    }

    juce::String derivedIOSave (DerivedIOFuzzSchematic& schematic)
    {
        juce::MemoryOutputStream out;
        out << "<SCHEMATIC>";

        for (auto* child : schematic.children)
        {
            const auto tag = tagOf (*child);
            // The tag is left open: XupdateXML adds the attributes and closes it, and the end tag
            // follows below.
            out << "\n<" << tag;
            XfuzzCheck (child->XupdateXML (&out, true, false, false), "writing a component to memory failed");
            out << "\n</" << tag << ">";
        }

        out << "\n</SCHEMATIC>";
        XfuzzCheckReadsBack (out, "a saved schematic does not read back as XML");
        return out.toUTF8();
    }

    // Loads the text into a fresh schematic and saves that. The saved root carries no RATE
    // attribute, so the rate has to be handed along, or the devices would be read back at another
    // rate.
    juce::String derivedIOSavedAgain (const juce::String& text, int rate)
    {
        const auto root = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (root != nullptr, "a saved schematic does not parse");
        auto schematic = derivedIOMakeSchematic();
        derivedIOLoad (*schematic, *root, rate);
        const auto saved = derivedIOSave (*schematic);
        // The schematic is destroyed on return, with its children still in it; the flag is raised
        // for that, as in the target's own teardown.
        schematic->loading = true;
        return saved;
    }

    /** What the property sheet and the device classes do to a component. */
    void derivedIOExercise (XConnectivityComponent& component, int rate)
    {
        if (auto* module = dynamic_cast<DerivedIOFuzzModule*> (&component))
        {
            // The order makes the lists shrink, grow and shrink again, instead of only growing.
            for (int groups : { 4, 1, 3, 2 })
            {
                juce::var value (groups);
                module->XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, value);
                module->XupdatePropertyAttributes (KPROP_NUM_OF_OUTPUT, value);
                checkPoints (*module);
            }
        }
        else if (auto* device = dynamic_cast<FuzzDevice*> (&component))
        {
            for (const char* choice : { "In", "Big", "Logic", "None" })
            {
                juce::var value (choice);
                juce::String text (choice), message;
                // The answer is not used: the change below is made even when it is refused. Index
                // 1 counts from 0 and so means the same slot as KPROP_CARD_SLOT_2.
                device->XvalidateCardSlotChange (1, text, message);
                device->XupdatePropertyAttributes (KPROP_CARD_SLOT_2, value);
                checkPoints (*device);
            }

            // The value 3 lies within the ranges of DANTE_2_8 (2 to 8) and NETLOG (1 to 4).
            for (auto id : { KPROP_INPUT_AUDIO, KPROP_OUTPUT_LOGIC, KPROP_ETHERNET, KPROP_NUM_OF_DANTE, KPROP_NUM_OF_NETWORK_LOGIC })
            {
                juce::var value (3);
                device->XupdatePropertyAttributes (id, value);
                checkPoints (*device);
            }

            device->XupdateDanteSlotFromCardID (600101);
            // Asks for a rate other than the device's own: for rate 0 it passes 1, while
            // XgetComponentSamplingRate goes on returning 0.
            device->XremoveReplaceInvalidIOCardConfig ((KavrelDSPSamplingRate) ((rate + 1) % 4));
            checkPoints (*device);
        }

        auto copy = makeComponent (tagOf (component), component.objectID, rate);
        component.XobjectClone (copy.get(), true);
        checkPoints (*copy);
        // The copy never joins the schematic and is freed at the end of this function, so its
        // links are undone first.
        copy->XdisconnectComponent();
    }
}

KAVREL_FUZZ_TARGET (DerivedIO)
{
    XFuzzScope scope;
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XSystemIO::XregisterClasses();
    XDeviceIOCard::XregisterClasses();
    // Declared before the schematic and so destroyed after it: the definitions stay loaded as long
    // as a component exists, also on the early return.
    DerivedIODefinitions definitions;

    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    // A missing RATE reads as 0.
    const int rate = root->getIntAttribute ("RATE");
    auto schematic = derivedIOMakeSchematic();
    derivedIOLoad (*schematic, *root, rate);

    // Once saved and read, a component must come back the same.
    const auto second = derivedIOSavedAgain (derivedIOSave (*schematic), rate);
    // The second and third saves are compared, not the first and second, because the first load
    // may still normalise what the document gave.
    XfuzzCheck (derivedIOSavedAgain (second, rate) == second, "a saved component saves differently after loading");

    // Edits come after the round trip, which has to see the components as loaded. The cast holds
    // because derivedIOLoad adds nothing but what makeComponent returns.
    for (auto* child : schematic->children)
        derivedIOExercise (*dynamic_cast<XConnectivityComponent*> (child), rate);

    schematic->loading = true;

    // Takes the components out one by one, from the last. Each is disconnected while the others
    // still exist, then leaves the list and the id map, and is deleted last because its
    // componentID is needed for the map. The list does not free its entries, so the delete here is
    // the only one.
    while (! schematic->children.isEmpty())
    {
        auto* child = schematic->children.getLast();
        dynamic_cast<XComponent*> (child)->XdisconnectComponent();
        schematic->children.removeLast();
        schematic->componentIDMap.erase (child->componentID);
        delete child;
    }

    return 0;
}
