#pragma once

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

//==============================================================================
/**
    What devsim's site manager programs (devsim-sitebox) read from outside:
    the parameter lines of the uploaded "webserver.conf", the table of heard
    processors, the arguments a page's request hands over, and the Pelmor
    frames of the processors (heartbeats, replies and updates). Bytes and
    text in, values out: no socket, file or process here, so that the fuzz
    targets reach every reader.
*/
namespace XDevsimSiteBox
{
    /** A processor's control address, as its heartbeat names it. */
    struct XProcessor
    {
        std::string address;
        int port = 0;
    };

    /** One parameter that the box's pages show: a "<DSP .../>" line of
        webserver.conf, or the parameter of a page's write. */
    struct XParameterLine
    {
        std::string id, name, mt, mod, ch, aux, param;
        std::vector<int> pages;
    };

    /** Only decimal digits, one to maxDigits of them. */
    bool isNumber (const std::string& text, std::size_t maxDigits = 5);

    /** A decimal number of at most ten digits, with an optional leading minus. */
    bool isSignedNumber (const std::string& text);

    /** Twelve hexadecimal digits, upper-cased; empty when it is no device id. */
    std::string deviceID (std::string text);

    /** A module name travels inside a target path: it may hold no separator. */
    bool isModuleName (const std::string& text);

    /** The processor's target path of a parameter. */
    std::string targetOf (const XParameterLine& p);

    /** The line the pages read for a parameter's value. */
    std::string dspLine (const XParameterLine& p, const std::string& value);

    /** The value of attribute name in one line of webserver.conf. */
    bool attribute (const std::string& line, const std::string& name, std::string& value);

    /** The parameter lines of a webserver.conf; lines not understood are
        passed over, with a note on stderr. */
    std::vector<XParameterLine> parseParameterLines (std::istream& in);

    /** The table of heard processors, "ID ADDRESS PORT" a line; it ends at the
        first line that does not read. */
    std::map<std::string, XProcessor> parseProcessors (std::istream& in);

    /** The parameter and value of a page's write, "ID 0 NAME MT W MOD CH AUX
        PARAM V"; false when the arguments are refused. */
    bool parseWriteArguments (const std::vector<std::string>& args, XParameterLine& p, std::string& value);

    /** Moves the bytes of chunk that belong to frames (ESC ... CR) into
        pending and gives every frame completed; bytes outside a frame are
        passed over, and a frame grown past any reply's size is dropped. */
    std::vector<std::vector<unsigned char>> takeFrames (std::vector<unsigned char>& pending, const unsigned char* chunk, std::size_t size);

    /** The segment of a heartbeat at path, or empty. */
    std::string heartBeatField (const std::vector<unsigned char>& frame, const std::string& wanted);

    /** The device id a heartbeat names by its source MAC, or empty. */
    std::string heartBeatDeviceID (const std::vector<unsigned char>& frame);

    /** The (target, value) pairs of a numeric "Update" frame; none for any other frame. */
    std::vector<std::pair<std::string, std::string>> updatedValues (const std::vector<unsigned char>& frame);

    /** The value at target in the reply to a "Get"; false when the reply is
        no "OK" or holds no number there. */
    bool replyValue (const std::vector<unsigned char>& reply, const std::string& target, std::string& value);

    /** The update port a keep-alive reply names, or empty. */
    std::string keepAliveUpdatePort (const std::vector<unsigned char>& reply);

    /** Whether a reply frame is the processor's "OK". */
    bool isOkReply (const std::vector<unsigned char>& reply);
}
