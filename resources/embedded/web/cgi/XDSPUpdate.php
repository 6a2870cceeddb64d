<?php
// The page's event stream: the device writes one XML line per change or
// heartbeat into every pipe in its pipe folder; each line goes out as one
// server-sent event. The pipe lives as long as the page's stream.

set_time_limit(0);
ignore_user_abort(true);

$folder = __DIR__ . '/../../tmp/pipe';
$pipe = null;

// The device's writer opens "pipe" + number, so the names keep that pattern;
// a name is ours only when making it succeeded.
for ($attempt = 0; $attempt < 400 && $pipe === null; $attempt++)
{
    $candidate = $folder . '/pipe' . mt_rand(0, 100);

    if (file_exists($candidate))
        continue;

    $mask = umask(0);
    $made = @posix_mkfifo($candidate, 0666);
    umask($mask);

    if ($made)
        $pipe = $candidate;
}

if ($pipe === null)
    exit('unable to create fifo');

register_shutdown_function(function () use ($pipe) { @unlink($pipe); });

// Read and write: the open does not wait for a writer, and the pipe stays
// open between the device's writes.
$stream = @fopen($pipe, 'r+');

if ($stream === false)
    exit('unable to open the fifo');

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

    $line = fgets($stream);

    if ($line === false)
        break;

    $line = rtrim($line, "\r\n");

    if ($line === '')
        continue;

    echo 'data: ' . str_replace(["\r", "\n"], '', $line) . "\n\n";
    flush();
    $idle = 0;
}

fclose($stream);
