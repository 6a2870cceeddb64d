<?php
// The page's event stream: the device writes one XML line per change or
// heartbeat into every pipe in its pipe folder; each line goes out as one
// server-sent event. The pipe lives as long as the page's stream: the page
// removes it as it ends, and holds a lock on it while it runs, so that the
// next page to open removes the pipe of one that could not (the server
// ended it).

require_once __DIR__ . '/XLogin.php';

set_time_limit(0);
ignore_user_abort(true);

// The box writes every value it reports into every pipe: a value goes out
// only when a page this session may see shows its parameter, as for the
// page reads and the writes. The session is read once, as the stream opens
// (a login loads the page again, and with it a new stream).
XloginStartSession();
$locked = XloginLockedPageIndices();
session_write_close();
$parameters = XloginParameterPages();

if ($locked === false || $parameters === false)
{
    http_response_code(403);
    exit('cannot read the page passwords');
}

libxml_use_internal_errors(true);

/** The elements of one line of the box that this session may have, each
    re-made from its attributes alone: heartbeats, and the values of the
    parameters that an open page shows. A line with an ERROR, or that is no
    XML, gives nothing. */
function XupdateAllowedElements($line, $parameters, $locked)
{
    $dom = XcgiLineDocument($line);

    if ($dom === null || $dom->getElementsByTagName('ERROR')->length > 0)
        return [];

    $out = new DOMDocument();
    $elements = [];

    foreach ($dom->getElementsByTagName('*') as $element)
    {
        $dev = $element->getAttribute('DEV');

        if (!preg_match(C_cgiDevice, $dev))
            continue;

        if ($element->tagName === 'HEARTBEAT')
        {
            $copy = $out->createElement('HEARTBEAT');
            $copy->setAttribute('DEV', $dev);
            $elements[] = $out->saveXML($copy);
            continue;
        }

        if ($element->tagName !== 'DSP')
            continue;

        $name = $element->getAttribute('NAME');
        $numbers = [];

        foreach (['MT', 'MOD', 'CH', 'AUX', 'PARAM', 'V'] as $field)
            $numbers[$field] = XcgiParseInteger($element->getAttribute($field));

        if (!preg_match(C_cgiName, $name) || in_array(null, $numbers, true)
            || !XloginParameterAllowed($parameters, $locked, $dev, $name, $numbers['MT'], $numbers['MOD'],
                                       $numbers['CH'], $numbers['AUX'], $numbers['PARAM']))
            continue;

        $copy = $out->createElement('DSP');
        $copy->setAttribute('DEV', $dev);
        $copy->setAttribute('NAME', $name);

        foreach ($numbers as $field => $value)
            $copy->setAttribute($field, (string) $value);

        $elements[] = $out->saveXML($copy);
    }

    return $elements;
}

/** Removes every pipe of the folder that no running page holds locked: the
    lock goes with the page's process, however it ended. Only pipes: the
    folder is open to the web server's user, and a link there is left alone. */
function XupdateRemoveAbandonedPipes($folder)
{
    foreach (@scandir($folder) ?: [] as $name)
    {
        $path = $folder . '/' . $name;

        if (strncmp($name, 'pipe', 4) !== 0 || is_link($path) || @filetype($path) !== 'fifo')
            continue;

        // Read and write: the open does not wait for a writer.
        $probe = @fopen($path, 'r+');

        if ($probe === false)
            continue;

        if (flock($probe, LOCK_EX | LOCK_NB))
            @unlink($path);

        fclose($probe);
    }
}

/** True while path still names the file of identity (fstat's answer). */
function XupdateStillNames($path, $identity)
{
    clearstatcache(true, $path);
    $named = @stat($path);
    return $named !== false && $identity !== false && $named['dev'] === $identity['dev'] && $named['ino'] === $identity['ino'];
}

$folder = __DIR__ . '/../../tmp/pipe';
XupdateRemoveAbandonedPipes($folder);
$pipe = null;
$stream = false;
$identity = false;

// The device's writer opens "pipe" + number, so the names keep that pattern,
// drawn from 63 bits: no number of pages runs out of them. A name is ours
// only when making it succeeded, and the pipe only once it is locked and
// still there (another page's sweep may have taken it before the lock).
for ($attempt = 0; $attempt < 20 && $pipe === null; $attempt++)
{
    $candidate = $folder . '/pipe' . random_int(0, PHP_INT_MAX);

    $mask = umask(0);
    $made = @posix_mkfifo($candidate, 0666);
    umask($mask);

    if (!$made)
        continue;

    // Read and write: the open does not wait for a writer, and the pipe stays
    // open between the device's writes.
    $stream = @fopen($candidate, 'r+');

    $identity = $stream !== false ? fstat($stream) : false;

    if ($stream !== false && flock($stream, LOCK_EX | LOCK_NB) && XupdateStillNames($candidate, $identity))
    {
        $pipe = $candidate;
        break;
    }

    if ($stream !== false)
        fclose($stream);

    $stream = false;
}

if ($pipe === null)
    exit('unable to create fifo');

register_shutdown_function(function () use ($pipe, $identity)
{
    if (XupdateStillNames($pipe, $identity))
        @unlink($pipe);
});

// Read without waiting, everything the pipe holds at each wake: the select
// sees the pipe, not what the stream has already buffered, so reading a line
// a wake would hold the rest of a burst back until the next write.
stream_set_blocking($stream, false);
$lines = XcgiLines();

header('Content-Type: text/event-stream');
header('Cache-Control: no-cache');
header('X-Accel-Buffering: no');

while (ob_get_level() > 0)
    ob_end_flush();

echo ": open\n\n";
flush();

$idle = 0;

while (!connection_aborted())
{
    $read = [$stream];
    $write = null;
    $except = null;
    $ready = @stream_select($read, $write, $except, 1);

    if ($ready === false)
        break;

    if ($ready === 0)
    {
        // A comment now and then finds a page that has gone.
        if (++$idle >= 5)
        {
            echo ": idle\n\n";
            flush();
            $idle = 0;
        }

        continue;
    }

    $chunk = fread($stream, 65536);

    if ($chunk === false)
        break;

    XcgiTakeLines($lines, $chunk, function ($line) use ($parameters, $locked)
    {
        $line = $line === null ? '' : trim($line);

        if ($line !== '')
            foreach (XupdateAllowedElements($line, $parameters, $locked) as $element)
                echo 'data: ' . str_replace(["\r", "\n"], '', $element) . "\n\n";
    });

    flush();
    $idle = 0;
}

fclose($stream);
