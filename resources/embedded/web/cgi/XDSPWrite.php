<?php
// Writes one parameter of a device through the device's TCP client. Every
// argument is checked before anything runs, and each goes to the program as
// one argument of its own (no shell).
require_once __DIR__ . '/XLogin.php';

function XwriteRefuse($reason)
{
    header('Content-Type: text/xml; charset=utf-8');
    header('Cache-Control: no-cache');
    echo "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<ERROR>" . XloginEscape($reason) . "</ERROR>\n";
    exit(0);
}

function XwriteField($name, $pattern)
{
    if (!isset($_GET[$name]) || !is_string($_GET[$name]) || !preg_match($pattern, $_GET[$name]))
        XwriteRefuse('bad ' . $name);

    return $_GET[$name];
}

/** The pages that show this parameter, from webserver.conf; empty when it is
    not listed there. */
function XwritePagesOf($dev, $name, $mt, $mod, $ch, $aux, $param)
{
    $text = @file_get_contents(XloginConfFolder() . '/webserver.conf');

    if ($text === false)
        return [];

    $previous = libxml_use_internal_errors(true);
    $xml = simplexml_load_string($text, 'SimpleXMLElement', LIBXML_NONET);
    libxml_clear_errors();
    libxml_use_internal_errors($previous);

    if ($xml === false || !isset($xml->DSP_DATA))
        return [];

    $pages = [];

    foreach ($xml->DSP_DATA->DSP as $line)
    {
        if (strcasecmp((string) $line['DEV'], $dev) === 0 && (string) $line['NAME'] === $name
            && (string) $line['MT'] === $mt && (string) $line['MOD'] === $mod && (string) $line['CH'] === $ch
            && (string) $line['AUX'] === $aux && (string) $line['PARAM'] === $param)
        {
            foreach (explode(',', (string) $line['PAGE']) as $page)
                if (preg_match('/^\s*(\d+)\s*$/', $page, $match))
                    $pages[(int) $match[1]] = true;
        }
    }

    return array_keys($pages);
}

// Only the page's own scripts send this header; a link or form of another
// site cannot, so it cannot write through a visitor's browser.
if (!isset($_SERVER['HTTP_X_REQUESTED_WITH']) || $_SERVER['HTTP_X_REQUESTED_WITH'] !== 'XMLHttpRequest')
    XwriteRefuse('not a page request');

$integer = '/^-?\d{1,10}$/';
$dev = XwriteField('DEV', '/^0x[0-9A-Fa-f]{12}$/');
$name = XwriteField('NAME', '/^[A-Za-z0-9 _.()#+-]{1,64}$/');
$mt = XwriteField('MT', $integer);
$mod = XwriteField('MOD', $integer);
$ch = XwriteField('CH', $integer);
$aux = XwriteField('AUX', $integer);
$param = XwriteField('PARAM', $integer);
$value = XwriteField('V', $integer);

XloginStartSession();
$locked = XloginLockedPageIndices();
$pages = XwritePagesOf($dev, $name, $mt, $mod, $ch, $aux, $param);
session_write_close();

if ($locked === false)
    XwriteRefuse('cannot read the page passwords');

if (count($pages) > 0)
{
    $open = false;

    foreach ($pages as $page)
        if (!isset($locked[$page]))
            $open = true;

    if (!$open)
        XwriteRefuse('locked page');
}

$command = [__DIR__ . '/../../bin/tcpclient', substr($dev, -12), '0', $name, $mt, 'W', $mod, $ch, $aux, $param, $value];
$process = proc_open($command, [0 => ['file', '/dev/null', 'r'], 1 => ['file', '/dev/null', 'w'], 2 => ['file', '/dev/null', 'w']], $pipes);

if (!is_resource($process))
    XwriteRefuse('cannot run the device client');

proc_close($process);
header('Content-Type: text/plain; charset=utf-8');
header('Cache-Control: no-cache');
echo "Success\n";
