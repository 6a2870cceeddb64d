// Rectangles, ellipses and lines: drawn only.

function XrectangleInit(entry)
{
    var parts = XfindElements(entry, ["Obj"]);

    if (!parts)
    {
        alert("XRectangle->XrectangleInit: Cannot find object: " + entry.objName + " Object Initialization Failed!");
        return false;
    }

    var solid = entry.objType.indexOf("Solid") === 0;
    var thickness = typeof entry.lineThickness === "number" ? Math.max(0, entry.lineThickness) : 2;
    var s = parts.Obj.style;

    XplaceObject(entry, parts.Obj);
    s.backgroundColor = solid && entry.objColor !== undefined ? entry.objColor : "transparent";
    s.borderWidth = thickness + "px";
    s.width = Math.max(0, entry.width - 2 * thickness) + "px";
    s.height = Math.max(0, entry.height - 2 * thickness) + "px";

    if (entry.objType.indexOf("Ellipse") >= 0)
        s.borderRadius = "50%";

    return true;
}

/** A line from the top left to the bottom right of its box; flat when the box
    is no taller (or wider) than the line. */
function XlineInit(entry)
{
    var parts = XfindElements(entry, ["Obj"]);

    if (!parts)
    {
        alert("XRectangle->XrectangleInit: Cannot find object: " + entry.objName + " Object Initialization Failed!");
        return false;
    }

    var thickness = typeof entry.lineThickness === "number" ? Math.max(1, entry.lineThickness) : 1;
    var w = entry.width <= thickness ? 0 : entry.width;
    var h = entry.height <= thickness ? 0 : entry.height;
    var s = parts.Obj.style;

    s.position = "absolute";
    s.left = entry.x + "px";
    s.top = entry.y + "px";
    s.width = Math.max(thickness, Math.round(Math.sqrt(w * w + h * h))) + "px";
    s.height = thickness + "px";
    s.backgroundColor = entry.borderColor || entry.objColor || "grey";
    s.transformOrigin = "0 0";
    s.transform = "rotate(" + Math.atan2(h, w) + "rad)";
    return true;
}

G_kindInit["Rectangle"] = XrectangleInit;
G_kindInit["Ellipse"] = XrectangleInit;
G_kindInit["SolidRectangle"] = XrectangleInit;
G_kindInit["SolidEllipse"] = XrectangleInit;
G_kindInit["Line"] = XlineInit;
