#pragma once

#include "XCompilableIO.h"

#include <model/connectivity/XKindedPoint.h>

//==============================================================================
/**
    The wires of DSP and control-logic schematics, in the form the component
    model needs until the modules that compile arrive: each kind writes its
    element (LA_LNK...) around the link's attributes, and carries the IO
    buffer a compile gives the wire.

    The generic XCompilableLink (object kinds 90001 and 90003) writes, like a
    plain link, no element name of its own.

    Message thread only.
*/
class XCompilableLink : public XLink
{
public:
    XCompilableLink() = default;

    XCompilableLink* XasCompilableLink() noexcept override  { return this; }

    /** link as a compilable wire, or null (also for null). */
    static XCompilableLink* XcompilableOf (XComponent* link) noexcept
    {
        return link != nullptr ? link->XasCompilableLink() : nullptr;
    }

    /** The buffer the compile gives the wire: that of its source point. Not saved. */
    bool released = true;                               ///< the wire holds no buffer
    uint16_t ioBuffer = XCompilableIO::C_noBuffer;      ///< valid while not released

private:
    JUCE_DECLARE_NON_COPYABLE (XCompilableLink)
};

/** 290000, "LA_LNK". */
class XLocalAudioLink : public XNamedLink<XCompilableLink>
{
public:
    XLocalAudioLink() : XNamedLink ("LA_LNK") {}
};

/** 290001, "LL_LNK". */
class XLocalLogicLink : public XNamedLink<XCompilableLink>
{
public:
    XLocalLogicLink() : XNamedLink ("LL_LNK") {}
};

/** 290006, "LC_LNK". */
class XLocalControlLink : public XNamedLink<XCompilableLink>
{
public:
    XLocalControlLink() : XNamedLink ("LC_LNK") {}
};

/** 290014, "CL_LNK". */
class XCtlLogicLink : public XNamedLink<XCompilableLink>
{
public:
    XCtlLogicLink() : XNamedLink ("CL_LNK") {}
};

/** 290015, "CN_LNK". */
class XCtlNumericLink : public XNamedLink<XCompilableLink>
{
public:
    XCtlNumericLink() : XNamedLink ("CN_LNK") {}
};

/** 290016, "CB_LNK". */
class XCtlByteStreamLink : public XNamedLink<XCompilableLink>
{
public:
    XCtlByteStreamLink() : XNamedLink ("CB_LNK") {}
};
