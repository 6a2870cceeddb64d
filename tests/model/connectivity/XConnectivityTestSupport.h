#pragma once

#include "XModelTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/compilable/XCompilableLink.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>

#include <vector>

//==============================================================================
/** One point a fixture component builds. */
struct XFixturePoint
{
    KavrelObjectID kind = 280000;       ///< the point's object kind
    int direction = XIO_INPUT;
    juce::String baseLabel;
    int groupType = 0;
    int groupIndex = 0;
};

/** The element-name tables a fixture reads its points under. */
enum class XFixtureFamily { dsp, system };

/** The definitions fixtures use: a kind whose labels propagate and one whose
    labels stop at its inputs. */
constexpr KavrelObjectID XFIXTURE_PASSING = 700;
constexpr KavrelObjectID XFIXTURE_STOPPING = 701;

//==============================================================================
/**
    A connectivity component that builds its points from a list, as modules
    build theirs from their definition: a slot keeps its point, links and label
    included, while the same kind and direction stand there again. It may
    refuse one label, as a component whose labels must be unique does, and
    records the label requests that reach it.
*/
class XFixtureComponent : public XConnectivityComponent
{
public:
    explicit XFixtureComponent (std::vector<XFixturePoint> points = {}, XFixtureFamily f = XFixtureFamily::dsp)
        : fixture (std::move (points)), family (f) {}

    void XobjectInitialize() override;
    bool XreConstructIOPointsFromDefinition() override;

    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                 XComponent* requester, juce::String& newLabel) override;

    /** "\n<FIXTURE", XupdateXML, "\n</FIXTURE>". */
    bool XsaveElement (juce::OutputStream& stream);

    XIO& in (int i)     { return *inputPoints[i]; }
    XIO& out (int i)    { return *outputPoints[i]; }

    std::vector<XFixturePoint> fixture;
    XFixtureFamily family;
    juce::String refusedLabel;              ///< a label the check refuses; empty: none
    juce::String refusal;                   ///< the reason given
    int rebuilds = 0;
    juce::StringArray requests;             ///< "check"/"post" and the label, per request reaching it

    static const juce::String C_elementName;   ///< "FIXTURE"
};

//==============================================================================
/** A schematic that records undo, as the DSP schematic will. */
using XUndoSchematic = XTestContainer;

/** A container that records nothing. */
class XPlainSchematic : public XNamedComponent, public XBaseContainer
{
};

/** Registers the point and link classes with the factory and loads the two
    fixture definitions; empties the libraries again at the end. */
struct XConnectivityScope
{
    XConnectivityScope();
    ~XConnectivityScope();

    XScopedObjectFactory factoryBefore;
};

/** A fixture component with id, built and added to container. */
XFixtureComponent& XaddFixture (XBaseContainer& container, unsigned short id, std::vector<XFixturePoint> points,
                                KavrelObjectID kind = XFIXTURE_PASSING);

/** A built fixture component outside any container. */
std::unique_ptr<XFixtureComponent> XmakeFixture (std::vector<XFixturePoint> points, KavrelObjectID kind = XFIXTURE_PASSING,
                                                 XFixtureFamily family = XFixtureFamily::dsp);

/** Every child of container saved as the fixtures write themselves. */
juce::String XsaveSchematic (XBaseContainer& container);

/** Reads each child element of the document's root into a fresh fixture
    component (points as given, for the older form) and adds it; then
    reconnects. False when a component refused its element. */
bool XloadSchematic (XBaseContainer& container, const juce::String& text, std::vector<XFixturePoint> points = {});

/** The element of one object as XupdateXML writes it. */
juce::String XwrittenBy (XBaseObject& object);

/** The first child of a parsed document. */
std::unique_ptr<juce::XmlElement> XparseElement (const juce::String& text);

/** The link at output o of component, as a link. */
XLink& XoutputLink (XFixtureComponent& component, int o, int n = 0);

/** Number of entries of the given kind recorded by container. */
int XcountUndo (const XUndoableContainer& container, KavrelUndoActionType action);

/** Takes child off container (list and id map) and hands it back. */
std::unique_ptr<XBaseObject> XtakeChild (XBaseContainer& container, XBaseObject* child);

/** Points of the usual test component: two audio inputs, an in-out, two outputs. */
std::vector<XFixturePoint> XtwoByTwo();
