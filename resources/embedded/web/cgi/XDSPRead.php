<?php
// One parameter's value, read from the device (for tools; the pages read
// whole pages through XDSPReadPage.php), answered as a page read is.
require_once __DIR__ . '/XLogin.php';

$dev = XcgiField('DEV', C_cgiDevice);
$name = XcgiField('NAME', C_cgiName);
$mod = XcgiInteger('MOD');
$ch = XcgiInteger('CH');
$aux = XcgiInteger('AUX');
$param = XcgiInteger('PARAM');

// Values of a protected page stay behind its login, as its writes do.
XloginRefuseLockedParameter($dev, $name, null, $mod, $ch, $aux, $param);

$elements = XcgiDeviceElements('XDSPRead.php', [__DIR__ . '/../../bin/php_interface', 'read', substr($dev, -12), $name, (string) $mod,
                                                 (string) $ch, (string) $aux, (string) $param]);

if ($elements === null)
    XcgiRefuse('cannot run the device interface');

XcgiDspDataReply($elements);
