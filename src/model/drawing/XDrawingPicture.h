#pragma once

#include <export/XDxfDocWriter.h>

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    The picture of a drawing object: the image object and the page buttons
    (their logout variants included) hold one each. It names the picture and,
    once loaded, keeps the picture file's bytes so the project carries them.

    The bytes are shared and never changed in place: every load or clear puts
    a new block in imageData. Whoever took the pointer earlier (the panel
    image list of a push under way) keeps the bytes it took, whatever the page
    does meanwhile.

    Picture files are outside input: a file is loaded only up to
    C_maximumPictureBytes, and the bytes are never decoded here; a DXF drawing
    takes the format and pixel size from the file's header alone.

    Message thread only.
*/
class XDrawingPicture
{
public:
    XDrawingPicture();

    //==============================================================================
    /** The bytes of the picture file; empty without a picture. */
    const juce::MemoryBlock& XgetImageData() const noexcept     { return *imageData; }

    /** Puts new bytes in place of the old ones. */
    void XsetImageData (juce::MemoryBlock bytes);

    /** No bytes any more. */
    void XclearImageData();

    //==============================================================================
    /** Loads a picture file the user picked, used as picked: an absolute path
        stands for itself, a relative one is taken from the working directory.
        On failure error holds message 80 ("Image File Not Found:") and the path
        for an empty path, a missing file or a folder, message 81 and the size
        in bytes for a file above C_maximumPictureBytes, message 82 and the path
        when the file cannot be read; the bytes are then left as they were. */
    bool XloadImageDataFromFile (const juce::String& path, juce::String& error);

    /** Loads the picture a name read from a project file denotes: the first of
        folders (the project folder, the image data folder) that holds a file
        of that relative name. An absolute name, one that climbs with "..", or
        one found in no folder fails with message 80 and the name; size and
        read failures as for XloadImageDataFromFile. */
    bool XloadImageDataFromName (const juce::String& name, const juce::Array<juce::File>& folders,
                                 juce::String& error);

    //==============================================================================
    /** Reads the base-64 text of a saved picture (JUCE's own encoding: count,
        full stop, six bits a character) into out. A count above
        C_maximumPictureBytes or below 0 is refused, logged, and leaves out
        empty: a file must not make the reader allocate what it likes. */
    static void XdecodePictureText (const juce::String& text, juce::MemoryBlock& out);

    /** The bytes of the picture text saved under tag, decoded as
        XdecodePictureText does; empty without the attribute. */
    static juce::MemoryBlock XreadPictureText (const juce::XmlElement* element, const juce::String& tag);

    /** True when name is that of a picture built into the program: its bytes
        need not travel in the file. */
    static bool XisEmbeddedResource (const juce::String& name);

    /** The name of the DXF picture file of this picture: the file name of
        imageName without folder and extension, the extension of the format
        the bytes hold, and "_2", "_3"... before the extension when the
        drawing already holds a different picture of that name. Registers it
        with the drawing (the definition's handle from handle, pixel size
        from the header) and returns its record; a picture of equal bytes and
        name shares the record. Message thread, during an export. */
    XDxfDocWriter::ImageInfo& XregisterDxfPicture (unsigned int& handle) const;

    /** Writes the picture as one IMAGE with its top-left corner at topLeft:
        at its own pixel size, scaled down (never up) to width, centred across
        width. */
    void XwriteDxfPicture (juce::OutputStream* stream, unsigned int& handle,
                           juce::Point<int> topLeft, int width) const;

    //==============================================================================
    std::shared_ptr<const juce::MemoryBlock> imageData;   ///< never null; replaced, not changed
    juce::String imageName;             ///< the picked path, or an embedded resource's name
    bool systemImage = true;            ///< SYS; the panel image list sets it when it takes the picture
    bool imageReloadPending = false;    ///< the view must load the bytes anew from imageName

    /** 2 MiB: a larger picture file is refused. */
    static constexpr juce::int64 C_maximumPictureBytes = 2097152;

    static constexpr int C_notFoundMessageRow = 80;
    static constexpr int C_tooLargeMessageRow = 81;
    static constexpr int C_cannotOpenMessageRow = 82;

protected:
    ~XDrawingPicture() = default;

    /** No name, SYS set, no reload pending; the bytes stay. */
    void xinitializePicture();

    /** The name (escaped, when not empty), the bytes (when the name is not an
        embedded resource and there are bytes) and SYS (when set); false at
        the first failed write. */
    bool xwritePicture (juce::OutputStream* stream, const juce::String& nameTag,
                        const juce::String& dataTag, const juce::String& systemTag) const;

    /** Name and bytes (each absent: empty) and SYS (absent: false). */
    void xreadPicture (const juce::XmlElement* element, const juce::String& nameTag,
                       const juce::String& dataTag, const juce::String& systemTag);

private:
    bool xreadPictureFile (const juce::File& file, const juce::String& shownName, juce::String& error);
};
