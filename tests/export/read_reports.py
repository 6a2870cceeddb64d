#!/usr/bin/python3
"""Reads the workbooks and drawings the report writers made, with programs of
their own (openpyxl, ezdxf), and checks what a user of those files sees.

    read_reports.py bom <file.xlsx>
    read_reports.py controls <file.xlsx>
    read_reports.py manager <file.xlsx>
    read_reports.py drawing <file.dxf> [<render.png>]
    read_reports.py document <file.dxf> [<render.png>]
    read_reports.py buttons <file.dxf> [<render.png>]

Exit status 0 when every check holds; each failure is printed."""

import math
import os
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def rows_of(sheet):
    return [[cell for cell in row] for row in sheet.iter_rows(values_only=True)]


def check_header(sheet, company, project, author, title, titles):
    check(sheet['A1'].value == 'Company :' and sheet['A1'].font.b and sheet['A1'].font.sz == 14, 'A1 %r' % sheet['A1'].value)
    check(sheet['B1'].value == company, 'B1 %r' % sheet['B1'].value)
    check(sheet['A2'].value == 'Project :', 'A2 %r' % sheet['A2'].value)
    check(sheet['B2'].value == project, 'B2 %r' % sheet['B2'].value)
    check(sheet['A3'].value == 'Author :' and sheet['A3'].font.sz == 12, 'A3 %r' % sheet['A3'].value)
    check(sheet['B3'].value == author, 'B3 %r' % sheet['B3'].value)
    check(sheet['A5'].value == title and sheet['A5'].font.u == 'single', 'A5 %r' % sheet['A5'].value)
    got = [sheet.cell(row=7, column=i + 1).value for i in range(len(titles))]
    check(got == titles, 'row 7 %r' % got)
    check(all(sheet.cell(row=7, column=i + 1).fill.fgColor.rgb == 'FF44546A' for i in range(len(titles))), 'row 7 fill')
    check(sheet.oddHeader.center.text is not None and sheet.oddFooter.right.text is not None, 'page header and footer')


def office(path, png=None):
    """The workbook as LibreOffice reads it: every sheet as CSV rows, by sheet
    name; with png, its first printed page as a picture."""
    import csv
    import glob
    import shutil
    import subprocess
    import tempfile
    soffice = shutil.which('soffice')
    if soffice is None:
        failures.append('LibreOffice (soffice) is not installed')
        return {}
    work = tempfile.mkdtemp()
    base = [soffice, '-env:UserInstallation=file://' + os.path.join(work, 'profile'), '--headless']
    # UTF-8, comma, double quotes, every sheet to a file of its own.
    subprocess.run(base + ['--convert-to', 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1',
                           '--outdir', work, path],
                   check=True, capture_output=True, timeout=180)
    stem = os.path.splitext(os.path.basename(path))[0]
    sheets = {}
    for name in glob.glob(os.path.join(work, stem + '-*.csv')):
        with open(name, newline='', encoding='utf-8') as handle:
            sheets[os.path.basename(name)[len(stem) + 1:-4]] = list(csv.reader(handle))
    if png:
        subprocess.run(base + ['--convert-to', 'pdf', '--outdir', work, path], check=True, capture_output=True, timeout=180)
        subprocess.run(['pdftoppm', '-png', '-r', '70', '-singlefile', os.path.join(work, stem + '.pdf'), png[:-4]],
                       check=True, capture_output=True, timeout=60)
    shutil.rmtree(work, ignore_errors=True)
    return sheets


def same_rows(sheet_rows, office_rows, name):
    expected = [['' if v is None else str(v) for v in row] for row in sheet_rows]
    got = [row + [''] * (len(expected[0]) - len(row)) for row in office_rows]
    check(got == expected, '%s as LibreOffice reads it: %r' % (name, got))


def fitted_columns(sheet):
    """Every column is as wide as its widest text and not much wider, as
    after a spreadsheet program's fit to content; the title in A5 runs on."""
    from openpyxl.utils import get_column_letter
    for column in range(1, sheet.max_column + 1):
        letter = get_column_letter(column)
        texts = [str(sheet.cell(row=row, column=column).value or '').strip()
                 for row in range(1, sheet.max_row + 1) if (row, column) != (5, 1)]
        longest = max(len(t) for t in texts)
        width = sheet.column_dimensions[letter].width
        check(width is not None and longest <= width <= max(8, longest * 1.1 + 3),
              '%s column %s width %r for texts up to %d characters' % (sheet.title, letter, width, longest))


def bom(path, png=None):
    import openpyxl
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == ['Equipment List', 'Cable List'], 'sheets %r' % book.sheetnames)
    equipment, cables = book['Equipment List'], book['Cable List']
    for sheet, title, titles in ((equipment, 'Equipment List', ['Items', 'Device Name', 'Manufacturer', 'Model/Part',
                                                                 'Device Options', 'Input Connections', 'Related Cable Item']),
                                 (cables, 'Cable List', ['Cable #', 'Wire Type', 'Cable ID', 'Cable Length', 'Description'])):
        check_header(sheet, '  ', 'A&B', 'R. Quill', title, titles)
    check(equipment.dimensions == 'A1:G11', 'equipment dimensions %s' % equipment.dimensions)
    check(cables.dimensions == 'A1:E10', 'cable dimensions %s' % cables.dimensions)
    check(equipment.page_setup.orientation == 'landscape' and cables.page_setup.orientation == 'portrait', 'orientation')
    expected = [
        [1, 'Amplifier of the main hall, left side', 'Maker', 'PA-4', ' ', 'In 1 <- Mixer', 'Cable 1'],
        [' ', ' ', ' ', ' ', ' ', 'In 2 <- Mixer', 'Cable 2'],
        [' ', ' ', ' ', ' ', ' ', 'In 3 <- Mixer', 'Cable 3'],
        [2, 'Panel', 'Maker', 'WP-1', ' ', 'None', ' '],
    ]
    got = rows_of(equipment)[7:]
    check(got == expected, 'equipment rows %r' % got)
    got = rows_of(cables)[7:]
    check(got == [[1, 'Cat5e', 'C1', '10 m', ' '], [2, 'Cat5e', 'C2', '10 m', ' '], [3, 'Cat5e', 'C3', '10 m', ' ']],
          'cable rows %r' % got)
    for sheet in (equipment, cables):
        fitted_columns(sheet)
    sheets = office(path, png)
    check(sorted(sheets) == ['Cable List', 'Equipment List'], 'LibreOffice sheets %r' % sorted(sheets))
    for name, sheet in (('Equipment List', equipment), ('Cable List', cables)):
        if name in sheets:
            same_rows(rows_of(sheet), sheets[name], name)


def controls(path, png=None):
    import openpyxl
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == ['Control Elements'], 'sheets %r' % book.sheetnames)
    sheet = book['Control Elements']
    titles = ['Device Name', 'Items', 'Module', 'In Ch.', 'Ch./Band', 'Parameter', 'Control Name', 'Data Type',
              'Capability', 'Control Max', 'Control Min', 'Max (Raw)', 'Min (Raw)', 'Support Toggle', 'Support Increment']
    check_header(sheet, 'N/A', 'Hall', 'Unknown', 'Control Element List:', titles)
    check(sheet.dimensions == 'A1:O9', 'dimensions %s' % sheet.dimensions)
    got = rows_of(sheet)[7:]
    check(got == [['Projector', '1', 'Lamp', '1', '1', ' ', 'Power', 'Boolean', 'Read and Write', '1', '0', '1', '0', 'Yes', 'No'],
                  [' ', '2', ' ', '1', '2', ' ', 'Input', 'Number', 'Read Only', '8', '1', '8', '1', 'No', 'Yes']],
          'rows %r' % got)
    sheets = office(path, png)
    check(list(sheets) == ['Control Elements'], 'LibreOffice sheets %r' % list(sheets))
    if 'Control Elements' in sheets:
        same_rows(rows_of(sheet), sheets['Control Elements'], 'Control Elements')


def manager(path, png=None):
    """The list the third-party control manager exports: devices Foyer and
    Hall, names of a device or module only where they change."""
    import openpyxl
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == ['Control Elements'], 'sheets %r' % book.sheetnames)
    sheet = book['Control Elements']
    titles = ['Device Name', 'Items', 'Module', 'In Ch.', 'Ch./Band', 'Parameter', 'Control Name', 'Data Type',
              'Capability', 'Control Max', 'Control Min', 'Max (Raw)', 'Min (Raw)', 'Support Toggle', 'Support Increment']
    check_header(sheet, 'N/A', 'Hall & <Annex>', 'Unknown', 'Control Element List:', titles)
    check(sheet.dimensions == 'A1:O10', 'dimensions %s' % sheet.dimensions)
    got = [[(c or ' ').strip() for c in row] for row in rows_of(sheet)[7:]]
    check(got == [['Foyer', '1', 'Gain', '2', '1', 'Gain', 'Level', 'Number', 'Read and Write', '10.0', '-10.5', '100', '-105', 'No', 'No'],
                  ['Hall', '1', 'Mixer', '1', 'N/A', 'Gain', 'Main', 'Number', 'Read and Write', '10.0', '-10.5', '100', '-105', 'No', 'No'],
                  ['', '2', '', 'N/A', '3', 'Gain', 'Trim', 'Number', 'Read and Write', '10.0', '-10.5', '100', '-105', 'No', 'No']],
          'rows %r' % got)
    sheets = office(path, png)
    check(list(sheets) == ['Control Elements'], 'LibreOffice sheets %r' % list(sheets))
    if 'Control Elements' in sheets:
        same_rows(rows_of(sheet), sheets['Control Elements'], 'Control Elements')


def audit(path):
    import ezdxf
    from ezdxf import recover
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    check(len(auditor.errors) == 0, 'readfile audit errors %r' % [e.message for e in auditor.errors])
    recovered, recovery = recover.readfile(path)
    check(len(recovery.errors) == 0, 'recover errors %r' % [e.message for e in recovery.errors])
    check(len(recovered.audit().errors) == 0, 'recovered audit errors')
    check(doc.dxfversion == 'AC1018', 'version %s' % doc.dxfversion)
    raw = open(path, 'rb').read()
    check(raw.startswith(b'0\nSECTION\n2\nHEADER\n') and raw.endswith(b'\n0\nEOF'), 'file frame')
    # The handles as the file holds them, before a reader adds its own.
    lines = raw.decode('utf-8').split('\n')
    lines = lines[lines.index('CLASSES') - 3:]   # past the header, whose seed is a group 5 too
    handles = [int(lines[i + 1], 16) for i in range(0, len(lines) - 1, 2) if lines[i].strip() in ('5', '105')]
    check(len(handles) == len(set(handles)), 'duplicate handles')
    check(int(doc.header['$HANDSEED'], 16) > max(handles), 'handle seed %s not above %x' % (doc.header['$HANDSEED'], max(handles)))
    check(all(e.dxf.layer == '0' for e in doc.modelspace()), 'entities on layer 0')
    # The plain reader keeps "\U+" escapes as they are; the recovering one
    # decodes them as drawing programs do, so texts are read from it.
    return recovered


def render(doc, png):
    import logging
    import matplotlib
    matplotlib.use('Agg')
    logging.getLogger('matplotlib').setLevel(logging.ERROR)   # the drawing's "txt" font is not installed
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import RenderContext, Frontend
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    figure = plt.figure(figsize=(16, 6), dpi=100)
    axes = figure.add_axes([0, 0, 1, 1])
    Frontend(RenderContext(doc), MatplotlibBackend(axes)).draw_layout(doc.modelspace(), finalize=True)
    figure.savefig(png, facecolor='white')


def rounded_rectangles(msp):
    for polyline in msp.query('LWPOLYLINE'):
        points = list(polyline.get_points('xyb'))
        if len(points) == 8:
            bulges = [b for _, _, b in points if b != 0]
            check(bulges == [-0.4142135623730951] * 4, 'bulges %r' % bulges)
            check(polyline.closed, 'rounded rectangle closed')


def drawing(path, png=None):
    doc = audit(path)
    msp = doc.modelspace()
    frames = [p for p in msp.query('LWPOLYLINE') if len(p) == 4]
    corners = sorted((min(x for x, _ in p.get_points('xy')), min(y for _, y in p.get_points('xy')),
                      max(x for x, _ in p.get_points('xy')), max(y for _, y in p.get_points('xy'))) for p in frames)
    check(corners[:2] == [(50, 50, 850, 650), (900, 50, 1700, 650)], 'frames %r' % corners)
    rounded_rectangles(msp)
    check(any(len(p) == 8 for p in msp.query('LWPOLYLINE')), 'a rounded rectangle')
    texts = [t.plain_text() for t in msp.query('MTEXT')]
    check('AB' in texts, 'texts %r' % texts)
    check('Line one\nline two' in texts, 'broken text %r' % texts)
    check(any(len(t) == 300 for t in texts), 'long text lengths %r' % [len(t) for t in texts])
    ellipses = msp.query('ELLIPSE')
    check(len(ellipses) == 1 and math.isclose(ellipses[0].dxf.end_param, math.tau), 'ellipses')
    check(len(ellipses) == 1 and tuple(ellipses[0].dxf.center)[:2] == (125.5, 590.0), 'ellipse centre')
    hatches = msp.query('HATCH')
    check(len(hatches) == 2, 'hatches %d' % len(hatches))
    images = msp.query('IMAGE')
    check(len(images) == 1, 'images')
    if images:
        definition = images[0].image_def
        check(definition is not None and definition.dxf.filename == '.\\plan_images\\pic.png', 'image definition')
        check(tuple(images[0].dxf.image_size)[:2] == (40, 20), 'image size')
        # 40 pixels in an area 80 wide, 300 right of the text box: its own
        # size, centred, hanging from the box's top edge.
        outlines = [(min(x for x, _ in p.get_points('xy')), min(y for _, y in p.get_points('xy')),
                     max(x for x, _ in p.get_points('xy')), max(y for _, y in p.get_points('xy')))
                    for p in msp.query('LWPOLYLINE')]
        boxes = [c for c in outlines if c[2] - c[0] == 200 and c[3] - c[1] == 100]
        check(len(boxes) == 1, 'text box %r' % outlines)
        if boxes:
            left, top = boxes[0][0] + 300, boxes[0][3]
            check(tuple(images[0].dxf.insert)[:2] == (left + 20, top - 20), 'image insert %r, area from %r'
                  % (tuple(images[0].dxf.insert), (left, top)))
        check(tuple(images[0].dxf.u_pixel)[:2] == (1, 0) and tuple(images[0].dxf.v_pixel)[:2] == (0, 1),
              'image scale %r %r' % (tuple(images[0].dxf.u_pixel), tuple(images[0].dxf.v_pixel)))
    folder = os.path.join(os.path.dirname(path), 'plan_images')
    check(os.listdir(folder) == ['pic.png'], 'image folder %r' % os.listdir(folder))
    if png:
        render(doc, png)


def document(path, png=None):
    doc = audit(path)
    msp = doc.modelspace()
    rounded_rectangles(msp)
    texts = [t.plain_text() for t in msp.query('MTEXT')]
    check('AB' in texts, 'texts %r' % texts)
    check('Level 2' in texts, 'title block %r' % texts)
    xs = sorted({round(p[0]) for e in msp.query('LWPOLYLINE') for p in e.get_points('xy')})
    check(xs[0] == 50, 'first drawing from x 50, %r' % xs[:3])
    check(len(msp.query('ELLIPSE')) == 2 and len(msp.query('HATCH')) >= 4, 'an ellipse and its fill per document')
    check('Annex' in texts, 'second title block %r' % texts)
    if png:
        render(doc, png)


def buttons(path, png=None):
    """A processor block with its controller, scheduler and CAN bus controller
    boxes: each text sits in a filled box below the block's name, stacked
    upwards from the block's foot in that order."""
    from ezdxf import bbox
    doc = audit(path)
    msp = doc.modelspace()
    names = ['Project Controller', 'Project Scheduler', 'CAN Bus Controller']
    texts = {t.plain_text(): t for t in msp.query('MTEXT')}
    check(all(n in texts for n in names), 'button texts %r' % sorted(texts))
    boxes = [bbox.extents([h]) for h in msp.query('HATCH')]
    boxes = [b for b in boxes if b.has_data and round(b.size.x) == 90 and round(b.size.y) == 15]
    check(len(boxes) == 3, 'button boxes %r' % [(b.extmin, b.extmax) for b in boxes])
    heights = []
    for n in names:
        if n not in texts:
            continue
        x, y = tuple(texts[n].dxf.insert)[:2]
        inside = [b for b in boxes if b.extmin.x <= x <= b.extmax.x and b.extmin.y <= y <= b.extmax.y]
        check(len(inside) == 1, '%s at %r in no box' % (n, (x, y)))
        heights.append(y)
    check(heights == sorted(heights), 'boxes upwards from the foot %r' % heights)
    if png:
        render(doc, png)


if __name__ == '__main__':
    mode, path = sys.argv[1], sys.argv[2]
    {'bom': bom, 'controls': controls, 'manager': manager, 'drawing': drawing, 'document': document,
     'buttons': buttons}[mode](path, *sys.argv[3:])
    for failure in failures:
        print('FAIL', failure)
    sys.exit(1 if failures else 0)
