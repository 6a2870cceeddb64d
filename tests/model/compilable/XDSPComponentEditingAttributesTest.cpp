/*
 * Checks how the editing attributes of a DSP component, kind 231002, go to and from an EDIT_ATTR
 * element. One helper builds the object through the class registry and the other turns it into
 * text, so most checks compare a whole element. Graph settings equal to their defaults must stay
 * out of the text, and settings the element lacks must come back as defaults.
 */
#include "XModelTestSupport.h"

#include <model/compilable/XDSPComponentEditingAttributes.h>

namespace
{
    std::unique_ptr<XDSPComponentEditingAttributes> dspComponentEditingAttributesMade()
    {
        // Registration comes first so that the factory knows kind 231002 when it is asked for it.
        XBaseContainer::XregisterClasses();
        auto* object = XBaseObject::XcreateObject (231002, nullptr, nullptr);
        // An object of another kind fails here and the helper then returns null, which the first
        // test checks before it goes on.
        EXPECT_NE (dynamic_cast<XDSPComponentEditingAttributes*> (object), nullptr);
        return std::unique_ptr<XDSPComponentEditingAttributes> (dynamic_cast<XDSPComponentEditingAttributes*> (object));
    }

    juce::String dspComponentEditingAttributesWritten (XDSPComponentEditingAttributes& attributes)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (attributes.XupdateXML (&out, true, false, false));
        return out.text();
    }
}

TEST (XDSPComponentEditingAttributes, GraphSettingsAreWrittenOnlyWhenChanged)
{
    struct Case { double max, min; int mag, phase; const char* attributes; };
    // The defaults are 40, -40, 0 and 0, so the first row adds nothing. Numbers keep six
    // significant digits: a third becomes 0.333333.
    const Case cases[] = {
        { 40, -40, 0, 0, "" },
        { 40, -60, 0, 0, " GARPH_MIN=\"-60\"" },
        { 20, -40, 2, 1, " GRAPH_MAX=\"20\" GRAPH_SHOW_MAG=\"2\" GRAPH_SHOW_PHASE=\"1\"" },
        { 12.5, -12.25, 0, 2, " GRAPH_MAX=\"12.5\" GARPH_MIN=\"-12.25\" GRAPH_SHOW_PHASE=\"2\"" },
        { 1.0 / 3.0, 1e-7, 1, 0, " GRAPH_MAX=\"0.333333\" GARPH_MIN=\"1e-07\" GRAPH_SHOW_MAG=\"1\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto attributes = dspComponentEditingAttributesMade();
        ASSERT_NE (attributes, nullptr);
        attributes->editorX = 40;
        attributes->graphMaximum = c.max;
        attributes->graphMinimum = c.min;
        attributes->showMagnitude = c.mag;
        attributes->showPhase = c.phase;

        const auto text = dspComponentEditingAttributesWritten (*attributes);
        EXPECT_EQ (text, juce::String ("\n<EDIT_ATTR DEF_ID=\"231002\" X=\"40\"") + c.attributes + ">\n</EDIT_ATTR>");

        // Read back and written again: the same bytes.
        auto reread = dspComponentEditingAttributesMade();
        auto element = juce::parseXML (text);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (reread->XloadXMLAttribute (element.get()));
        // Text is compared, not fields: a third comes back as 0.333333, a different double that
        // still prints the same.
        EXPECT_EQ (dspComponentEditingAttributesWritten (*reread), text);
        XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return attributes->XupdateXML (&s, true, false, false); });
    }
}

TEST (XDSPComponentEditingAttributes, MissingOrMisspelledSettingsReadAsDefaults)
{
    auto attributes = dspComponentEditingAttributesMade();
    // Values off their defaults, so the load has to reset them, not just leave them alone.
    attributes->graphMinimum = 3;
    attributes->showPhase = 2;

    // Only the file format's spelling of the minimum counts.
    EXPECT_TRUE (attributes->XloadXMLAttribute (XelementWith (" GRAPH_MIN=\"-60\" GRAPH_MAX=\"-1.5\"").get()));
    EXPECT_EQ (attributes->graphMinimum, -40.0);
    EXPECT_EQ (attributes->graphMaximum, -1.5);
    EXPECT_EQ (attributes->showMagnitude, 0);
    EXPECT_EQ (attributes->showPhase, 0);
    EXPECT_EQ (attributes->editorScale, 1.0);
}
