<?php
// One parameter's value, read from the device (for tools; the pages read
// whole pages through XDSPReadPage.php).

function XreadRefuse($reason)
{
    header('Content-Type: text/xml; charset=utf-8');
    echo "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<ERROR>" . htmlspecialchars($reason, ENT_QUOTES, 'UTF-8') . "</ERROR>\n";
    exit(0);
}

function XreadField($name, $pattern)
{
    if (!isset($_GET[$name]) || !is_string($_GET[$name]) || !preg_match($pattern, $_GET[$name]))
        XreadRefuse('bad ' . $name);

    return $_GET[$name];
}

$integer = '/^-?\d{1,10}$/';
$dev = XreadField('DEV', '/^0x[0-9A-Fa-f]{12}$/');
$name = XreadField('NAME', '/^[A-Za-z0-9 _.()#+-]{1,64}$/');
$mod = XreadField('MOD', $integer);
$ch = XreadField('CH', $integer);
$aux = XreadField('AUX', $integer);
$param = XreadField('PARAM', $integer);

$command = [__DIR__ . '/../../bin/php_interface', 'read', substr($dev, -12), $name, $mod, $ch, $aux, $param];
$process = proc_open($command, [0 => ['file', '/dev/null', 'r'], 1 => ['pipe', 'w'], 2 => ['file', '/dev/null', 'w']], $pipes);

if (!is_resource($process))
    XreadRefuse('cannot run the device interface');

header('Content-Type: text/xml; charset=utf-8');
header('Cache-Control: no-cache');

while (($line = fgets($pipes[1])) !== false)
    echo $line;

fclose($pipes[1]);
proc_close($process);
