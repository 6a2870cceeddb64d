<?php
// The current values of one page's parameters, read from the device.
require_once __DIR__ . '/XLogin.php';

function XreadPageReply($elements)
{
    header('Content-Type: text/xml; charset=utf-8');
    header('Cache-Control: no-cache');
    echo "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DSP_DATA>\n";

    foreach ($elements as $element)
        echo $element . "\n";

    echo "</DSP_DATA>\n";
}

$page = isset($_GET['PAGE']) ? XcgiParseInteger($_GET['PAGE']) : null;

if ($page === null || $page < 0 || $page > 999999)
{
    header('Content-Type: text/xml; charset=utf-8');
    echo "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DSP_DATA><ERROR>bad PAGE</ERROR></DSP_DATA>\n";
    exit(0);
}

// A protected page's values stay behind its login, as its writes do.
XloginRefuseLockedPage($page);

$command = [__DIR__ . '/../../bin/php_interface', 'readpage', (string) $page];
$process = proc_open($command, [0 => ['file', '/dev/null', 'r'], 1 => ['pipe', 'w'], 2 => ['file', '/dev/null', 'w']], $pipes);
$elements = [];

if (is_resource($process))
{
    $previous = libxml_use_internal_errors(true);

    while (($line = fgets($pipes[1])) !== false)
    {
        $line = trim($line);

        if ($line === '')
            continue;

        // Each line is one XML text; its first DSP element is copied, re-made
        // from its attributes so nothing else of the line reaches the page.
        $dom = new DOMDocument();

        if (!$dom->loadXML($line, LIBXML_NONET))
            continue;

        $found = $dom->getElementsByTagName('DSP');

        if ($found->length < 1)
            continue;

        $out = new DOMDocument();
        $copy = $out->createElement('DSP');

        foreach ($found->item(0)->attributes as $attribute)
            $copy->setAttribute($attribute->name, $attribute->value);

        $out->appendChild($copy);
        $elements[] = $out->saveXML($copy);
    }

    libxml_clear_errors();
    libxml_use_internal_errors($previous);
    fclose($pipes[1]);
    proc_close($process);
}

XreadPageReply($elements);
