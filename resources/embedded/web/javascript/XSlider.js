// Sliders: a thumb dragged along a slit from uimin (bottom or left) to uimax
// (top or right), and a text field with the value and unit.

function XsliderInit(entry)
{
    var parts = XfindElements(entry, ["Obj", "Slit", "Thumb", "ValueHolder", "Value", "Off"]);

    if (!parts)
    {
        alert("XSlider->XsliderInit: Cannot find object: " + entry.objName + "Object Initialization Failed!");
        return false;
    }

    var vertical = entry.objType.indexOf("Vertical") === 0;
    var simple = entry.objType.indexOf("Simple") >= 0;
    var w = Math.max(0, entry.width - 2);
    var h = Math.max(0, entry.height - 2);
    var holder = Math.max(20, (entry.fontSize || 12) + 10);
    var thumb = 30;

    XplaceObject(entry, parts.Obj);
    parts.ValueHolder.style.height = holder + "px";

    // The slit's travel: the thumb's centre moves from start to start + length.
    var start = thumb / 2;
    var length = Math.max(1, (vertical ? h - holder : w) - thumb);

    if (vertical)
    {
        parts.Slit.style.left = Math.round(w / 2 - 2) + "px";
        parts.Slit.style.top = start + "px";
        parts.Slit.style.height = length + "px";
    }
    else
    {
        parts.Slit.style.top = Math.round((h - holder) / 2 - 2) + "px";
        parts.Slit.style.left = start + "px";
        parts.Slit.style.width = length + "px";
    }

    if (simple)
    {
        if (entry.objKnobColor !== undefined)
            parts.Thumb.style.backgroundColor = entry.objKnobColor;

        if (entry.objRailColor !== undefined)
            parts.Slit.style.backgroundColor = entry.objRailColor;
    }

    // The thumb stays laid out at the slit's start and is moved by its
    // transform: a value repaints the slider alone, where a new top or left
    // would lay out the page again. The move is a flat translate: a 3D one
    // gives the thumb a layer of its own, which would cost every frame's
    // commit more than the repaint it saves.
    if (vertical)
    {
        parts.Thumb.style.left = Math.round(w / 2 - thumb / 2) + "px";
        parts.Thumb.style.top = "0px";
    }
    else
    {
        parts.Thumb.style.top = Math.round((h - holder) / 2 - thumb / 2) + "px";
        parts.Thumb.style.left = "0px";
    }

    entry.display = function (value)
    {
        var f = XuiFraction(entry, value);

        if (vertical)
            XsetStyle(parts.Thumb, "transform", "translate(0px, " + Math.round(start + (1 - f) * length - thumb / 2) + "px)");
        else
            XsetStyle(parts.Thumb, "transform", "translate(" + Math.round(start + f * length - thumb / 2) + "px, 0px)");

        if (document.activeElement !== parts.Value)
            XsetFieldText(parts.Value, XdisplayText(entry, value));
    };

    var fractionAt = function (e)
    {
        var box = parts.Obj.getBoundingClientRect();
        return vertical ? 1 - (e.clientY - box.top - 1 - start) / length
                        : (e.clientX - box.left - 1 - start) / length;
    };
    var drag = function (e) { XuserChange(entry, XvalueAtFraction(entry, fractionAt(e))); };

    XwireDrag(entry, parts.Thumb, function () { return null; }, drag);
    XwireDrag(entry, parts.Slit, function () { return null; }, drag);
    XwireValueField(entry, parts.Value);
    return true;
}

G_kindInit["VerticalSlider"] = XsliderInit;
G_kindInit["HorizontalSlider"] = XsliderInit;
G_kindInit["VerticalSimpleSlider"] = XsliderInit;
G_kindInit["HorizontalSimpleSlider"] = XsliderInit;
