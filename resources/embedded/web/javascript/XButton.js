// Buttons: toggles send 1 when the value is 0 and 0 otherwise, action buttons
// send their value on every press, page buttons go to their page.

function XbuttonImageUrl(name)
{
    return "url(\"images/" + encodeURI(String(name)).replace(/"/g, "%22") + "\")";
}

function XbuttonInit(entry)
{
    var kind = entry.objType;
    var page = kind === "PageButton" || kind === "PageImageButton";
    var parts = XfindElements(entry, page ? ["Obj", "Name", "Action"] : ["Obj", "OffMask", "Name", "Action", "Off"]);

    if (!parts)
    {
        alert("XButton->XbuttonInit: Cannot find object: " + entry.objName + " Object Initialization Failed!");
        return false;
    }

    var toggle = kind.indexOf("Toggle") === 0;
    var image = kind.indexOf("Image") >= 0;
    var coloured = /^Toggle(Round|Color|Simple)Button$/.test(kind);

    XplaceObject(entry, parts.Obj);

    // The mask's border covers the button (see XButton.css).
    if (parts.OffMask)
        parts.OffMask.style.borderRightWidth = Math.max(0, entry.width - 2) + "px";

    if (kind === "ToggleButton")
        parts.Obj.className += " XToggleButtonFace";

    if (kind.indexOf("Round") >= 0)
        parts.Obj.style.borderRadius = "50%";

    if (image && entry.image)
    {
        parts.Obj.style.backgroundImage = XbuttonImageUrl(entry.image);
        parts.Obj.style.backgroundSize = "100% 100%";
    }

    var setLabel = function (text)
    {
        var shown = text === undefined ? "" : String(text);

        if (parts.Name.textContent !== shown)
            parts.Name.textContent = shown;
    };

    setLabel(entry.objLabel);

    if (page)
    {
        parts.Action.addEventListener("click", function ()
        {
            if (entry.page)
                window.location.href = entry.page;
        });
        return true;
    }

    entry.display = function (value)
    {
        if (toggle)
        {
            var on = (value !== 0) !== (entry.reverse === true);
            setLabel(on ? entry.objOnLabel : entry.objLabel);
            XsetVisible(parts.OffMask, kind === "ToggleButton");
            XsetClass(parts.OffMask, "XButtonOffMaskClear", on);

            if (coloured)
                XsetBackgroundColour(parts.Obj, on ? entry.objColor : entry.objOffColor);

            if (image)
            {
                var face = on ? entry.onImage : entry.image;
                XsetStyle(parts.Obj, "backgroundImage", face ? XbuttonImageUrl(face) : "none");
            }
        }
        else
        {
            XsetVisible(parts.OffMask, true);
            XsetClass(parts.OffMask, "XButtonOffMaskClear", value === entry.actionValue);
        }
    };

    if (entry.nonControl !== true)
        parts.Action.addEventListener("click", function ()
        {
            if (toggle)
                XuserChange(entry, entry.value === 0 ? 1 : 0);
            else
                XuserChange(entry, entry.actionValue);
        });

    return true;
}

var C_buttonKinds = ["ToggleButton", "ToggleRoundButton", "ToggleColorButton", "ToggleImageButton", "ToggleSimpleButton",
                     "ActionButton", "ActionRoundButton", "ActionColorButton", "ActionImageButton", "ActionSimpleButton",
                     "PageButton", "PageImageButton"];

for (var C_buttonIndex = 0; C_buttonIndex < C_buttonKinds.length; C_buttonIndex++)
    G_kindInit[C_buttonKinds[C_buttonIndex]] = XbuttonInit;
