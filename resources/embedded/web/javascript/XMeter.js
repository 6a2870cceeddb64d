// Meters: the scale shows the value in 16 steps of uimin to uimax; peak meters
// hold a mark at the highest value for two to four seconds.

var C_meterSteps = 16;

function XmeterInit(entry)
{
    var parts = XfindElements(entry, ["Obj", "Mask", "OffMask", "Scale", "ValueHolder", "Value", "Off"], ["Peak"]);

    if (!parts)
    {
        alert("XMeter->XmeterInit: Cannot find object: " + entry.objName + "Object Initialization Failed!");
        return false;
    }

    var vertical = entry.objType.indexOf("Vertical") === 0;
    var peak = entry.objType.indexOf("Peak") >= 0 && parts.Peak;
    var w = Math.max(0, entry.width - 2);
    var h = Math.max(0, entry.height - 2);
    var holder = Math.max(20, (entry.fontSize || 12) + 10);
    var bar = { left: 2, top: 2, width: Math.max(2, w - 4), height: Math.max(2, h - holder - 4) };

    XplaceObject(entry, parts.Obj);
    parts.ValueHolder.style.height = holder + "px";

    var layers = [parts.OffMask, parts.Scale, parts.Mask];

    for (var i = 0; i < layers.length; i++)
    {
        layers[i].style.left = bar.left + "px";
        layers[i].style.top = bar.top + "px";
        layers[i].style.width = bar.width + "px";
        layers[i].style.height = bar.height + "px";
    }

    if (entry.objLEDColor)
        parts.Scale.style.backgroundColor = entry.objLEDColor;

    if (parts.Peak)
        XsetVisible(parts.Peak, false);

    var lit = function (value)
    {
        return Math.round(XuiFraction(entry, value) * C_meterSteps) / C_meterSteps;
    };

    // The lit scale and the peak mark are drawn as gradients on elements of a
    // fixed size: moved or resized, they would change the page's paint chunks,
    // and Chromium then re-layerizes and re-records the whole page for every
    // value. The scale paints the unlit rest in the unlit colour it lies on;
    // the peak element reaches 2 px past the bar, as far as its mark can.
    var litColour = getComputedStyle(parts.Scale).backgroundColor;
    var unlitColour = getComputedStyle(parts.OffMask).backgroundColor;
    var peakColour = parts.Peak ? getComputedStyle(parts.Peak).backgroundColor : "";
    var along = vertical ? "to top" : "to right";
    var length = vertical ? bar.height : bar.width;

    parts.Scale.style.backgroundColor = "transparent";

    if (parts.Peak)
    {
        var ps = parts.Peak.style;
        ps.backgroundColor = "transparent";
        ps.left = (vertical ? bar.left : bar.left - 2) + "px";
        ps.top = (vertical ? bar.top - 2 : bar.top) + "px";
        ps.width = (vertical ? bar.width : bar.width + 4) + "px";
        ps.height = (vertical ? bar.height + 4 : bar.height) + "px";
    }

    var showScale = function (fraction)
    {
        var reach = Math.round(fraction * length);
        XsetStyle(parts.Scale, "backgroundImage", "linear-gradient(" + along + ", " + litColour + " " + reach + "px, "
                                                  + unlitColour + " " + reach + "px)");
    };

    // The 3 px mark centred on the fraction, counted from the bar's start
    // (its bottom or left), as it was placed as an element of its own.
    var showPeak = function (fraction)
    {
        var from = vertical ? bar.height - Math.round(bar.top + bar.height - fraction * bar.height - 1.5) + bar.top + 2 - 3
                            : Math.round(bar.left + fraction * bar.width - 1.5) - bar.left + 2;
        XsetStyle(parts.Peak, "backgroundImage", "linear-gradient(" + along + ", transparent " + from + "px, " + peakColour + " "
                                                 + from + "px, " + peakColour + " " + (from + 3) + "px, transparent " + (from + 3) + "px)");
    };

    entry.peakValue = null;
    entry.peakAge = 0;

    // Every value counts for the peak, drawn or not.
    entry.receive = function (value)
    {
        if (peak && (entry.peakValue === null || value >= entry.peakValue))
        {
            entry.peakValue = value;
            entry.peakAge = 0;
        }
    };

    entry.display = function (value)
    {
        showScale(lit(value));
        XsetFieldText(parts.Value, XdisplayText(entry, value));

        if (peak && entry.peakValue !== null)
        {
            showPeak(lit(entry.peakValue));
            XsetVisible(parts.Peak, true);
        }
    };

    // Called every 2000 ms: a mark not renewed for two periods falls back.
    entry.agePeak = function ()
    {
        if (entry.peakValue === null || ++entry.peakAge < 2)
            return;

        entry.peakValue = entry.value;
        entry.peakAge = 0;
        showPeak(lit(entry.value));
    };

    if (peak)
        G_peakMeters.push(entry);

    return true;
}

G_kindInit["VerticalMeter"] = XmeterInit;
G_kindInit["HorizontalMeter"] = XmeterInit;
G_kindInit["VerticalPeakMeter"] = XmeterInit;
G_kindInit["HorizontalPeakMeter"] = XmeterInit;
