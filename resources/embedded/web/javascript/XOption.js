// Option dials: one choice per raw value from uimin to uimax, shown as display
// value and unit; choosing sends uimin plus the choice's position.

function XoptionInit(entry)
{
    var parts = XfindElements(entry, ["Obj", "Select", "Off"]);

    if (!parts)
    {
        alert("XOption->XoptionInit: Cannot find object: " + entry.objName + " Object Initialization Failed!");
        return false;
    }

    XplaceObject(entry, parts.Obj);
    parts.Select.style.fontSize = (entry.fontSize || 12) + "px";

    if (entry.textColor !== undefined)
        parts.Select.style.color = entry.textColor;

    if (entry.objColor !== undefined)
        parts.Select.style.backgroundColor = entry.objColor;

    // An unset range would mean four billion choices; the list stops short.
    var low = typeof entry.uimin === "number" ? entry.uimin : 0;
    var high = typeof entry.uimax === "number" ? entry.uimax : low;
    var count = Math.max(0, Math.min(high - low + 1, C_maxOptionCount));

    for (var i = 0; i < count; i++)
    {
        var option = document.createElement("option");
        option.value = String(low + i);
        option.textContent = XdisplayText(entry, low + i);
        parts.Select.appendChild(option);
    }

    if (entry.nonControl === true)
        parts.Select.disabled = true;
    else
        parts.Select.addEventListener("change", function ()
        {
            XuserChange(entry, low + parts.Select.selectedIndex);
        });

    entry.display = function (value)
    {
        var index = value - low;
        parts.Select.selectedIndex = (index >= 0 && index < count) ? index : -1;
    };

    return true;
}

G_kindInit["OptionDial"] = XoptionInit;
