#pragma once

//==============================================================================
/**
    Told by a list editor's table screen that the table took a new size, so
    that the editor can give its container (and so itself) the room the rows
    need. Called on the message thread.
*/
class XEditorListResizedListener
{
public:
    virtual ~XEditorListResizedListener() = default;

    /** The table screen is now width x height pixels. */
    virtual void XlistResized (int width, int height) = 0;
};
