// LEDs, lit while the value is not 0, and text boxes showing the value.

function XledInit(entry)
{
    var parts = XfindElements(entry, ["Obj", "OnMask", "OffMask", "Off"], ["ValueHolder", "Value"]);

    if (!parts)
    {
        alert("XLed->XledInit: Cannot find object: " + entry.objName + " Object Initialization Failed!");
        return false;
    }

    var textBox = entry.objType === "TextBox";

    XplaceObject(entry, parts.Obj);

    if (entry.ledColor !== undefined)
        parts.OnMask.style.backgroundColor = entry.ledColor;

    if (parts.Value && XhasNetworkPart(entry) && !textBox)
        parts.Value.value = XdisplayText(entry, typeof entry.threshold === "number" ? entry.threshold : 0);

    if (textBox)
    {
        XsetVisible(parts.OnMask, false);
        XsetVisible(parts.OffMask, false);

        if (parts.ValueHolder)
            parts.ValueHolder.style.left = "2px";
    }

    entry.display = function (value)
    {
        if (textBox)
        {
            if (parts.Value)
                XsetFieldText(parts.Value, XdisplayText(entry, value));
            return;
        }

        // The lit lamp lies over the dark one, unlit by its colours.
        var on = (value !== 0) !== (entry.reverse === true);
        XsetVisible(parts.OnMask, true);
        XsetClass(parts.OnMask, "XLedUnlit", !on);
    };

    return true;
}

G_kindInit["Led"] = XledInit;
G_kindInit["TextBox"] = XledInit;
