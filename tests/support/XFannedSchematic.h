#pragma once

#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>
#include <model/container/XBaseContainer.h>
#include <model/dsp/XDSPCompilableComponent.h>

#include <vector>

//==============================================================================
/**
    A wire fan for the schematic router, built as a file would bring it in
    (10 x 10 blocks, no wire routed): one "Level" module of `points` outputs
    at the top left, and `blocks` modules of `points` inputs stacked one
    below the other to its right, each input j fed from output j. So
    points x blocks wires start at the one module's outputs, and every one
    but the first block's bends.

    Needs the DSP library loaded (kind 28) and the model classes registered.
    The modules are children of sheet; returns them, the source first.
*/
inline std::vector<XDSPCompilableComponent*> XbuildFannedSchematic (XBaseContainer& sheet, int points, int blocks)
{
    std::vector<XDSPCompilableComponent*> modules;
    // The height the layout gives a module of `points` points a side, with room between.
    const int pitch = 10 * (points + 1) + 44 + 60;

    for (int i = 0; i <= blocks; ++i)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (28, dynamic_cast<XBaseObject*> (&sheet), nullptr));

        if (module == nullptr)
            return {};

        module->numInGroups = module->numOutGroups = points;
        module->XreConstructIOPointsFromDefinition();
        module->compX = i == 0 ? 20 : 600;
        module->compY = i == 0 ? 20 : 20 + (i - 1) * pitch;
        module->compWidth = module->compHeight = 10;
        sheet.XaddChild (module);
        modules.push_back (module);
    }

    for (int b = 1; b <= blocks; ++b)
        for (int j = 0; j < points; ++j)
            modules[0]->outputPoints[j]->XcreateNewOutputLink ((unsigned short) modules[0]->componentID, j,
                                                               (unsigned short) modules[(size_t) b]->componentID, j);

    return modules;
}

/** Calls visit (XLink&) for each wire leaving the points of container's
    blocks: child by child, outputs then inputs, in list order. */
template <class Visit>
void XvisitWires (XBaseContainer& container, Visit&& visit)
{
    for (auto* child : container.children)
        if (auto* block = dynamic_cast<XConnectivityComponent*> (child))
            for (auto* points : { &block->outputPoints, &block->inputPoints })
                for (auto* point : *points)
                    for (auto* links : { &point->ioOutputLinks, &point->ioInOutSourceLinks })
                        for (auto* entry : *links)
                            if (auto* link = dynamic_cast<XLink*> (entry))
                                visit (*link);
}

/** Every wire of container as XvisitWires finds it, one line each:
    "source.output>dest.input type: start end corners". */
inline juce::StringArray XrouteLines (XBaseContainer& container)
{
    juce::StringArray lines;

    XvisitWires (container, [&lines] (XLink& link)
    {
        juce::String line;
        line << (int) link.linkSourceCompID << "." << link.linkSourceOutIndex << ">" << (int) link.linkDestCompID << "."
             << link.linkDestInIndex << " " << link.linkType << ": " << link.linkXStart << "," << link.linkYStart << " "
             << link.linkXEnd << "," << link.linkYEnd;

        for (int i = 0; i < juce::jlimit (0, XLink::C_maxBendPoints, link.linkPointCount); ++i)
            line << " " << link.linkXCoord[i] << "," << link.linkYCoord[i];

        lines.add (line);
    });

    return lines;
}

/** Takes every wire of container's blocks back to no route, as a file
    without paths brings it; returns how many there are. */
inline int XunrouteWires (XBaseContainer& container)
{
    int wires = 0;

    XvisitWires (container, [&wires] (XLink& link)
    {
        link.linkType = link.linkPointCount = 0;
        link.linkCustomPath = false;
        ++wires;
    });

    return wires;
}

/** Puts container back as its file brings it: blocks 10 x 10, no wire
    routed; returns how many wires there are. */
inline int XunshowSchematic (XBaseContainer& container)
{
    for (auto* child : container.children)
        if (auto* block = dynamic_cast<XConnectivityComponent*> (child))
            block->compWidth = block->compHeight = 10;

    return XunrouteWires (container);
}
