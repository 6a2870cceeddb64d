/*
 * Spreads hand-made links into bindings for a graph's roles and bands, and checks how device
 * values travel back to those bands. A graph needs an anchor parameter and a link whose type
 * equals its slot before expansion gives bindings. xremapAllDSPProxy then attaches fake proxies,
 * which the tests drive with report and deliver to reach the bands, the listeners and the
 * readiness flag. The proxy seam is declared before the graph, so the graph is destroyed first.
 */
#include "XWidgetTestSupport.h"

#include <model/dsp/XCompilableComponent.h>

#include <gtest/gtest.h>

namespace
{
    /** A link of type to module 9 of CTLW_WIDGET with bands bands; roles
        the graph type uses get BandGain, BandFreq and BandQ (held a band) and
        Bypass (held once) as far as they go. */
    std::unique_ptr<XControlGraphID> link (int type, int bands)
    {
        auto l = std::make_unique<XControlGraphID>();
        l->graphType = type;
        l->moduleID = 9;
        l->moduleDefinitionName = "CTLW_WIDGET";
        l->numOfBand = (juce::uint8) bands;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_GAIN] = 9;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_FREQUENCY] = 10;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_BAND] = 11;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_BYPASS] = 4;
        // Roles that a type does not use are filled as well. Type 0 still ends up with bindings in
        // five roles, so expansion picks roles by type and not by which ids are set.
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_ANGLE] = 1;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_FILTER_TYPE] = 1;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_FIXED_1] = 0;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_FIXED_2] = 1;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_FIXED_3] = 3;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_FIXED_4] = 4;
        l->paramIDs[XControlGraphID::XGRAPH_PARAM_FIXED_5] = 6;
        return l;
    }

    std::unique_ptr<XControlGraphComponent> anchoredGraph()
    {
        auto graph = XmakeWidget<XControlGraphComponent> (112010);
        // This parameter is the anchor. Without one, expansion logs a message and makes no
        // bindings.
        EXPECT_TRUE (graph->XaddDSPParameter (XmakeWidgetBinding (5)));
        return graph;
    }

    int bindingCount (XControlGraphComponent& graph, int type)
    {
        // Summing over the whole range of roles means that a binding made in an unexpected role
        // changes the total too.
        int n = 0;

        for (int r = 0; r < XControlGraphComponent::C_numRoles; ++r)
            n += graph.XgetGraphRole (type, r).bindings.size();

        return n;
    }
}

//==============================================================================
TEST (XGraphControl, BandCountsFollowEachTypesRule)
{
    XWidgetScope scope;
    auto graph = anchoredGraph();

    // Each slot gets a link of its own type, because a link in another type's slot gives no
    // bindings.
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
        graph->graphIDs[(size_t) t] = link (t, 1);

    struct Case { int requested; std::array<int, 10> expected; };

    // Types 0, 8 and 9 follow the request between 1 and a cap of 8, 10 and 10. Type 7 keeps
    // between 10 and 31, so a request of 5 gives 10 and one of 40 gives 31. The others stay at one
    // band whatever is asked.
    for (const auto& c : { Case { 0, { 1, 1, 1, 1, 1, 1, 1, 10, 1, 1 } },
                           Case { 40, { 8, 1, 1, 1, 1, 1, 1, 31, 10, 10 } },
                           Case { 5, { 5, 1, 1, 1, 1, 1, 1, 10, 5, 5 } } })
    {
        SCOPED_TRACE (c.requested);
        // The cases run on one graph in turn, so 5 after 40 also shows that the counts shrink
        // again.
        graph->XsetNumberOfFrequencyBand ((juce::uint8) c.requested);

        for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
        {
            EXPECT_EQ ((int) graph->XgetNumberOfBands (t), c.expected[(size_t) t]) << t;
            // The limited count must be stored in the link itself, not just worked out by the
            // getter.
            EXPECT_EQ ((int) graph->graphIDs[(size_t) t]->numOfBand, c.expected[(size_t) t]) << t;
        }
    }

    // 40 bands: the equaliser has its 31 gains and bypasses.
    graph->XsetNumberOfFrequencyBand (40);
    // The last case left this type at 10 bands, so 31 gain bindings show that setting the count
    // also rebuilds the bindings.
    EXPECT_EQ (graph->XgetGraphRole (7, XControlGraphID::XGRAPH_PARAM_GAIN).bindings.size(), 31);
}

TEST (XGraphControl, ExpansionGivesEveryBandItsOwnBinding)
{
    XWidgetScope scope;
    auto graph = anchoredGraph();
    graph->graphIDs[0] = link (0, 5);
    graph->graphIDs[8] = link (8, 3);
    auto filter = link (5, 1);
    // An id of -1 leaves the role out, so slope gets no binding and the single band ends with
    // four.
    filter->paramIDs[XControlGraphID::XGRAPH_PARAM_SLOPE] = -1;
    graph->graphIDs[5] = std::move (filter);

    for (int t : { 0, 5, 8 })
        graph->xexpandDSPParameterBasedOnBand (t);

    // Gain, frequency, band, bypass and band type for each of the five bands.
    EXPECT_EQ (bindingCount (*graph, 0), 25);
    const auto& gains = graph->XgetGraphRole (0, XControlGraphID::XGRAPH_PARAM_GAIN).bindings;

    for (int b = 0; b < gains.size(); ++b)
    {
        // The band number, counted from 0, goes into the aux id. Module and parameter ids are the
        // same for the five gains, so this is what tells them apart.
        EXPECT_EQ ((int) gains[b]->XgetDSPAuxID(), b);
        // The test module shares its parameters across its channels.
        EXPECT_EQ ((int) gains[b]->XgetDSPChannelID(), 255);
        EXPECT_EQ ((int) gains[b]->XgetModulePermID(), 9);
        EXPECT_EQ ((int) gains[b]->XgetDSPParamID(), 9);
    }

    // The bypass and the band type the module holds once: every band names that one place.
    for (int r : { (int) XControlGraphID::XGRAPH_PARAM_BYPASS, (int) XControlGraphID::XGRAPH_PARAM_FILTER_TYPE })
        for (auto* binding : graph->XgetGraphRole (0, r).bindings)
            EXPECT_EQ ((int) binding->XgetDSPAuxID(), 0) << r;

    // Five keys for each of the three roles held a band, one for each of the two held once.
    EXPECT_EQ (graph->XgetGraphKeys (0).size(), 17);
    EXPECT_NE (graph->XgetGraphRole (0, XControlGraphID::XGRAPH_PARAM_GAIN).definition, nullptr);

    // The four fixed ids and the level (gain) for each of the three bands.
    EXPECT_EQ (bindingCount (*graph, 8), 15);
    // These roles keep aux id 0 across the bands, so the three bindings of a role name one address
    // and can share one proxy.
    for (int r = 7; r <= 10; ++r)
        for (auto* binding : graph->XgetGraphRole (8, r).bindings)
            EXPECT_EQ ((int) binding->XgetDSPAuxID(), 0);

    EXPECT_TRUE (graph->XgetGraphRole (5, XControlGraphID::XGRAPH_PARAM_SLOPE).bindings.isEmpty());
    EXPECT_EQ (bindingCount (*graph, 5), 4);   // the band's gain, frequency, bypass, filter type
}

TEST (XGraphControl, AGraphicEqualizersBypassHeldOnceIsOnePlaceForEveryBandAndOnlineOnceItAnswers)
{
    XWidgetScope scope;
    XFakeProxySeam seam;
    // Set before the graph is mapped, so that readiness has to come from the answers below. With
    // the seam's default the graph would be ready right after mapping.
    seam.online = false;
    auto graph = anchoredGraph();
    graph->graphIDs[7] = link (7, 10);
    graph->xexpandDSPParameterBasedOnBand (7);

    const auto& gains = graph->XgetGraphRole (7, XControlGraphID::XGRAPH_PARAM_GAIN).bindings;
    const auto& bypasses = graph->XgetGraphRole (7, XControlGraphID::XGRAPH_PARAM_BYPASS).bindings;
    ASSERT_EQ (gains.size(), 10);
    ASSERT_EQ (bypasses.size(), 10);

    for (int b = 0; b < 10; ++b)
    {
        EXPECT_EQ ((int) gains[b]->XgetDSPAuxID(), b);
        // A bypass with aux ids 0 to 9 would name nine places the module does not hold.
        EXPECT_EQ ((int) bypasses[b]->XgetDSPAuxID(), 0) << "band " << b + 1 << " names a bypass the module does not hold";
    }

    // Online once the device has answered at the places the module holds:
    // each band's gain and the one bypass.
    ASSERT_TRUE (graph->xremapAllDSPProxy());
    EXPECT_FALSE (graph->onlineReady);
    // Ten gains and one shared bypass make 11 proxies, not 20. Proxies for bypasses at bands 2 to
    // 10 would have no answer to wait for and would hold readiness back.
    EXPECT_EQ (seam.proxies.size(), 11u);

    for (auto& filed : seam.proxies)
    {
        filed.second->setOnline (true);
        filed.second->report (0);
        filed.second->deliver();
    }

    EXPECT_TRUE (graph->onlineReady);
    graph->xdetachAllDSPProxy();
}

TEST (XGraphControl, LinksInTheWrongSlotOrWithoutAnAnchorGiveNoBindings)
{
    XWidgetScope scope;
    XLogCapture log;

    auto graph = anchoredGraph();
    // The slot number and the link's graphType must agree. Here slot 3 holds type 4, so expansion
    // logs the type and makes nothing.
    graph->graphIDs[3] = link (4, 1);
    graph->xexpandDSPParameterBasedOnBand (3);
    EXPECT_EQ (bindingCount (*graph, 3), 0);
    EXPECT_TRUE (log.contains ("XControlGraphComponent->xexpandDSPParameterBasedOnBand: Invalid mismatch graphType:4"));

    auto bare = XmakeWidget<XControlGraphComponent> (112010);
    bare->graphIDs[0] = link (0, 2);
    // Setting the band count runs the expansion as well, so the missing anchor is logged without
    // calling it directly.
    bare->XsetNumberOfFrequencyBand (2);
    EXPECT_EQ (bindingCount (*bare, 0), 0);
    EXPECT_TRUE (log.contains ("NO Control Parameter detected! ignore controlling of graph"));
}

TEST (XGraphControl, OnlineValuesReachTheBandCarryingTheirKeyOnce)
{
    XWidgetScope scope;
    XFakeProxySeam seam;
    auto graph = anchoredGraph();
    graph->graphIDs[0] = link (0, 3);
    graph->xexpandDSPParameterBasedOnBand (0);

    XRecordingGraphListener views;
    XRecordingControlListener online;
    graph->XaddGraphListener (&views);
    graph->XaddControlComponentListener (&online);
    ASSERT_TRUE (graph->xremapAllDSPProxy());
    // The anchor gets no proxy in the control's own list; the proxies sit with the roles, one for
    // each of the three gain bands.
    EXPECT_TRUE (graph->proxies.isEmpty());
    ASSERT_EQ (graph->XgetGraphRole (0, XControlGraphID::XGRAPH_PARAM_GAIN).proxies.size(), 3);
    // The seam's proxies are online from the start here, so mapping alone makes the graph ready.
    EXPECT_TRUE (graph->onlineReady);
    // Drops notices sent while mapping, so the check below counts the two deliveries alone.
    views.types.clear();

    auto* proxy = dynamic_cast<XFakeDSPProxy*> (graph->XgetGraphRole (0, XControlGraphID::XGRAPH_PARAM_GAIN).proxies[1]);
    ASSERT_NE (proxy, nullptr);
    proxy->report (-35);
    proxy->deliver();
    // The band already holds -35, so this second delivery must not tell the views again.
    proxy->report (-35);
    proxy->deliver();

    ASSERT_EQ (views.types, std::vector<KavrelControlGraphType> ({ 0 }));
    const auto& band = graph->XgetGraphRole (0, XControlGraphID::XGRAPH_PARAM_GAIN).bands[1];
    EXPECT_EQ (band.value, -35);
    // The display value is a tenth of the raw one: -35 is shown as -3.5.
    EXPECT_DOUBLE_EQ (band.displayValue, -3.5);
    EXPECT_TRUE (band.displayString.endsWith ("dB"));
    // The proxy's key matches band 1 alone, so its neighbour keeps 0.
    EXPECT_EQ (graph->XgetGraphRole (0, XControlGraphID::XGRAPH_PARAM_GAIN).bands[0].value, 0);

    // One proxy going offline clears readiness; it returns only with all settled.
    proxy->setOnline (false);
    proxy->deliver();
    EXPECT_FALSE (graph->onlineReady);
    proxy->setOnline (true);
    proxy->report (-30);
    proxy->deliver();
    EXPECT_TRUE (graph->onlineReady);
    EXPECT_EQ (online.onlineEvents.back(), true);

    // A thumb edit goes to the band's own proxy.
    auto* frequency = dynamic_cast<XFakeDSPProxy*> (graph->XgetGraphRole (0, XControlGraphID::XGRAPH_PARAM_FREQUENCY).proxies[2]);
    graph->XupdateGraphNetworkDSPValue (0, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 2, 440);
    ASSERT_EQ (frequency->writes.size(), 1u);
    EXPECT_EQ ((int) frequency->writes[0].value, 440);
    // Repeating the value sends nothing: the write count stays at 1, so a thumb held at one place
    // does not flood the device.
    graph->XupdateGraphNetworkDSPValue (0, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 2, 440);
    EXPECT_EQ (frequency->writes.size(), 1u);

    graph->xdetachAllDSPProxy();
    // Detaching must give back the graph's hold on the proxy, or the count would stay above 0.
    EXPECT_EQ (proxy->userCount.load(), 0);
    // Both listeners are declared after the graph and so are destroyed before it. Left registered,
    // they would be dangling pointers inside the graph.
    graph->XremoveGraphListener (&views);
    graph->XremoveControlComponentListener (&online);
}

TEST (XGraphControl, DeviceTypeAndAddressChangesReachEveryGraphBinding)
{
    XWidgetScope scope;
    auto graph = anchoredGraph();
    graph->graphIDs[0] = link (0, 2);
    graph->xexpandDSPParameterBasedOnBand (0);

    graph->XupdateKavrelDSPParameterDSPDeviceType (1);
    graph->XsetDSPParameterModuleID (12);
    graph->XsetDSPParameterDeviceProjectID (4);
    // The maps go from project id to physical id, so project id 4 must be set first for 777 to be
    // found.
    graph->XupdateDSPParameterPhysicalDeviceID ({ { 4, 777 } }, { { 4, 777 } }, {}, {});

    // Type 0 with two bands gives 2 * 5 = 10 bindings, so the loop has something to check.
    for (int r = 0; r < XControlGraphComponent::C_numRoles; ++r)
        for (auto* binding : graph->XgetGraphRole (0, r).bindings)
        {
            EXPECT_EQ (binding->dspType, 1);
            EXPECT_EQ ((int) binding->XgetModulePermID(), 12);
            EXPECT_EQ ((int) binding->XgetDeviceProjectPermID(), 4);
            EXPECT_EQ ((juce::int64) binding->XgetDevicePhysicalID(), 777);
        }

    // The link has to follow the new module too. Left at 9, it would bring back the old module the
    // next time it is expanded.
    EXPECT_EQ ((int) graph->graphIDs[0]->moduleID, 12);
}

TEST (XGraphControl, ElementsAndClonesExpandTheirLinks)
{
    XWidgetScope scope;
    auto graph = anchoredGraph();
    // This graph is not expanded itself, so the copy's 30 bindings, 15 gains and 15 bypasses, come
    // from expansion during cloning.
    graph->graphIDs[7] = link (7, 15);

    auto copy = XmakeWidget<XControlGraphComponent> (112010);
    graph->XobjectClone (copy.get(), true);
    EXPECT_EQ (bindingCount (*copy, 7), 30);

    bool ok = false;
    const auto text = XelementTextOf (*graph);
    auto element = juce::parseXML (text);
    ASSERT_NE (element, nullptr);
    auto reread = XmakeWidget<XControlGraphComponent> (112010);
    ok = reread->XloadXML (element.get());
    ASSERT_TRUE (ok);
    // 15 lies within type 7's range of 10 to 31, so it comes back from the XML unchanged.
    EXPECT_EQ ((int) reread->XgetNumberOfBands (7), 15);
    EXPECT_EQ (bindingCount (*reread, 7), 30);
}

TEST (XGraphControl, BandsSharingAnAddressAllTakeItsValue)
{
    XWidgetScope scope;
    XFakeProxySeam seam;
    auto graph = anchoredGraph();
    graph->graphIDs[8] = link (8, 3);
    graph->xexpandDSPParameterBasedOnBand (8);
    ASSERT_TRUE (graph->xremapAllDSPProxy());

    const auto& role = graph->XgetGraphRole (8, XControlGraphID::XGRAPH_PARAM_FIXED_2);
    ASSERT_EQ (role.proxies.size(), 3);
    // Pointer equality between the first and last band shows one shared proxy, not several with
    // the same address.
    EXPECT_EQ (role.proxies[0], role.proxies[2]);

    XRecordingGraphListener views;
    // Added after mapping, so notices sent during mapping do not count towards the single one
    // expected below.
    graph->XaddGraphListener (&views);
    auto* proxy = dynamic_cast<XFakeDSPProxy*> (role.proxies[0]);
    proxy->report (12);
    proxy->deliver();

    // One delivery must fill the three bands, because they carry the same key. Stopping at the
    // first match would leave the others without the 12.
    for (const auto& band : role.bands)
        EXPECT_EQ (band.value, 12);

    // The shared proxy posts one message; the type is told once per message.
    EXPECT_EQ (views.types, std::vector<KavrelControlGraphType> ({ 8 }));
    graph->XremoveGraphListener (&views);
}
