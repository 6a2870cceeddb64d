// SDP texts of AES67 announcements, straight into the kit's table-driven
// parser (the SAP check is not in the way), with every line handler reached.
// Checked: the parser stays inside the text and the record's strings end
// inside their fields.
//
// Input: the SDP text (not terminated).

#include "XFuzzTarget.h"

#include <dante/kit/browse/db_browse_sap.h>

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteSdpText)
{
    // An exact-size copy without a terminator: a read past the text is caught.
    std::unique_ptr<char[]> text (new char[size > 0 ? size : 1]);

    if (size > 0)
        std::memcpy (text.get(), data, size);

    sdp_parsed_structure parsed;
    std::memset (&parsed, 0, sizeof (parsed));
    sdp_message_read (&parsed, text.get(), size);

    const auto terminated = [] (const char* field, std::size_t n) { return std::memchr (field, 0, n) != nullptr; };
    XfuzzCheck (terminated (parsed.sdp.origin_user, sizeof (parsed.sdp.origin_user)), "user name terminated");
    XfuzzCheck (terminated (parsed.sdp.session_name, sizeof (parsed.sdp.session_name)), "session name terminated");
    XfuzzCheck (terminated (parsed.sdp.session_info, sizeof (parsed.sdp.session_info)), "session info terminated");
    XfuzzCheck (terminated (parsed.sdp.ptp_domain, sizeof (parsed.sdp.ptp_domain)), "domain terminated");
    XfuzzCheck (terminated (parsed.sdp.media_title, sizeof (parsed.sdp.media_title)), "media title terminated");
    return 0;
}
