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

    var place = function (element, fraction, thickness)
    {
        if (vertical)
        {
            var tall = thickness === undefined ? Math.round(fraction * bar.height) : thickness;
            XsetStyle(element, "left", bar.left + "px");
            XsetStyle(element, "width", bar.width + "px");
            XsetStyle(element, "height", tall + "px");
            XsetStyle(element, "top", (thickness === undefined ? bar.top + bar.height - tall
                                                         : Math.round(bar.top + bar.height - fraction * bar.height - thickness / 2)) + "px");
        }
        else
        {
            var wide = thickness === undefined ? Math.round(fraction * bar.width) : thickness;
            XsetStyle(element, "top", bar.top + "px");
            XsetStyle(element, "height", bar.height + "px");
            XsetStyle(element, "width", wide + "px");
            XsetStyle(element, "left", Math.round(bar.left + (thickness === undefined ? 0 : fraction * bar.width - thickness / 2)) + "px");
        }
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
        place(parts.Scale, lit(value));
        XsetFieldText(parts.Value, XdisplayText(entry, value));

        if (peak && entry.peakValue !== null)
        {
            place(parts.Peak, lit(entry.peakValue), 3);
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
        place(parts.Peak, lit(entry.value), 3);
    };

    if (peak)
        G_peakMeters.push(entry);

    return true;
}

G_kindInit["VerticalMeter"] = XmeterInit;
G_kindInit["HorizontalMeter"] = XmeterInit;
G_kindInit["VerticalPeakMeter"] = XmeterInit;
G_kindInit["HorizontalPeakMeter"] = XmeterInit;
