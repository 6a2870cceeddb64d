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

/** Ends a refused request with an XML ERROR reply (the page's runtime
    alerts on it); nothing has run. */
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

const C_cgiInteger = '/^-?\d{1,10}$/';
const C_cgiDevice = '/^0x[0-9A-Fa-f]{12}$/';
const C_cgiName = '/^[A-Za-z0-9 _.()#+-]{1,64}$/';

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

function XloginIsUnlocked($page)
{
    return isset($_SESSION['XunlockedPages'][$page]) && $_SESSION['XunlockedPages'][$page] === true;
}

/** The page indices of the protected pages this session has not unlocked;
    false when the passwords cannot be read. */
function XloginLockedPageIndices()
{
    $passwords = XloginPasswords();

    if ($passwords === false)
        return false;

    $locked = [];

    foreach ($passwords as $page => $password)
    {
        if ($password === '' || XloginIsUnlocked($page) || XloginPageName($page) === null)
            continue;

        // A page loads its own object list, which carries its index.
        $html = @file_get_contents(XloginWebRoot() . '/' . $page);

        if ($html !== false && preg_match('/javascript\/XObjectList_(\d+)\.js/', $html, $match))
            $locked[(int) $match[1]] = true;
    }

    return $locked;
}

/** The pages that show this parameter, from webserver.conf; empty when it is
    not listed there. A null mt matches any module type. */
function XloginPagesOf($dev, $name, $mt, $mod, $ch, $aux, $param)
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
            && ($mt === null || (string) $line['MT'] === $mt) && (string) $line['MOD'] === $mod && (string) $line['CH'] === $ch
            && (string) $line['AUX'] === $aux && (string) $line['PARAM'] === $param)
        {
            foreach (explode(',', (string) $line['PAGE']) as $page)
                if (preg_match('/^\s*(\d+)\s*$/', $page, $match))
                    $pages[(int) $match[1]] = true;
        }
    }

    return array_keys($pages);
}

/** Refuses the request when every page that shows this parameter is
    protected and not unlocked in this session (a null mt matches any module
    type). A parameter no page lists stays open, as the pages cannot say. */
function XloginRefuseLockedParameter($dev, $name, $mt, $mod, $ch, $aux, $param)
{
    XloginStartSession();
    $locked = XloginLockedPageIndices();
    $pages = XloginPagesOf($dev, $name, $mt, $mod, $ch, $aux, $param);
    session_write_close();

    if ($locked === false)
        XcgiRefuse('cannot read the page passwords');

    if (count($pages) === 0)
        return;

    foreach ($pages as $page)
        if (!isset($locked[$page]))
            return;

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
        if (!is_string($_POST['password']) || !hash_equals($password, $_POST['password']))
        {
            XloginErrorPage('Incorrect Password');
            return;
        }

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
