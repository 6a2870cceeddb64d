"""Reads pictures with tesseract's library for as long as it runs: started
once by a walk (AppOnScreen.tesseract), it answers each request with what the
tesseract command would print for the same picture and options.

Starting the command for every reading loads its language data each time,
half a second of processor time, which was about half of a walk's readings.

A request is one line, "<page layout mode> <text|tsv> <path of a picture>"; the
answer is a line "<bytes> <processor seconds>" followed by that many bytes of
UTF-8 text. The processor time is this process's own since it started, the
loading of the language data included."""

import ctypes
import resource
import sys


# The first line of the command's tsv output; the library gives only the rows.
TSV_HEADING = b"level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext\n"


def main():
    tess = ctypes.CDLL("libtesseract.so.5")
    lept = ctypes.CDLL("liblept.so.5")
    tess.TessBaseAPICreate.restype = ctypes.c_void_p
    tess.TessBaseAPIInit3.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]
    tess.TessBaseAPISetPageSegMode.argtypes = [ctypes.c_void_p, ctypes.c_int]
    tess.TessBaseAPISetImage2.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    tess.TessBaseAPISetInputName.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    tess.TessBaseAPIRecognize.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    tess.TessBaseAPIGetUTF8Text.argtypes = [ctypes.c_void_p]
    tess.TessBaseAPIGetUTF8Text.restype = ctypes.c_void_p
    tess.TessBaseAPIGetTsvText.argtypes = [ctypes.c_void_p, ctypes.c_int]
    tess.TessBaseAPIGetTsvText.restype = ctypes.c_void_p
    tess.TessBaseAPIClear.argtypes = [ctypes.c_void_p]
    tess.TessDeleteText.argtypes = [ctypes.c_void_p]
    tess.TessBaseAPIEnd.argtypes = [ctypes.c_void_p]
    tess.TessBaseAPIDelete.argtypes = [ctypes.c_void_p]
    lept.pixRead.argtypes = [ctypes.c_char_p]
    lept.pixRead.restype = ctypes.c_void_p
    lept.pixDestroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]

    api = tess.TessBaseAPICreate()
    if tess.TessBaseAPIInit3(api, None, b"eng") != 0:
        sys.stderr.write("tesseract reader: cannot load the English language data\n")
        return 1
    answers = sys.stdout.buffer
    for request in sys.stdin:
        layout, kind, path = request.rstrip("\n").split(" ", 2)
        text = b""
        pix = ctypes.c_void_p(lept.pixRead(path.encode()))
        if pix.value:
            tess.TessBaseAPISetPageSegMode(api, int(layout))
            tess.TessBaseAPISetImage2(api, pix)
            tess.TessBaseAPISetInputName(api, path.encode())
            if tess.TessBaseAPIRecognize(api, None) == 0:
                got = tess.TessBaseAPIGetTsvText(api, 0) if kind == "tsv" else tess.TessBaseAPIGetUTF8Text(api)
                if got:
                    text = ctypes.string_at(got)
                    if kind == "tsv":
                        text = TSV_HEADING + text
                    tess.TessDeleteText(got)
            tess.TessBaseAPIClear(api)
            lept.pixDestroy(ctypes.byref(pix))
        used = resource.getrusage(resource.RUSAGE_SELF)
        spent = used.ru_utime + used.ru_stime
        answers.write(b"%d %.6f\n" % (len(text), spent) + text)
        answers.flush()
    tess.TessBaseAPIEnd(api)
    tess.TessBaseAPIDelete(api)
    return 0


if __name__ == "__main__":
    sys.exit(main())
