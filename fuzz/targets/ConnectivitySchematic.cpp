// The wiring of a schematic as the project file holds it: components with IO
// points (current and older form), the links stored in them, reconnection in
// the container, saving and reading back until the text settles, label edits
// along the links, the drawing and bill of materials, and letting every
// component go with and without undo keeping its links.
//
// Input: an XML document; each child of its root is one component, read by
// its tag: "DSP" (DSP element names), "CTL" (control-logic names) or "SYSTEM"
// (system-port names). A component builds two audio inputs, an in-out point
// and two outputs for the older "IN"/"OUT" form. The root's attribute UNDO set
// to "TRUE" keeps removed links in the undo buffer.

#include "XFuzzTarget.h"

#include <model/compilable/XCompilableIO.h>
#include <model/component/XBOMData.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/container/XUndoableContainer.h>
#include <model/system/XSystemIO.h>
#include <export/XDxfDocWriter.h>

#include <memory>

namespace
{
    class FuzzComponent : public XConnectivityComponent
    {
    public:
        explicit FuzzComponent (const juce::String& t) : tag (t) {}

        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();

            if (tag == "CTL")
                xsetAllowedTags (XIO::C_CTLAllowedInputIO, XIO::C_CTLAllowedOutputIO, XIO::C_CTLAllowedInputOutputIO,
                                 XIO::C_numCTLAllowedIO);
            else if (tag == "SYSTEM")
                xsetAllowedTags (XIO::C_SystemAllowedInputIO, XIO::C_SystemAllowedOutputIO,
                                 XIO::C_SystemAllowedInputOutputIO, XIO::C_numSystemAllowedIO);
            else
                xsetAllowedTags (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                                 XIO::C_numDSPAllowedIO);
        }

        /** Two inputs, an in-out point and two outputs, kept where they stand. */
        bool XreConstructIOPointsFromDefinition() override
        {
            const int directions[] = { XIO_INPUT, XIO_INPUT, XIO_INOUT, XIO_OUTPUT, XIO_OUTPUT };
            int slots[2] = { 0, 0 };

            for (const int direction : directions)
            {
                const bool input = direction != XIO_OUTPUT;
                auto& list = input ? inputPoints : outputPoints;
                auto& slot = slots[input ? 0 : 1];
                auto* existing = slot < (input ? numInPoints : numOutPoints) ? XgetPointAt (list, slot) : nullptr;

                if (existing != nullptr && existing->ioInOut == direction)
                {
                    ++slot;
                    continue;
                }

                if (existing != nullptr)
                {
                    existing->XdisconnectComponent();
                    delete existing;
                }

                auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, this, nullptr));
                XfuzzCheck (point != nullptr, "the factory gives no audio point");
                point->ioInOut = direction;
                point->XsetPointIndex (slot);

                if (slot < list.size())
                    list.set (slot, point);
                else
                    list.add (point);

                ++slot;
            }

            for (int l = 0; l < 2; ++l)
            {
                auto& list = l == 0 ? inputPoints : outputPoints;

                for (int i = list.size(); --i >= slots[l];)
                {
                    if (auto* point = list.getUnchecked (i))
                    {
                        point->XdisconnectComponent();
                        delete point;
                    }

                    list.remove (i);
                }
            }

            numInPoints = slots[0];
            numOutPoints = slots[1];
            chOffsetDone = true;
            return true;
        }

        const juce::String tag;
    };

    class ConnectivitySchematicFuzzSchematic : public XUndoableContainer
    {
    };

    std::unique_ptr<ConnectivitySchematicFuzzSchematic> connectivitySchematicMakeSchematic()
    {
        auto schematic = std::make_unique<ConnectivitySchematicFuzzSchematic>();
        schematic->XobjectInitialize();
        schematic->XsetUniqueNameSet (std::make_unique<XUniqueName>());
        return schematic;
    }

    /** Reads every component of root into schematic, then reconnects. */
    void connectivitySchematicLoad (ConnectivitySchematicFuzzSchematic& schematic, const juce::XmlElement& root)
    {
        schematic.loading = true;

        for (auto* element : root.getChildIterator())
        {
            const auto tag = element->getTagName();

            if (tag != "DSP" && tag != "CTL" && tag != "SYSTEM")
                continue;

            auto component = std::make_unique<FuzzComponent> (tag);
            component->objectID = (KavrelObjectID) element->getIntAttribute ("DEF_ID", 700);
            component->owner = &schematic;
            component->XobjectInitialize();

            if (component->XloadXML (element))
                schematic.XaddChild (component.release());
        }

        schematic.XreConnectChildComponentLinks();
        schematic.loading = false;
    }

    juce::String connectivitySchematicSave (ConnectivitySchematicFuzzSchematic& schematic)
    {
        juce::MemoryOutputStream out;
        out << "<SCHEMATIC>";

        for (auto* child : schematic.children)
        {
            auto* component = dynamic_cast<FuzzComponent*> (child);
            out << "\n<" << component->tag;
            XfuzzCheck (component->XupdateXML (&out, true, false, false), "writing a component to memory failed");
            out << "\n</" << component->tag << ">";
        }

        out << "\n</SCHEMATIC>";
        XfuzzCheckReadsBack (out, "a saved schematic does not read back as XML");
        return out.toUTF8();
    }

    juce::String connectivitySchematicSavedAgain (const juce::String& text)
    {
        const auto root = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (root != nullptr, "a saved schematic does not parse");

        auto schematic = connectivitySchematicMakeSchematic();
        connectivitySchematicLoad (*schematic, *root);
        return connectivitySchematicSave (*schematic);
    }

    /** Every link that ends at a point is listed by the point that owns it,
        and every owned link names its owner. Reading a deleted link here is
        what the sanitizer reports. */
    void checkWiring (ConnectivitySchematicFuzzSchematic& schematic)
    {
        for (auto* child : schematic.children)
        {
            auto* component = dynamic_cast<XConnectivityComponent*> (child);

            for (auto* list : { &component->inputPoints, &component->outputPoints })
            {
                for (auto* point : *list)
                {
                    juce::Array<XComponent*> ending (point->ioInOutDestLinks);

                    if (point->ioInputLink != nullptr)
                        ending.add (point->ioInputLink);

                    for (auto* link : ending)
                    {
                        auto* source = dynamic_cast<XIO*> (link->owner);
                        XfuzzCheck (source != nullptr && (source->ioOutputLinks.contains (link)
                                                          || source->ioInOutSourceLinks.contains (link)),
                                    "a point holds a link its source does not list");
                    }

                    for (auto* owned : { &point->ioOutputLinks, &point->ioInOutSourceLinks })
                        for (auto* link : *owned)
                            XfuzzCheck (link->owner == point, "a point lists a link it does not own");
                }
            }
        }
    }

    /** Edits, draws and lists the schematic as a user would. */
    void connectivitySchematicExercise (ConnectivitySchematicFuzzSchematic& schematic)
    {
        for (auto* child : schematic.children)
        {
            auto* component = dynamic_cast<XConnectivityComponent*> (child);

            if (auto* output = XConnectivityComponent::XgetPointAt (component->outputPoints, 0))
            {
                juce::var label ("Fuzz");
                output->XupdatePropertyAttributes (KPROP_IO_POINT_PROPAGATE_LABEL, label);

                if (auto* link = dynamic_cast<XLink*> (output->ioOutputLinks.getFirst()))
                {
                    juce::var both ("Both");
                    link->XupdatePropertyAttributes (KPROP_PROPAGATE_LABEL, both);
                    juce::String name ("Tag");
                    link->XcheckLinkTagName (name);
                }
            }
        }

        juce::MemoryOutputStream drawing;
        juce::Point<int> origin (0, 1000), extent (0, 1000);
        unsigned int handle = 50;
        schematic.XprintContainerDXF (&drawing, &origin, &extent, handle);
        XDxfDocWriter::C_SingletonDXF.originX = 0;
        XDxfDocWriter::C_SingletonDXF.originY = 0;

        juce::Array<XBOMData*> rows;
        int items = 0, subs = 0;

        for (auto* child : schematic.children)
        {
            auto row = std::make_unique<XBOMData>();
            bool added = false;
            dynamic_cast<XConnectivityComponent*> (child)->XfillBOMList (row.get(), true, added, rows, true, items, subs);

            if (added)
                row.release();
        }

        for (auto* row : rows)
            delete row;
    }
}

KAVREL_FUZZ_TARGET (ConnectivitySchematic)
{
    XFuzzScope scope;
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XSystemIO::XregisterClasses();

    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    auto schematic = connectivitySchematicMakeSchematic();
    connectivitySchematicLoad (*schematic, *root);
    checkWiring (*schematic);

    // A file may hold what no save writes (plain points, links under the
    // wrong point); once saved and read it must come back the same.
    const auto first = connectivitySchematicSave (*schematic);
    const auto second = connectivitySchematicSavedAgain (first);
    XfuzzCheck (connectivitySchematicSavedAgain (second) == second, "a saved schematic saves differently after loading");

    connectivitySchematicExercise (*schematic);
    checkWiring (*schematic);

    // Components leave as the editor deletes them: disconnected, then kept by
    // undo or deleted; with undo the links they let go stay in the buffer.
    schematic->loading = ! root->getBoolAttribute ("UNDO");

    while (! schematic->children.isEmpty())
    {
        auto* child = schematic->children.getLast();
        dynamic_cast<XComponent*> (child)->XdisconnectComponent();
        schematic->children.removeLast();
        schematic->componentIDMap.erase (child->componentID);

        if (schematic->loading)
            delete child;
        else
            schematic->XpushUndoBuffer (XUNDO_DELETE, child);

        checkWiring (*schematic);
    }

    return 0;
}
