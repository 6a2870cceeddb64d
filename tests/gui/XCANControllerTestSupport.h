#pragma once

#include <model/container/XCANControllerContainer.h>

#include <initializer_list>
#include <memory>

//==============================================================================
/** A CAN controller with a page on each of ids, read as a device file holds
    it: page n named "Panel n (ID:n)", 400 x 300, of the four-key template;
    null when it does not load. */
inline std::unique_ptr<XCANControllerContainer> XmakeTestCANController (std::initializer_list<int> ids)
{
    juce::String xml ("<ROOT><CAN_CONTROLLER DEF_ID=\"130025\">");

    for (int id : ids)
        xml << "<CAN_PANEL DEF_ID=\"130024\" NAME=\"Panel " << id << " (ID:" << id << ")\" BUS_ID=\"" << id
            << "\" RESOURCE=\"CAN_S4_xml\" CONTAINER_WIDTH=\"400\" CONTAINER_HEIGHT=\"300\"/>";

    xml << "</CAN_CONTROLLER></ROOT>";

    std::unique_ptr<XCANControllerContainer> controller (
        dynamic_cast<XCANControllerContainer*> (XBaseObject::XcreateObject (130025, nullptr, nullptr)));
    auto document = juce::parseXML (xml);

    if (controller == nullptr || document == nullptr || ! controller->XloadXML (document->getFirstChildElement()))
        return nullptr;

    return controller;
}
