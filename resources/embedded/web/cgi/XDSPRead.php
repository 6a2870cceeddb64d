<?php
// One parameter's value, read from the device (for tools; the pages read
// whole pages through XDSPReadPage.php).
require_once __DIR__ . '/XLogin.php';

$dev = XcgiField('DEV', C_cgiDevice);
$name = XcgiField('NAME', C_cgiName);
$mod = XcgiInteger('MOD');
$ch = XcgiInteger('CH');
$aux = XcgiInteger('AUX');
$param = XcgiInteger('PARAM');

// Values of a protected page stay behind its login, as its writes do.
XloginRefuseLockedParameter($dev, $name, null, $mod, $ch, $aux, $param);

$command = [__DIR__ . '/../../bin/php_interface', 'read', substr($dev, -12), $name, (string) $mod, (string) $ch, (string) $aux, (string) $param];
$process = proc_open($command, [0 => ['file', '/dev/null', 'r'], 1 => ['pipe', 'w'], 2 => ['file', '/dev/null', 'w']], $pipes);

if (!is_resource($process))
    XcgiRefuse('cannot run the device interface');

header('Content-Type: text/xml; charset=utf-8');
header('Cache-Control: no-cache');

while (($line = fgets($pipes[1])) !== false)
    echo $line;

fclose($pipes[1]);
proc_close($process);
