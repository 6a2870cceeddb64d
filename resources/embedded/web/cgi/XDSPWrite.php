<?php
// Writes one parameter of a device through the device's TCP client. Every
// argument is checked before anything runs, and each goes to the program as
// one argument of its own (no shell).
require_once __DIR__ . '/XLogin.php';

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
    XcgiRefuse('not a page request');

$dev = XcgiField('DEV', C_cgiDevice);
$name = XcgiField('NAME', C_cgiName);
$mt = XcgiField('MT', C_cgiInteger);
$mod = XcgiField('MOD', C_cgiInteger);
$ch = XcgiField('CH', C_cgiInteger);
$aux = XcgiField('AUX', C_cgiInteger);
$param = XcgiField('PARAM', C_cgiInteger);
$value = XcgiField('V', C_cgiInteger);

XloginStartSession();
$locked = XloginLockedPageIndices();
$pages = XwritePagesOf($dev, $name, $mt, $mod, $ch, $aux, $param);
session_write_close();

if ($locked === false)
    XcgiRefuse('cannot read the page passwords');

if (count($pages) > 0)
{
    $open = false;

    foreach ($pages as $page)
        if (!isset($locked[$page]))
            $open = true;

    if (!$open)
        XcgiRefuse('locked page');
}

$command = [__DIR__ . '/../../bin/tcpclient', substr($dev, -12), '0', $name, $mt, 'W', $mod, $ch, $aux, $param, $value];
$process = proc_open($command, [0 => ['file', '/dev/null', 'r'], 1 => ['file', '/dev/null', 'w'], 2 => ['file', '/dev/null', 'w']], $pipes);

if (!is_resource($process))
    XcgiRefuse('cannot run the device client');

proc_close($process);
header('Content-Type: text/plain; charset=utf-8');
header('Cache-Control: no-cache');
echo "Success\n";
