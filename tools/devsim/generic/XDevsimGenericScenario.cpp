#include "XDevsimGenericScenario.h"

#include "../XDevsimText.h"

#include <sstream>

namespace
{
    bool xDevsimGenericAddress (const std::string& text, std::string& address, int& port)
    {
        const auto colon = text.rfind (':');
        long long number = 0;

        if (colon == std::string::npos || ! XDevsimText::number (text.substr (colon + 1), number) || number <= 0 || number > 65535)
            return false;

        address = text.substr (0, colon);
        port = (int) number;
        return ! address.empty();
    }

    bool xDevsimGenericNumber (const std::string& text, int low, int high, int& value)
    {
        long long number = 0;

        if (! XDevsimText::number (text, number) || number < low || number > high)
            return false;

        value = (int) number;
        return true;
    }
}

bool XDevsimGenericScenario::bytes (const std::vector<std::string>& words, std::size_t first, std::vector<std::uint8_t>& result)
{
    std::string hex;

    for (std::size_t i = first; i < words.size(); ++i)
        hex += words[i];

    return ! hex.empty() && XDevsimText::unhex (hex, result);
}

bool XDevsimGenericScenario::parse (const std::string& text, std::vector<XDevsimGenericStep>& steps, std::string& error)
{
    using Kind = XDevsimGenericStep::XKind;

    std::istringstream in (text);
    std::string line;
    int lineNumber = 0;
    steps.clear();

    while (std::getline (in, line))
    {
        ++lineNumber;
        line = line.substr (0, line.find ('#'));
        const auto words = XDevsimText::words (line);

        if (words.empty())
            continue;

        XDevsimGenericStep step;
        step.line = lineNumber;
        const auto& verb = words[0];
        bool ok = false;

        if ((verb == "tcp" || verb == "udp") && words.size() == 2)
        {
            step.kind = verb == "tcp" ? Kind::listenTCP : Kind::listenUDP;
            ok = xDevsimGenericNumber (words[1], 1, 65535, step.number);
        }
        else if ((verb == "accept" || verb == "close") && words.size() == 1)
        {
            step.kind = verb == "accept" ? Kind::accept : Kind::close;
            ok = true;
        }
        else if (verb == "expect" && words.size() >= 3 && (words[1] == "tcp" || words[1] == "udp"))
        {
            step.kind = words[1] == "tcp" ? Kind::expectTCP : Kind::expectUDP;
            ok = bytes (words, 2, step.bytes);
        }
        else if (verb == "reply" && words.size() >= 2)
        {
            step.kind = Kind::reply;
            ok = bytes (words, 1, step.bytes);
        }
        else if (verb == "send" && words.size() >= 3 && words[1] == "tcp")
        {
            step.kind = Kind::sendTCP;
            ok = bytes (words, 2, step.bytes);
        }
        else if (verb == "send" && words.size() >= 4 && words[1] == "udp")
        {
            step.kind = Kind::sendUDP;
            ok = xDevsimGenericAddress (words[2], step.toAddress, step.toPort) && bytes (words, 3, step.bytes);
        }
        else if (verb == "sendfrom" && words.size() >= 4)
        {
            step.kind = Kind::sendFrom;
            step.from = words[1];
            ok = xDevsimGenericAddress (words[2], step.toAddress, step.toPort) && bytes (words, 3, step.bytes);
        }
        else if (verb == "chunks" && words.size() >= 4)
        {
            step.kind = Kind::chunks;
            ok = xDevsimGenericNumber (words[1], 1, 1024, step.number)
              && xDevsimGenericNumber (words[2], 0, 60000, step.milliseconds)
              && bytes (words, 3, step.bytes) && (int) step.bytes.size() >= step.number;
        }
        else if (verb == "delay" && words.size() == 2)
        {
            step.kind = Kind::delay;
            ok = xDevsimGenericNumber (words[1], 0, 3600000, step.number);
        }

        if (! ok)
        {
            error = "line " + std::to_string (lineNumber) + ": not a step: " + line;
            return false;
        }

        steps.push_back (std::move (step));
    }

    return true;
}
