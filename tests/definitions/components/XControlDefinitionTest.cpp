/*
 * Feeds short XML texts to the control and container definition libraries and checks the objects,
 * return values and log lines that come out. Single definitions are parsed through a support
 * helper, while the library tests go through XloadLibraryText and then look entries up by ID or
 * name. The lookup test fills three libraries of the shared manager, so it holds a scope object
 * for as long as it compares pointers.
 */
#include <definitions/components/XControlDefinitionLibrary.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include "XScopedManagerLibraries.h"

#include "KavrelTestSupport.h"
#include "XLoadDefinition.h"

#include <gtest/gtest.h>

namespace
{
    // Counts hits by restarting the search one character after the last hit, so overlapping hits
    // count too: "aa" is found twice in "aaa".
    int controlDefinitionCountOf (const juce::String& text, const juce::String& fragment)
    {
        int n = 0;
        for (int i = text.indexOf (fragment); i >= 0; i = text.indexOf (i + 1, fragment))
            ++n;
        return n;
    }

}

TEST (XControlDefinition, ReadsTemplateAndPelmorOnly)
{
    struct Case { const char* attributes; const char* templ; bool pelmorOnly; };
    // The flag is set by the exact text "TRUE" alone; "true" and "1" both leave it false. Filled
    // rows begin with a space because they are pasted straight after the IMAGE attribute.
    const Case cases[] = {
        { "",                                        "",      false },
        { " TEMPLATE=\"Dial\" PELMOR_ONLY=\"TRUE\"", "Dial",  true },
        { " TEMPLATE=\"\" PELMOR_ONLY=\"true\"",     "",      false },
        { " PELMOR_ONLY=\"1\"",                      "",      false },
    };

    for (auto& c : cases)
    {
        juce::uint32 result = 0;
        auto control = XloadDefinition<XControlDefinition> (juce::String ("<DEFINITION ID=\"30\" NAME=\"Knob\" IMAGE=\"knob.png\"")
                                                            + c.attributes + "/>", &result);
        EXPECT_EQ (result, 30u);
        EXPECT_EQ (control->XgetImage(), "knob.png");
        EXPECT_EQ (control->XgetTemplate(), c.templ) << c.attributes;
        EXPECT_EQ (control->XisPelmorOnly(), c.pelmorOnly) << c.attributes;
    }
}

TEST (XControlDefinition, WithoutIdIsDiscardedWithTwoErrorLines)
{
    XLogCapture log;
    XControlDefinitionLibrary library;
    // One bad entry must leave exactly two lines, one from the definition and one from the
    // library, which is why hits are counted instead of merely searched for.
    EXPECT_FALSE (library.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION NAME=\"Knob\" TEMPLATE=\"Dial\"/></LIBRARY></KAVREL>"));
    EXPECT_EQ (library.XgetNumDefinitions(), 0);
    EXPECT_EQ (controlDefinitionCountOf (log.text(), "XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"), 1);
    EXPECT_EQ (controlDefinitionCountOf (log.text(), "XControlDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"), 1);

    XContainerDefinitionLibrary containers;
    // An ID of "0" is refused like a missing one.
    EXPECT_FALSE (containers.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"0\"/></LIBRARY></KAVREL>"));
    EXPECT_TRUE (log.contains ("XContainerDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}

TEST (XControlDefinition, TheFirstControlLibraryWinsAcrossLibraries)
{
    XScopedManagerLibraries libraries;
    auto& ordinary = libraries.manager.controlLibrary;
    auto& thirdParty = libraries.manager.thirdPartyControlLibrary;
    auto& generic = libraries.manager.genericControlLibrary;
    // ID 40 is in the ordinary and third-party libraries, ID 41 in the third-party and generic
    // ones, so each lookup has two candidates.
    ASSERT_TRUE (ordinary.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"40\" NAME=\"Fader\"/></LIBRARY></KAVREL>"));
    ASSERT_TRUE (thirdParty.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"40\" NAME=\"Fader\"/>"
                                              "<DEFINITION ID=\"41\" NAME=\"Toggle\"/></LIBRARY></KAVREL>"));
    ASSERT_TRUE (generic.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"41\" NAME=\"Toggle\"/></LIBRARY></KAVREL>"));

    // The duplicates share ID and name, so comparing addresses is what shows which library
    // answered.
    EXPECT_EQ (XDefinitionLibraryManager::XgetDefinition (40u), ordinary.XgetDefinition (40u));
    EXPECT_EQ (XDefinitionLibraryManager::XgetDefinition (juce::String ("Fader")), ordinary.XgetDefinition (40u));
    EXPECT_EQ (XDefinitionLibraryManager::XgetDefinition (41u), thirdParty.XgetDefinition (41u));
    EXPECT_EQ (XDefinitionLibraryManager::XgetDefinition (juce::String ("Toggle")), thirdParty.XgetDefinition (41u));
}

TEST (XControlDefinition, CloneCarriesTemplateAndFlag)
{
    auto control = XloadDefinition<XControlDefinition> ("<DEFINITION ID=\"30\" NAME=\"Knob\" OEM=\"o\" DRAG_TYPE=\"PANEL\""
                                                        " TEMPLATE=\"Dial\" PELMOR_ONLY=\"TRUE\"/>");
    XControlDefinition clone;
    // The caller owns the target; the checks cover inherited fields such as OEM and drag type as
    // well as the control's own two.
    control->XcloneObject (&clone);
    EXPECT_EQ (clone.XgetDefinitionID(), 30u);
    EXPECT_EQ (clone.XgetOEM(), "o");
    EXPECT_EQ (clone.XgetDragType(), "PANEL");
    EXPECT_EQ (clone.XgetTemplate(), "Dial");
    EXPECT_TRUE (clone.XisPelmorOnly());
}

TEST (XContainerDefinition, ReadsTheConnectivityDataOnly)
{
    XContainerDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"70\" NAME=\"Schematic\" MANUFACTURER=\"K\">"
                                           "<io G_1_T_0_IN=\"2\" G_1_T_0_IN_0=\"Left\" G_1_T_0_IN_1=\"\" IN_2=\"TRUE\""
                                           " OUT_1_TO_64=\"TRUE\" SUPPORT_PROPAGATE=\"FALSE\" INPUTOUTPUT_OFFSET=\"3\"/>"
                                           "</DEFINITION></LIBRARY></KAVREL>"));

    auto* container = dynamic_cast<XContainerDefinition*> (library.XgetDefinition (juce::String ("Schematic")));
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->XgetManufacturer(), "K");
    EXPECT_EQ (container->XgetIOCount (1, 0, 0), 2);
    EXPECT_EQ (container->XgetIOLabel (1, 0, 0, 0), "Left");
    // Two labels are given but the second is empty, and an empty label gets no map entry.
    EXPECT_EQ (container->XgetIOLabelMap().size(), 1);
    // Array<int> (2) is a one-element array holding 2, not an array of two elements; IN_2 gives
    // that one group size.
    EXPECT_EQ (container->XgetInputGroupSizes(), juce::Array<int> (2));
    EXPECT_EQ (container->XgetOutputGroupSizes().size(), 64);
    EXPECT_FALSE (container->XisSupportPropagate());
    EXPECT_EQ (container->XgetIOOffset(), 3);
}
