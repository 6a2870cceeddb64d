/*
 * Turns browse callbacks into lines of text that a test can compare in order. attach registers the
 * recorder with a network; from then on nodeChanged appends what describe makes of the node, and
 * networkChanged only counts. take hands out the lines gathered so far and starts a new list. The
 * network holds the recorder's bare address, so the recorder must stay in place for as long as
 * callbacks can arrive.
 */
#pragma once

#include <dante/kit/browse/db_browse_network.h>
#include <dante/kit/browse/db_browse_sap.h>

#include <string>
#include <vector>

//==============================================================================
/**
    Records every node-changed callback of a browse network as one line:
    "+device name", "~channel name@device", "-label name@channel id@device",
    "+aes67 session id". The recorder is the callbacks' context: tests pass it
    (cast) as the browse object.
*/
class DanteBrowseRecorder
{
public:
    std::vector<std::string> events;
    // take does not reset this count; it runs on for the recorder's whole life.
    int networkChanges = 0;

    // The result is only a disguised recorder pointer. The callbacks cast it back, and it must not
    // be used as a real browse object.
    db_browse* context()  { return reinterpret_cast<db_browse*> (this); }

    static void nodeChanged (db_browse* context, const db_node_t* node, db_node_change_t change)
    {
        // The line is built during the callback and holds copies of the names, so it stays valid
        // after the node is gone.
        reinterpret_cast<DanteBrowseRecorder*> (context)->events.push_back (describe (node, change));
    }

    static void networkChanged (db_browse* context)
    {
        ++reinterpret_cast<DanteBrowseRecorder*> (context)->networkChanges;
    }

    void attach (db_browse_network* network)
    {
        db_browse_network_set_context (network, context());
        db_browse_network_set_node_changed_callback (network, nodeChanged);
        db_browse_network_set_network_changed_callback (network, networkChanged);
    }

    static std::string describe (const db_node_t* node, db_node_change_t change)
    {
        // Any change other than added or modified gets the minus sign.
        const char* sign = change == DB_NODE_CHANGE_ADDED ? "+" : change == DB_NODE_CHANGE_MODIFIED ? "~" : "-";

        switch (node->type)
        {
            case DB_NODE_TYPE_DEVICE:
                return std::string (sign) + "device " + db_browse_device_get_name (node->_.device);

            case DB_NODE_TYPE_CHANNEL:
                // The channel id comes before the name: a modified channel 3 called Left on device
                // box gives "~channel 3:Left@box".
                return std::string (sign) + "channel " + std::to_string (db_browse_channel_get_id (node->_.channel)) + ":"
                       + db_browse_channel_get_name (node->_.channel) + "@"
                       + db_browse_device_get_name (db_browse_channel_get_device (node->_.channel));

            case DB_NODE_TYPE_LABEL:
            {
                // A label reaches its device through its channel. An added label Vox on channel 3
                // of device box gives "+label Vox@3@box".
                auto* channel = db_browse_label_get_channel (node->_.label);
                return std::string (sign) + "label " + db_browse_label_get_name (node->_.label) + "@"
                       + std::to_string (db_browse_channel_get_id (channel)) + "@"
                       + db_browse_device_get_name (db_browse_channel_get_device (channel));
            }

            case DB_NODE_TYPE_AES67:
                return std::string (sign) + "aes67 "
                       + std::to_string (db_browse_aes67_session_get_sdp (node->_.aes67)->sdp.session_id);

            default:
                // A node of another type still leaves a line, so the number of events matches the
                // number of callbacks.
                return "?";
        }
    }

    /** The events since the last call. */
    std::vector<std::string> take()
    {
        auto result = events;
        events.clear();
        return result;
    }
};
