// Preset buttons: a press writes the preset's number; framed lime while the
// device's current preset is this one.

function XpresetButtonInit(entry)
{
    var parts = XfindElements(entry, ["Obj", "Number", "Name", "Action"]);

    if (!parts)
    {
        alert("XPresetButton->XpresetButtonInit: Cannot find object: " + entry.objName + " Object Initialization Failed!");
        return false;
    }

    XplaceObject(entry, parts.Obj);
    parts.Number.textContent = String((entry.presetID || 0) + 1);
    parts.Name.textContent = entry.presetNameString === undefined ? "" : String(entry.presetNameString);

    entry.display = function (value)
    {
        parts.Action.style.borderColor = value === entry.presetID ? "lime" : "transparent";
    };

    if (entry.nonControl !== true)
        parts.Action.addEventListener("click", function ()
        {
            if (!XhasNetworkPart(entry))
                return;

            XshowValueNow(entry, entry.presetID);

            if (entry.toAllDevice === true && Array.isArray(entry.deviceList))
            {
                for (var i = 0; i < entry.deviceList.length; i++)
                    XwriteAddresses(entry, entry.presetID, entry.deviceList[i]);
            }
            else
                XwriteAddresses(entry, entry.presetID, null);
        });

    return true;
}

G_kindInit["PresetButton"] = XpresetButtonInit;
