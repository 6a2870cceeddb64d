/*
 * Builds fixture components from lists of points, places them in containers, and writes, reads
 * back and inspects the result for the connectivity tests. A fixture gets its kind first, then its
 * tag tables, then its points, and only a finished one is handed to a container. Saving writes
 * each fixture child as one element; loading reads such elements into new fixtures and reconnects
 * links after the last one is in place. An XConnectivityScope has to be alive first, because
 * points come from the object factory whose classes it registers.
 */
#include "XConnectivityTestSupport.h"

#include <base/settings/XXMLUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>

const juce::String XFixtureComponent::C_elementName ("FIXTURE");

//==============================================================================
void XFixtureComponent::XobjectInitialize()
{
    XConnectivityComponent::XobjectInitialize();

    // The tables are set after the base class has initialized, so the choice made here is the one
    // that stands.
    if (family == XFixtureFamily::dsp)
        xsetAllowedTags (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                         XIO::C_numDSPAllowedIO);
    else
        xsetAllowedTags (XIO::C_SystemAllowedInputIO, XIO::C_SystemAllowedOutputIO,
                         XIO::C_SystemAllowedInputOutputIO, XIO::C_numSystemAllowedIO);
}

// Walks the wanted points with one slot counter per list, where an in-out point counts as an
// input. The points of XtwoByTwo fill input slots 0, 1 and 2 ("In 1", "In 2", "Bus") and output
// slots 0 and 1, which leaves the counts at 3 and 2. False means the factory made no point of the
// wanted kind.
bool XFixtureComponent::XreConstructIOPointsFromDefinition()
{
    ++rebuilds;
    int slots[2] = { 0, 0 };
    const int oldCounts[2] = { numInPoints, numOutPoints };

    for (const auto& wanted : fixture)
    {
        const bool input = wanted.direction != XIO_OUTPUT;
        auto& list = input ? inputPoints : outputPoints;
        int& s = slots[input ? 0 : 1];
        auto* existing = s < oldCounts[input ? 0 : 1] ? XgetPointAt (list, s) : nullptr;

        // A matching point stays the same object, so links that refer to it remain valid; only its
        // base label is renewed.
        if (existing != nullptr && existing->objectID == wanted.kind && existing->ioInOut == wanted.direction)
        {
            existing->ioBaseLabel = wanted.baseLabel;
            ++s;
            continue;
        }

        if (existing != nullptr)
        {
            // Links are let go before the delete, since their other ends would otherwise still
            // lead to a point that is gone.
            existing->XdisconnectComponent();
            delete existing;
        }

        auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (wanted.kind, this, nullptr));

        if (point == nullptr)
            return false;

        point->ioInOut = wanted.direction;
        point->ioBaseLabel = wanted.baseLabel;
        point->XsetPointIndex (s);
        point->ioGroupType = wanted.groupType;
        point->ioGroupIndex = wanted.groupIndex;
        point->XupdateParentContainer (containerComponent);

        if (s < list.size())
            list.set (s, point);
        else
            list.add (point);

        ++s;
    }

    for (int l = 0; l < 2; ++l)
    {
        auto& list = l == 0 ? inputPoints : outputPoints;

        // Removes what is left over from a longer earlier list, from the end so that the remaining
        // indices hold. Going from three inputs to one removes index 2, then 1.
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

bool XFixtureComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source,
                                                                     XComponent* requester, juce::String& newLabel,
                                                                     juce::String& message)
{
    // Noted before the refusal is tested, so a refused request is on record too.
    requests.add ("check " + newLabel);

    // An empty refusedLabel refuses nothing, not even an empty new label. A refusal returns here,
    // so the base class does not get to pass the request on.
    if (refusedLabel.isNotEmpty() && newLabel == refusedLabel)
    {
        message = refusal;
        return false;
    }

    return XConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (propagate, source, requester,
                                                                               newLabel, message);
}

bool XFixtureComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                                XComponent* requester,
                                                                                juce::String& newLabel)
{
    requests.add ("post " + newLabel);
    return XConnectivityComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, source, requester,
                                                                                          newLabel);
}

bool XFixtureComponent::XsaveElement (juce::OutputStream& stream)
{
    // The start tag is left open here, so XupdateXML has to write the attributes and close it. The
    // chain stops at the first write that fails.
    return XXMLUtility::XappendText (&stream, "\n<" + C_elementName)
        && XupdateXML (&stream, true, false, false)
        && XXMLUtility::XappendText (&stream, "\n</" + C_elementName + ">");
}

//==============================================================================
XConnectivityScope::XConnectivityScope()
{
    XDefinitionLibraryManager::XcleanupLibraries();
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XSystemIO::XregisterClasses();

    // The two ids must stay equal to XFIXTURE_PASSING and XFIXTURE_STOPPING, which the fixtures
    // take as their kind.
    EXPECT_TRUE (XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"700\" NAME=\"Passing\" DESC=\"Passes labels on\"><IO/></DEFINITION>"
        "<DEFINITION ID=\"701\" NAME=\"Stopping\" DESC=\"Keeps labels\"><IO SUPPORT_PROPAGATE=\"FALSE\"/></DEFINITION>"
        "</LIBRARY></KAVREL>"));
}

XConnectivityScope::~XConnectivityScope()
{
    XDefinitionLibraryManager::XcleanupLibraries();
}

//==============================================================================
std::unique_ptr<XFixtureComponent> XmakeFixture (std::vector<XFixturePoint> points, KavrelObjectID kind,
                                                 XFixtureFamily family)
{
    auto component = std::make_unique<XFixtureComponent> (std::move (points), family);
    component->objectID = kind;
    component->XobjectInitialize();
    component->XreConstructIOPointsFromDefinition();
    return component;
}

XFixtureComponent& XaddFixture (XBaseContainer& container, unsigned short id, std::vector<XFixturePoint> points,
                                KavrelObjectID kind)
{
    auto component = XmakeFixture (std::move (points), kind);
    component->componentID = id;
    component->XsetName ("C" + juce::String (id));
    // The reference is taken before release(), which leaves the pointer empty.
    auto& added = *component;
    container.XaddChild (component.release());
    return added;
}

juce::String XsaveSchematic (XBaseContainer& container)
{
    XRecordingOutputStream out;

    for (auto* child : container.children)
    {
        if (auto* fixture = dynamic_cast<XFixtureComponent*> (child))
        {
            EXPECT_TRUE (fixture->XsaveElement (out));
        }
    }

    return out.text();
}

// Also false for text that does not parse or when reconnecting fails. Components added before a
// failure stay in the container.
bool XloadSchematic (XBaseContainer& container, const juce::String& text, std::vector<XFixturePoint> points)
{
    auto root = juce::parseXML ("<SCHEMATIC>" + text + "</SCHEMATIC>");

    if (root == nullptr)
        return false;

    // As the container's own loader does, nothing read is an edit to undo.
    auto* undoable = dynamic_cast<XUndoableContainer*> (&container);
    const bool wasLoading = undoable != nullptr && undoable->loading;

    if (undoable != nullptr)
        undoable->loading = true;

    // Puts the earlier flag back on each way out, the early returns included.
    const juce::ScopeGuard restore { [&] { if (undoable != nullptr) undoable->loading = wasLoading; } };

    for (auto* element : root->getChildIterator())
    {
        auto component = std::make_unique<XFixtureComponent> (points);
        component->objectID = (KavrelObjectID) element->getIntAttribute ("DEF_ID");
        // The container receives the component only once it has been read, so the owner is set by
        // hand before that.
        component->owner = dynamic_cast<XBaseObject*> (&container);
        component->XobjectInitialize();

        if (! component->XloadXML (element))
            return false;

        container.XaddChild (component.release());
    }

    // Reconnecting waits for the whole document, because a link may name a component that is read
    // after it.
    return container.XreConnectChildComponentLinks();
}

juce::String XwrittenBy (XBaseObject& object)
{
    XRecordingOutputStream out;
    EXPECT_TRUE (object.XupdateXML (&out, true, false, false));
    return out.text();
}

std::unique_ptr<juce::XmlElement> XparseElement (const juce::String& text)
{
    auto element = juce::parseXML (text);
    // The expectation only marks the test as failed; a null element is still returned to the
    // caller.
    EXPECT_NE (element, nullptr) << text;
    return element;
}

XLink& XoutputLink (XFixtureComponent& component, int o, int n)
{
    // The link must exist and be an XLink, as the result is dereferenced without a test.
    return *dynamic_cast<XLink*> (component.out (o).ioOutputLinks[n]);
}

int XcountUndo (const XUndoableContainer& container, KavrelUndoActionType action)
{
    int count = 0;

    for (const auto* record : container.XgetUndoRecords())
        if (record != nullptr && record->action == action)
            ++count;

    return count;
}

std::unique_ptr<XBaseObject> XtakeChild (XBaseContainer& container, XBaseObject* child)
{
    container.children.removeFirstMatchingValue (child);
    // The map entry is found by the child's current id, so the id must not have changed since the
    // child was added. Ownership passes to the caller.
    container.componentIDMap.erase (child->componentID);
    return std::unique_ptr<XBaseObject> (child);
}

std::vector<XFixturePoint> XtwoByTwo()
{
    return { { 280000, XIO_INPUT, "In 1" }, { 280000, XIO_INPUT, "In 2" }, { 280000, XIO_INOUT, "Bus" },
             { 280000, XIO_OUTPUT, "Out 1" }, { 280000, XIO_OUTPUT, "Out 2" } };
}
