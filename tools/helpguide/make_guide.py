#!/usr/bin/python3
"""Builds the user guide PDF that the application ships as its help document
from a plain-text source and the screenshots beside it.

    make_guide.py <source.txt> <output.pdf>

The source: "# " a title, "## " a section heading, "![caption](file.png)" a
picture (relative to the source), "- " a list item, a blank line between
paragraphs. Debian's python3 with matplotlib draws the pages (A4)."""

import os
import sys
import textwrap

import matplotlib
matplotlib.use('Agg')
import matplotlib.image as mpimg
import matplotlib.pyplot as plt
from matplotlib.backends.backend_pdf import PdfPages

PAGE_W, PAGE_H = 8.27, 11.69        # inches
MARGIN = 0.8
LINE = 0.2                          # inches per body line at 10 pt
BODY_CHARS = 92                     # characters per body line at 10 pt


def blocks(source):
    paragraph = []
    for raw in open(source, encoding='utf-8').read().split('\n'):
        line = raw.rstrip()
        if line.startswith(('# ', '## ', '![', '- ')) or not line:
            if paragraph:
                yield ('p', ' '.join(paragraph))
                paragraph = []
            if line.startswith('# '):
                yield ('title', line[2:])
            elif line.startswith('## '):
                yield ('h', line[3:])
            elif line.startswith('!['):
                caption, _, rest = line[2:].partition('](')
                yield ('img', (caption, rest.rstrip(')')))
            elif line.startswith('- '):
                yield ('li', line[2:])
        else:
            paragraph.append(line.strip())
    if paragraph:
        yield ('p', ' '.join(paragraph))


class Pages:
    def __init__(self, pdf, title):
        self.pdf, self.title, self.number = pdf, title, 0
        self.figure = None
        self.new_page()

    def new_page(self):
        if self.figure is not None:
            self.finish()
        self.number += 1
        self.figure = plt.figure(figsize=(PAGE_W, PAGE_H))
        self.y = PAGE_H - MARGIN

    def finish(self):
        self.figure.text(PAGE_W / 2 / PAGE_W, 0.4 / PAGE_H, '%s  -  %d' % (self.title, self.number),
                         ha='center', va='bottom', fontsize=8, color='#666666')
        self.pdf.savefig(self.figure)
        plt.close(self.figure)
        self.figure = None

    def room(self, height):
        if self.y - height < MARGIN:
            self.new_page()

    def text(self, x, lines, size, weight='normal', colour='#1a1a1a', step=LINE):
        for line in lines:
            self.room(step)
            self.figure.text(x / PAGE_W, self.y / PAGE_H, line, fontsize=size, fontweight=weight,
                             color=colour, va='top', ha='left', family='DejaVu Sans')
            self.y -= step

    def picture(self, path, caption):
        image = mpimg.imread(path)
        h_px, w_px = image.shape[0], image.shape[1]
        width = min(PAGE_W - 2 * MARGIN, w_px / 110.0)
        height = width * h_px / w_px
        self.room(height + 0.45)
        left = (PAGE_W - width) / 2
        axes = self.figure.add_axes([left / PAGE_W, (self.y - height) / PAGE_H, width / PAGE_W, height / PAGE_H])
        axes.imshow(image, interpolation='lanczos')
        axes.set_xticks([])
        axes.set_yticks([])
        for spine in axes.spines.values():
            spine.set_color('#888888')
        self.y -= height + 0.08
        self.text(left, [caption], 8.5, colour='#444444', step=0.3)


def main(source, output):
    folder = os.path.dirname(os.path.abspath(source))
    items = list(blocks(source))
    title = next(text for kind, text in items if kind == 'title')
    with PdfPages(output, metadata={'Title': title, 'Creator': 'Kavrel Designer', 'CreationDate': None,
                                    'ModDate': None}) as pdf:
        pages = Pages(pdf, title)
        for kind, value in items:
            if kind == 'title':
                pages.text(MARGIN, [value], 20, 'bold', step=0.5)
            elif kind == 'h':
                pages.room(0.8)
                pages.y -= 0.15
                pages.text(MARGIN, [value], 14, 'bold', colour='#2f4f6f', step=0.35)
            elif kind == 'p':
                pages.text(MARGIN, textwrap.wrap(value, BODY_CHARS) + [''], 10, step=LINE)
            elif kind == 'li':
                lines = textwrap.wrap(value, BODY_CHARS - 4)
                # The bullet goes on the page of the item's first line.
                pages.room(LINE)
                pages.text(MARGIN, ['\u2022'], 10, step=0)
                pages.text(MARGIN + 0.2, lines, 10, step=LINE)
            elif kind == 'img':
                caption, name = value
                pages.picture(os.path.join(folder, name), caption)
        pages.finish()


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
