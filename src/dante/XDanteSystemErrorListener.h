#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** The kind of a Dante system error: 1 is fatal, every other value a warning. */
enum KavrelDanteErrorType : int
{
    KAVREL_DANTE_ERROR_WARNING = 0,
    KAVREL_DANTE_ERROR_FATAL   = 1
};

//==============================================================================
/** Told of Dante system errors, on whichever thread found them (the Dante
    thread or the message thread). */
class XDanteSystemErrorListener
{
public:
    virtual ~XDanteSystemErrorListener() = default;

    virtual void XdanteSystemErrorHandler (KavrelDanteErrorType type, const juce::String& text) = 0;
};
