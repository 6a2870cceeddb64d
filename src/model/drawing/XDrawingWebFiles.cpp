// The entries and fragments of the drawing objects on a web page.
#include "XDrawingEllipseComponent.h"
#include <model/component/XWebAppend.h>
#include "XDrawingImageComponent.h"
#include "XDrawingLabelComponent.h"
#include "XDrawingLineComponent.h"
#include "XDrawingPageButtonComponent.h"
#include "XDrawingRectangleComponent.h"
#include "XDrawingWebBrowserComponent.h"

#include <base/utilities/XUtility.h>

namespace
{
    /** The frame every drawing object's share follows: the entry's opener and
        type line, the common head, the fields, the closing, then the HTML
        lines (each given without its three leading blanks). False, after the
        opener and type line, when the head fails. */
    bool xDrawingWebWrite (XSizableComponent& object, juce::OutputStream* html, juce::OutputStream* js,
                           XWebControlHash& map, int& pageIndex, int& objectIndex,
                           const juce::String& type, const juce::String& fields, const juce::StringArray& htmlLines)
    {
        // Taken and advanced before the head runs: with objectIndex at 4 the entry becomes
        // G_objectList[4] and the head already sees 5. The number stays used even when the head
        // fails.
        const auto index = objectIndex++;
        // Ties the script entry to its HTML elements: component 12 is X_12 in objName and the
        // prefix of its element ids.
        const auto name = "X_" + juce::String ((int) object.componentID);

        if (js != nullptr)
            XWebAppend::Xappend (*js, "G_objectList[" + juce::String (index) + "] =\n{\nobjType:\"" + type + "\", objName:\"" + name + "\", \n");

        // The class name in front of the call switches off virtual dispatch. Without it the
        // object's own override would run, which calls this function again without end.
        if (! object.XSizableComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
            return false;

        // The fields follow the head with no separator added here, and the closing brace comes
        // straight after them, so the last field carries no comma.
        XWebAppend::Xappend (*js, fields);
        XWebAppend::Xappend (*js, "\n};\n");

        // Each "@" in a line becomes the object's name, so "@_Obj" turns into "X_12_Obj". Text
        // typed by the user travels in fields, where an "@" is left alone.
        for (auto& line : htmlLines)
            XWebAppend::Xappend (*html, "   " + line.replace ("@", name) + "\n");

        return true;
    }

    // For objects whose HTML is one empty div; the "@" is filled in later by xDrawingWebWrite.
    juce::StringArray xDrawingWebSingleDiv (const juce::String& comment, const juce::String& cls)
    {
        return { "<!-- " + comment + " -->", "<div class=\"" + cls + "\" id=\"@_Obj\" ></div>" };
    }
}

bool XDrawingEllipseComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                  XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // The fill is told by the type name alone, not by a field. The halves are integer divisions: a
    // width of 61 gives a halfWidth of 30.
    return xDrawingWebWrite (*this, html, js, map, pageIndex, objectIndex, fillArea ? "SolidEllipse" : "Ellipse",
                             "lineThickness:" + juce::String (lineThickness) + ", halfWidth:" + juce::String (compWidth / 2)
                                 + ", halfHeight:" + juce::String (compHeight / 2) + "\n",
                             xDrawingWebSingleDiv ("Ellipse", "XEllipseObject"));
}

bool XDrawingRectangleComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                    XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // As with the ellipse, fillArea picks the type; no size is added to the fields here.
    return xDrawingWebWrite (*this, html, js, map, pageIndex, objectIndex, fillArea ? "SolidRectangle" : "Rectangle",
                             "lineThickness:" + juce::String (lineThickness) + "\n",
                             xDrawingWebSingleDiv ("Rectangle", "XRectangleObject"));
}

bool XDrawingLineComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                               XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    return xDrawingWebWrite (*this, html, js, map, pageIndex, objectIndex, "Line",
                             "lineThickness:" + juce::String (lineThickness) + "\n",
                             xDrawingWebSingleDiv ("Line", "XLineObject"));
}

bool XDrawingImageComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // Only the picture's name goes into the entry, not its bytes. It sits between double quotes,
    // hence the escaping.
    return xDrawingWebWrite (*this, html, js, map, pageIndex, objectIndex, "Image",
                             "image:\"" + XWebText::XjsString (imageName) + "\"\n",
                             xDrawingWebSingleDiv ("Image", "XImageObject"));
}

bool XDrawingLabelComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // Converted to web form first and escaped for the script last, so that whatever the conversion
    // puts in is escaped too. The same text serves both keys below.
    const auto text = XWebText::XjsString (XUtility::XconvertLabelStringToWebLabelString (labelText));
    return xDrawingWebWrite (*this, html, js, map, pageIndex, objectIndex, "Label",
                             "objLabel:\"" + text + "\", labelText:\"" + text + "\"",
                             { "<!-- Label -->", "<div class=\"XLabelObject\" id=\"@_Obj\" >",
                               "<div class=\"XLabelName\" id=\"@_Name\"></div>", "</div>" });
}

bool XDrawingPageButtonComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                     XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // Any type other than 1 or 2 leaves the type name empty, yet the entry and its HTML are still
    // written.
    const juce::String type = buttonType == 1 ? "PageButton" : (buttonType == 2 ? "PageImageButton" : "");
    juce::String fields;

    // The comma belongs to this optional field, because objLabel always follows it.
    if (buttonType == 2)
        fields << "image:\"" << XWebText::XjsString (imageName) << "\", ";

    // The page name is wrapped from the inside out: file name, ".html", URL encoding for the query
    // value, then escaping for the script string. Swapping the last two would URL-encode the
    // script escapes and change the address.
    fields << "objLabel:\"" << XWebText::XjsString (XUtility::XconvertLabelStringToWebLabelString (buttonLabel))
           << "\", page:\"cgi/XLogin.php?PAGE=" << XWebText::XjsString (XWebText::XurlComponent (XWebText::XpageFileName (pageName) + ".html"))
           << "\"\n";

    return xDrawingWebWrite (*this, html, js, map, pageIndex, objectIndex, type, fields,
                             { "<!-- Page Button -->", "<div class=\"XButtonObject\" id=\"@_Obj\" >",
                               "<div class=\"XButtonName\" id=\"@_Name\"></div>",
                               "<div class=\"XButtonAction\" id=\"@_Action\"></div>", "</div>" });
}

bool XDrawingWebBrowserComponent::XgenerateWebFiles (juce::OutputStream*, juce::OutputStream*, XWebControlHash&, int&, int&)
{
    // True without advancing objectIndex, so the next object takes the number and the list has no
    // gap.
    return true;
}
