// ARCP responses as the Dante kit receives them from a device: the DGCP head,
// then every response reader on the same bytes whatever the opcode says (node
// info, names, port range, channel, value, label and flow arrays, their
// format, address, status and AES67 blocks, property lists), as each reader
// must stand any datagram. Checked: every pointer a reader hands out lies
// inside the input, strings end inside it, and blocks are at least as long as
// asked.
//
// Input: the datagram.

#include "XFuzzTarget.h"

#include <dante/kit/routing/arcp.h>

#include <cstring>
#include <memory>

namespace
{
    // Runs one byte buffer through a family of ARCP readers and tests what they return against the
    // buffer's bounds. The target copies the input, wraps the copy in this struct and stops at
    // once if dgcp_received_end gives 0; otherwise it calls the single-value readers, then the
    // array readers for 256 indices, then the property lookups. Results go back through string,
    // block, formats or aes67, which check their position or push them into the next decoder. The
    // struct only borrows the buffer, so the copy must outlive it.
    struct DanteArcpFuzzInput
    {
        const std::uint8_t* m;
        std::size_t n;

        bool inside (const void* p, std::size_t bytes) const
        {
            const auto* b = static_cast<const std::uint8_t*> (p);
            // The end is exclusive, so a range may finish exactly at m + n: with n = 10, eight
            // bytes at offset 2 pass and nine fail.
            return b >= m && b + bytes <= m + n;
        }

        // Null means the reader found no string and passes. The + 1 counts the terminator, which
        // must lie in the datagram too; strlen runs first, so a text without one already runs off
        // the copy there.
        void string (const char* text) const
        {
            if (text != nullptr)
                XfuzzCheck (inside (text, std::strlen (text) + 1), "a string ends inside the datagram");
        }

        // A block that tests false counts as absent and passes, so callers need no guard of their
        // own.
        void block (arcp_block b, std::size_t minimum) const
        {
            if (b)
                XfuzzCheck (inside (b.data, b.size) && b.size >= minimum, "a block lies inside the datagram");
        }

        void formats (arcp_block format) const
        {
            block (format, 0);
            dante_formats decoded {};
            dr_read_arcp_channel_formats (format, &decoded);

            // The index runs to 259 whatever the block's size, so a short block is also asked for
            // entries past its end. The results are dropped; the calls matter for the reads they
            // make.
            for (unsigned i = 0; i < 260; ++i)
                arcp_channel_format_encoding_at_index (format, i);
        }

        // The offset comes from a decoded status and is not checked here; the reader gets m and n
        // so that it can bound it itself.
        void aes67 (std::uint16_t offset) const
        {
            arcp_aes67_flow_info info {};
            arcp_aes67_flow_info_read (m, n, offset, &info);
        }
    };
}

KAVREL_FUZZ_TARGET (DanteArcpResponse)
{
    // An exact-size copy, so a read past the datagram's end is caught.
    std::unique_ptr<std::uint8_t[]> bytes (new std::uint8_t[size > 0 ? size : 1]);

    // memcpy must not get a null pointer even for zero bytes, and an empty input may bring one.
    if (size > 0)
        std::memcpy (bytes.get(), data, size);

    const DanteArcpFuzzInput in { bytes.get(), size };
    const std::uint8_t* m = in.m;
    const std::size_t n = in.n;

    // dgcp_status below takes the pointer without a length, so it has to stay behind this test.
    if (dgcp_received_end (m, n) == 0)
        return 0;

    dgcp_status_to_aud_error (dgcp_status (m));
    arcp_node_query_flags (m, n);
    arcp_node_query_tx_channels (m, n);
    arcp_node_query_rx_channels (m, n);
    arcp_node_query_tx_slots (m, n);
    arcp_node_query_rx_slots (m, n);
    arcp_node_query_tx_max_bund (m, n);
    arcp_node_query_rx_max_bund (m, n);
    arcp_node_query_tx_max_aliases (m, n);
    arcp_node_query_intfs (m, n);
    arcp_node_query_status (m, n);
    arcp_node_query_per_rxflow_error_flags (m, n);
    arcp_node_query_per_rxflow_error_fields (m, n);

    in.string (arcp_names_name (m, n));
    // Zeroed first, so a name the reader leaves unset stays null and passes the string check.
    arcp_names_ext names {};
    arcp_names_ext_read (m, n, &names);
    in.string (names.current);
    in.string (names.default_name);
    in.string (names.advertised);
    std::uint16_t first = 0, second = 0;
    arcp_rx_port_range_read (m, n, &first, &second);

    // The index ignores the count the message states, so every array reader is also asked for
    // entries that are not there and has to answer null or false.
    for (unsigned i = 0; i < 256; ++i)
    {
        if (const std::uint8_t* e = arcp_204_tx_channels_at_index (m, n, i))
        {
            // The entry's own bounds are checked before the format and label readers follow it
            // further into the datagram.
            XfuzzCheck (in.inside (e, ARCP_TX_CHANNEL_STRIDE), "a transmit channel entry lies inside");
            in.formats (arcp_204_tx_channel_format (m, n, e));
            in.string (arcp_204_tx_channel_label (m, n, e));
        }

        if (const std::uint8_t* e = arcp_tx_aliases_at_index (m, n, i))
            in.string (arcp_tx_alias_label (m, n, e));

        if (const std::uint8_t* e = arcp_tx_values_at_index (m, n, i))
            XfuzzCheck (in.inside (e, ARCP_TX_VALUE_STRIDE), "a value entry lies inside");

        if (const std::uint8_t* e = arcp_query_range_at_index (m, n, i))
        {
            std::uint16_t start = arcp_range_start (e), end = arcp_range_end (e);
            dr_check_arcp_range (&start, &end, 64);
        }

        arcp_rx_channel_entry rx {};

        if (arcp_204_rx_channel_read (m, n, i, &rx))
        {
            in.formats (rx.format);
            in.string (rx.tx_channel);
            in.string (rx.tx_device);
            in.string (rx.name);
        }

        arcp_tx_flow tx {};

        if (arcp_204_tx_bundles_at_index (m, n, i, &tx))
        {
            XfuzzCheck (in.inside (tx.record, tx.record_size), "a transmit flow record lies inside");
            in.formats (tx.format);

            // The interface count comes from the decoded flow, so the cap of 8 bounds the work a
            // large count could cause.
            for (unsigned j = 0; j < tx.num_interfaces && j < 8; ++j)
            {
                const arcp_block address = arcp_204_tx_bundle_addr (m, n, &tx, j);
                in.block (address, 2);
                arcp_sockaddr_port_raw (address);
                arcp_sockaddr_inaddr_raw (address);
            }

            // The <= also asks for one slot past the count: with num_slots = 4, j runs from 0 to
            // 4. The accessor gets neither m nor n, so it must refuse the last one from tx alone.
            for (unsigned j = 0; j <= tx.num_slots && j < 512; ++j)
                arcp_204_tx_bundle_slot_channel (&tx, j);

            arcp_tx_flow_status status {};

            if (arcp_tx_bundle_status (m, n, &tx, &status))
            {
                in.string (status.name);
                in.string (status.name2);
                in.string (status.name3);
                in.aes67 (status.aes67);
            }
        }

        arcp_rx_flow rf {};

        if (arcp_204_rx_bundles_at_index (m, n, i, &rf))
        {
            XfuzzCheck (in.inside (rf.record, rf.record_size), "a receive flow record lies inside");
            in.formats (rf.format);

            for (unsigned j = 0; j < rf.num_interfaces && j < 8; ++j)
                in.block (arcp_204_rx_bundle_addr (m, n, &rf, j), 2);

            for (unsigned j = 0; j < rf.num_slots && j < 64; ++j)
            {
                const arcp_block map = arcp_204_rx_bundle_chan_map (m, n, &rf, j);
                // map_size is the size the flow gives for its maps, and the lookup below is told
                // to trust it, so each map must be at least that long.
                in.block (map, rf.map_size);

                // Steps of 7 try low and high channel numbers, 0 to 294, in 43 calls for each slot
                // instead of 300.
                for (std::uint16_t c = 0; c < 300; c += 7)
                    arcp_rx_channel_map_has_chan (map, rf.map_size, c);
            }

            arcp_rx_flow_status status {};

            if (arcp_rx_bundle_status (m, n, &rf, &status))
                in.aes67 (status.aes67);
        }
    }

    for (std::uint16_t key : arcp_property_keys)
        if (const std::uint8_t* e = dgcp_props_by_key (m, n, key))
        {
            // The accessor returns a bare pointer, so the four bytes asked for are wrapped as a
            // block to get the same bounds check. The next line reads the same offset as a string,
            // whichever kind the property holds.
            in.block ({ dgcp_array_msg_buffer_get_data (m, n, dgcp_prop_offset (e), 4, 2, 4), 4 }, 4);
            in.string (dgcp_array_msg_buffer_get_string (m, n, dgcp_prop_offset (e), 4));
        }

    return 0;
}
