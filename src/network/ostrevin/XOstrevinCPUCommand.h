#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The command numbers of Ostrevin CPU messages (frame offsets 19 and 20).

    A reply carries its request's command with bit 15 set; the computer-panel
    loads, whose commands have bit 15 already, are answered by the next
    number (XgetOstrevinReplyCommand). Read and load transfers come in threes:
    begin, one data message per chunk, end.
*/
enum XOstrevinCPUCommand : juce::uint16
{
    XOSTREVIN_CPU_REMOTE_RESET                 = 1,
    XOSTREVIN_CPU_SET_PASSWORD                 = 3,
    XOSTREVIN_CPU_CHANGE_DEVICE_NAME           = 11,
    XOSTREVIN_CPU_SET_NETWORK                  = 12,
    XOSTREVIN_CPU_FLASH_PANEL                  = 13,   ///< action 1 on, 0 off
    XOSTREVIN_CPU_DEVICE_INFO_REQUEST          = 14,   ///< UDP; answered by 0x800E
    XOSTREVIN_CPU_PRESET_INFO_REQUEST          = 15,   ///< ten presets at a time
    XOSTREVIN_CPU_LOAD_PRESET_ENABLE_MASK      = 16,
    XOSTREVIN_CPU_READ_NETLIST_INFO            = 17,
    XOSTREVIN_CPU_LOAD_NETLIST_INFO            = 18,
    XOSTREVIN_CPU_READ_NETLIST_BEGIN           = 19,
    XOSTREVIN_CPU_LOAD_NETLIST_BEGIN           = 20,
    XOSTREVIN_CPU_READ_NETLIST_DATA            = 21,
    XOSTREVIN_CPU_LOAD_NETLIST_DATA            = 22,
    XOSTREVIN_CPU_READ_NETLIST_END             = 23,
    XOSTREVIN_CPU_LOAD_NETLIST_END             = 24,
    XOSTREVIN_CPU_READ_SCHEMATIC_INFO          = 25,
    XOSTREVIN_CPU_LOAD_SCHEMATIC_INFO          = 26,
    XOSTREVIN_CPU_READ_SCHEMATIC_BEGIN         = 27,
    XOSTREVIN_CPU_LOAD_SCHEMATIC_BEGIN         = 28,
    XOSTREVIN_CPU_READ_SCHEMATIC_DATA          = 29,
    XOSTREVIN_CPU_LOAD_SCHEMATIC_DATA          = 30,
    XOSTREVIN_CPU_READ_SCHEMATIC_END           = 31,
    XOSTREVIN_CPU_LOAD_SCHEMATIC_END           = 32,
    XOSTREVIN_CPU_READ_FIRMWARE_BEGIN          = 33,
    XOSTREVIN_CPU_LOAD_FIRMWARE_BEGIN          = 34,
    XOSTREVIN_CPU_READ_FIRMWARE_DATA           = 35,
    XOSTREVIN_CPU_LOAD_FIRMWARE_DATA           = 36,
    XOSTREVIN_CPU_READ_FIRMWARE_END            = 37,
    XOSTREVIN_CPU_LOAD_FIRMWARE_END            = 38,
    XOSTREVIN_CPU_RUN_NETLIST                  = 39,
    XOSTREVIN_CPU_START_FIRMWARE_UPGRADE       = 41,
    XOSTREVIN_CPU_MUTE                         = 42,   ///< action 1 on, 0 off
    XOSTREVIN_CPU_READ_PRESET_BEGIN            = 43,   ///< parameter: preset number, for the whole transfer
    XOSTREVIN_CPU_LOAD_PRESET_BEGIN            = 44,
    XOSTREVIN_CPU_READ_PRESET_DATA             = 45,
    XOSTREVIN_CPU_LOAD_PRESET_DATA             = 46,
    XOSTREVIN_CPU_READ_PRESET_END              = 47,
    XOSTREVIN_CPU_LOAD_PRESET_END              = 48,
    XOSTREVIN_CPU_RECALL_PRESET                = 49,   ///< parameter: preset number
    XOSTREVIN_CPU_UDP_NO_ACTION                = 50,
    XOSTREVIN_CPU_LOAD_MINI_PANEL_DATA         = 51,
    XOSTREVIN_CPU_READ_MINI_PANEL_DATA         = 52,
    XOSTREVIN_CPU_TCP_TEST                     = 54,
    XOSTREVIN_CPU_UDP_TEST                     = 55,   ///< answered by 0x8037
    XOSTREVIN_CPU_LOAD_MINI_PANEL_BEGIN        = 57,
    XOSTREVIN_CPU_READ_MINI_PANEL_BEGIN        = 58,
    XOSTREVIN_CPU_LOAD_MINI_PANEL_END          = 59,
    XOSTREVIN_CPU_READ_MINI_PANEL_END          = 60,
    XOSTREVIN_CPU_LOAD_FILE_BEGIN              = 61,
    XOSTREVIN_CPU_LOAD_FILE_DATA               = 63,
    XOSTREVIN_CPU_LOAD_FILE_END                = 65,
    XOSTREVIN_CPU_READ_FILE_INFO               = 67,
    XOSTREVIN_CPU_SET_CLOCK                    = 69,
    XOSTREVIN_CPU_READ_CLOCK                   = 70,
    XOSTREVIN_CPU_RELOAD_SITE_CONFIG           = 71,
    XOSTREVIN_CPU_CLEAR_SITE_CONFIG            = 72,
    XOSTREVIN_CPU_CLEAR_USER_DATA              = 73,
    XOSTREVIN_CPU_SET_DNS                      = 76,
    XOSTREVIN_CPU_SET_TIME_ZONE                = 77,
    XOSTREVIN_CPU_READ_OMBREL_INFO             = 79,
    XOSTREVIN_CPU_INITIALISE_AFTER_LOAD        = 80,   ///< action 1
    XOSTREVIN_CPU_LOAD_3RD_PARTY_BEGIN         = 81,
    XOSTREVIN_CPU_READ_3RD_PARTY_BEGIN         = 82,
    XOSTREVIN_CPU_LOAD_3RD_PARTY_DATA          = 83,
    XOSTREVIN_CPU_READ_3RD_PARTY_DATA          = 84,
    XOSTREVIN_CPU_LOAD_3RD_PARTY_END           = 85,
    XOSTREVIN_CPU_READ_3RD_PARTY_END           = 86,

    XOSTREVIN_CPU_HEART_BEAT                   = 0x8000,   ///< a device's UDP announcement
    XOSTREVIN_CPU_RESET_REPLY                  = 0x8001,
    XOSTREVIN_CPU_PRESET_RECALLED              = 0x8002,
    XOSTREVIN_CPU_DEVICE_INFO                  = 0x800E,
    XOSTREVIN_CPU_PRESET_INFO                  = 0x800F,
    XOSTREVIN_CPU_IGNORED_NOTICE               = 0x8032,
    XOSTREVIN_CPU_NETLIST_RENEWED              = 0x8035,
    XOSTREVIN_CPU_UDP_TEST_RESPONSE            = 0x8037,

    XOSTREVIN_CPU_LOAD_PC_PANEL_CONFIG         = 0x8200,   ///< extended frame
    XOSTREVIN_CPU_LOAD_PC_IMAGE_FILE           = 0x8202,   ///< extended frame
    XOSTREVIN_CPU_LOAD_TABLET_FIRMWARE         = 0x8204    ///< extended frame
};

/** The direction of a transfer sequence. */
enum XOstrevinCommandSequenceType : int
{
    XOSTREVIN_SEQUENCE_DOWNLOAD = 0,   ///< read an image from the device
    XOSTREVIN_SEQUENCE_UPLOAD   = 1    ///< load an image into the device
};

/** The command a device answers command with. */
inline juce::uint16 XgetOstrevinReplyCommand (juce::uint16 command) noexcept
{
    if (command == XOSTREVIN_CPU_LOAD_PC_PANEL_CONFIG || command == XOSTREVIN_CPU_LOAD_PC_IMAGE_FILE
         || command == XOSTREVIN_CPU_LOAD_TABLET_FIRMWARE)
        return (juce::uint16) (command + 1);

    return (juce::uint16) (command | 0x8000);
}
