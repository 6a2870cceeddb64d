// devsim's site manager programs reading what the box's pages hand them: the
// parameter lines of the uploaded "webserver.conf", the table of heard
// processors, and the arguments of a page's write. What they accept is
// written back as the pages' own line and read again.
//
// Input: one byte choosing the reader (modulo 3), then the text; a write's
// arguments are separated by zero bytes.

#include "XFuzzTarget.h"

#include <sitebox/XDevsimSiteBoxReaders.h>

#include <sstream>

namespace
{
    void checkParameter (const XDevsimSiteBox::XParameterLine& p)
    {
        XfuzzCheck (p.id.size() == 12 && XDevsimSiteBox::deviceID (p.id) == p.id, "a parameter's device id has twelve digits");
        XfuzzCheck (XDevsimSiteBox::isModuleName (p.name), "a parameter's module name holds no separator");

        // The pages' line of it names the same parameter again.
        const auto line = XDevsimSiteBox::dspLine (p, "-12");
        std::string name, param, value;
        XfuzzCheck (XDevsimSiteBox::attribute (line, "NAME", name) && name == p.name, "the line gives the module name back");
        XfuzzCheck (XDevsimSiteBox::attribute (line, "PARAM", param) && param == p.param, "the line gives the parameter back");
        XfuzzCheck (XDevsimSiteBox::attribute (line, "V", value) && value == "-12", "the line gives the value back");
    }
}

KAVREL_FUZZ_TARGET (DevsimSiteBoxPages)
{
    XFuzzInput input (data, size);
    const int kind = input.takeByte() % 3;
    const auto rest = input.takeRest();
    const std::string text (static_cast<const char*> (rest.getData()), rest.getSize());

    if (kind == 0)
    {
        std::istringstream in (text);

        for (const auto& p : XDevsimSiteBox::parseParameterLines (in))
        {
            checkParameter (p);

            for (int page : p.pages)
                XfuzzCheck (page >= 0 && page <= 999999, "a page number has at most six digits");
        }
    }
    else if (kind == 1)
    {
        std::istringstream in (text);

        for (const auto& [id, processor] : XDevsimSiteBox::parseProcessors (in))
            XfuzzCheck (! id.empty() && ! processor.address.empty(), "a heard processor has an id and an address");
    }
    else
    {
        std::vector<std::string> args;
        std::string::size_type start = 0;

        for (;;)
        {
            const auto end = text.find ('\0', start);
            args.push_back (text.substr (start, end == std::string::npos ? std::string::npos : end - start));

            if (end == std::string::npos)
                break;

            start = end + 1;
        }

        XDevsimSiteBox::XParameterLine p;
        std::string value;

        if (XDevsimSiteBox::parseWriteArguments (args, p, value))
        {
            checkParameter (p);
            XfuzzCheck (XDevsimSiteBox::isSignedNumber (value), "a written value is a number");
            XfuzzCheck (XDevsimSiteBox::targetOf (p).rfind ("/DSP/" + p.name + "/", 0) == 0, "the target names the module");
        }
    }

    return 0;
}
