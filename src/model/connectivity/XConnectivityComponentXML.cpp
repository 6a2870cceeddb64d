// Reading the points of a connectivity component from its element, in the
// current form (points named by kind and direction) and the older one ("IN"
// and "OUT" children over the points the component builds).

#include "XConnectivityComponent.h"

#include <model/component/XComponentXML.h>
#include <model/system/XSystemIO.h>
#include <base/core/XLogger.h>
#include <base/core/XObjectCast.h>

#include <memory>

namespace
{
    const juce::String loadContext ("XConnectivityComponent::XloadXML: ");

    bool isOldForm (const juce::XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (XConnectivityComponent::C_oldInputElementName)
                || child->getTagName().equalsIgnoreCase (XConnectivityComponent::C_oldOutputElementName))
                return true;

        return false;
    }

    /** Which list an element name puts its point in: 0 inputs, 1 outputs, -1 none. */
    int listOfTag (const juce::String& tag, const juce::String* inputs, const juce::String* inOuts,
                   const juce::String* outputs, int count)
    {
        for (int j = 0; j < count; ++j)
        {
            if ((inputs != nullptr && tag == inputs[j]) || (inOuts != nullptr && tag == inOuts[j]))
                return 0;

            if (outputs != nullptr && tag == outputs[j])
                return 1;
        }

        return -1;
    }

    const char* listName (bool inputList)    { return inputList ? "input" : "output"; }
}

//==============================================================================
bool XConnectivityComponent::xacceptPoint (const XIO* point, bool inputList, const juce::String& tag)
{
    // Links are found by the list their point stands in and joined by the
    // point's direction: a point of the other direction, or of a kind no class
    // draws, would take links it cannot hold.
    const bool suits = point != nullptr
                    && (inputList ? (point->ioInOut == XIO_INPUT || point->ioInOut == XIO_INOUT)
                                  : point->ioInOut == XIO_OUTPUT);

    if (! suits)
    {
        XLogger::Xlog (XLOG_ERROR, loadContext + (point == nullptr ? "Object of " + tag + " is not an IO point"
                                                                   : "Point " + tag + " of direction " + juce::String (point->ioInOut)
                                                                         + " cannot stand in the " + listName (inputList) + " list"));
        return false;
    }

    if (! juce::isPositiveAndBelow (point->ioPointType, XIO::C_numIOTypes))
    {
        XLogger::Xlog (XLOG_ERROR, loadContext + "Point " + tag + " of unknown point type " + juce::String (point->ioPointType));
        return false;
    }

    return true;
}

bool XConnectivityComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, loadContext + "Null element");
        return false;
    }

    if (! XSizableComponent::XloadXML (element))
        return false;

    if (! (isOldForm (*element) ? xloadOldPoints (*element) : xloadCurrentPoints (*element)))
        return false;

    for (int i = 0; i < numOutPoints && i < outputPoints.size(); ++i)
        if (auto* point = outputPoints.getUnchecked (i))
            point->XremoveDuplicateOutputLinks();

    // A link is found again through the ids and index it stores; one stored
    // under another point would be looked for there, and the point holding it
    // would delete it while the other still listed it.
    for (auto* list : { &inputPoints, &outputPoints })
        for (int i = 0; i < list->size(); ++i)
            if (auto* point = list->getUnchecked (i))
                point->XremoveLinksStartingElsewhere (componentID, i);

    for (auto* list : { &inputPoints, &outputPoints })
    {
        const int count = list == &inputPoints ? numInPoints : numOutPoints;
        int danteIndex = 0;

        for (int i = 0; i < count && i < list->size() && list->getUnchecked (i) != nullptr; ++i)
            if (auto* dante = XobjectCast<XSystemNetworkAudioIO> (list->getUnchecked (i)))
                dante->danteIndex = danteIndex++;
    }

    if (! chOffsetDone)
        XreConstructIOPointsFromDefinition();

    return true;
}

bool XConnectivityComponent::xloadCurrentPoints (juce::XmlElement& element)
{
    xdeletePoints();
    numInPoints = 0;
    numOutPoints = 0;

    for (auto* child : element.getChildIterator())
    {
        const auto tag = child->getTagName();
        const int list = listOfTag (tag, allowedInputTags, allowedInOutTags, allowedOutputTags, numAllowedTags);

        if (list < 0)
            continue;

        // A child without an id is passed over as one with the none id is.
        const auto id = (KavrelObjectID) XComponentXML::XreadInt (child, XBaseObject::C_objectIDTag, XOBJECT_ID_NONE);

        if (id == XOBJECT_ID_NONE)
            continue;

        const bool inputList = list == 0;
        auto& points = inputList ? inputPoints : outputPoints;

        // Walks visit 256 points of a list; more could be neither saved nor
        // disconnected.
        if (points.size() >= C_maxPointsPerList)
        {
            XLogger::Xlog (XLOG_ERROR, loadContext + "More than " + juce::String (C_maxPointsPerList) + " "
                                           + listName (inputList) + " points");
            return false;
        }

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));

        if (object == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, loadContext + "Cannot create point " + tag + " of object ID " + juce::String (id));
            return false;
        }

        auto* point = XobjectCast<XIO> (object.get());

        if (point == nullptr)
            return xacceptPoint (nullptr, inputList, tag);

        const XComponentXML::Scope scope (*child);

        if (! point->XloadXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, loadContext + "Error loading point " + tag + " #" + juce::String (points.size()));
            return false;
        }

        if (! xacceptPoint (point, inputList, tag))
            return false;

        // A save writes the point under the name of its class and direction;
        // a point that has none, or one this component does not read into the
        // same list, would leave a file that no longer opens as it was.
        const auto savedTag = point->XgetSavedElementName();

        if (savedTag.isEmpty() || listOfTag (savedTag, allowedInputTags, allowedInOutTags, allowedOutputTags, numAllowedTags) != list)
        {
            XLogger::Xlog (XLOG_ERROR, loadContext + "Point " + tag + " of object ID " + juce::String (id)
                                           + (savedTag.isEmpty() ? juce::String (" has no element of its own")
                                                                 : " would be saved as " + savedTag));
            return false;
        }

        points.add (point);
        object.release();
        (inputList ? numInPoints : numOutPoints)++;
    }

    return true;
}

bool XConnectivityComponent::xloadOldPoints (juce::XmlElement& element)
{
    XreConstructIOPointsFromDefinition();

    auto loadList = [&] (bool inputList)
    {
        auto& points = inputList ? inputPoints : outputPoints;
        const auto& name = inputList ? C_oldInputElementName : C_oldOutputElementName;
        const auto& count = inputList ? numInPoints : numOutPoints;
        int n = 0;

        for (auto* child : element.getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (name))
                continue;

            auto* point = XgetPointAt (points, n);
            const XComponentXML::Scope scope (*child);

            if (point == nullptr || ! point->XloadXML (child))
            {
                XLogger::Xlog (XLOG_ERROR, loadContext + (inputList ? "Error loading OLD Input point #" : "Error loading OLD Output point #")
                                               + juce::String (n));
                return false;
            }

            // The older element may carry a direction or kind of its own.
            if (! xacceptPoint (point, inputList, name))
                return false;

            point->XsetPointIndex (n++);
        }

        if (n != count)
        {
            XLogger::Xlog (XLOG_ERROR, loadContext + (inputList ? "Number of IO IN points not match with definition "
                                                                : "Number of IO OUT points not match with definition ")
                                           + juce::String (count) + " vs " + juce::String (n));
            return false;
        }

        if (count > C_maxPointsPerList)
        {
            XLogger::Xlog (XLOG_ERROR, loadContext + "More than " + juce::String (C_maxPointsPerList) + " "
                                           + listName (inputList) + " points");
            return false;
        }

        return true;
    };

    return loadList (true) && loadList (false);
}
