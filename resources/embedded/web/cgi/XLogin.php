<?php
// The gate of the control pages: a page listed with a password in
// password.conf opens after the password was given once in this browser
// session. The password travels as plain HTTP: it keeps casual visitors out,
// nothing more. The other server pages include this file for its checks.

function XloginWebRoot()
{
    return __DIR__ . '/..';
}

function XloginConfFolder()
{
    return __DIR__ . '/../../conf';
}

function XloginEscape($text)
{
    return htmlspecialchars((string) $text, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
}

/** Ends a refused request, or one whose device program failed, with an XML
    ERROR reply (the page's runtime alerts on it). */
function XcgiRefuse($reason)
{
    header('Content-Type: text/xml; charset=utf-8');
    header('Cache-Control: no-cache');
    echo "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<ERROR>" . XloginEscape($reason) . "</ERROR>\n";
    exit(0);
}

/** A query value that matches pattern whole, or the request is refused. */
function XcgiField($name, $pattern)
{
    if (!isset($_GET[$name]) || !is_string($_GET[$name]) || !preg_match($pattern, $_GET[$name]))
        XcgiRefuse('bad ' . $name);

    return $_GET[$name];
}

const C_cgiDevice = '/^0x[0-9A-Fa-f]{12}$/';
const C_cgiName = '/^[A-Za-z0-9 _.()#+-]{1,64}$/';

/** The number text is, when it is a plain integer written the one way the
    pages and the box write it (no sign but a minus, no leading zero, no
    "-0", at most ten digits, within 32 bits); null for any other text.
    Numbers are compared as numbers, so "01" can never pass as "1". */
function XcgiParseInteger($text)
{
    if (!is_string($text) || !preg_match('/^(?:0|-?[1-9][0-9]{0,9})$/', $text))
        return null;

    $value = (int) $text;

    if ($value < -2147483648 || $value > 2147483647 || (string) $value !== $text)
        return null;

    return $value;
}

/** A query value that is a plain integer, as a number; or the request is refused. */
function XcgiInteger($name)
{
    $value = isset($_GET[$name]) ? XcgiParseInteger($_GET[$name]) : null;

    if ($value === null)
        XcgiRefuse('bad ' . $name);

    return $value;
}

//==============================================================================
// What the box's programs print: one XML text a line.

/** No line of the box comes near this; one that does is passed over. */
const C_cgiLineBytes = 65536;
/** What one run of a device program may print, and how long it may take: a
    page of thousands of objects reads a few hundred kilobytes in seconds. */
const C_cgiProgramBytes = 8388608;
// A test that defines the time bound before it includes the pages waits less.
defined('C_cgiProgramSeconds') || define('C_cgiProgramSeconds', 30);

/** A reader of lines (XcgiTakeLines) that has read nothing yet. */
function XcgiLines()
{
    return ['pending' => '', 'skipping' => false];
}

/** Adds chunk to what lines has read so far and hands fn every line it
    completes, without its line end; a line longer than any of the box is
    handed over as null, unkept. The work grows with the bytes alone,
    whatever the lengths of the lines. */
function XcgiTakeLines(&$lines, $chunk, $fn)
{
    $pending = $lines['pending'] . $chunk;
    $start = 0;

    while (($end = strpos($pending, "\n", $start)) !== false)
    {
        $long = $lines['skipping'] || $end - $start > C_cgiLineBytes;
        $fn($long ? null : substr($pending, $start, $end - $start));
        $lines['skipping'] = false;
        $start = $end + 1;
    }

    $lines['pending'] = substr($pending, $start);

    if (strlen($lines['pending']) > C_cgiLineBytes)
    {
        $lines['pending'] = '';
        $lines['skipping'] = true;
    }
}

/** Hands fn the last line, which had no line end, if there is one. */
function XcgiEndLines(&$lines, $fn)
{
    if ($lines['skipping'])
        $fn(null);
    else if ($lines['pending'] !== '')
        $fn($lines['pending']);

    $lines = XcgiLines();
}

/** One line of the box as an XML document, or null for a line that is not
    one. A line that declares a document type is refused too: its entities
    could make a value of any size from a line of a few bytes, whereas
    without one every reference stands for one character, so that the work
    a line makes is bounded by its bytes. */
function XcgiLineDocument($line)
{
    // An empty text is no document; the parser would throw on it.
    if (!is_string($line) || $line === '')
        return null;

    $previous = libxml_use_internal_errors(true);
    $dom = new DOMDocument();
    $loaded = $dom->loadXML($line, LIBXML_NONET);
    libxml_clear_errors();
    libxml_use_internal_errors($previous);

    return $loaded && $dom->doctype === null ? $dom : null;
}

/** The first DSP element of one line, re-made from its attributes so that
    nothing else of the line reaches the page, as XML text; null when the
    line holds none. The attribute values arrive as the line gave them once
    the page has parsed the reply. */
function XcgiDspElement($line)
{
    $dom = XcgiLineDocument($line);
    $found = $dom === null ? null : $dom->getElementsByTagName('DSP');

    if ($found === null || $found->length < 1)
        return null;

    $out = new DOMDocument();
    $copy = $out->createElement('DSP');

    // Only the element's own plain attributes: one of another namespace
    // ("x:V", "x:xmlns") would copy as its local name, in place of the
    // element's own or as a namespace of the copy.
    try
    {
        foreach ($found->item(0)->attributes as $attribute)
            if ($attribute->namespaceURI === null && strpos($attribute->nodeName, ':') === false)
                $copy->setAttribute($attribute->name, $attribute->value);
    }
    catch (Throwable $refused)
    {
        return null;
    }

    $out->appendChild($copy);
    return $out->saveXML($copy);
}

/** Where the system keeps setsid(1), which starts a program as the leader
    of a process group of its own; null when it has none. */
function XcgiSetsidProgram()
{
    foreach (['/usr/bin/setsid', '/bin/setsid', '/usr/sbin/setsid', '/sbin/setsid'] as $candidate)
        if (is_executable($candidate))
            return $candidate;

    return null;
}

/** Ends a device program that was cut at a bound, and whatever it started:
    the program leads a process group of its own, and the whole group goes,
    so that no helper it left behind keeps running or keeps its output open.
    Without the group (no setsid, no posix functions) only the program goes. */
function XcgiEndDeviceProgram($process, $grouped)
{
    $state = proc_get_status($process);

    if ($grouped && function_exists('posix_kill') && $state['pid'] > 1)
        posix_kill(-$state['pid'], 9);

    if ($state['running'])
        proc_terminate($process, 9);
}

/** Runs one of the box's device programs (each argument its own, no shell)
    and hands take each chunk it prints, as it comes. What the program prints
    is bounded in bytes and time: a program that goes past either is ended,
    with every process it started, what it printed until then has been
    handed over, and the server's log names page and the bound. True when
    the program ended by itself, false when it was ended, null when it
    cannot be run. When it ended by itself, status receives its exit status
    (0 for success; 128 and the signal's number for one that a signal ended). */
function XcgiRunDeviceProgram($page, $command, $take, &$status = null)
{
    $status = null;
    $setsid = XcgiSetsidProgram();

    // setsid(1) makes the group in place: the program keeps its pid and its
    // exit status, since the page's child is no group leader.
    $process = proc_open($setsid === null ? $command : array_merge([$setsid], $command),
                         [0 => ['file', '/dev/null', 'r'], 1 => ['pipe', 'w'], 2 => ['file', '/dev/null', 'w']], $pipes);

    if (!is_resource($process))
        return null;

    $out = $pipes[1];
    stream_set_blocking($out, false);
    $deadline = microtime(true) + C_cgiProgramSeconds;
    $read = 0;
    $cut = null;
    $overTime = 'ran past ' . C_cgiProgramSeconds . ' s';

    for (;;)
    {
        $left = $deadline - microtime(true);

        if ($left <= 0)
        {
            $cut = $overTime;
            break;
        }

        $ready = [$out];
        $write = null;
        $except = null;

        if (@stream_select($ready, $write, $except, (int) $left, (int) (($left - floor($left)) * 1000000)) === false)
            break;

        if (count($ready) === 0)
            continue;

        $chunk = fread($out, 65536);

        if ($chunk === false || $chunk === '')
        {
            if (feof($out))
                break;

            continue;
        }

        $read += strlen($chunk);

        if ($read > C_cgiProgramBytes)
        {
            $cut = 'printed more than ' . C_cgiProgramBytes . ' bytes';
            break;
        }

        $take($chunk);
    }

    fclose($out);

    // A program may close its output before it ends: its status is waited
    // for within the same time bound. The first report of its end is the
    // only one that carries the status.
    while ($cut === null)
    {
        $state = proc_get_status($process);

        if (!$state['running'])
        {
            $status = $state['signaled'] ? 128 + $state['termsig'] : $state['exitcode'];
            break;
        }

        if (microtime(true) >= $deadline)
            $cut = $overTime;
        else
            usleep(10000);
    }

    if ($cut !== null)
        XcgiEndDeviceProgram($process, $setsid !== null);

    proc_close($process);

    if ($cut !== null)
        error_log($page . ': the device program ' . $cut . ' and was ended');

    return $cut === null;
}

/** Runs one of the box's device programs (XcgiRunDeviceProgram) and gives
    the DSP elements its lines hold (XcgiDspElement), in order; null when it
    cannot be run. A program ended at a bound gives the elements it printed
    until then. Lines that hold no DSP element are left out, and counted in
    the server's log under page's name. */
function XcgiDeviceElements($page, $command)
{
    $elements = [];
    $refused = 0;
    $lines = XcgiLines();

    $take = function ($line) use (&$elements, &$refused)
    {
        if ($line !== null && trim($line) === '')
            return;

        $element = $line === null ? null : XcgiDspElement(trim($line));

        if ($element === null)
            ++$refused;
        else
            $elements[] = $element;
    };

    $ended = XcgiRunDeviceProgram($page, $command, function ($chunk) use (&$lines, $take)
    {
        XcgiTakeLines($lines, $chunk, $take);
    });

    if ($ended === null)
        return null;

    if ($ended)
        XcgiEndLines($lines, $take);

    if ($refused > 0)
        error_log($page . ': ' . $refused . ' lines of the device program held no DSP element and were left out');

    return $elements;
}

/** Answers the page with elements (XML texts) in a DSP_DATA document. */
function XcgiDspDataReply($elements)
{
    header('Content-Type: text/xml; charset=utf-8');
    header('Cache-Control: no-cache');
    echo "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DSP_DATA>\n";

    foreach ($elements as $element)
        echo $element . "\n";

    echo "</DSP_DATA>\n";
}

function XloginStartSession()
{
    if (session_status() === PHP_SESSION_ACTIVE)
        return;

    session_set_cookie_params(['lifetime' => 0, 'path' => '/', 'httponly' => true, 'samesite' => 'Strict']);
    session_start();
}

/** A page file name of the web root, or null for anything else. */
function XloginPageName($page)
{
    if (!is_string($page) || !preg_match('/^[A-Za-z0-9_.-]+\.html$/', $page))
        return null;

    return is_file(XloginWebRoot() . '/' . $page) ? $page : null;
}

/** Page file name => password of every PAGE block (the last of a name
    counts); false when the file is there but cannot be read. */
function XloginPasswords()
{
    $file = XloginConfFolder() . '/password.conf';

    if (!is_file($file))
        return [];

    $text = @file_get_contents($file);

    if ($text === false)
        return false;

    $previous = libxml_use_internal_errors(true);
    $xml = simplexml_load_string($text, 'SimpleXMLElement', LIBXML_NONET);
    libxml_clear_errors();
    libxml_use_internal_errors($previous);

    if ($xml === false)
        return false;

    $passwords = [];

    foreach ($xml->PAGE as $block)
        $passwords[(string) $block->PAGE_NAME] = (string) $block->PASSWORD;

    return $passwords;
}

/** What one client may try: this many wrong passwords within the window,
    then every login of that client waits until the oldest leaves it. */
const C_loginMaxFailures = 5;
const C_loginFailureWindow = 60;

function XloginClientFile()
{
    $client = isset($_SERVER['REMOTE_ADDR']) && is_string($_SERVER['REMOTE_ADDR']) ? $_SERVER['REMOTE_ADDR'] : '';
    $folder = __DIR__ . '/../../tmp/login';

    if (!is_dir($folder))
        @mkdir($folder, 0700, true);

    return $folder . '/' . hash('sha256', $client);
}

/** Runs fn over the times of the client's recent failures, under a lock of
    its own file; what fn returns is kept. Null when the file cannot be
    used: the login is then refused rather than left unlimited. */
function XloginWithFailures($fn)
{
    $handle = @fopen(XloginClientFile(), 'c+');

    if ($handle === false)
        return null;

    if (!flock($handle, LOCK_EX))
    {
        fclose($handle);
        return null;
    }

    $text = stream_get_contents($handle);
    $now = time();
    $times = [];

    foreach (explode(' ', trim((string) $text)) as $entry)
        if (preg_match('/^[0-9]{1,12}$/', $entry) && $now - (int) $entry < C_loginFailureWindow)
            $times[] = (int) $entry;

    $kept = $fn($times, $now);
    ftruncate($handle, 0);
    rewind($handle);
    fwrite($handle, implode(' ', $kept));
    fflush($handle);
    flock($handle, LOCK_UN);
    fclose($handle);
    return $kept;
}

/** Takes one of the client's guesses, or null when none is left: the
    guess counts as a failure from here on, reserved under the lock of the
    client's file, so that however many guesses come at once no more than
    C_loginMaxFailures are ever compared. What is returned gives the guess
    back (XloginReturnGuess) when it proves right. */
function XloginReserveGuess()
{
    $reserved = null;
    $kept = XloginWithFailures(function ($times, $now) use (&$reserved)
    {
        if (count($times) >= C_loginMaxFailures)
            return $times;

        $reserved = $now;
        $times[] = $now;
        return $times;
    });

    return $kept === null ? null : $reserved;
}

/** A right password is no failure: its reserved guess is given back. */
function XloginReturnGuess($reserved)
{
    XloginWithFailures(function ($times, $now) use ($reserved)
    {
        $at = array_search($reserved, $times, true);

        if ($at !== false)
            array_splice($times, $at, 1);

        return $times;
    });
}

function XloginIsUnlocked($page)
{
    return isset($_SESSION['XunlockedPages'][$page]) && $_SESSION['XunlockedPages'][$page] === true;
}

/** The page indices of the protected pages this session has not unlocked;
    false when the passwords cannot be read, or when a protected page's
    index cannot be found (a name no page file has, a page that names no
    object list): what it protects is then unknown, and the callers refuse
    everything rather than leave it open. */
function XloginLockedPageIndices()
{
    $passwords = XloginPasswords();

    if ($passwords === false)
        return false;

    $locked = [];

    foreach ($passwords as $page => $password)
    {
        if ($password === '' || XloginIsUnlocked($page))
            continue;

        if (XloginPageName($page) === null)
            return false;

        // A page loads its own object list, which carries its index.
        $html = @file_get_contents(XloginWebRoot() . '/' . $page);

        if ($html === false || !preg_match('/javascript\/XObjectList_(\d+)\.js/', $html, $match))
            return false;

        $locked[(int) $match[1]] = true;
    }

    return $locked;
}

/** Key of a parameter's address: its device (any letter case), name and
    numbers. The numbers are plain integers (XcgiParseInteger). */
function XloginParameterKey($dev, $name, $mt, $mod, $ch, $aux, $param)
{
    return strtolower($dev) . "\n" . $name . "\n" . ($mt === null ? '*' : $mt) . "\n" . $mod . "\n" . $ch . "\n" . $aux . "\n" . $param;
}

/** Every parameter webserver.conf lists, key (XloginParameterKey, with and
    without its module type) => the page indices that show it; false when
    the file cannot be read. A line whose numbers are no plain integers
    lists nothing. */
function XloginParameterPages()
{
    $text = @file_get_contents(XloginConfFolder() . '/webserver.conf');

    if ($text === false)
        return false;

    $previous = libxml_use_internal_errors(true);
    $xml = simplexml_load_string($text, 'SimpleXMLElement', LIBXML_NONET);
    libxml_clear_errors();
    libxml_use_internal_errors($previous);

    if ($xml === false || !isset($xml->DSP_DATA))
        return false;

    $parameters = [];

    foreach ($xml->DSP_DATA->DSP as $line)
    {
        $numbers = [];

        foreach (['MT', 'MOD', 'CH', 'AUX', 'PARAM'] as $field)
            $numbers[] = XcgiParseInteger((string) $line[$field]);

        if (in_array(null, $numbers, true))
            continue;

        [$mt, $mod, $ch, $aux, $param] = $numbers;
        $dev = (string) $line['DEV'];
        $name = (string) $line['NAME'];

        foreach ([$mt, null] as $type)
        {
            $key = XloginParameterKey($dev, $name, $type, $mod, $ch, $aux, $param);

            foreach (explode(',', (string) $line['PAGE']) as $page)
                if (preg_match('/^\s*(\d{1,9})\s*$/', $page, $match))
                    $parameters[$key][(int) $match[1]] = true;
        }
    }

    return $parameters;
}

/** Whether a parameter may be read or written: some page shows it that is
    not locked. A parameter no page lists is refused: no page can need it. */
function XloginParameterAllowed($parameters, $locked, $dev, $name, $mt, $mod, $ch, $aux, $param)
{
    $key = XloginParameterKey($dev, $name, $mt, $mod, $ch, $aux, $param);

    if (!isset($parameters[$key]))
        return false;

    foreach ($parameters[$key] as $page => $shown)
        if (!isset($locked[$page]))
            return true;

    return false;
}

/** Refuses the request unless a page that is not locked in this session
    shows the parameter (a null mt matches any module type); the numbers are
    plain integers (XcgiInteger). */
function XloginRefuseLockedParameter($dev, $name, $mt, $mod, $ch, $aux, $param)
{
    XloginStartSession();
    $locked = XloginLockedPageIndices();
    session_write_close();

    if ($locked === false)
        XcgiRefuse('cannot read the page passwords');

    $parameters = XloginParameterPages();

    if ($parameters === false)
        XcgiRefuse('cannot read the page parameters');

    if (!XloginParameterAllowed($parameters, $locked, $dev, $name, $mt, $mod, $ch, $aux, $param))
        XcgiRefuse('locked page');
}

/** Refuses the request when page index is a protected page this session
    has not unlocked. */
function XloginRefuseLockedPage($page)
{
    XloginStartSession();
    $locked = XloginLockedPageIndices();
    session_write_close();

    if ($locked === false)
        XcgiRefuse('cannot read the page passwords');

    if (isset($locked[(int) $page]))
        XcgiRefuse('locked page');
}

function XloginHead($title)
{
    header('Content-Type: text/html; charset=utf-8');
    echo "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    echo '<title>' . XloginEscape($title) . "</title>\n";
    echo "<link rel=\"stylesheet\" href=\"../styles/XHome.css\" type=\"text/css\" />\n";
    echo "</head>\n<body bgcolor=\"black\">\n";
}

function XloginErrorPage($message)
{
    XloginHead('Login Error');
    echo '<div class="XHeader"><p>' . XloginEscape($message) . "</p></div>\n";
    echo "<div class=\"XButtonList\" align=\"center\">\n";
    echo "<div><input class=\"XPageButton\" type=\"button\" value=\"Back\" onClick=\"history.back()\"></div>\n";
    echo "<div><input class=\"XPageButton\" type=\"button\" value=\"Home\" onClick=\"window.location='../index.html'\"></div>\n";
    echo "</div>\n</body>\n</html>\n";
}

function XloginForm($page)
{
    XloginHead('Control Page Login');
    echo "<div class=\"XHeader\"><p>Please enter password for control page</p></div>\n";
    echo '<form method="post" action="XLogin.php?PAGE=' . XloginEscape(rawurlencode($page)) . "\">\n";
    echo "<div class=\"XLoginHeader\">Password: <input type=\"password\" name=\"password\" autofocus>\n";
    echo "<input type=\"submit\" value=\"Login\"></div>\n";
    echo "</form>\n";
    echo "<div class=\"XLoginHeader\"><small>The password keeps casual visitors out; it is sent unencrypted over plain HTTP.</small></div>\n";
    echo "</body>\n</html>\n";
}

function XloginMain()
{
    $page = XloginPageName(isset($_GET['PAGE']) ? $_GET['PAGE'] : null);

    if ($page === null)
    {
        http_response_code(404);
        XloginErrorPage('Unknown Page');
        return;
    }

    $passwords = XloginPasswords();

    if ($passwords === false)
    {
        http_response_code(500);
        XloginErrorPage('Cannot read the page passwords');
        return;
    }

    XloginStartSession();
    $password = isset($passwords[$page]) ? $passwords[$page] : '';

    if (isset($_POST['password']))
    {
        // Guesses are slowed per client: after a few wrong ones within a
        // minute, none is even compared until the oldest is a minute old.
        $guess = XloginReserveGuess();

        if ($guess === null)
        {
            http_response_code(429);
            header('Retry-After: ' . C_loginFailureWindow);
            XloginErrorPage('Too many failed logins, try again later');
            return;
        }

        if (!is_string($_POST['password']) || !hash_equals($password, $_POST['password']))
        {
            XloginErrorPage('Incorrect Password');
            return;
        }

        XloginReturnGuess($guess);
        session_regenerate_id(true);
        $_SESSION['XunlockedPages'][$page] = true;
    }

    if ($password !== '' && !XloginIsUnlocked($page))
    {
        XloginForm($page);
        return;
    }

    header('Location: ../' . rawurlencode($page), true, 303);
}

if (isset($_SERVER['SCRIPT_FILENAME']) && realpath($_SERVER['SCRIPT_FILENAME']) === __FILE__)
    XloginMain();
