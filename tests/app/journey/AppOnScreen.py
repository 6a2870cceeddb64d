#!/usr/bin/env python3
"""The real application on a display of its own, used as a person uses it.

Starts the application's binary with a fresh home, moves the X server's
pointer and presses its keys with xdotool, and reads back only what a person
would: the screen (pictures, and the words on it read by tesseract), the
files the application writes, and the simulated devices' state through
devsim's control channel. Nothing here reaches into the application.

Every wait is on a condition with a time-out that names the step and what
was missing; the pictures of each step go as PNG into the output folder.
The X server's side and devsim's channel are tests/support/OnScreenBase.py's,
which the harness programs' walks share as well.
"""

import atexit
import difflib
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from PIL import Image, ImageChops, ImageFilter, ImageGrab, ImageOps

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from OnScreenBase import Devsim, centre, shown_windows, window_stack, xdotool  # noqa: E402,F401 - the walks import Devsim, centre and shown_windows from here

STEP = 0.08            # seconds between two input events

# Where the application keeps its parts on a 1600x1000 screen, for the
# readings of the screen that need only a part: a reading costs by the
# pixels read. The start's questions and its menu, and the application's
# questions, stand about the middle; the project bar holds the mode.
STARTUP = (400, 200, 800, 600)
PROJECT_BAR = (200, 18, 1000, 70)
# Every bound a walk gives is taken this many times over: on a loaded
# machine one reading of the screen takes many seconds, and a bound is only
# there to end a walk that waits for what never comes.
SLACK = 3


class StepFailed(AssertionError):
    pass


class Words:
    """The words tesseract read off a picture, in screen coordinates."""

    def __init__(self, words):
        self.words = words

    def lines(self):
        grouped = {}
        for w in self.words:
            grouped.setdefault(w["line"], []).append(w)
        return [sorted(ws, key=lambda w: w["x"]) for ws in grouped.values()]

    def find(self, phrase, whole=False):
        """Boxes (x, y, w, h) of the places the phrase stands on one line,
        best read first. Small type runs words together or splits them
        ("4h Line Output", "Peimor Braskl"), so runs of words are compared
        letter by letter, their spaces left out: alike in nine letters of
        ten, and with the same digits, for "4 Ch" is not "8 Ch". With whole,
        only a line that holds the phrase and nothing else counts. A run
        begins and ends with a word of letters or digits: one read as a mere
        mark (a label's colon, a field's edge, a text cursor) adds nothing to
        the phrase, and with the words between not read at all it would
        stretch the place over them, its middle in a text field."""
        wanted = normal(phrase)
        count = len(phrase.split())
        found = []
        for line in self.lines():
            texts = [normal(w["text"]) for w in line]
            for start in range(1 if whole and line else len(line)):
                for end in range(start + 1, min(len(line), start + count + 2) + 1):
                    if whole and end != len(line):
                        continue
                    if not whole and not (texts[start] and texts[end - 1]):
                        continue
                    score = likeness("".join(texts[start:end]), wanted)
                    if score is None:
                        continue
                    run = line[start:end]
                    left = min(w["x"] for w in run)
                    top = min(w["y"] for w in run)
                    right = max(w["x"] + w["w"] for w in run)
                    bottom = max(w["y"] + w["h"] for w in run)
                    found.append((score, top, (left, top, right - left, bottom - top)))
        found.sort(key=lambda f: (-f[0], f[1]))
        return [f[2] for f in found]


def normal(word):
    """The word's letters and digits, with the letters type mistakes for
    digits (l and i for 1, o for 0) taken as those digits."""
    return re.sub(r"[^0-9a-z]", "", word.lower()).translate(str.maketrans("lio", "110"))


def likeness(read, wanted):
    """How alike a run of words read off the screen is to the wanted text
    (1 is the same), or None when it is not the wanted text."""
    if read == wanted:
        return 1.0
    if len(wanted) < 6 or re.sub(r"[^0-9]", "", read) != re.sub(r"[^0-9]", "", wanted):
        return None
    score = difflib.SequenceMatcher(None, read, wanted).ratio()
    return score if score >= 0.88 else None


# Grey levels at which the picture is cut into black and white before it is
# read: tesseract loses dark text on the panels' mid-grey unless the grey goes
# white, and white text on dark title bars unless the cut lies lower; a
# negative level cuts there and swaps black and white, for white text on a
# mid-grey bar. Thin white type in the small black boxes of a control panel
# is as bright as the grey around the boxes, so no level parts it from that:
# "light" keeps what is brighter than its neighbourhood.
THRESHOLDS = (200, 120, -225, "light", None)


# The readings a walk made and the processor time they took, told at its end:
# reading the screen is most of a walk's cost.
ocr_spent = {"readings": 0, "megapixels": 0.0, "cpu": 0.0}
_ocr_lock = threading.Lock()
# The reader (TesseractReader.py) that holds tesseract's language data for
# the walk's readings, and the processor time it has told of so far.
_reader = {"process": None, "cpu": 0.0}


def _start_reader():
    # One thread: several OCR threads on a loaded machine take minutes where
    # one takes a second.
    _reader["process"] = subprocess.Popen(
        [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "TesseractReader.py")],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
        env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    _reader["cpu"] = 0.0
    return _reader["process"]


@atexit.register
def _end_reader():
    # Ended and reaped with the walk, so that its processor time is the walk's.
    reader = _reader["process"]
    if reader is not None:
        try:
            reader.stdin.close()
            reader.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            reader.kill()
            reader.wait()


def tesseract(picture, layout, *output):
    """What tesseract reads off a picture, in the page layout mode given
    ("11" scattered words, "7" one line), as text or in the output form."""
    # Handed over uncompressed where the form allows: packing a scaled screen
    # into PNG and unpacking it again cost up to 0.1 s of processor time a
    # reading, and the reader gets the same pixels either way.
    form = ".pnm" if picture.mode in ("L", "RGB") else ".png"
    with _ocr_lock, tempfile.NamedTemporaryFile(suffix=form) as f:
        picture.save(f.name)
        reader = _reader["process"] or _start_reader()
        # A reading that hangs ends the reader; its words are then none, and
        # the next reading starts another reader.
        limit = threading.Timer(120, reader.kill)
        limit.start()
        try:
            reader.stdin.write(("%s %s %s\n" % (layout, " ".join(output) or "text", f.name)).encode())
            reader.stdin.flush()
            size, cpu = reader.stdout.readline().split()
            out = reader.stdout.read(int(size)).decode("utf-8", "replace")
        except (OSError, ValueError):
            out, cpu = "", None
        finally:
            limit.cancel()
        if cpu is None:
            reader.kill()
            # Reaped here, for the processor time of the reader's whole run.
            _, status, usage = os.wait4(reader.pid, 0)
            reader.returncode = os.waitstatus_to_exitcode(status)
            cpu = usage.ru_utime + usage.ru_stime
            _reader["process"] = None
        # The reader tells its processor time since it started, loading the
        # language data included.
        spent = float(cpu) - _reader["cpu"]
        _reader["cpu"] = float(cpu)
        ocr_spent["readings"] += 1
        ocr_spent["megapixels"] += picture.width * picture.height / 1e6
        ocr_spent["cpu"] += spent
    return out


# What tesseract read of a picture, by the picture's bytes and how it was
# cut: a wait polls a screen that mostly has not changed, and reading the
# same picture again gives the same words after seconds of work.
_readings = {}


def read_words(picture, region=None, threshold=THRESHOLDS[0], scale=2):
    """Runs tesseract on the picture (or a region (x, y, w, h) of it)."""
    return read_at_cuts(picture, region, (threshold,), scale)[0]


def read_at_cuts(picture, region=None, thresholds=THRESHOLDS, scale=2):
    """The words of the picture (or a region of it) read at each grey cut, in
    the order of the cuts."""
    return list(cuts_in_turn(picture, region, thresholds, scale))


def cuts_in_turn(picture, region=None, thresholds=THRESHOLDS, scale=2):
    """The words of the picture (or a region of it) at each grey cut in turn,
    each cut read only when asked for: a look that finds its words at the
    first cut, as most do, costs one reading, not one for every cut. (Read
    side by side, the cuts a look did not need cost a loaded machine as much
    processor time as the walk's other readings together.) A text shown only
    for moments is better looked for in pictures taken meanwhile
    (first_look_showing) than by waiting on it."""
    ox, oy = 0, 0
    if region is not None:
        # Read as far as the screen goes: past its edge a crop is padded with
        # black, and a black band beside the words sends the reader astray (a
        # menu at the top of the screen, read in a region reaching above it,
        # was never read).
        ox, oy = max(region[0], 0), max(region[1], 0)
        right = min(region[0] + region[2], picture.width)
        bottom = min(region[1] + region[3], picture.height)
        picture = picture.crop((ox, oy, max(right, ox), max(bottom, oy)))
    picture = picture.convert("L")
    print_ = hashlib.sha1(picture.tobytes()).digest()
    for threshold in thresholds:
        key = (print_, picture.size, ox, oy, threshold, scale)
        if key not in _readings:
            if len(_readings) > 256:
                _readings.clear()
            _readings[key] = _read_words(picture, ox, oy, threshold, scale)
        yield Words([dict(w) for w in _readings[key]])


def red_strips(picture, region, margin=16):
    """The regions (x, y, w, h) of the bands of rows in a region of an RGB
    picture that hold a red pixel (a closing cross, a block's handles), each
    with a margin above and below, the lowest band first."""
    left, top = max(region[0], 0), max(region[1], 0)
    right, bottom = min(region[0] + region[2], picture.width), min(region[1] + region[3], picture.height)
    red, green, blue = picture.crop((left, top, right, bottom)).split()
    mask = ImageChops.darker(ImageChops.darker(red.point(lambda v: 255 if v > 160 else 0),
                                               green.point(lambda v: 255 if v < 120 else 0)),
                             blue.point(lambda v: 255 if v < 120 else 0))
    width, rows = mask.width, mask.tobytes()
    bands = []
    for y in range(mask.height):
        if rows.find(b"\xff", y * width, (y + 1) * width) < 0:
            continue
        if bands and y - bands[-1][1] <= margin:
            bands[-1][1] = y
        else:
            bands.append([y, y])
    strips = []
    for first, last in reversed(bands):
        strip_top = max(top + first - margin, top)
        strip_bottom = min(top + last + margin + 1, bottom)
        strips.append((left, strip_top, right - left, strip_bottom - strip_top))
    return strips


def _read_words(picture, ox, oy, threshold, scale):
    if threshold == "light":
        around = picture.filter(ImageFilter.BoxBlur(4))
        picture = ImageChops.subtract(picture, around).point(lambda v: 0 if v > 80 else 255)
    elif threshold is not None and threshold < 0:
        picture = picture.point(lambda v: 255 if v < -threshold else 0)
    elif threshold is not None:
        picture = picture.point(lambda v: 0 if v < threshold else 255)
    picture = picture.resize((picture.width * scale, picture.height * scale), Image.LANCZOS)
    out = tesseract(picture, "11", "tsv")
    words = []
    for row in out.splitlines()[1:]:
        cols = row.split("\t")
        if len(cols) < 12 or not cols[11].strip():
            continue
        if float(cols[10]) < 20:
            continue
        x, y, w, h = (int(c) // scale for c in cols[6:10])
        words.append({"text": cols[11], "x": x + ox, "y": y + oy, "w": w, "h": h})
    # tesseract's own line numbers split a row of words at wide gaps (a
    # label and its value): a row is the words whose middles lie close.
    words.sort(key=lambda w: w["y"] + w["h"] / 2)
    line, last = 0, None
    for w in words:
        middle = w["y"] + w["h"] / 2
        if last is not None and middle - last > 4:
            line += 1
        w["line"] = line
        last = middle
    return words


def read_labels(picture, region):
    """The texts of the panels' labels and value boxes in a region (x, y, w,
    h) of the picture: light text on a dark box, each box read on its own
    (read together with the rest of a panel, small type in dark boxes is
    lost). Boxes are the connected dark areas of a label's size (the dark
    ground runs round the letters); each gives (text, (x, y, w, h))."""
    gray = picture.convert("L").crop((region[0], region[1], region[0] + region[2], region[1] + region[3]))
    key = (hashlib.sha1(gray.tobytes()).digest(), tuple(region))
    if key not in _labels:
        if len(_labels) > 64:
            _labels.clear()
        _labels[key] = _read_labels(gray, region)
    return list(_labels[key])


_labels = {}
_box_texts = {}


def _read_labels(gray, region):
    width, height = gray.size
    dark = gray.point(lambda v: 255 if v < 60 else 0).tobytes()
    seen = bytearray(width * height)
    labels = []
    for start in range(width * height):
        if not dark[start] or seen[start]:
            continue
        seen[start] = 1
        stack, left, top, right, bottom = [start], width, height, 0, 0
        while stack:
            at = stack.pop()
            x, y = at % width, at // width
            left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
            for near in (at - 1 if x > 0 else -1, at + 1 if x + 1 < width else -1, at - width, at + width):
                if 0 <= near < width * height and dark[near] and not seen[near]:
                    seen[near] = 1
                    stack.append(near)
        box_width, box_height = right - left + 1, bottom - top + 1
        if not (30 <= box_width <= 420 and 12 <= box_height <= 40):
            continue
        inside = gray.crop((left + 3, top + 2, right - 2, bottom - 1))
        if inside.getextrema()[1] < 160:
            continue        # no light text: a cell of a graph or an empty box
        # A panel with a moving meter changes from look to look; its boxes
        # that did not change are not read again.
        key = (hashlib.sha1(inside.tobytes()).digest(), inside.size)
        if key not in _box_texts:
            if len(_box_texts) > 1024:
                _box_texts.clear()
            inside = ImageOps.invert(inside)
            inside = ImageOps.expand(inside.resize((inside.width * 3, inside.height * 3), Image.LANCZOS), 20, 255)
            _box_texts[key] = tesseract(inside, "7").strip()
        text = _box_texts[key]
        if text:
            labels.append((text, (region[0] + left, region[1] + top, box_width, box_height)))
    return labels


class App:
    """The application's binary, started with a home of its own."""

    def __init__(self, binary, folder, home=None, arguments=()):
        self.folder = folder
        self.own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="kavrel-walk-home-")
        self.shots = 0
        self.failures = []
        self.command = [binary, *arguments]
        self.start()

    def start(self):
        environment = dict(os.environ, HOME=self.home, ASAN_OPTIONS="detect_leaks=0")
        environment.pop("XDG_CONFIG_HOME", None)
        # The pointer starts away from where dialogs come.
        xdo("mousemove", "5", "990")
        self.output = open(os.path.join(self.folder, "application.out"), "a")
        self.process = subprocess.Popen(self.command, env=environment, cwd=self.home,
                                        stdout=self.output, stderr=subprocess.STDOUT)

    # --- what a person sees ------------------------------------------------

    def screen(self):
        # A connection refused now and then by a busy X server is tried again.
        for attempt in range(20):
            try:
                return ImageGrab.grab(xdisplay=os.environ["DISPLAY"])
            except OSError:
                if attempt == 19:
                    raise
                time.sleep(0.5)

    def settled(self, timeout=5):
        """The screen once two looks 0.2 s apart agree: a list still opening
        or a dialog still closing is not read."""
        deadline = time.time() + timeout
        picture = self.screen()
        while True:
            time.sleep(0.2)
            again = self.screen()
            if again.tobytes() == picture.tobytes() or time.time() > deadline:
                return again
            picture = again

    def find(self, phrase, region=None, whole=False):
        """Boxes of the phrase on the screen now, read at each grey cut in turn
        until one finds it."""
        for words in cuts_in_turn(self.settled(), region):
            boxes = words.find(phrase, whole)
            if boxes:
                return boxes
        return []

    def shows_labels(self, texts, region):
        """Whether a label reads as each of the texts in the region now."""
        read = [normal(text) for text, _ in read_labels(self.settled(), region)]
        return all(any(likeness(r, normal(t)) for r in read) for t in texts)

    def wait_labels(self, step, texts, region, timeout=30):
        """Waits until a label reads as each of the texts in the region."""
        return self.wait_for(step, "labels %s on screen" % ", ".join('"%s"' % t for t in texts),
                             lambda: self.shows_labels(texts, region), timeout)

    def shot(self, name, picture=None):
        """Keeps the screen now (or a picture taken before) in the output folder."""
        self.shots += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.shots, name))
        (picture or self.screen()).save(path)
        print("picture:", path, flush=True)
        return path

    def alive(self):
        return self.process.poll() is None

    def wait_for(self, step, what, test, timeout):
        """Polls test() until it gives something true; a time-out fails the step.
        The time-out is stretched by the slack, for a loaded machine where each
        reading of the screen takes seconds."""
        timeout *= SLACK
        deadline = time.time() + timeout
        while True:
            if not self.alive():
                self.shot("ended")
                raise StepFailed("%s: the application ended (status %s) while waiting for %s"
                                 % (step, self.process.returncode, what))
            result = test()
            if result:
                return result
            if time.time() > deadline:
                self.shot("timed-out")
                print("top-level windows at the time-out, the front one first:\n" + window_stack(), flush=True)
                raise StepFailed("%s: timed out after %d s waiting for %s" % (step, timeout, what))
            time.sleep(0.3)

    def wait_text(self, step, phrase, timeout=30, region=None, whole=False):
        """Waits until the phrase stands on screen; gives its first box."""
        def seen():
            boxes = self.find(phrase, region, whole)
            return boxes[0] if boxes else None
        return self.wait_for(step, '"%s" on screen' % phrase, seen, timeout)

    def wait_gone(self, step, phrase, timeout=30, region=None):
        return self.wait_for(step, '"%s" gone from the screen' % phrase,
                             lambda: not self.find(phrase, region), timeout)

    def title_button(self, step, title, offset, region=None):
        """The point of a button on the title bar of the window named title:
        offset pixels left of the middle of its closing cross, the red mark
        at the bar's right end. The block a window opens from carries the
        same name above the window's title bar, and its red handles: the
        lowest place with a cross on its line is the title bar. The cross
        shows a deeper red on the dark bar of the selected window than on
        the pale bar of one behind it."""
        def cross():
            settled = self.settled()
            picture = settled.convert("RGB")
            # Only the rows that hold red are read, lowest first, each with a
            # margin for the type beside the red: a title bar's light type
            # reads at another grey cut than a block's, and every cut of a
            # whole view is many seconds of reading.
            for strip in red_strips(picture, region or (0, 0, picture.width, picture.height)):
                for words in cuts_in_turn(settled, strip):
                    for box in sorted(words.find(title), key=lambda box: -box[1]):
                        y = centre(box)[1]
                        for x in range(box[0] + box[2], picture.width):
                            r, g, b = picture.getpixel((x, y))
                            if r > 160 and g < 90 and b < 90:
                                return (x + 1 - offset, y)
            return None
        return self.wait_for(step, 'a closing cross on the title bar of "%s"' % title, cross, 10)

    def blobs(self, colours, region, tolerance=8, least=6):
        """Boxes (x, y, w, h) of the patches of the colours in the region (x,
        y, w, h), such as the pins of a block, top to bottom."""
        picture = self.settled().convert("RGB").crop(
            (region[0], region[1], region[0] + region[2], region[1] + region[3]))
        width, height = picture.size
        pixels = picture.load()
        def near(pixel):
            return any(all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3)) for colour in colours)
        alike = [[near(pixels[x, y]) for x in range(width)] for y in range(height)]
        found = []
        for y in range(height):
            for x in range(width):
                if not alike[y][x]:
                    continue
                alike[y][x] = False
                todo, xs, ys = [(x, y)], [], []
                while todo:
                    px, py = todo.pop()
                    xs.append(px)
                    ys.append(py)
                    for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                        if 0 <= nx < width and 0 <= ny < height and alike[ny][nx]:
                            alike[ny][nx] = False
                            todo.append((nx, ny))
                if len(xs) >= least:
                    found.append((region[0] + min(xs), region[1] + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
        return sorted(found, key=lambda b: (b[1], b[0]))

    # --- what a person does ------------------------------------------------

    def click(self, x, y, button=1):
        xdo("mousemove", str(x), str(y))
        time.sleep(STEP)
        xdo("click", str(button))
        time.sleep(STEP)

    def double_click(self, x, y):
        xdo("mousemove", str(x), str(y))
        time.sleep(STEP)
        xdo("click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(STEP)

    def click_text(self, step, phrase, timeout=30, region=None, button=1, whole=False):
        box = self.wait_text(step, phrase, timeout, region, whole)
        self.click(*centre(box), button=button)
        return box

    def drag(self, start, end, steps=12):
        xdo("mousemove", str(start[0]), str(start[1]))
        time.sleep(STEP)
        xdo("mousedown", "1")
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            xdo("mousemove", str(x), str(y))
            time.sleep(0.04)
        time.sleep(0.3)
        xdo("mouseup", "1")
        time.sleep(STEP)

    def press(self, x, y):
        xdo("mousemove", str(x), str(y))
        time.sleep(STEP)
        xdo("mousedown", "1")
        time.sleep(STEP)

    def move(self, x, y):
        xdo("mousemove", str(x), str(y))
        time.sleep(0.04)

    def release(self):
        xdo("mouseup", "1")
        time.sleep(STEP)

    def key(self, *keys):
        for k in keys:
            xdo("key", k)
            time.sleep(STEP)

    def type(self, text):
        xdo("type", "--delay", "40", text)
        time.sleep(STEP)

    # --- the end -----------------------------------------------------------

    def quit(self, timeout=60):
        """Ends the application as a person does, through File > Exit."""
        self.end(timeout)
        # A home made for the run goes with it.
        if self.own_home:
            shutil.rmtree(self.home, ignore_errors=True)
        return self.process.returncode

    def end(self, timeout=60):
        """Ends the application as quit does, its home kept; its exit status."""
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()
        return self.process.returncode

    def restart(self, timeout=60):
        """Ends the application (end) and starts it again in the same home,
        as a person starts it the next day; the exit status of the first."""
        status = self.end(timeout)
        self.start()
        return status


def first_questions(app, step):
    """The first start's region and language taken as offered."""
    app.wait_text(step, "select the region", 120, STARTUP)
    app.key("Return")
    app.wait_text(step, "select the language", 30, STARTUP)
    app.key("Return")


def into_network_view(app, step):
    """The first start's questions answered (first_questions), then the
    start-up menu's Start "Network View"."""
    first_questions(app, step)
    app.click_text(step, 'Start "Network View"', 60, STARTUP)


def wait_project_online(app, step, clear_at):
    """Online: the mode's box on the project's bar red, the progress strip
    under the bar gone and nothing over the project at the point clear_at."""
    def online():
        picture = app.settled()
        red = picture.convert("RGB").getpixel((300, 40))
        grey = picture.convert("L")
        return (red[0] > 200 and red[1] < 60 and red[2] < 60 and grey.crop((740, 53, 860, 68)).getextrema()[0] > 150
                and grey.getpixel(clear_at) > 200)
    app.wait_for(step, "the project online, no progress strip, nothing over it", online, 60)


def run_steps(app, steps, passed):
    """Walks the steps, each a function of the application, in order and ends
    the application; the exit status of the walk: 0 when every step passed."""
    failed = None
    began = time.time()
    try:
        for step in steps:
            print("step: %s (at %.0f s)" % (getattr(step, "__doc__", None) or step.__name__, time.time() - began),
                  flush=True)
            step(app)
    except StepFailed as failure:
        failed = str(failure)
    except Exception:  # noqa: BLE001 - a harness fault is a failed walk too
        failed = traceback.format_exc()
    status = app.quit()
    print_ocr_spent()
    if failed:
        print("FAILED:", failed)
        return 1
    print(passed + "; the application ended with", status)
    return 0


def wait_read(app, step, phrase, region, cut=None, timeout=30, whole=False):
    """Waits until the phrase stands in the region, read at the one grey cut
    (read_words; None: uncut) that its look is known to part at; gives its
    first box. A look of the screen then costs one reading of tesseract,
    where wait_text takes one for every cut."""
    def seen():
        boxes = read_words(app.settled(), region, cut).find(phrase, whole)
        return boxes[0] if boxes else None
    return app.wait_for(step, '"%s" on screen' % phrase, seen, timeout)


def fresh_folder(folder):
    """Makes the walk's output folder, emptied of an earlier run's pictures
    and output: none of them may stand beside this run's."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".png") or name == "application.out":
            os.remove(os.path.join(folder, name))


def walk_main(steps, passed, home=None, fresh=True):
    """A walk beside devsim started as "<walk> <KavrelDesigner> <output
    folder>": devsim reached first, then the steps walked (run_steps) with
    the pictures and log in the folder; the walk's exit status. With a home
    the application starts in it, and without fresh the folder keeps what an
    earlier start in the same walk left there."""
    binary, folder = sys.argv[1], sys.argv[2]
    if fresh:
        fresh_folder(folder)
    channel = Devsim()
    try:
        channel.ask("ping")
    finally:
        channel.close()
    return run_steps(App(binary, folder, home=home), steps, passed)


def print_ocr_spent():
    print("ocr: %d readings of %.0f megapixels, %.0f s of processor time"
          % (ocr_spent["readings"], ocr_spent["megapixels"], ocr_spent["cpu"]), flush=True)


def xdo(*arguments):
    xdotool(*arguments, error=StepFailed)



# --- the journey's wiring and figures: words of a region, a sideways scroll --

def read_figure(app, region):
    """The percentage ("15.00%") a box in a region (x, y, w, h) shows now, as
    a number; None until it reads. Small figures in a light box are read as
    one line, uncut, at three sizes; the reading most sizes agree on counts."""
    box = app.settled().convert("L").crop((region[0], region[1], region[0] + region[2], region[1] + region[3]))
    readings = []
    for scale in (2, 3, 4):
        text = tesseract(box.resize((box.width * scale, box.height * scale), Image.LANCZOS), "7")
        found = re.search(r"(\d+)\.(\d\d)%", text)
        if found:
            readings.append(float(found.group(1) + "." + found.group(2)))
    return max(readings, key=readings.count) if readings else None


def scroll_sideways(app, at, clicks):
    """Turns the mouse wheel with shift held over the point at: a view that
    scrolls moves right by clicks steps (left when clicks is negative)."""
    app.move(*at)
    xdo("keydown", "shift")
    try:
        xdo("click", "--repeat", str(abs(clicks)), "--delay", "40", "5" if clicks > 0 else "4")
    finally:
        xdo("keyup", "shift")
    time.sleep(STEP)


def labels_in(app, region):
    """The texts of the labels and value boxes in a region now (read_labels)."""
    return [text for text, _ in read_labels(app.settled(), region)]


# --- online: a project loaded to its devices --------------------------------
# A project online draws its windows' title bars red, the colour title_button
# takes for a closing cross; the cross there is a deeper red on a pink button.


def online_title_button(app, step, title, offset, region=None):
    """The point of a button on the red title bar of the window named title,
    a project being online: offset pixels left of the middle of its closing
    cross. A block of the same name carries red handles beside a black
    title: only a name on a red bar counts."""
    def cross():
        picture = app.settled().convert("RGB")
        for bar in online_bars(picture, region or (0, 0, picture.width, picture.height)):
            for box in sorted(read_bar(picture, bar).find(title), key=lambda box: -box[1]):
                y = centre(box)[1]
                reds = [x for x in range(box[0] + box[2], bar[0] + bar[2]) if cross_red(picture.getpixel((x, y)))]
                if reds:
                    # The cross's strokes meet in its middle, a few pixels wide.
                    middle = [x for x in reds if x - reds[0] < 12]
                    return (sum(middle) // len(middle) - offset, y)
        return None
    return app.wait_for(step, 'a closing cross on the red title bar of "%s"' % title, cross, 10)


def online_bar(pixel):
    r, g, b = pixel
    return r > 170 and 80 <= g <= 130 and 80 <= b <= 130


def cross_red(pixel):
    r, g, b = pixel
    return r > 170 and g < 75 and b < 75


def online_bars(picture, region, least=100):
    """The red title bars (x, y, w, h) in a region of an RGB picture, lowest
    first: the bands of rows that hold a run of at least least pixels of the
    online bar's red, each as wide as its widest run."""
    left, top = max(region[0], 0), max(region[1], 0)
    right, bottom = min(region[0] + region[2], picture.width), min(region[1] + region[3], picture.height)
    red, green, blue = picture.crop((left, top, right, bottom)).split()
    mask = ImageChops.darker(ImageChops.darker(red.point(lambda v: 255 if v > 170 else 0),
                                               green.point(lambda v: 255 if 80 <= v <= 130 else 0)),
                             blue.point(lambda v: 255 if 80 <= v <= 130 else 0))
    width, rows = mask.width, mask.tobytes()
    runs = {}
    for y in range(mask.height):
        found = [m.span() for m in re.finditer(b"\xff{%d,}" % least, rows[y * width:(y + 1) * width])]
        if found:
            start, end = max(found, key=lambda span: span[1] - span[0])
            runs[top + y] = (left + start, left + end)
    bars = []
    for y in sorted(runs):
        if bars and y == bars[-1][1] + bars[-1][3]:
            x0, y0, w, h = bars[-1]
            x1 = max(x0 + w, runs[y][1])
            x0 = min(x0, runs[y][0])
            bars[-1] = (x0, y0, x1 - x0, h + 1)
        else:
            bars.append((runs[y][0], y, runs[y][1] - runs[y][0], 1))
    # A bar is a title bar's height; thinner bands are a frame's edges.
    return sorted((bar for bar in bars if bar[3] >= 8), key=lambda bar: -bar[1])


def read_bar(picture, bar):
    """The words on a red title bar (x, y, w, h) of an RGB picture: its light
    type read black on white, alone, as the red and the window's other parts
    leave the usual grey cuts unread."""
    crop = picture.crop((bar[0], bar[1], bar[0] + bar[2], bar[1] + bar[3]))
    ink = crop.convert("L").point(lambda v: 0 if v > 170 else 255)
    return Words(_read_words(ink, bar[0], bar[1], None, 3))


def find_at_cuts(app, phrase, region, cuts=(80, 200, 170), scales=(2, 3)):
    """Boxes of a phrase in small type on coloured buttons (dark text on red,
    grey on grey), which the usual cuts lose: read at more cuts, larger. The
    narrowest box first, a run of words taking in a neighbour's is wider."""
    picture = app.settled()
    for scale in scales:
        for words in cuts_in_turn(picture, region, cuts, scale):
            boxes = words.find(phrase)
            if boxes:
                return sorted(boxes, key=lambda box: box[2])
    return []


def wait_at_cuts(app, step, phrase, region, timeout=30):
    return app.wait_for(step, '"%s" on screen' % phrase,
                        lambda: (find_at_cuts(app, phrase, region) or [None])[0], timeout)


def burst(app, seconds):
    """Pictures of the screen taken one after another for seconds, each with
    the time it was taken: a change that must show within a bound is read
    afterwards, off the last picture taken inside it, so the slow reading of
    the words does not count against the bound."""
    pictures = []
    start = time.time()
    while True:
        picture = app.screen()
        # Stamped once taken: the screen showed it by then.
        taken = time.time() - start
        pictures.append((taken, picture))
        if taken > seconds:
            return pictures


def first_look_showing(looks, phrase, region):
    """The first of the pictures taken one after another that shows the
    phrase in the region, or None; alike looks are read once."""
    read = set()
    for look in looks:
        key = hashlib.sha1(look.crop((region[0], region[1], region[0] + region[2],
                                      region[1] + region[3])).tobytes()).digest()
        if key in read:
            continue
        read.add(key)
        if any(words.find(phrase) for words in cuts_in_turn(look, region)):
            return look
    return None


# The network view's header over its tiles ("Network View: Devices detected
# on all network interfaces: ..."), which no other view shows; its grey type
# on the grey bar reads uncut. A device's tile is drawn on its own colour.
NETWORK_HEADER = (0, 26, 600, 28)
TILE_GROUND = (87, 87, 142)


def view_menu(app, step, item):
    """Takes an item of the View menu ("Project View", "Network View") with
    the mouse; the network view is waited for (wait_network_view)."""
    app.click_text(step, "View", 10, (100, 0, 100, 24))
    app.click_text(step, item, 10, (100, 20, 200, 80))
    if item == "Network View":
        wait_network_view(app, step)


def wait_network_view(app, step):
    """Waits until the network view shows its header. On a loaded machine the
    view comes seconds after it was asked for, and a look meanwhile reads the
    project view, where a block's title or foot reads as a line of a tile
    that is not there."""
    wait_read(app, step, "Devices detected on", NETWORK_HEADER)


def tile_line(app, step, text, region, timeout=30):
    """The box of a line of a device's tile in the network view that reads
    as the text, once it stands on a tile's ground, right of its caption."""
    def found():
        picture = app.settled()
        rgb = picture.convert("RGB")
        for words in cuts_in_turn(picture, region):
            for box in words.find(text):
                y = centre(box)[1]
                if any(max(abs(a - b) for a, b in zip(rgb.getpixel((x, y)), TILE_GROUND)) <= 4
                       for x in range(max(box[0] - 8, 0), box[0])):
                    return box
        return None
    return app.wait_for(step, '"%s" on a tile of the network view' % text, found, timeout)


# --- the device roads' walk (DeviceRoadsOnScreen.py) -------------------------

def type_lines(app, text):
    """Types text into a code editor line by line, each ended by Return:
    xdotool's own line feeds do not reach a JUCE code editor."""
    for line in text.splitlines():
        app.type(line)
        app.key("Return")


def pixel(app, point):
    """The colour (r, g, b) the screen shows at point now."""
    return app.settled().convert("RGB").getpixel(point)


def log_on(app, step):
    """The log file turned on, as the preferences' Debug Info tab offers."""
    app.click_text(step, "Settings", 30, (0, 0, 700, 24))
    app.click_text(step, "Preferences", 30, (0, 18, 400, 60))
    # The preferences open about the middle, their tabs along the top.
    preferences = (330, 190, 940, 620)
    tab = app.wait_text(step, "Debug Info", 30, (400, 195, 700, 45))
    app.click(*centre(tab))
    # Its tick box stands right of the caption "Log to logfile :", the
    # third row under the tab; grey on grey, the caption reads only in a
    # look of its own row.
    label = app.wait_text(step, "Log to logfile", 30, (tab[0] - 120, tab[1] + 95, 280, 25))
    box = (label[0] + label[2] + 24, centre(label)[1])
    before = pixel(app, box)
    app.click(*box)
    app.wait_for(step, "the log's box ticked", lambda: pixel(app, box) != before, 10)
    app.click_text(step, "Done", 30, preferences)
    app.wait_gone(step, "logfile", 30, preferences)


def console_lines(app, region):
    """The lines of small monospaced type on a grey console in the region,
    as texts: read larger than the rest of the screen, at the cut that parts
    that type from its grey, else at a darker one."""
    picture = app.settled()
    for threshold, scale in ((150, 3), (120, 4)):
        lines = [" ".join(w["text"] for w in line) for line in read_words(picture, region, threshold, scale).lines()]
        if lines:
            return lines
    return []


# --- the devices' journey (JourneyDevicesOnScreen.py) --------------------------

def mac_text(mac):
    """A MAC address as devsim gives it ("024f53000000", or with separators)
    written as the application shows it ("02-4F-53-00-00-00")."""
    digits = re.sub(r"[^0-9a-fA-F]", "", mac)
    return "-".join(digits[i:i + 2] for i in range(0, 12, 2)).upper()


def narrow_window(app, step, name, region, width=400):
    """A child window opens as large as what it shows where the room allows,
    over the blocks beside it: the user narrows it by its right edge to width,
    as this walk's windows were. The window is found by its title, name, in
    region; its right edge lies 6 px past the red closing cross at the end of
    its title bar. Gives the title's box."""
    title = app.wait_text(step, name, 30, region)
    y = centre(title)[1]

    def cross():
        picture = app.settled().convert("RGB")
        reds = [x for x in range(title[0] + title[2], picture.width)
                if picture.getpixel((x, y))[0] > 150 and picture.getpixel((x, y))[0] - picture.getpixel((x, y))[1] > 80]
        return reds[-1] if reds else None

    right = app.wait_for(step, "the closing cross of %s's window" % name, cross, 10) + 6
    left = title[0] - 8
    if right - left > width:
        app.drag((right, y + 100), (left + width, y + 100))
    return title
