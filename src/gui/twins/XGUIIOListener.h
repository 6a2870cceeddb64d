#pragma once

class XBaseObject;

//==============================================================================
/**
    What an IO point view asks of the block that owns it. The block
    (XGUIConnectivityComponent) hands each request on to its display.

    A point calls its listeners from the last registered to the first; a
    listener may leave the list during its call.

    Message thread only.
*/
class XGUIIOListener
{
public:
    virtual ~XGUIIOListener() = default;

    virtual void XguiIOStartSelectRequestHandler() = 0;
    virtual void XguiIOEndSelectRequestHandler() = 0;
    virtual void XguiIODeSelectRequestHandler (XBaseObject* point) = 0;
    virtual void XguiIOSingleSelectRequestHandler (XBaseObject* point) = 0;
    virtual void XguiIOMultipleSelectRequestHandler (XBaseObject* point) = 0;
    virtual void XguiIOToggleSelectRequestHandler (XBaseObject* point) = 0;

    /** A wire view is going away: drop it from any selection. */
    virtual void XguiIOClearLinkSelectionHandler (XBaseObject* link) = 0;

    /** @name Dante routing requests of the Dante point views */
    /** @{ */
    virtual void XguiIODanteConnectionSelectRequestHandler (XBaseObject* point, int a, int b) = 0;
    virtual void XguiIODanteLocateIOObjectRequestHandler (XBaseObject* point, int a, int b, XBaseObject*& found) = 0;
    /** @} */
};
