// Dials: round knobs, bar indicators and up-down fields. Up and down change
// the value by uistep times the chosen multiplier, within uimin and uimax.

function XdialStep(entry, direction)
{
    var step = typeof entry.uistep === "number" && entry.uistep > 0 ? entry.uistep : 1;
    XuserChange(entry, XclampToUi(entry, entry.value + direction * step * entry.multiplier));
}

function XdialWireButton(entry, element, direction)
{
    if (entry.nonControl === true)
        return;

    element.addEventListener("mousedown", function (e)
    {
        e.preventDefault();
        XdialStep(entry, direction);
    });
}

var G_knobImages = {};           // knob image, size and pixel ratio -> { angle -> data URL }

/** Turns an element by its transform. */
function XturnByTransform(element)
{
    return function (d) { XsetStyle(element, "transform", "rotate(" + d + "deg)"); };
}

/** Turns a knob showing an image: its image is drawn turned on a canvas and
    shown as the element's background, one image per angle, kept. A rotation
    written as the element's transform changes the page's transform tree, and
    Chromium then re-layerizes and re-records the whole page for every turned
    knob; a changed background repaints the knob alone. Angles are kept to
    the half degree, so a knob has at most 541 images however its values
    run. Until the image has loaded, and in a browser without canvas, the
    transform turns it. */
function XknobTurner(element, size)
{
    var degrees = null;
    var loaded = false;
    var byTransform = XturnByTransform(element);
    var style = window.getComputedStyle ? getComputedStyle(element) : null;
    var url = style ? /url\(["']?([^"')]*)["']?\)/.exec(style.backgroundImage || "") : null;
    var canvas = document.createElement("canvas");
    var context = url && canvas.getContext ? canvas.getContext("2d") : null;

    if (!context || !canvas.toDataURL || !(size > 0))
        return byTransform;

    var ratio = window.devicePixelRatio || 1;
    var key = url[1] + "|" + size + "|" + ratio;
    var shown = G_knobImages[key] || (G_knobImages[key] = {});
    var image = new Image();
    var show = function ()
    {
        var d = Math.round(degrees * 2) / 2;

        if (!shown[d])
        {
            context.setTransform(1, 0, 0, 1, 0, 0);
            context.clearRect(0, 0, canvas.width, canvas.height);
            context.setTransform(ratio, 0, 0, ratio, 0, 0);
            context.translate(size / 2, size / 2);
            context.rotate(d * Math.PI / 180);
            context.drawImage(image, -size / 2, -size / 2, size, size);
            shown[d] = canvas.toDataURL("image/png");
        }

        XsetStyle(element, "backgroundImage", "url(\"" + shown[d] + "\")");
        XsetStyle(element, "transform", "");
    };

    image.onload = function ()
    {
        canvas.width = Math.round(size * ratio);
        canvas.height = Math.round(size * ratio);
        loaded = true;

        if (degrees !== null)
            show();
    };
    image.src = url[1];

    return function (d)
    {
        degrees = d;

        if (loaded)
            show();
        else
            byTransform(d);
    };
}

function XtextDialInit(entry)
{
    var kind = entry.objType;
    var required = ["Obj", "ValueHolder", "Value", "Off"];

    if (kind === "Dial" || kind === "SimpleDial")
        required = required.concat(["RotateThumb", "Up", "Down"]);

    if (kind === "SimpleDial")
        required.push("RotateMark");

    if (kind === "TextDial" || kind === "CompactDial")
        required = required.concat(["Thumb", "Indicator"]);

    if (kind === "UpDownDial" || kind === "UpDownScaleDial")
        required = required.concat(["Up", "Down"]);

    if (kind === "UpDownScaleDial")
        required = required.concat(["1X", "5X", "10X"]);

    var parts = XfindElements(entry, required);

    if (!parts)
    {
        alert("XTextDial->XtextDialInit: Cannot find object: " + entry.objName + " Object Initialization Failed!");
        return false;
    }

    var w = Math.max(0, entry.width - 2);
    var h = Math.max(0, entry.height - 2);
    var holder = Math.max(20, (entry.fontSize || 12) + 10);
    var body = Math.max(10, h - holder);

    XplaceObject(entry, parts.Obj);
    parts.ValueHolder.style.height = holder + "px";
    entry.multiplier = 1;

    var showText = function (value)
    {
        if (document.activeElement !== parts.Value)
            XsetFieldText(parts.Value, XdisplayText(entry, value));
    };

    var turn = null;

    if (parts.RotateThumb)
    {
        var knob = Math.max(10, Math.min(w - 44, body - 4));
        var ks = parts.RotateThumb.style;
        ks.width = knob + "px";
        ks.height = knob + "px";
        ks.left = Math.round((w - 40 - knob) / 2) + "px";
        ks.top = Math.round((body - knob) / 2) + "px";

        if (kind === "SimpleDial")
        {
            if (entry.objKnobColor !== undefined)
                ks.backgroundColor = entry.objKnobColor;

            if (entry.objRailColor !== undefined)
                parts.RotateMark.style.backgroundColor = entry.objRailColor;
        }

        // A plain knob is an image; a simple one draws its face and mark in
        // the page and keeps turning by its transform.
        turn = kind === "Dial" ? XknobTurner(parts.RotateThumb, knob) : XturnByTransform(parts.RotateThumb);

        XwireDrag(entry, parts.RotateThumb,
                  function (e) { return { y: e.clientY, value: entry.value }; },
                  function (e, origin)
                  {
                      var span = entry.uimax - entry.uimin;
                      XuserChange(entry, XclampToUi(entry, Math.round(origin.value + (origin.y - e.clientY) / Math.max(1, h) * span)));
                  });
    }

    if (parts.Indicator)
    {
        var compact = kind === "CompactDial";
        var ts = parts.Thumb.style;
        ts.left = "4px";
        ts.top = "4px";
        ts.width = Math.max(4, w - 8) + "px";
        ts.height = Math.max(4, body - 8) + "px";

        var indicatorWidth = Math.max(4, w - 8);
        var indicatorHeight = Math.max(4, body - 8);
        var is = parts.Indicator.style;
        is.left = "4px";
        is.top = "4px";
        is.width = indicatorWidth + "px";
        is.height = indicatorHeight + "px";
        is.transformOrigin = compact ? "left center" : "center bottom";

        XwireDrag(entry, parts.Thumb,
                  function (e) { return { x: e.clientX, y: e.clientY, value: entry.value }; },
                  function (e, origin)
                  {
                      var span = entry.uimax - entry.uimin;
                      var moved = compact ? (e.clientX - origin.x) / Math.max(1, w - 8)
                                          : (origin.y - e.clientY) / Math.max(1, body - 8);
                      XuserChange(entry, XclampToUi(entry, Math.round(origin.value + moved * span)));
                  });
    }

    if (parts.Up)
    {
        var size = Math.max(12, Math.min(36, Math.floor(body / 2) - 2));
        var column = parts.RotateThumb ? w - size - 2 : Math.round(w / 2 - size - 2);
        parts.Up.style.left = column + "px";
        parts.Down.style.left = (parts.RotateThumb ? column : column + size + 4) + "px";
        parts.Up.style.top = "2px";
        parts.Down.style.top = (parts.RotateThumb ? size + 4 : 2) + "px";

        var buttons = [parts.Up, parts.Down];

        for (var b = 0; b < buttons.length; b++)
        {
            buttons[b].style.width = size + "px";
            buttons[b].style.height = size + "px";
        }

        XdialWireButton(entry, parts.Up, 1);
        XdialWireButton(entry, parts.Down, -1);
    }

    if (kind === "UpDownScaleDial")
    {
        var scales = [[parts["1X"], 1], [parts["5X"], 5], [parts["10X"], 10]];
        var bw = Math.max(16, Math.floor((w - 8) / 3));
        var choose = function (multiplier)
        {
            entry.multiplier = multiplier;

            for (var s = 0; s < scales.length; s++)
                scales[s][0].style.opacity = scales[s][1] === multiplier ? "1" : "0.3";
        };

        for (var s = 0; s < scales.length; s++)
        {
            var st = scales[s][0].style;
            st.left = (2 + s * (bw + 2)) + "px";
            st.top = Math.max(0, body - Math.round(bw / 2) - 2) + "px";
            st.width = bw + "px";
            st.height = Math.round(bw / 2) + "px";

            if (entry.nonControl !== true)
                scales[s][0].addEventListener("mousedown", (function (m) {
                    return function (e) { e.preventDefault(); choose(m); };
                })(scales[s][1]));
        }

        choose(1);
    }

    entry.display = function (value)
    {
        var f = XuiFraction(entry, value);

        if (turn)
            turn(135 + 270 * f);

        if (parts.Indicator)
        {
            // Laid out once at its full size and scaled from its start: a
            // changed width or height would lay out the page for every value.
            if (kind === "CompactDial")
                XsetStyle(parts.Indicator, "transform", "scaleX(" + Math.round(f * indicatorWidth) / indicatorWidth + ")");
            else
                XsetStyle(parts.Indicator, "transform", "scaleY(" + Math.max(2, Math.round(f * indicatorHeight)) / indicatorHeight + ")");
        }

        showText(value);
    };

    XwireValueField(entry, parts.Value);
    return true;
}

G_kindInit["Dial"] = XtextDialInit;
G_kindInit["SimpleDial"] = XtextDialInit;
G_kindInit["TextDial"] = XtextDialInit;
G_kindInit["CompactDial"] = XtextDialInit;
G_kindInit["UpDownDial"] = XtextDialInit;
G_kindInit["UpDownScaleDial"] = XtextDialInit;
