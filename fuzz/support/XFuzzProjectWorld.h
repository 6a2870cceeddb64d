#pragma once

//==============================================================================
/**
    What the targets that open whole project and schematic files share: the
    classes a project is made of and the shipped DSP modules and control-logic
    blocks, made once per process (reading the block libraries for every input
    left the fuzzer a few dozen inputs a second; a file reads the libraries and
    never changes them). Emptied when the process ends.

    @code
    static XFuzzProjectWorld world;
    XFuzzProjectDefinitions definitions;
    @endcode
*/
struct XFuzzProjectWorld
{
    XFuzzProjectWorld();
    ~XFuzzProjectWorld();
};

/** The board and device fixtures (701002 a Dante device, 701004 the
    user-defined device, over a master card without points), made afresh for
    each input: a project's devices may add to their libraries. */
struct XFuzzProjectDefinitions
{
    XFuzzProjectDefinitions();
    ~XFuzzProjectDefinitions();
};
