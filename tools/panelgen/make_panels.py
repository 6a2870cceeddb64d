#!/usr/bin/env python3
"""Drafts the expanded control panels of the module catalogue.

    tools/panelgen/make_panels.py [--overwrite] [code ...]

Reads the module definitions of resources/embedded/libraries and writes
resources/embedded/panels/Kavrel_<code>.xml for every module code (or the codes
given) that has no panel yet. A panel already there is left alone unless
--overwrite is given: the committed panels are the source of truth and many are
edited by hand after drafting, so a rerun must never undo that work.

Run by hand; the build never runs it. Python 3, standard library only.

What a draft holds, per parameter of the module's definition:
  - gains and levels (dB): a vertical fader with a value box;
  - frequencies, Q, times, ratios and other numbers: a round dial, which shows its
    value and unit (a value box in the grids of mixers and equalisers);
  - value lists (MAP_STR): an option box; switches (VT 1): a colour toggle button
    whose on text is the parameter's on state; actions (MODTYPE 8): a push button;
  - meter values (MODTYPE 1) in dB: a vertical meter with a value box; other
    read-only values (MODTYPE 1, 5, 9): a lamp for a switch, a value box that
    cannot be edited for a number;
  - numbers, texts and byte strings of control-logic blocks: the block text box;
  - byte data of DSP modules (FIR coefficients, echo canceller set-ups) gets no
    control: it is loaded from files through the module's own menu.
Whole-module settings come first, one labelled cell each; per-channel settings
follow as channel strips that the panel's expansion repeats per channel, with the
parameter names in a header column; the crosspoints of mixers form a grid of
inputs by outputs; the bands of equalisers form a grid of bands by channels; the
filters and equalisers the graph control can draw get it above their strips.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
LIBRARIES = os.path.join(TOP, 'resources', 'embedded', 'libraries')
PANELS = os.path.join(TOP, 'resources', 'embedded', 'panels')

# Control-panel object ids and the kinds they are drawn as.
LABEL, DIAL, FADER, TEXT, OPTION, BUTTON, LED, METER, GRAPH, CTL_TEXT = (
    112100, 112000, 112001, 112009, 112011, 112005, 112006, 112003, 112010, 116005)
DIAL_KIND = {DIAL: 1, FADER: 2, TEXT: 4, OPTION: 7}

# The response graph each filter and equaliser draws: type, parameter ids by
# role (gain, freq, band, slope, angle, bypass, filter type; a band equaliser's
# type role is its band type) and band count. A draft has one graph above the
# strips, which draws the first channel; the committed panels give each
# channel strip a graph of its own (PER_INPUT).
GRAPHS = {
    'PEQ____0': (0, dict(GAIN=0, FREQ=1, BAND=2, BYPASS=3, TYPE=4), 8),
    'HSF____0': (1, dict(GAIN=0, FREQ=1, BAND=2, BYPASS=3), 1),
    'LSF____0': (2, dict(GAIN=0, FREQ=1, BAND=2, BYPASS=3), 1),
    'APF2SP_0': (3, dict(FREQ=0, ANGLE=1, BYPASS=2), 1),
    'APF2___0': (4, dict(FREQ=0, BAND=1, BYPASS=2), 1),
    'BPF____0': (4, dict(GAIN=2, FREQ=0, BAND=1, BYPASS=3), 1),
    'Notch__0': (4, dict(GAIN=2, FREQ=0, BAND=1, BYPASS=3), 1),
    'HPF24__0': (5, dict(FREQ=0, SLOPE=1, TYPE=2, BYPASS=3), 1),
    'HPF48__0': (5, dict(FREQ=0, SLOPE=1, TYPE=2, BYPASS=3), 1),
    'LPF24__0': (6, dict(FREQ=0, SLOPE=1, TYPE=2, BYPASS=3), 1),
    'LPF48__0': (6, dict(FREQ=0, SLOPE=1, TYPE=2, BYPASS=3), 1),
    'GEQ____0': (7, dict(GAIN=0, BYPASS=1), 31),
    'AGEQ___0': (7, dict(GAIN=0, BYPASS=4), 31),
}
# The band filters that draw a band pass or a notch rather than an all-pass.
GRAPH_SHAPES = {'BPF____0': 'BAND_PASS', 'Notch__0': 'NOTCH'}
GRAPH_ATTRIBUTES = dict(GAIN='GRAPH_GAIN_PARAM_ID', FREQ='GRAPH_FREQ_PARAM_ID', BAND='GRAPH_BAND_PARAM_ID',
                        SLOPE='GRAPH_SLOPE_PARAM_ID', ANGLE='GRAPH_ANGLE_PARAM_ID',
                        BYPASS='GRAPH_BYPASS_PARAM_ID', TYPE='GRAPH_TYPE_PARAM_ID')

INPUT_HARDWARE = ('OHW8___0', 'OHW8D__0', 'OHW16__0', 'OHW16D_0', 'PELANLG0')

THIRD_OCTAVE = ('GEQ____0', 'AGEQ___0', 'AGEQCAL0')

# Panels named by device definitions rather than by a module code: the module
# whose settings they show, the title, and the channel side their strips follow
# (the hardware panels are expanded for the processor's input module, which has
# outputs only).
NAMED_PANELS = {
    'Ostrevin_8HW': ('OHW8___0', None, 'out'),
    'Ostrevin_8DHW': ('OHW8D__0', None, 'out'),
    'Ostrevin_16HW': ('OHW16__0', None, 'out'),
    'Ostrevin_16DHW': ('OHW16D_0', None, 'out'),
    'Ostrevin_CPU': ('CPU____0', None, 'in'),
    'Ostrevin_SYS': ('SYS____0', None, 'in'),
}

# Selectors whose range follows the module's channel counts (the value 0, where
# the range starts there, selects nothing).
DYNAMIC_MAXIMA = {
    ('Router_0', 0): dict(DYN_INPUT_MAX='TRUE', DYN_MAX_OFFSET=1),
    ('OutSel_0', 0): dict(DYN_OUTPUT_MAX='TRUE', DYN_MAX_OFFSET=1),
    ('LMUX___0', 0): dict(DYN_INPUT_MAX='TRUE', DYN_MAX_OFFSET=1),
    ('LDEMUX_0', 0): dict(DYN_OUTPUT_MAX='TRUE', DYN_MAX_OFFSET=1),
    ('LRADIO_0', 0): dict(DYN_INPUT_MAX='TRUE', DYN_MAX_OFFSET=1),
    ('PriSel_0', 3): dict(DYN_INPUT_MAX='TRUE', DYN_MAX_OFFSET=1),
}

# Physical cards: the card module has no settings of its own; its panel shows the
# settings its channels have on the processor's hardware or processor-control
# module, one strip per card channel (the card's outputs for input cards).
CARD_SETTINGS = {
    'ACardIn0': ('PELANLG0', [0, 1, 2, 4], 'out'),
    'LTCardO0': ('PELCPU_0', [7, 8], 'in'),
}


class Parameter:
    def __init__(self, element):
        a = element.attrib
        self.id = int(a['ID'])
        self.name = a.get('NAME', '')
        self.vt = int(a.get('VT', '0'))
        self.minimum = int(a['D_MIN']) if 'D_MIN' in a else None
        self.maximum = int(a['D_MAX']) if 'D_MAX' in a else None
        self.unit = a.get('UNIT', '')
        self.modtype = int(a.get('MODTYPE', '0'))
        self.policy = a.get('DUPLICATE_POLICY', 'MODULE')
        self.strings = [a[k] for k in sorted((k for k in a if k.startswith('STR_')), key=lambda k: int(k[4:]))]
        self.handle = a.get('HANDLE', '')
        self.read_only = self.modtype in (1, 5, 9) or a.get('NON_CURRENT_VALUE_PARAM') == 'TRUE'

    def is_gain(self):
        return (self.unit in ('dB', 'dBFS') and re.search(r'gain|level|send|trim|volume', self.name, re.I)
                and not re.search(r'max|min|reduction|noise|ambient|band level|applied|preamp', self.name, re.I))

    def caption(self):
        return self.name + (' (' + self.unit + ')' if self.unit and self.unit != ':1' else '')


class Module:
    def __init__(self, element, family):
        a = element.attrib
        self.id = int(a['ID'])
        self.code = a['NAME']
        self.title = a.get('DESC', self.code)
        self.family = family
        self.use_aux = a.get('IS_USE_AUX') == 'TRUE'
        self.params = [Parameter(p) for p in element if p.tag.endswith('PARAMETER')]
        io = element.find('IO')
        self.io = dict(io.attrib) if io is not None else {}

    def group_count(self, group, side):
        total = 0
        for key, value in self.io.items():
            m = re.fullmatch(r'G_(\d+)_T_\d+_(IN|OUT)', key)
            if m and int(m.group(1)) == group and m.group(2) == side:
                total += int(value)
        return total

    def channel_side(self):
        """The side whose points the panel expansion counts one per channel;
        None when neither side has one point per channel (the expansion could
        only repeat per point, not per channel). Audio Weaver modules count
        their channels as inputs."""
        if self.family == 'aw' or self.group_count(1, 'IN') == 1:
            return 'in'
        if self.group_count(1, 'OUT') == 1:
            return 'out'
        return None


def load_modules():
    modules = {}
    for name, family in (('KavrelDSPComponentConf.xml', 'dsp'), ('KavrelCTLComponentConf.xml', 'ctl'),
                         ('KavrelAWDSPComponentConf.xml', 'aw')):
        root = ET.parse(os.path.join(LIBRARIES, name)).getroot()
        for element in root.iter('DEFINITION'):
            module = Module(element, family)
            modules[module.code] = module
    return modules


#==============================================================================
class Panel:
    """Collects the elements of one panel and writes them."""

    def __init__(self, title):
        self.title = title
        self.items = []
        self.right = 0
        self.bottom = 0

    def add(self, object_id, x, y, w, h, body='', **attributes):
        self.items.append((object_id, x, y, w, h, attributes, body))
        self.right = max(self.right, x + w)
        self.bottom = max(self.bottom, y + h)

    def label(self, x, y, w, h, text, **attributes):
        attributes.setdefault('LABEL_TEXT', text)
        self.add(LABEL, x, y, w, h, **attributes)

    def text(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>', '<KAVREL>',
               '  <EXPANABLE_PANEL DEF_ID="130021" NAME=%s CONTAINER_WIDTH="%d" CONTAINER_HEIGHT="%d">'
               % (quoteattr(self.title), self.right + 10, self.bottom + 10)]
        for object_id, x, y, w, h, attributes, body in self.items:
            head = '    <COMPONENT DEF_ID="%d"' % object_id
            if 'NAME' in attributes:
                head += ' NAME=%s' % quoteattr(attributes.pop('NAME'))
            head += ' X="%d" Y="%d" WIDTH="%d" HEIGHT="%d"' % (x, y, w, h)
            for key, value in attributes.items():
                head += ' %s=%s' % (key, quoteattr(str(value)))
            if body:
                out.append(head + '>')
                out.extend('      ' + line for line in body)
                out.append('    </COMPONENT>')
            else:
                out.append(head + '/>')
        out += ['  </EXPANABLE_PANEL>', '</KAVREL>', '']
        return '\n'.join(out)


def binding(module, parameter, channel):
    if module.family == 'aw':
        return ['<HALVERCOTT_CONTROL MN="%s" HANDLE="%s"/>' % (module.code, parameter.handle)]
    dsp_type = '1' if module.family == 'ctl' else '0'
    return ['<DSP_CONTROL DSP_TYPE="%s" MN="%s" MT="%d" C="%d" A="0" P="%d"/>'
            % (dsp_type, module.code, parameter.modtype, channel, parameter.id)]


def control_kind(module, parameter):
    """The control a parameter gets, or None when it is not for the user."""
    read_only = parameter.read_only
    if parameter.vt == 4 and module.family != 'ctl':
        return None
    if module.family == 'ctl' and parameter.vt in (2, 3, 4):
        # A constant block's value is reported like a state, but it is what
        # the user gives the block.
        return 'ctltext' if not read_only or parameter.name.endswith('Constant Value') else None
    if parameter.vt == 3:
        return None
    if parameter.vt == 1 or (parameter.strings and parameter.maximum == 1 and parameter.modtype == 8):
        if read_only:
            return 'led'
        return 'push' if parameter.modtype == 8 else 'toggle'
    if read_only:
        if parameter.unit in ('dB', 'dBFS') and parameter.minimum is not None \
                and parameter.maximum - parameter.minimum >= 200:
            return 'meter'
        return 'readout'
    if parameter.strings:
        return 'option'
    if parameter.is_gain():
        return 'fader'
    if parameter.maximum is not None and parameter.minimum is not None and parameter.maximum - parameter.minimum <= 70 \
            and not parameter.unit:
        return 'number'
    return 'dial'


# Heights of a control and its value box in a strip or a cell, by kind.
# The letters of an 11-point caption that one line of a packed strip's cell holds.
PACKED_CAPTION_LETTERS = 13

HEIGHTS = dict(fader=176, slimfader=146, dial=56, meter=150, option=26, toggle=26, switch=26, push=26, led=22, readout=26, number=26,
               ctltext=26)


def place_control(panel, module, parameter, kind, x, y, w, channel, **repeat):
    """Places the control of kind for parameter in a cell of width w at (x, y)."""
    name = parameter.name
    body = binding(module, parameter, channel)
    common = dict(DYNAMIC_MAXIMA.get((module.code, parameter.id), {}))
    if module.family == 'aw':
        common['HALVERCOTT'] = 'TRUE'

    def extra(width, height):
        attributes = dict(repeat, **common)
        if 'MULTI_X_OFFSET' in attributes:
            attributes['MULTI_X_OFFSET'] = attributes['MULTI_X_OFFSET'] + w - width
        if 'MULTI_Y_OFFSET' in attributes:
            attributes['MULTI_Y_OFFSET'] = attributes['MULTI_Y_OFFSET'] + HEIGHTS[kind] - height
        return attributes

    if kind == 'fader':
        # Wide enough for the value the fader shows under its track.
        fw = 56
        panel.add(FADER, x + (w - fw) // 2, y, fw, 146, body, NAME=name, DIAL_TYPE=2, **extra(fw, 146))
        panel.add(TEXT, x, y + 150, w, 26, body, NAME=name + ' Value', DIAL_TYPE=4, **extra(w, 26))
    elif kind == 'slimfader':
        fw = 46
        panel.add(FADER, x + (w - fw) // 2, y, fw, 146, body, NAME=name, DIAL_TYPE=2, **extra(fw, 146))
    elif kind == 'dial':
        # The dial shows its value and unit inside the knob.
        dw = 56
        panel.add(DIAL, x + (w - dw) // 2, y, dw, 56, body, NAME=name, DIAL_TYPE=1, **extra(dw, 56))
    elif kind == 'meter':
        mw = 20
        panel.add(METER, x + (w - mw) // 2, y, mw, 120, body, NAME=name, METER_TYPE=1, **extra(mw, 120))
        panel.add(TEXT, x, y + 124, w, 26, body, NAME=name + ' Value', DIAL_TYPE=4, NON_CONTROLLABLE='TRUE',
                  **extra(w, 26))
    elif kind == 'option':
        panel.add(OPTION, x, y, w, 26, body, NAME=name, DIAL_TYPE=7, **extra(w, 26))
    elif kind == 'number':
        panel.add(TEXT, x, y, w, 26, body, NAME=name, DIAL_TYPE=4, **extra(w, 26))
    elif kind == 'readout':
        panel.add(TEXT, x, y, w, 26, body, NAME=name, DIAL_TYPE=4, NON_CONTROLLABLE='TRUE', **extra(w, 26))
    elif kind in ('toggle', 'switch'):
        # Every switch has its caption beside or above it, so the button says
        # the state the setting is in: the parameter's own state names, else
        # Off and On (its name on both sides would read the same either way).
        on = parameter.strings[1] if len(parameter.strings) > 1 else 'On'
        off = parameter.strings[0] if parameter.strings else 'Off'
        panel.add(BUTTON, x, y, w, 26, body, NAME=name, BUTTON_TYPE=5, BUTTON_TEXT=short(off, w),
                  BUTTON_ON_TEXT=short(on, w), **extra(w, 26))
    elif kind == 'push':
        panel.add(BUTTON, x, y, w, 26, body, NAME=name, BUTTON_TYPE=2, BUTTON_TEXT=short(name, w), VALUE=1,
                  **extra(w, 26))
    elif kind == 'led':
        panel.add(LED, x + (w - 20) // 2, y + 1, 20, 20, body, NAME=name, THRESHOLD=1, **extra(20, 20))
    elif kind == 'ctltext':
        attributes = dict(TEXT_VT=parameter.vt)
        if parameter.vt == 4:
            attributes['HEX_CONV'] = 1
        panel.add(CTL_TEXT, x, y, w, 26, body, NAME=name, **attributes, **extra(w, 26))


def short(text, width):
    """A button text that fits width at the panels' font (about 7 pixels a letter)."""
    room = max(4, (width - 8) // 7)
    return text if len(text) <= room else text[:room - 1].rstrip() + '.'


#==============================================================================
def draft(code, modules):
    """The panel text of code, or None when the code names no module."""
    side = None
    settings = None
    if code in NAMED_PANELS:
        module_code, title, side = NAMED_PANELS[code]
        module = modules[module_code]
        title = title or module.title
    elif code in modules:
        module = modules[code]
        title = module.title
        side = module.channel_side()
        if code in CARD_SETTINGS:
            owner, ids, side = CARD_SETTINGS[code]
            settings = (modules[owner], ids)
    else:
        return None

    panel = Panel(title)
    panel.label(10, 10, max(300, 9 * len(title)), 24, title, F_SIZE=15)
    y = 44

    owner = module
    params = module.params
    if settings is not None:
        owner = settings[0]
        params = [p for p in owner.params if p.id in settings[1]]

    controls = [(p, control_kind(owner, p)) for p in params]
    controls = [(p, k) for p, k in controls if k is not None]

    whole = [(p, k) for p, k in controls if p.policy == 'MODULE' or (p.policy == 'CHANNEL' and side is None)]
    per_channel = [(p, k) for p, k in controls if p.policy == 'CHANNEL' and side is not None]
    per_aux = [(p, k) for p, k in controls if p.policy in ('AUX', 'AUX_CHNL0')]
    crosspoints = [(p, k) for p, k in controls if p.policy == 'CHANNEL_AUX']

    if not controls:
        panel.label(10, y, 300, 22, 'This module has no settings to adjust.')
        y += 30

    graph = GRAPHS.get(module.code)
    if graph is not None:
        graph_type, roles, bands = graph
        link = '<GRAPH_CONTROL GRAPH_TYPE="%d" GRAPH_MODULE_ID="0" GRAPH_MODULE_DEF_NAME="%s"' % (graph_type, module.code)
        for role, pid in roles.items():
            link += ' %s="%d"' % (GRAPH_ATTRIBUTES[role], pid)
        if module.code in GRAPH_SHAPES:
            link += ' GRAPH_BAND_SHAPE="%s"' % GRAPH_SHAPES[module.code]
        link += ' GRAPH_NUM_BAND="%d"></GRAPH_CONTROL>' % bands
        anchor = module.params[0]
        panel.add(GRAPH, 10, y, 460, 250, binding(module, anchor, 255) + [link], NAME='Response')
        y += 260

    # Whole-module settings: one labelled cell each, four to a row.
    if whole:
        cell = max(100, max(7 * len(p.caption()) + 6 for p, _ in whole))
        row_height = 0
        for index, (p, kind) in enumerate(whole):
            column = index % 4
            if column == 0 and index:
                y += row_height + 8
                row_height = 0
            x = 10 + column * (cell + 10)
            panel.label(x, y, cell, 20, p.caption())
            place_control(panel, owner, p, kind, x, y + 22, cell, 255 if p.policy == 'MODULE' else 0)
            row_height = max(row_height, 22 + HEIGHTS[kind])
        y += row_height + 14

    if module.code.startswith('XOVER'):
        y = draft_crossover(panel, owner, y)
    elif module.group_count(2, 'OUT') > 0 and (crosspoints or per_aux):
        y = draft_matrix(panel, owner, y, per_channel, per_aux, crosspoints)
    elif crosspoints:
        y = draft_bands(panel, owner, y, per_channel, crosspoints)
    else:
        if len(per_channel) > 5:
            y = draft_packed_strips(panel, owner, y, per_channel, side)
        elif per_channel:
            y = draft_strips(panel, owner, y, per_channel, side)
        if per_aux:
            y = draft_aux_row(panel, owner, y + 6, per_aux)

    return panel.text()


def channel_pattern(module, side):
    """The label of a channel strip. Hardware inputs are laid out for the
    processor's input module, whose outputs are the hardware's inputs."""
    if side == 'in':
        return 'In #i'
    return 'In #o' if module.code in INPUT_HARDWARE else 'Out #o'


def caption_width(parameters, least=110):
    """A header column wide enough for the longest caption (about 7 pixels a letter)."""
    return max([least] + [7 * len(p.caption()) + 10 for p, _ in parameters])


def draft_strips(panel, module, y, per_channel, side):
    """Channel strips across the page, the parameter names in a header column."""
    header = caption_width(per_channel)
    strip = 96
    gap = 8
    # Without a direction flag the copies of both sides run across the page.
    flags = dict(PER_INPUT='TRUE') if side == 'in' else dict(PER_OUTPUT='TRUE')
    pattern = channel_pattern(module, side)
    names = dict(DYN_INPUT_LABEL='TRUE') if side == 'in' else dict(DYN_OUTPUT_LABEL='TRUE')
    panel.label(header + 10, y, strip, 22, pattern.replace('#i', '1').replace('#o', '1'),
                DYNAMIC_LABEL_TEXT=pattern, MULTI_X_OFFSET=gap, **flags, **names)
    return captioned_rows(panel, module, y + 28, header, strip, per_channel, 0, dict(flags, MULTI_X_OFFSET=gap))


def captioned_rows(panel, module, y, header, width, rows, channel, repeat):
    """One row per setting: its caption in the header column, its control
    (repeated as repeat says) right of it."""
    for p, kind in rows:
        panel.label(10, y, header - 4, 22, p.caption())
        place_control(panel, module, p, kind, header + 10, y, width, channel, **repeat)
        y += HEIGHTS[kind] + 8
    return y


def draft_packed_strips(panel, module, y, per_channel, side):
    """Channel strips of two columns for modules with many settings per channel
    (dynamics, echo cancellers): each setting has its own caption inside the
    strip, so a strip stays about half as tall as a one-column strip."""
    cell = 74
    gap = 8
    strip = 2 * cell + 6
    flags = dict(PER_INPUT='TRUE') if side == 'in' else dict(PER_OUTPUT='TRUE')
    pattern = channel_pattern(module, side)
    names = dict(DYN_INPUT_LABEL='TRUE') if side == 'in' else dict(DYN_OUTPUT_LABEL='TRUE')
    panel.label(10, y, strip, 22, pattern.replace('#i', '1').replace('#o', '1'),
                DYNAMIC_LABEL_TEXT=pattern, MULTI_X_OFFSET=gap, **flags, **names)
    y += 28
    for row in range(0, len(per_channel), 2):
        pair = per_channel[row:row + 2]
        # A caption longer than a cell's line (about 13 letters at 11 points)
        # takes two lines: its row's captions are made two lines tall.
        caption = 30 if any(len(p.caption()) > PACKED_CAPTION_LETTERS for p, _ in pair) else 18
        for column, (p, kind) in enumerate(pair):
            x = 10 + column * (cell + 6)
            panel.label(x, y, cell, caption, p.caption(), F_SIZE=11, MULTI_X_OFFSET=strip + gap - cell, **flags)
            place_control(panel, module, p, kind, x, y + caption, cell, 0, MULTI_X_OFFSET=strip + gap - cell, **flags)
        y += caption + max(HEIGHTS[k] for _, k in pair) + 8
    return y


def draft_crossover(panel, module, y):
    """One block per channel down the page: a column per crossover point (its
    frequency, slope and filter type), then a column per output band (its level
    fader, polarity and mute), in the order the signal is split."""
    params = {p.id: p for p in module.params}
    bands = module.group_count(1, 'OUT')
    points = bands - 1
    column = 96
    gap = 10
    fader = 120
    band_height = 18 + fader + 4 + 26 + 2 * 30
    block = 24 + max(band_height, 18 + 60 + 2 * 30) + 18
    down = dict(PER_INPUT='TRUE', CHANNEL_DIRECTION='Vertical')

    def repeat(height):
        return dict(down, MULTI_Y_OFFSET=block - height)

    panel.label(10, y, 200, 22, 'In 1', DYNAMIC_LABEL_TEXT='In #i', DYN_INPUT_LABEL='TRUE', **repeat(22))
    top = y + 24
    x = 10
    for k in range(points):
        frequency, slope, kind = params[3 * k], params[3 * k + 1], params[3 * k + 2]
        name = frequency.name.replace(' Frequency', '')
        panel.label(x, top, column, 18, name, F_SIZE=12, **repeat(18))
        panel.add(DIAL, x + (column - 56) // 2, top + 18, 56, 56, binding(module, frequency, 0), NAME=frequency.name,
                  DIAL_TYPE=1, **repeat(56))
        panel.add(OPTION, x, top + 78, column, 26, binding(module, slope, 0), NAME=slope.name, DIAL_TYPE=7, **repeat(26))
        panel.add(OPTION, x, top + 108, column, 26, binding(module, kind, 0), NAME=kind.name, DIAL_TYPE=7, **repeat(26))
        x += column + gap
    x += gap
    for b in range(bands):
        base = 3 * points + 3 * b
        gain, polarity, mute = params[base], params[base + 1], params[base + 2]
        name = gain.name.replace(' Gain', '')
        panel.label(x, top, column, 18, name, F_SIZE=12, **repeat(18))
        panel.add(FADER, x + (column - 40) // 2, top + 18, 40, fader, binding(module, gain, 0), NAME=gain.name,
                  DIAL_TYPE=2, **repeat(fader))
        panel.add(TEXT, x, top + 22 + fader, column, 26, binding(module, gain, 0), NAME=gain.name + ' Value',
                  DIAL_TYPE=4, **repeat(26))
        for row, (p, text) in enumerate(((polarity, 'Invert'), (mute, 'Mute'))):
            on = p.strings[1] if len(p.strings) > 1 else text
            panel.add(BUTTON, x, top + 52 + fader + 30 * row, column, 26, binding(module, p, 0), NAME=p.name,
                      BUTTON_TYPE=5, BUTTON_TEXT=text, BUTTON_ON_TEXT=on, **repeat(26))
        x += column + gap
    return y + block


def draft_aux_row(panel, module, y, per_aux):
    """Settings kept per band of a module without outputs of their own (the room
    combiner's walls): one labelled column per band across the page."""
    header = caption_width(per_aux)
    column = 80
    gap = 8
    across = dict(PER_FREQUENCY='TRUE', USE_AUX='TRUE')
    panel.label(header + 10, y, column, 22, 'Wall 1', DYNAMIC_LABEL_TEXT='Wall #f', MULTI_X_OFFSET=gap,
                PER_FREQUENCY='TRUE')
    return captioned_rows(panel, module, y + 28, header, column, per_aux, 255, dict(across, MULTI_X_OFFSET=gap))


COMPACT = dict(fader='number', dial='number', meter='readout')


def draft_matrix(panel, module, y, per_input, per_output, crosspoints):
    """Inputs across the top, one row per output below: the output's own settings
    in the header column, its crosspoints across."""
    header = caption_width(per_input)
    column = 80
    gap = 6
    x0 = 10 + header + 10
    inputs = dict(PER_INPUT='TRUE', MULTI_X_OFFSET=gap)
    if per_input or crosspoints:
        panel.label(x0, y, column, 22, 'In 1', DYNAMIC_LABEL_TEXT='In #i', DYN_INPUT_LABEL='TRUE', **inputs)
        y += 28
    for p, kind in per_input:
        panel.label(10, y, header, 22, p.caption())
        place_control(panel, module, p, kind, x0, y, column, 0, **inputs)
        y += HEIGHTS[kind] + 8
    y += 6

    cells = [(p, 'switch' if k == 'toggle' else COMPACT.get(k, k)) for p, k in crosspoints]
    rows = [(p, COMPACT.get(k, k)) for p, k in per_output]
    cell_height = sum(HEIGHTS[k] + 2 for _, k in cells)
    aux_height = 24 + sum(HEIGHTS[k] + 2 for _, k in rows)
    row = max(cell_height, aux_height) + 10
    down = dict(PER_OUTPUT='TRUE', CHANNEL_DIRECTION='Vertical')
    panel.label(10, y, header, 22, 'Out 1', DYNAMIC_LABEL_TEXT='Out #o', DYN_OUTPUT_LABEL='TRUE',
                MULTI_Y_OFFSET=row - 22, **down)
    oy = y + 24
    caption = header // 2
    for p, kind in rows:
        panel.label(10, oy, caption - 2, HEIGHTS[kind], p.caption(), F_SIZE=11, MULTI_Y_OFFSET=row - HEIGHTS[kind], **down)
        place_control(panel, module, p, kind, 10 + caption, oy, header - caption, 255, MULTI_Y_OFFSET=row - HEIGHTS[kind],
                      USE_AUX='TRUE', **down)
        oy += HEIGHTS[kind] + 2
    cy = y
    grid = dict(PER_INPUT='TRUE', PER_OUTPUT='TRUE', USE_AUX='TRUE', MULTI_X_OFFSET=gap)
    for p, kind in cells:
        place_control(panel, module, p, kind, x0, cy, column, 0, MULTI_Y_OFFSET=row - HEIGHTS[kind], **grid)
        cy += HEIGHTS[kind] + 2
    return y + row


def draft_bands(panel, module, y, per_channel, per_band):
    """One block per channel down the page: the channel's own settings, the names
    of the band settings, then the bands across."""
    header = caption_width(per_channel)
    names = caption_width(per_band, 96)
    # Third-octave equalisers have up to 31 bands: narrow columns headed by
    # the band's centre frequency, faders without value boxes.
    third_octave = module.code in THIRD_OCTAVE
    column = 50 if third_octave else 72
    gap = 6
    bands = [(p, COMPACT.get(k, k) if k != 'fader' else k) for p, k in per_band]
    if third_octave:
        bands = [(p, 'slimfader' if k == 'fader' else k) for p, k in bands]
    channel = [(p, COMPACT.get(k, k) if k != 'fader' else k) for p, k in per_channel]
    band_height = 24 + sum(HEIGHTS[k] + 4 for _, k in bands)
    channel_height = 26 + sum(HEIGHTS[k] + 24 for _, k in channel)
    block = max(band_height, channel_height) + 16
    down = dict(PER_INPUT='TRUE', CHANNEL_DIRECTION='Vertical')
    panel.label(10, y, header, 22, 'In 1', DYNAMIC_LABEL_TEXT='In #i', DYN_INPUT_LABEL='TRUE',
                MULTI_Y_OFFSET=block - 22, **down)
    cy = y + 26
    for p, kind in channel:
        panel.label(10, cy, header, 20, p.caption(), MULTI_Y_OFFSET=block - 20, **down)
        place_control(panel, module, p, kind, 10, cy + 20, header, 0, MULTI_Y_OFFSET=block - HEIGHTS[kind], **down)
        cy += HEIGHTS[kind] + 24
    nx = 10 + header + 10
    x0 = nx + names + 6
    across = dict(PER_INPUT='TRUE', PER_FREQUENCY='TRUE', CHANNEL_DIRECTION='Vertical', USE_AUX='TRUE',
                  MULTI_X_OFFSET=gap)
    panel.label(x0, y, column, 22, '20' if third_octave else 'Band 1',
                DYNAMIC_LABEL_TEXT='#GEQFrequency' if third_octave else 'Band #f', MULTI_Y_OFFSET=block - 22,
                PER_INPUT='TRUE', PER_FREQUENCY='TRUE', CHANNEL_DIRECTION='Vertical', MULTI_X_OFFSET=gap)
    by = y + 24
    for p, kind in bands:
        panel.label(nx, by, names, 22, p.caption(), MULTI_Y_OFFSET=block - 22, **down)
        place_control(panel, module, p, kind, x0, by, column, 0, MULTI_Y_OFFSET=block - HEIGHTS[kind], **across)
        by += HEIGHTS[kind] + 4
    return y + block


#==============================================================================
def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--overwrite', action='store_true', help='replace panels that exist')
    parser.add_argument('--folder', default=PANELS, help='where the panels go (default: the embedded panels)')
    parser.add_argument('codes', nargs='*', help='module codes or panel names (default: all)')
    arguments = parser.parse_args()

    modules = load_modules()
    codes = arguments.codes or sorted(list(modules) + list(NAMED_PANELS))
    written = 0
    for code in codes:
        path = os.path.join(arguments.folder, 'Kavrel_' + code + '.xml')
        if os.path.exists(path) and not arguments.overwrite:
            continue
        text = draft(code, modules)
        if text is None:
            print('no module named', code, file=sys.stderr)
            continue
        with open(path, 'w', encoding='utf-8') as out:
            out.write(text)
        written += 1
    print('wrote', written, 'panels')


if __name__ == '__main__':
    main()
