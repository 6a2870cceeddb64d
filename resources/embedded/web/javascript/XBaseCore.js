// The core of a control page: starts the page's objects from its object list,
// reads and shows the device's values, sends the user's changes and follows
// which devices are online. The kind scripts register their start-up functions
// in G_kindInit; the page's object list (XObjectList_<i>.js) calls
// XobjectListInit() when it has filled G_objectList.

var G_kindInit = {};             // objType -> function (entry), true when started
var G_keyMap = {};               // parameter key -> entries showing it, in list order
var G_deviceList = {};           // device id (decimal text) -> { online, count, entries }
var G_writeQueue = [];           // entries waiting to be sent, oldest first
var G_peakMeters = [];           // started peak meters, aged by the peak timer
var G_pollingMode = false;       // true when the browser has no server-sent events
var G_alerted = {};              // alerts shown at most once per page
var G_dirtyEntries = [];         // entries with a received value not drawn yet
var G_displayTimer = null;
var G_lastDisplay = 0;
var G_viewWatched = [];          // started entries whose places on the page are known
var G_returningDevices = [];     // devices back from offline, waiting for the next page read
var G_returnReadOpen = false;    // a page read for devices that came back is under way

var C_writeDelayMs = 150;
var C_statusPeriodMs = 1000;
var C_peakPeriodMs = 2000;
var C_heartbeatCount = 3;
var C_maxOptionCount = 4096;     // an option list longer than this would stall the page
var C_displayPeriodMs = 100;     // received values are drawn at most ten times a second
var C_objectsPerLayer = 5;
var C_viewMarginPx = 200;        // objects this far beyond the window's edges count as in view
var C_easedAlpha = "0.996";       // 254/255: the least step short of opaque a colour keeps

//==============================================================================
function XalertOnce(key, text)
{
    if (G_alerted[key])
        return;

    G_alerted[key] = true;
    alert(text);
}

function XGetElementById(id)
{
    if (!document.getElementById)
    {
        XalertOnce("getElement", "XBaseCore->XGetElementById: Browser does not support getElement. Abort!");
        return null;
    }

    return document.getElementById(id);
}

/** The elements of an entry, by suffix; null when a required one is missing. */
function XfindElements(entry, required, optional)
{
    var found = {};
    var i;

    for (i = 0; i < required.length; i++)
    {
        found[required[i]] = XGetElementById(entry.objName + "_" + required[i]);

        if (!found[required[i]])
            return null;
    }

    for (i = 0; optional && i < optional.length; i++)
        found[optional[i]] = XGetElementById(entry.objName + "_" + optional[i]);

    return found;
}

/** Shows or hides an element; hidden ones leave the page's painting
    entirely, which keeps pages of hundreds of objects cheap to update. */
function XsetVisible(element, visible)
{
    if (element && element.XshownVisible !== visible)
    {
        element.XshownVisible = visible;
        element.style.visibility = visible ? "visible" : "hidden";
        element.style.display = visible ? "block" : "none";
    }
}

/** Gives an element a class or takes it away, only when that changes. A
    cover shown or hidden by its colour stays laid out and painted, so only it
    is repainted; shown or hidden by display it adds or removes paint chunks,
    and Chromium then re-layerizes and re-records the whole page. */
function XsetClass(element, name, on)
{
    var cache = element.XshownClass || (element.XshownClass = {});

    if (cache[name] !== on)
    {
        cache[name] = on;

        if (on)
            element.classList.add(name);
        else
            element.classList.remove(name);
    }
}

/** Sets one style property only when it changes: a page of hundreds of
    objects is restyled and repainted for every write, even of the same value. */
function XsetStyle(element, property, value)
{
    var cache = element.XshownStyle || (element.XshownStyle = {});

    if (cache[property] === value)
        return false;

    cache[property] = value;
    element.style[property] = value;
    return true;
}

/** Sets an object's background colour; one drawn in a group's layer keeps
    it a step short of opaque (see XeaseBackground). */
function XsetBackgroundColour(element, colour)
{
    if (XsetStyle(element, "backgroundColor", colour) && element.XinGroup && window.getComputedStyle)
        XeaseBackground(element, getComputedStyle(element).backgroundColor);
}

/** Paints an opaque background colour (as the browser computes it) at
    254/255. Chromium keeps text that lies on an opaque background fit for
    LCD smoothing, and on a screen of scale 1 it draws no text of another
    object into the layer of such text: every group of objects split into
    two layers at its second value box, and the page committed twice the
    layers a frame. Text in a layer of its own transform is smoothed in grey
    anyway; a colour it cannot prove opaque keeps a group on one layer, and
    shows within one level in 255 of the colour it was. */
function XeaseBackground(element, computedColour)
{
    var rgb = /^rgb\((\d+), (\d+), (\d+)\)$/.exec(computedColour || "");

    if (rgb)
        element.style.backgroundColor = "rgba(" + rgb[1] + ", " + rgb[2] + ", " + rgb[3] + ", " + C_easedAlpha + ")";
}

/** Sets a text field's value only when it changes, in a font small enough
    for the whole text to show: a value box cut at its edge would show
    "-9.9d" for "-9.9dB". */
function XsetFieldText(field, text)
{
    if (field.value !== text)
    {
        field.value = text;
        XfitFieldText(field, text);
    }
}

var G_measureContext = null;     // the canvas that measures value texts
var C_minFieldFontPx = 6;        // below this a value is unreadable anyway

/** Gives a value box the font size at which text fits its width: its own
    size when it fits, a smaller one when not. Measured on a canvas, which
    needs no layout of the page; the box's width and font are read once,
    when it is first laid out. */
function XfitFieldText(field, text)
{
    var fit = field.Xfit;

    if (!fit)
    {
        var style = window.getComputedStyle ? getComputedStyle(field) : null;
        var width = field.clientWidth;

        if (!style || !(width > 0))
            return;

        if (!G_measureContext)
        {
            var canvas = document.createElement("canvas");
            G_measureContext = canvas.getContext ? canvas.getContext("2d") : null;
        }

        if (!G_measureContext)
            return;

        fit = field.Xfit = {
            width: width - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0) - 1,
            size: parseFloat(style.fontSize) || 12,
            face: style.fontStyle + " " + style.fontWeight + " ",
            family: style.fontFamily
        };
    }

    G_measureContext.font = fit.face + fit.size + "px " + fit.family;
    var needed = G_measureContext.measureText(text).width;
    var size = "";

    if (needed > fit.width && fit.width > 0)
        size = Math.max(C_minFieldFontPx, Math.floor(fit.size * fit.width / needed * 10) / 10) + "px";

    XsetStyle(field, "fontSize", size);
}

/** Places the outer element and gives it the entry's colours; its 1 px border
    takes 2 px of the size each way. */
function XplaceObject(entry, element)
{
    var s = element.style;
    s.position = "absolute";
    s.left = entry.x + "px";
    s.top = entry.y + "px";
    s.width = Math.max(0, entry.width - 2) + "px";
    s.height = Math.max(0, entry.height - 2) + "px";

    if (entry.objColor !== undefined)
        s.backgroundColor = entry.objColor;

    if (entry.borderColor !== undefined)
        s.borderColor = entry.borderColor;

    if (entry.textColor !== undefined)
        s.color = entry.textColor;

    if (typeof entry.fontSize === "number" && entry.fontSize > 0)
        s.fontSize = entry.fontSize + "px";
}

//==============================================================================
// Device ids arrive as numbers or, past 2^53, as "0x..." texts; both become
// the same exact decimal text.
function XdeviceKey(id)
{
    try
    {
        if (typeof BigInt === "function")
            return BigInt(typeof id === "string" ? id.trim() : id).toString();
    }
    catch (e)
    {
        return String(id);
    }

    return String(typeof id === "string" ? parseInt(id, 16) : id);
}

/** The 12 hexadecimal digits the device's programs expect, upper case. */
function XdeviceHex(id)
{
    var hex;

    if (typeof BigInt === "function")
        hex = BigInt(XdeviceKey(id)).toString(16);
    else
        hex = Number(id).toString(16);

    hex = hex.toUpperCase();

    while (hex.length < 12)
        hex = "0" + hex;

    return hex;
}

function XparameterKey(device, modName, modType, modNum, channel, aux, param)
{
    return [XdeviceKey(device), modName, modType, modNum, channel, aux, param].join("|");
}

function XhasNetworkPart(entry)
{
    return typeof entry.numParam === "number" && entry.numParam > 0 && Array.isArray(entry.device);
}

//==============================================================================
// Values. Every value of an entry and on the wire is a raw integer; the page
// shows raw / 10^precision.
function XprecisionOf(entry)
{
    return typeof entry.precision === "number" && entry.precision > 0 ? Math.floor(entry.precision) : 0;
}

function XdecimalsShown(entry)
{
    var p = XprecisionOf(entry);
    var step = typeof entry.step === "number" ? entry.step : 1;

    for (var k = 0; k <= p && p > 0; k++)
        if (step < Math.pow(10, k))
            return Math.min(p, p - k + 1);

    return 0;
}

function XdisplayText(entry, raw)
{
    var p = XprecisionOf(entry);
    var shown = raw / Math.pow(10, p);
    var text = shown.toFixed(entry.decimals || 0);

    // The page lists one text per raw value from the parameter's minimum up,
    // so a range below 0 keeps its texts; without a minimum, the display value
    // is the position.
    var position = typeof entry.min === "number" ? raw - entry.min : shown;

    if (entry.mapStr === true && Array.isArray(entry.str) && position === Math.floor(position)
        && position >= 0 && position < entry.str.length)
        text = String(entry.str[position]);

    return text + (entry.unit !== undefined ? String(entry.unit) : "");
}

/** The raw value of a typed display text, or null when it is no number. */
function XparseDisplayText(entry, text)
{
    var t = String(text).trim();
    var unit = entry.unit !== undefined ? String(entry.unit) : "";

    if (unit.length > 0 && t.length > unit.length && t.substr(t.length - unit.length) === unit)
        t = t.substr(0, t.length - unit.length).trim();

    if (!/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(t))
        return null;

    return Math.round(parseFloat(t) * Math.pow(10, XprecisionOf(entry)));
}

function Xclamp(value, low, high)
{
    if (typeof low === "number" && value < low)
        value = low;

    if (typeof high === "number" && value > high)
        value = high;

    return value;
}

function XclampToUi(entry, value)
{
    return Xclamp(value, entry.uimin, entry.uimax);
}

/** The fraction 0..1 of value within the offered range. */
function XuiFraction(entry, value)
{
    var span = entry.uimax - entry.uimin;
    return span > 0 ? Xclamp((value - entry.uimin) / span, 0, 1) : 0;
}

function XvalueAtFraction(entry, fraction)
{
    return XclampToUi(entry, Math.round(entry.uimin + Xclamp(fraction, 0, 1) * (entry.uimax - entry.uimin)));
}

/** Takes a received value: it counts at once (writes, peaks), and is drawn
    with the other changes of the next display round. Drawing each of 50
    values a second on its own would redraw a large page 50 times a second. */
function XshowValue(entry, value)
{
    entry.value = value;

    if (typeof entry.receive === "function")
        entry.receive(value);

    if (!entry.started || typeof entry.display !== "function" || entry.dirty)
        return;

    // Drawn when it comes near the window (see XwatchView).
    if (entry.outOfView)
    {
        entry.deferred = true;
        return;
    }

    entry.dirty = true;
    G_dirtyEntries.push(entry);

    if (G_displayTimer === null)
        G_displayTimer = setTimeout(XflushDisplays, Math.max(0, G_lastDisplay + C_displayPeriodMs - new Date().getTime()));
}

/** Shows the user's own change at once. */
function XshowValueNow(entry, value)
{
    entry.value = value;

    if (typeof entry.receive === "function")
        entry.receive(value);

    if (entry.started && typeof entry.display === "function")
    {
        entry.deferred = false;
        entry.display(value);
    }
}

function XflushDisplays()
{
    var entries = G_dirtyEntries;
    G_dirtyEntries = [];
    G_displayTimer = null;
    G_lastDisplay = new Date().getTime();

    for (var i = 0; i < entries.length; i++)
    {
        entries[i].dirty = false;

        // Drawn when it comes near the window (see XwatchView).
        if (entries[i].outOfView)
            entries[i].deferred = true;
        else
            entries[i].display(entries[i].value);
    }
}

/** Lets the objects that lie away from the window take their values without
    drawing them: on a page of a thousand objects, a value drawn where nobody
    sees it costs the browser's frame as much as one in view. Each object's
    place on the page is read once; as the window scrolls or changes size,
    every object that comes within C_viewMarginPx of it draws its last value
    in the same frame, before it shows. Where the browser cannot tell, every
    value is drawn. */
function XwatchView(list)
{
    if (typeof window === "undefined" || typeof window.addEventListener !== "function")
        return;

    var left = window.pageXOffset || 0, top = window.pageYOffset || 0;

    for (var k = 0; k < list.length; k++)
    {
        var entry = list[k];
        var root = entry && entry.started && typeof entry.display === "function" ? XGetElementById(entry.objName + "_Obj") : null;

        if (!root || typeof root.getBoundingClientRect !== "function")
            continue;

        var r = root.getBoundingClientRect();
        entry.viewBox = { left: r.left + left, top: r.top + top, right: r.right + left, bottom: r.bottom + top };
        G_viewWatched.push(entry);
    }

    window.addEventListener("scroll", XupdateView, { passive: true });
    window.addEventListener("resize", XupdateView);
    XupdateView();
}

function XupdateView()
{
    var left = (window.pageXOffset || 0) - C_viewMarginPx, top = (window.pageYOffset || 0) - C_viewMarginPx;
    var right = left + window.innerWidth + 2 * C_viewMarginPx, bottom = top + window.innerHeight + 2 * C_viewMarginPx;

    for (var i = 0; i < G_viewWatched.length; i++)
    {
        var entry = G_viewWatched[i], box = entry.viewBox;
        entry.outOfView = box.right <= left || box.left >= right || box.bottom <= top || box.top >= bottom;

        if (!entry.outOfView && entry.deferred)
        {
            entry.deferred = false;
            entry.display(entry.value);
        }
    }
}

/** Wires a value text field: Enter or a change takes the typed value, text
    that is no number puts the shown value back. */
function XwireValueField(entry, field)
{
    var take = function ()
    {
        var raw = XparseDisplayText(entry, field.value);

        if (raw === null)
        {
            XsetFieldText(field, XdisplayText(entry, entry.value));
            return;
        }

        XuserChange(entry, XclampToUi(entry, raw));

        // The field has the focus, so the display left it alone: it shows
        // what was taken, clamped and formatted.
        XsetFieldText(field, XdisplayText(entry, entry.value));
    };

    if (entry.nonControl === true)
    {
        field.readOnly = true;
        return;
    }

    field.addEventListener("change", take);
    field.addEventListener("keydown", function (e)
    {
        if (e.key === "Enter" || e.keyCode === 13)
        {
            take();
            field.blur();
        }
    });
}

/** Follows a drag that starts on element: move(event, start) for every move
    until the button goes up. The page does not scroll meanwhile. */
function XwireDrag(entry, element, start, move)
{
    if (entry.nonControl === true)
        return;

    element.addEventListener("mousedown", function (e)
    {
        e.preventDefault();
        var origin = start(e);
        var onMove = function (m)
        {
            m.preventDefault();
            move(m, origin);
        };
        var onUp = function ()
        {
            document.removeEventListener("mousemove", onMove);
            document.removeEventListener("mouseup", onUp);
        };
        document.addEventListener("mousemove", onMove);
        document.addEventListener("mouseup", onUp);
        move(e, origin);
    });
}

//==============================================================================
// Writing. A change shows at once; the entry waits 150 ms in the queue and is
// sent with the value it has then, so a burst of moves sends the last value.
// The entry stays pending until the box has answered its write: two writes of
// one object never travel side by side, where the box could take the older
// last. A change made meanwhile is sent once the answer came.
function XuserChange(entry, value)
{
    if (entry.nonControl === true)
        return;

    XshowValueNow(entry, value);

    if (!XhasNetworkPart(entry) || entry.pending)
        return;

    XqueueWrite(entry);
}

function XqueueWrite(entry)
{
    entry.pending = true;
    G_writeQueue.push(entry);
    setTimeout(XsendNextWrite, C_writeDelayMs);
}

function XsendNextWrite()
{
    var entry = G_writeQueue.shift();

    if (!entry)
        return;

    var sent = entry.value;

    XwriteAddresses(entry, sent, null, function ()
    {
        entry.pending = false;

        if (entry.value !== sent)
            XqueueWrite(entry);
    });
}

/** One write per address; device, when given, replaces the first address's
    device (a preset sent to many devices). answered, when given, is called
    once every write sent has ended, answered or failed. */
function XwriteAddresses(entry, value, device, answered)
{
    var open = 1;
    var ended = function ()
    {
        if (--open === 0 && answered)
            answered();
    };

    for (var i = 0; i < entry.numParam; i++)
    {
        var dev = (i === 0 && device !== null && device !== undefined) ? device : entry.device[i];
        var hex;

        // An address the object list left incomplete is not sent.
        try
        {
            hex = XdeviceHex(dev);
        }
        catch (e)
        {
            continue;
        }

        if (!Array.isArray(entry.modName) || entry.modName[i] === undefined)
            continue;

        var query = "DEV=0x" + hex
                  + "&NAME=" + encodeURIComponent(entry.modName[i])
                  + "&MT=" + encodeURIComponent(entry.modType[i])
                  + "&MOD=" + encodeURIComponent(entry.modNum[i])
                  + "&CH=" + encodeURIComponent(entry.channel[i])
                  + "&AUX=" + encodeURIComponent(entry.aux[i])
                  + "&PARAM=" + encodeURIComponent(entry.param[i])
                  + "&V=" + encodeURIComponent(value)
                  + "&TIME=" + new Date().getTime();
        open++;
        XrequestGet("cgi/XDSPWrite.php?" + query, XwriteReply, ended);
    }

    ended();
}

function XwriteReply(request)
{
    var xml = request.responseXML;

    if (xml && xml.getElementsByTagName("ERROR").length > 0)
        alert("Failed to update DSP parameter!");
}

/** A GET of url: done(request) on a 200 answer; ended(), when given, once the
    request has ended in any way. */
function XrequestGet(url, done, ended)
{
    var request = new XMLHttpRequest();
    request.onreadystatechange = function ()
    {
        if (request.readyState !== 4)
            return;

        try
        {
            if (request.status === 200 && done)
                done(request);
        }
        finally
        {
            if (ended)
                ended();
        }
    };
    request.open("GET", url, true);
    // The server pages take writes only from this page's own requests.
    request.setRequestHeader("X-Requested-With", "XMLHttpRequest");
    request.send(null);
}

//==============================================================================
// Receiving.
/** The events the box sends are lines of empty elements with plain quoted
    attributes: read without building a document, which costs a page far more
    than the values it carries. Anything else (an entity, text, nesting) gives
    null and goes to the XML parser. The result answers getElementsByTagName
    and getAttribute as a document would. */
function XreadPlainElements(text)
{
    var body = String(text).replace(/<\?xml[^>]*\?>/g, "");
    var element = /<([A-Za-z_][\w.-]*)((?:\s+[A-Za-z_][\w.-]*\s*=\s*"[^"<&\t\n\r]*")*)\s*\/>/g;
    var attribute = /([A-Za-z_][\w.-]*)\s*=\s*"([^"]*)"/g;
    var elements = [];
    var end = 0;
    var m;

    while ((m = element.exec(body)) !== null)
    {
        if (body.substring(end, m.index).trim() !== "")
            return null;

        var attributes = {};
        var a;
        attribute.lastIndex = 0;

        while ((a = attribute.exec(m[2])) !== null)
        {
            // The XML parser refuses a repeated attribute; so does this.
            if (attributes.hasOwnProperty(a[1]))
                return null;

            attributes[a[1]] = a[2];
        }

        elements.push({ tagName: m[1], attributes: attributes,
                        getAttribute: function (name) { return this.attributes.hasOwnProperty(name) ? this.attributes[name] : null; } });
        end = element.lastIndex;
    }

    if (body.substring(end).trim() !== "")
        return null;

    return { getElementsByTagName: function (name)
    {
        return elements.filter(function (e) { return e.tagName === name; });
    } };
}

function XparseXml(text)
{
    var plain = XreadPlainElements(text);

    if (plain !== null)
        return plain;

    if (typeof DOMParser === "undefined")
    {
        XalertOnce("xml", "XBaseCore->XprocessServerEvent: Browser does not support XML parsing. Cannot process server side event!");
        return null;
    }

    var body = String(text).replace(/<\?xml[^>]*\?>/g, "");
    var doc = new DOMParser().parseFromString("<XEVENT>" + body + "</XEVENT>", "text/xml");

    if (doc.getElementsByTagName("parsererror").length > 0)
        return null;

    return doc;
}

/** Takes the heartbeats and values of a page read (read true) or of an event. */
function XprocessXml(doc, read)
{
    if (!doc || doc.getElementsByTagName("ERROR").length > 0)
        return;

    var i;
    var beats = doc.getElementsByTagName("HEARTBEAT");

    for (i = 0; i < beats.length; i++)
        XdeviceAlive(beats[i].getAttribute("DEV"));

    var values = doc.getElementsByTagName("DSP");

    for (i = 0; i < values.length; i++)
        XprocessDspElement(values[i], read === true);
}

function XprocessDspElement(element, read)
{
    var a = function (name) { var v = element.getAttribute(name); return v === null ? "" : v; };
    var dev = a("DEV");
    var text = a("V");
    var value = text.trim() === "" ? NaN : Number(text);

    if (isNaN(value))
    {
        alert("Error in processing XML data value is Null\n" + " Device : " + dev + " NAME : " + a("NAME")
              + " MT : " + a("MT") + " MOD : " + a("MOD") + " CH : " + a("CH") + " AUX : " + a("AUX")
              + " PARAM : " + a("PARAM") + " V : " + text + "\n");
        return;
    }

    var key;

    try
    {
        key = XparameterKey(dev, a("NAME"), a("MT"), a("MOD"), a("CH"), a("AUX"), a("PARAM"));
    }
    catch (e)
    {
        return;
    }

    var entries = G_keyMap[key];

    for (var i = 0; entries && i < entries.length; i++)
        if (!entries[i].pending)
            XshowValue(entries[i], Xclamp(value, entries[i].min, entries[i].max));

    // Shown before its device is: the page never shows a device live with
    // values older than the read.
    if (read)
        XdeviceRead(dev);
}

/** Reads the page's values; ended(), when given, once the read has ended in
    any way, after its values were taken. */
function XreadPage(ended)
{
    XrequestGet("cgi/XDSPReadPage.php?" + "PAGE=" + G_pageIndex, function (request)
    {
        var doc = XparseXml(request.responseText);

        if (XisLockedReply(doc))
        {
            XaskForPassword();
            return;
        }

        XprocessXml(doc, true);
    }, typeof ended === "function" ? ended : null);
}

// The box refuses a protected page's values to a session that has not given
// its password: a page opened directly (a bookmark, a typed address) goes to
// the page's login, as the home page's button does, rather than showing
// controls without values.
function XisLockedReply(doc)
{
    var errors = doc ? doc.getElementsByTagName("ERROR") : [];

    for (var i = 0; i < errors.length; i++)
        if (errors[i].textContent === "locked page")
            return true;

    return false;
}

function XaskForPassword()
{
    var file = window.location.pathname.substring(window.location.pathname.lastIndexOf("/") + 1);
    window.location.replace("cgi/XLogin.php?PAGE=" + encodeURIComponent(file));
}

function XprocessServerEvent(event)
{
    XprocessXml(XparseXml(event.data));
}

function XopenEventSource()
{
    var source = new EventSource("cgi/XDSPUpdate.php");
    source.onmessage = XprocessServerEvent;
}

//==============================================================================
// Device status.
function XdeviceOf(dev)
{
    try
    {
        return G_deviceList[XdeviceKey(dev)] || null;
    }
    catch (e)
    {
        return null;
    }
}

/** A heartbeat of dev. A device that was offline may have changed while
    the page could not hear it (a value set at the device, a preset
    recalled): the page reads its values again, and shows it online only
    with the values of that read (XdeviceRead), never with those it showed
    before. Until then its objects keep their overlays. */
function XdeviceAlive(dev)
{
    var device = XdeviceOf(dev);

    if (!device)
        return;

    device.count = C_heartbeatCount;

    if (device.online || device.reading || device.returning)
        return;

    device.returning = true;
    G_returningDevices.push(device);
    XreadReturningDevices();
}

/** One read at a time for the devices that came back: however many come
    back at once, the box reads the page once for all that came before the
    read was sent, and once more for those that came during it. */
function XreadReturningDevices()
{
    if (G_returnReadOpen || G_returningDevices.length === 0)
        return;

    var devices = G_returningDevices;
    G_returningDevices = [];
    G_returnReadOpen = true;

    for (var i = 0; i < devices.length; i++)
    {
        devices[i].returning = false;
        devices[i].reading = true;
    }

    XreadPage(function ()
    {
        for (var k = 0; k < devices.length; k++)
            devices[k].reading = false;

        G_returnReadOpen = false;
        XreadReturningDevices();
    });
}

/** A value of dev that a page read has just brought: a device that came
    back, and read since, is online with it; so is every device in polling
    mode, where the reads are all the page hears. */
function XdeviceRead(dev)
{
    var device = XdeviceOf(dev);

    if (!device || device.online || !(device.reading || G_pollingMode))
        return;

    device.count = C_heartbeatCount;
    device.online = true;

    // The values just read show as the overlays go, not a display round later.
    if (G_displayTimer !== null)
    {
        clearTimeout(G_displayTimer);
        XflushDisplays();
    }

    XupdateOverlays(device);
}

function XcheckDeviceStatus()
{
    for (var key in G_deviceList)
    {
        var device = G_deviceList[key];

        if (device.online && --device.count < 0)
        {
            device.online = false;
            XupdateOverlays(device);
        }
    }
}

/** Shows the offline overlay of every entry of device while any of its
    addresses' devices is offline. */
function XupdateOverlays(device)
{
    for (var i = 0; i < device.entries.length; i++)
    {
        var entry = device.entries[i];
        var offline = false;

        for (var k = 0; k < entry.deviceKeys.length; k++)
            if (!G_deviceList[entry.deviceKeys[k]].online)
                offline = true;

        XsetVisible(entry.offElement, offline);
    }
}

//==============================================================================
// Touch: touch start, move and end become mouse down, move and up on the
// touched element, so every control works by touch.
function XenableTouchEvent()
{
    if (!document.addEventListener)
    {
        XalertOnce("listener", "XBaseCore->xenableTouchEvent: Browser does not support add event listener. Abort!");
        return;
    }

    var map = { touchstart: "mousedown", touchmove: "mousemove", touchend: "mouseup" };
    var handler = function (e)
    {
        if (!e.changedTouches || e.changedTouches.length < 1)
            return;

        var touch = e.changedTouches[0];
        var target = e.type === "touchstart" ? touch.target : (document.elementFromPoint(touch.clientX, touch.clientY) || touch.target);
        var mouse = new MouseEvent(map[e.type], { bubbles: true, cancelable: true, view: window, button: 0,
                                                  screenX: touch.screenX, screenY: touch.screenY,
                                                  clientX: touch.clientX, clientY: touch.clientY });

        if (!target.dispatchEvent(mouse) && e.cancelable)
            e.preventDefault();   // a control took it: the page does not scroll
    };

    for (var type in map)
        document.addEventListener(type, handler, { passive: false });
}

//==============================================================================
function XprepareEntry(entry)
{
    entry.pending = false;
    entry.position = { x: entry.x, y: entry.y };
    entry.started = false;
    entry.deviceKeys = [];

    // Without raw limits the offered range stands in for them.
    if (typeof entry.min !== "number")
        entry.min = entry.uimin;

    if (typeof entry.max !== "number")
        entry.max = entry.uimax;

    if (typeof entry.step !== "number")
        entry.step = 1;

    entry.decimals = XdecimalsShown(entry);

    // Objects with parameters start at min; the others show a neutral 0.
    if (!XhasNetworkPart(entry))
    {
        entry.value = typeof entry.uimin === "number" ? Xclamp(0, entry.uimin, entry.uimax) : 0;
        return;
    }

    entry.value = typeof entry.min === "number" ? entry.min : 0;

    for (var i = 0; i < entry.numParam; i++)
    {
        var deviceKey, key;

        try
        {
            deviceKey = XdeviceKey(entry.device[i]);
            key = XparameterKey(entry.device[i], entry.modName[i], entry.modType[i], entry.modNum[i],
                                entry.channel[i], entry.aux[i], entry.param[i]);
        }
        catch (e)
        {
            continue;
        }

        if (!G_keyMap[key])
            G_keyMap[key] = [];

        if (G_keyMap[key].indexOf(entry) < 0)
            G_keyMap[key].push(entry);

        if (!G_deviceList[deviceKey])
            G_deviceList[deviceKey] = { online: false, returning: false, reading: false, count: 0, entries: [] };

        if (G_deviceList[deviceKey].entries.indexOf(entry) < 0)
            G_deviceList[deviceKey].entries.push(entry);

        if (entry.deviceKeys.indexOf(deviceKey) < 0)
            entry.deviceKeys.push(deviceKey);
    }
}

/** Puts the objects that show values into composited layers of a few
    objects each, in page order. On one layer with all the others, a frame of
    new values made Chromium convert the whole page's drawing again; with a
    layer of its own, every object cost each frame's commit. The objects that
    never change stay on the page's layer, drawn as they were. A group holds a
    run of objects of one z-index, broken by any other element that could
    stack between them, so the page paints in its order as before; it is
    then fitted to its objects (see XfitGroup). */
function XgroupObjects(list)
{
    var shown = {};
    var parent = null;

    for (var i = 0; i < list.length; i++)
    {
        var entry = list[i];
        var root = entry && entry.started && typeof entry.display === "function" ? XGetElementById(entry.objName + "_Obj") : null;

        if (root)
        {
            shown[root.id] = true;
            parent = parent || root.parentNode;
        }
    }

    if (!parent || !window.getComputedStyle)
        return;

    // Every element's style is read before any is moved: a style read after
    // a move styled the page again, and a page of a thousand objects took
    // more than half a second to group.
    var elements = [];

    for (var c = parent.firstElementChild; c; c = c.nextElementSibling)
    {
        var computed = getComputedStyle(c);
        elements.push({ element: c, position: computed.position, zIndex: computed.zIndex, background: computed.backgroundColor });
    }

    var group = null;
    var groups = [];

    for (var k = 0; k < elements.length; k++)
    {
        var item = elements[k];
        var z = /^-?\d+$/.test(item.zIndex) ? item.zIndex : null;

        if (!shown[item.element.id] || item.position !== "absolute" || z === null)
        {
            // Another z-index stacks apart from the group wherever it lies.
            if (group && (z === null || z === group.style.zIndex))
                group = null;

            continue;
        }

        if (!group || group.childElementCount >= C_objectsPerLayer || z !== group.style.zIndex)
        {
            group = document.createElement("div");
            group.className = "XObjectGroup";
            group.style.zIndex = z;
            parent.insertBefore(group, item.element);
            groups.push(group);
        }

        group.appendChild(item.element);
        item.element.XinGroup = true;
        XeaseBackground(item.element, item.background);
    }

    // Every group's objects are measured before any is moved: a move between
    // two measures would lay the page out again for each group.
    var fits = [];

    for (var g = 0; g < groups.length; g++)
        fits.push(XmeasureGroup(groups[g]));

    for (var f = 0; f < groups.length; f++)
        XfitGroup(groups[f], fits[f]);
}

/** The box that holds a group's objects, where they lie in their containing
    block, with each object's place; null when an object has no box. */
function XmeasureGroup(group)
{
    var box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity, objects: [] };

    for (var c = group.firstElementChild; c; c = c.nextElementSibling)
    {
        var style = getComputedStyle(c);
        var left = parseFloat(style.left), top = parseFloat(style.top);

        if (!isFinite(left) || !isFinite(top) || !(c.offsetWidth > 0 && c.offsetHeight > 0))
            return null;

        box.left = Math.min(box.left, c.offsetLeft);
        box.top = Math.min(box.top, c.offsetTop);
        box.right = Math.max(box.right, c.offsetLeft + c.offsetWidth);
        box.bottom = Math.max(box.bottom, c.offsetTop + c.offsetHeight);
        box.objects.push({ element: c, left: left, top: top });
    }

    return box.objects.length > 0 ? box : null;
}

/** Gives a group the box of its objects, moves them by the box's corner so
    that they stay where they were, and clips the group to the box. With no
    box of its own, at its containing block's corner, a group could not be
    passed over: Chromium tested every object of the page for each point it
    hit-tested, as it does once a second at the window's centre to look for
    overlays, and took the group's layer to lie over every later object of
    the page, which it then drew on layers of their own. Every object a group
    holds clips its own content, so the group's clip cuts nothing off. A
    group whose objects could not all be measured stays as it was. */
function XfitGroup(group, box)
{
    if (!box)
        return;

    for (var i = 0; i < box.objects.length; i++)
    {
        var object = box.objects[i];
        object.element.style.left = (object.left - box.left) + "px";
        object.element.style.top = (object.top - box.top) + "px";
    }

    var gs = group.style;
    gs.left = box.left + "px";
    gs.top = box.top + "px";
    gs.width = (box.right - box.left) + "px";
    gs.height = (box.bottom - box.top) + "px";
    gs.overflow = "hidden";
}

function XobjectListInit()
{
    if (!document.getElementById)
    {
        XGetElementById("");
        return;
    }

    var list = (typeof G_objectList !== "undefined" && Array.isArray(G_objectList)) ? G_objectList : [];
    var i, entry;

    for (i = 0; i < list.length; i++)
    {
        entry = list[i];

        // Objects that write no entry leave empty slots: skipped, not fatal.
        if (!entry || !entry.objType)
            continue;

        XprepareEntry(entry);
    }

    for (i = 0; i < list.length; i++)
    {
        entry = list[i];

        if (!entry || !entry.objType)
            continue;

        var init = G_kindInit.hasOwnProperty(entry.objType) ? G_kindInit[entry.objType] : null;

        if (!init)
        {
            alert("XobjectListInit: Invalid Object type: " + entry.objType);
            continue;
        }

        entry.started = init(entry) === true;

        if (!entry.started)
            continue;

        entry.offElement = XGetElementById(entry.objName + "_Off");

        // Overlays show only for objects with parameters, while a device is offline.
        XsetVisible(entry.offElement, XhasNetworkPart(entry) && entry.deviceKeys.length > 0);

        if (typeof entry.display === "function")
            entry.display(entry.value);
    }

    XgroupObjects(list);
    XwatchView(list);
    XenableTouchEvent();
    setInterval(XagePeaks, C_peakPeriodMs);
    setInterval(XcheckDeviceStatus, C_statusPeriodMs);

    if (typeof window.EventSource !== "undefined")
        setTimeout(XopenEventSource, 1000);
    else
    {
        G_pollingMode = true;
        setInterval(XreadPage, 1000);
    }

    XreadPage();
}

function XagePeaks()
{
    for (var i = 0; i < G_peakMeters.length; i++)
        if (typeof G_peakMeters[i].agePeak === "function")
            G_peakMeters[i].agePeak();
}
