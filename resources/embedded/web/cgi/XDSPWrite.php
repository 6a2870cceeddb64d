<?php
// Writes one parameter of a device through the device's TCP client. Every
// argument is checked before anything runs, and each goes to the program as
// one argument of its own (no shell).
require_once __DIR__ . '/XLogin.php';

// Only the page's own scripts send this header; a link or form of another
// site cannot, so it cannot write through a visitor's browser.
if (!isset($_SERVER['HTTP_X_REQUESTED_WITH']) || $_SERVER['HTTP_X_REQUESTED_WITH'] !== 'XMLHttpRequest')
    XcgiRefuse('not a page request');

$dev = XcgiField('DEV', C_cgiDevice);
$name = XcgiField('NAME', C_cgiName);
$mt = XcgiInteger('MT');
$mod = XcgiInteger('MOD');
$ch = XcgiInteger('CH');
$aux = XcgiInteger('AUX');
$param = XcgiInteger('PARAM');
$value = XcgiInteger('V');

XloginRefuseLockedParameter($dev, $name, $mt, $mod, $ch, $aux, $param);

$command = [__DIR__ . '/../../bin/tcpclient', substr($dev, -12), '0', $name, (string) $mt, 'W', (string) $mod, (string) $ch, (string) $aux, (string) $param, (string) $value];

// The client's answer is not needed, but a client that never ends would hold
// the request for good: it is bounded like the reads' device program. Its
// exit status tells whether the device took the value: a failure is answered
// as the ERROR the page alerts on, never as the success.
$ended = XcgiRunDeviceProgram('XDSPWrite.php', $command, function ($chunk) {}, $status);

if ($ended === null)
    XcgiRefuse('cannot run the device client');

if (!$ended)
    XcgiRefuse('the device client did not finish');

if ($status !== 0)
{
    error_log('XDSPWrite.php: the device client ended with status ' . $status);
    XcgiRefuse('the device client failed');
}

header('Content-Type: text/plain; charset=utf-8');
header('Cache-Control: no-cache');
echo "Success\n";
