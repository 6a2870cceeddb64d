// Labels: their text, shown as text.

function XlabelInit(entry)
{
    var parts = XfindElements(entry, ["Obj", "Name"]);

    if (!parts)
    {
        alert("Cannot find object: " + entry.objName + "Object Initialization Failed!");
        return false;
    }

    XplaceObject(entry, parts.Obj);
    parts.Name.textContent = entry.labelText === undefined ? "" : String(entry.labelText);
    return true;
}

G_kindInit["Label"] = XlabelInit;
