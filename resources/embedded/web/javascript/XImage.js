// Image objects: the page's image from "images/", over a placeholder until it loads.

function XimageInit(entry)
{
    var parts = XfindElements(entry, ["Obj"]);

    if (!parts)
    {
        alert("Cannot find object: " + entry.objName + "Object Initialization Failed!");
        return false;
    }

    XplaceObject(entry, parts.Obj);

    if (entry.image)
    {
        var url = "images/" + encodeURI(String(entry.image)).replace(/"/g, "%22");
        var probe = new Image();
        probe.onload = function ()
        {
            parts.Obj.style.backgroundImage = "url(\"" + url + "\")";
            parts.Obj.style.backgroundSize = "100% 100%";
        };
        probe.src = url;
    }

    return true;
}

G_kindInit["Image"] = XimageInit;
