#pragma once

#include <cstdint>

//==============================================================================
/** The kind of a firmware file. A device model definition names its kind with
    the text of its FWTYPE attribute; the network recovery of a wall controller
    with the Quorv recovery module asks for kind 5, which no definition names. */
enum KavrelFirmwareType : int32_t
{
    XFIRMWARE_NONE           = 0,   ///< missing or unknown FWTYPE
    XFIRMWARE_OSTREVIN_IMAGE = 1,   ///< "Ostrevin_img": image ending in a hexadecimal text trailer
    XFIRMWARE_OSTREVIN_ZIP   = 2,   ///< "Ostrevin_zip": sent unchanged
    XFIRMWARE_ANDROID_ZIP    = 3,   ///< "Android_zip": touch-panel archive, sent unchanged
    XFIRMWARE_PELMOR         = 4,   ///< "Pelmor_xfw"
    XFIRMWARE_QUORV_RECOVERY = 5    ///< firmware of the Quorv network-recovery module
};

//==============================================================================
/** Which upgrade of a Pelmor-family device follows the transfer. The device
    protocol sends the value as its one decimal digit. */
enum KavrelPelmorFWUpgradeType : int32_t
{
    XPELMOR_UPGRADE_XFW                = 0,   ///< whole ".xfw" file
    XPELMOR_UPGRADE_CPU                = 1,   ///< single CPU image
    XPELMOR_UPGRADE_CPU_MAIN           = 2,   ///< package: CPU and main board
    XPELMOR_UPGRADE_FRONT_PANEL_XFW    = 3,   ///< ".xfw" file for the front panel or IO card
    XPELMOR_UPGRADE_CPU_FRONT_PANEL    = 4,   ///< no file from the console
    XPELMOR_UPGRADE_5                  = 5,   ///< no file from the console
    XPELMOR_UPGRADE_ALL                = 6,   ///< CPU, main board and front panel; no file from the console
    XPELMOR_UPGRADE_IO_CARDS_ZIP       = 7,   ///< plain zip for every IO card
    XPELMOR_UPGRADE_8                  = 8    ///< no loader; the device protocol accepts it
};

//==============================================================================
/** The kind of a USB recovery or boot, and the type of every network recovery
    (3). Types 9 to 13 carry the wall plate's boot id 0x6117 + type. */
enum KavrelPelmorRecoveryType : int32_t
{
    XRECOVERY_OSTREVIN_FIRMWARE       = 0,
    XRECOVERY_OSTREVIN_DIAGNOSTIC     = 1,
    XRECOVERY_PELMOR_MAIN_BOARD       = 2,
    XRECOVERY_PELMOR_CPU_BOARD        = 3,
    XRECOVERY_PELMOR_IO_BOARD         = 4,
    XRECOVERY_TOLK_FRONT_PANEL        = 5,
    XRECOVERY_BOOT_RECOVERY_MODE      = 6,
    XRECOVERY_BOOT_QUICK_DIAGNOSTIC   = 7,
    XRECOVERY_BOOT_FULL_DIAGNOSTIC    = 8,
    XRECOVERY_QUILO_BIOS              = 9,
    XRECOVERY_VEK_BT_BIOS             = 10,
    XRECOVERY_VEK_USB_BIOS            = 11,
    XRECOVERY_VEK_XLR_BIOS            = 12,
    XRECOVERY_TARPA_BIOS              = 13
};
