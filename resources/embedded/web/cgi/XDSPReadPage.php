<?php
// The current values of one page's parameters, read from the device.
require_once __DIR__ . '/XLogin.php';

$page = isset($_GET['PAGE']) ? XcgiParseInteger($_GET['PAGE']) : null;

if ($page === null || $page < 0 || $page > 999999)
{
    header('Content-Type: text/xml; charset=utf-8');
    echo "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DSP_DATA><ERROR>bad PAGE</ERROR></DSP_DATA>\n";
    exit(0);
}

// A protected page's values stay behind its login, as its writes do.
XloginRefuseLockedPage($page);

$elements = XcgiDeviceElements('XDSPReadPage.php', [__DIR__ . '/../../bin/php_interface', 'readpage', (string) $page]);
XcgiDspDataReply($elements === null ? [] : $elements);
