#!/usr/bin/python3
# Writes the fuzz inputs that come from other programs and the hand-made
# regression inputs of the workbook and dBase readers:
#   python3 fuzz/make_inputs.py
# Seeds come from openpyxl, xlwt, Python's csv module, python3-dbf and
# LibreOffice (with a private profile); a writer that is not installed is passed over with a
# note. Hand-made seeds give what other writers put in legal files (.xlsx
# parts with prefixes, rich runs, the 1904 dates and many styles; sheets of
# many tiny parts; dBase IV memos with block headers) and a padded text.
# The regressions need only Python itself. Each seed stays within the
# input length fuzz/run.sh gives its target.
import io, os, shutil, struct, subprocess, sys, tempfile, zipfile

here = os.path.dirname(os.path.abspath(__file__))
libreoffice_convert = os.path.join(here, '..', 'tests', 'support', 'libreoffice-convert.sh')


def write(folder, name, data):
    path = os.path.join(here, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def note(text):
    print(text, file=sys.stderr)


# ---- seeds from other writers

def openpyxl_seed():
    try:
        import datetime, openpyxl
    except ImportError:
        return note('openpyxl is not installed: no .xlsx seed of it')
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = 'Trip'
    ws.append(['Bearing', 'Day', 'Clock', 'Seen', 'Note'])
    ws.append([10.5, datetime.date(2021, 3, 5), datetime.time(6, 30), True, 'north'])
    ws.append([0.1 + 0.2, datetime.date(1900, 2, 28), None, False, 'Z\u00fcrich _x0041_'])
    ws['F3'] = '=A2*2'
    wb.create_sheet('Empty')
    buffer = io.BytesIO()
    wb.save(buffer)
    write('corpus/Workbook', 'openpyxl.xlsx', buffer.getvalue())
    with zipfile.ZipFile(buffer) as z:
        parts = [z.read(n) for n in ('xl/workbook.xml', 'xl/_rels/workbook.xml.rels',
                                     'xl/worksheets/sheet1.xml')]
        shared = z.read('xl/sharedStrings.xml') if 'xl/sharedStrings.xml' in z.namelist() else b''
        parts += [shared, z.read('xl/styles.xml'), z.read('xl/worksheets/sheet2.xml')]
    write('corpus/XlsxParts', 'openpyxl', b'\0'.join(parts))


def xlwt_seed():
    try:
        import xlwt
    except ImportError:
        return note('xlwt is not installed: no .xls seed of it')
    wb = xlwt.Workbook()
    ws = wb.add_sheet('Angles')
    for r, (a, t) in enumerate([(10.5, 'north'), (200, '\u00e9t\u00e9'), (359.25, 'x' * 300)]):
        ws.write(r, 0, a)
        ws.write(r, 1, t)
    ws.write(3, 0, xlwt.Formula('A1+A2'))
    wb.add_sheet('Other').write(0, 0, True)
    buffer = io.BytesIO()
    wb.save(buffer)
    write('corpus/Workbook', 'xlwt.xls', buffer.getvalue())


# The first byte of a delimited-text input picks the delimiter: 0 comma,
# 1 tab, 2 semicolon.
COMMA, TAB, SEMICOLON = b'\0', b'\1', b'\2'
# The first byte of a conversion input picks the file type: 2 dBase.
DBASE = b'\2'
LOTUS, QUATTRO = b'\0', b'\4'


def csv_seeds():
    import csv
    rows = [['Angle', 'Day', 'Note'], [10.5, '2021-03-05', 'say "hi", north'], [200, '', 'two\nlines'],
            [359.25, '1999-12-31', ' padded ']]
    for name, options, dialect, quoting in (('python-csv-minimal', COMMA, 'excel', csv.QUOTE_MINIMAL),
                                            ('python-csv-all', COMMA, 'excel', csv.QUOTE_ALL),
                                            ('python-csv-nonnumeric-tab', TAB, 'excel-tab', csv.QUOTE_NONNUMERIC)):
        text = io.StringIO()
        csv.writer(text, dialect=dialect, quoting=quoting).writerows(rows)
        write('corpus/DelimitedText', name, options + text.getvalue().encode())


def libreoffice_seed():
    if not shutil.which('soffice'):
        return note('LibreOffice is not installed: no seeds of it')
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, 'lo.csv')
        with open(source, 'w') as f:
            f.write('Angle,Day,Note\n10.5,2021-03-05,north\n200,1999-12-31,"two\nlines"\n,,\n359.25,,end\n')
        profile = os.path.join(tmp, 'profile')
        out = os.path.join(tmp, 'out')

        def convert(kind, path):
            subprocess.run(['bash', libreoffice_convert, profile, kind, out, '', path], check=True,
                           capture_output=True, timeout=120)
            with open(os.path.join(out, 'lo.' + kind.split(':')[0]), 'rb') as f:
                return f.read()

        for kind in ('xlsx', 'xls'):
            write('corpus/Workbook', 'libreoffice.' + kind, convert(kind, source))
        write('corpus/Conversion', 'libreoffice.dbf', DBASE + convert('dbf', source))
        # Semicolons, every text quoted, as LibreOffice writes them from a
        # workbook (LibreOffice writes no Lotus or Quattro files).
        workbook = os.path.join(tmp, 'lo.xlsx')
        shutil.copy(os.path.join(out, 'lo.xlsx'), workbook)
        text = convert('csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true', workbook)
        write('corpus/DelimitedText', 'libreoffice-semicolon-quoted', SEMICOLON + text)


def dbf_seed():
    try:
        import dbf
    except ImportError:
        return note('python3-dbf is not installed: no dBase seed of it')
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, 'memo.dbf')
        table = dbf.Table(path, 'NAME C(10); NOTE M; SIZE N(8,2); SEEN D; OK L', dbf_type='db3')
        table.open(dbf.READ_WRITE)
        import datetime
        table.append(('Rose', 'A long note ' * 20, 12.5, datetime.date(2021, 3, 5), True))
        table.append(('Tulip', 'short', 0.25, None, False))
        table.close()
        with open(path, 'rb') as f:
            table_bytes = f.read()
        with open(os.path.join(tmp, 'memo.dbt'), 'rb') as f:
            memo_bytes = f.read()
    write('corpus/DBaseMemo', 'python3-dbf', struct.pack('<I', len(table_bytes)) + table_bytes + memo_bytes)
    # Without its memo file beside it, as the conversion target reads it.
    write('corpus/Conversion', 'python3-dbf-memo', DBASE + table_bytes)


def memo_table_seeds():
    """FoxPro and Visual FoxPro tables with memo files from python3-dbf:
    memos of one block each, so that their block numbers run through 9,
    10 and 13, which look like blanks; and a dBase IV table whose memos
    begin with their block headers, in blocks of 64 bytes."""
    try:
        import dbf
    except ImportError:
        dbf = None
        note('python3-dbf is not installed: no FoxPro seeds of it')
    for kind in ('fp', 'vfp') if dbf else ():
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, 'memo.dbf')
            table = dbf.Table(path, 'NAME C(8); NOTE M; SIZE N(6,2)', dbf_type=kind, codepage='cp1252')
            table.open(dbf.READ_WRITE)
            for i in range(12):
                table.append(('r%d' % i, 'note %d \u00e9t\u00e9' % i if i % 4 else None, i / 4))
            table.close()
            with open(path, 'rb') as f:
                table_bytes = f.read()
            with open(os.path.join(tmp, 'memo.fpt'), 'rb') as f:
                memo_bytes = f.read()
        write('corpus/DBaseMemo', 'python3-dbf-' + kind, struct.pack('<I', len(table_bytes)) + table_bytes + memo_bytes)

    table = bytearray(32)
    table[0] = 0x8B
    struct.pack_into('<IHH', table, 4, 3, 32 + 32 + 1, 11)
    table += b'NOTE' + b'\0' * 7 + b'M' + b'\0' * 4 + bytes([10]) + b'\0' * 15 + b'\r'
    table += b' ' + b'8'.rjust(10) + b' ' + b'9'.rjust(10) + b' ' + b' ' * 10 + b'\x1A'
    memo = bytearray(512)
    struct.pack_into('<I', memo, 0, 10)
    struct.pack_into('<H', memo, 20, 64)
    for text in (b'first note', b'second, longer note ' * 2):
        block = b'\xff\xff\x08\x00' + struct.pack('<I', 8 + len(text)) + text
        memo += block + b'\0' * (-len(block) % 64)
    write('corpus/DBaseMemo', 'dbase4-block-headers', struct.pack('<I', len(table)) + bytes(table) + bytes(memo))


# ---- .xlsx written part by part: what other writers put in legal files

MAIN = b'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
OFFICE = b'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PACKAGE = b'http://schemas.openxmlformats.org/package/2006/relationships'


def relations(targets):
    kinds = {b'sharedStrings.xml': b'sharedStrings', b'styles.xml': b'styles'}
    return (b'<Relationships xmlns="' + PACKAGE + b'">' +
            b''.join(b'<Relationship Id="rId%d" Type="%s/%s" Target="%s"/>' %
                     (i + 1, OFFICE, kinds.get(t, b'worksheet'), t) for i, t in enumerate(targets)) +
            b'</Relationships>')


def legal_xlsx(parts):
    """A whole .xlsx file of (name, data) parts, with the content types
    and package relations a legal file has."""
    kind = b'application/vnd.openxmlformats-officedocument.spreadsheetml.'
    kinds = {'workbook.xml': b'sheet.main+xml', 'sharedStrings.xml': b'sharedStrings+xml',
             'styles.xml': b'styles+xml'}
    types = [(name, kinds.get(os.path.basename(name), b'worksheet+xml')) for name, _ in parts
             if not name.endswith('.rels')]
    content = (b'<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               b'<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               b'<Default Extension="xml" ContentType="application/xml"/>' +
               b''.join(b'<Override PartName="/%s" ContentType="%s%s"/>' % (n.encode(), kind, t) for n, t in types) +
               b'</Types>')
    package = (b'<Relationships xmlns="' + PACKAGE + b'"><Relationship Id="rId1" Type="' + OFFICE +
               b'/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    return xlsx([('[Content_Types].xml', content), ('_rels/.rels', package)] + parts)


# The parts of an XlsxParts input, in its order.
PART_NAMES = ['xl/workbook.xml', 'xl/_rels/workbook.xml.rels', 'xl/worksheets/sheet1.xml', 'xl/sharedStrings.xml',
              'xl/styles.xml', 'xl/worksheets/sheet2.xml']


def legal_xlsx_seeds():
    """Written by hand as other programs write them: every element with a
    namespace prefix, the 1904 date system, shared and inline strings of
    rich runs with a phonetic run, a formula's cached text, and a styles
    part of many number formats and cell formats."""
    workbook = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><x:workbook xmlns:x="' + MAIN +
                b'" xmlns:r="' + OFFICE + b'"><x:workbookPr date1904="1"/><x:sheets>'
                b'<x:sheet name="Prefixed" sheetId="1" r:id="rId1"/><x:sheet name="Tiny" sheetId="2" r:id="rId2"/>'
                b'</x:sheets></x:workbook>')
    rels = relations([b'worksheets/sheet1.xml', b'worksheets/sheet2.xml', b'sharedStrings.xml', b'styles.xml'])
    sheet = (b'<x:worksheet xmlns:x="' + MAIN + b'"><x:sheetData>'
             b'<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c>'
             b'<x:c r="C1" t="inlineStr"><x:is><x:r><x:t>in</x:t></x:r><x:r><x:rPr><x:i/></x:rPr>'
             b'<x:t xml:space="preserve"> line</x:t></x:r></x:is></x:c></x:row>'
             b'<x:row r="2"><x:c r="A2" s="1"><x:v>42429</x:v></x:c><x:c r="B2" s="2"><x:v>0.25</x:v></x:c>'
             b'<x:c r="C2" s="3"><x:v>42429.75</x:v></x:c><x:c r="D2" t="b"><x:v>1</x:v></x:c>'
             b'<x:c r="E2" t="e"><x:v>#DIV/0!</x:v></x:c></x:row>'
             b'<x:row r="3"><x:c r="A3" t="str"><x:f>A1&amp;B1</x:f><x:v>two_x000D__x000A_lines</x:v></x:c>'
             b'<x:c r="B3" s="4"><x:v>-1.5</x:v></x:c><x:c r="C3" s="5"><x:v>0</x:v></x:c></x:row>'
             b'</x:sheetData></x:worksheet>')
    shared = (b'<x:sst xmlns:x="' + MAIN + b'" count="2" uniqueCount="2"><x:si><x:r><x:rPr><x:b/>'
              b'<x:sz val="11"/></x:rPr><x:t>Z\xc3\xbcr</x:t></x:r><x:r><x:t xml:space="preserve">ich </x:t></x:r>'
              b'<x:rPh sb="0" eb="3"><x:t>tsu</x:t></x:rPh><x:phoneticPr fontId="0"/></x:si>'
              b'<x:si><x:t>_x0041_ngle</x:t></x:si></x:sst>')
    formats = [b'yyyy\\-mm\\-dd', b'[h]:mm:ss', b'd/m/yyyy\\ h:mm', b'0.00%'] + \
              [b'0.' + b'0' * (i % 6) + b'#' * (i % 3) for i in range(20)]
    styles = (b'<x:styleSheet xmlns:x="' + MAIN + b'"><x:numFmts count="%d">' % len(formats) +
              b''.join(b'<x:numFmt numFmtId="%d" formatCode="%s"/>' % (164 + i, f) for i, f in enumerate(formats)) +
              b'</x:numFmts><x:fonts count="1"><x:font><x:sz val="11"/><x:name val="Calibri"/></x:font></x:fonts>'
              b'<x:fills count="1"><x:fill><x:patternFill patternType="none"/></x:fill></x:fills>'
              b'<x:borders count="1"><x:border/></x:borders>'
              b'<x:cellStyleXfs count="1"><x:xf numFmtId="0"/></x:cellStyleXfs><x:cellXfs count="66"><x:xf numFmtId="0"/>' +
              b''.join(b'<x:xf numFmtId="%d" applyNumberFormat="1"/>' % n for n in (164, 165, 166, 167, 14)) +
              b''.join(b'<x:xf numFmtId="%d"/>' % (164 + i % 24) for i in range(60)) +
              b'</x:cellXfs></x:styleSheet>')
    tiny = b'<worksheet xmlns="' + MAIN + b'"><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>'
    parts = [workbook, rels, sheet, shared, styles, tiny]
    write('corpus/XlsxParts', 'prefixes-runs-1904-styles', b'\0'.join(parts))
    write('corpus/Workbook', 'prefixes-runs-1904-styles.xlsx', legal_xlsx(list(zip(PART_NAMES, parts))))


def many_tiny_sheets_seeds():
    """Sheets of one cell each: 32 sheet entries over the two sheet parts
    the XlsxParts input holds, and a file of 8 sheets each in its own part
    (more would make every input of the Workbook target read them all)."""
    cell = lambda n: (b'<worksheet xmlns="' + MAIN + b'"><sheetData><row r="1"><c r="A1"><v>%d</v></c></row>'
                      b'</sheetData></worksheet>' % n)
    entries = lambda count: b''.join(b'<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i, i, i)
                                     for i in range(1, count + 1))
    workbook = lambda count: (b'<workbook xmlns="' + MAIN + b'" xmlns:r="' + OFFICE + b'"><sheets>' + entries(count) +
                              b'</sheets></workbook>')
    sheets = [b'worksheets/sheet%d.xml' % (1 + i % 2) for i in range(32)]
    write('corpus/XlsxParts', 'many-tiny-sheets',
          b'\0'.join([workbook(32), relations(sheets), cell(1), b'<sst/>', b'<styleSheet/>', cell(2)]))
    names = [('xl/worksheets/sheet%d.xml' % i, cell(i)) for i in range(1, 9)]
    write('corpus/Workbook', 'many-tiny-sheets.xlsx',
          legal_xlsx([('xl/workbook.xml', workbook(8)),
                      ('xl/_rels/workbook.xml.rels', relations([n[len('xl/'):].encode() for n, _ in names]))] + names))


def padded_text_seed():
    """Bit 7 of the first byte pads the text between the parts before and
    after its first NUL, past the bytes the preview reads first."""
    write('corpus/DelimitedText', 'padded-utf8', b'\x80Angle,Site\n10.5,Z\xc3\xbcrich\n\x00200,Gen\xc3\xa8ve\n')


# ---- BIFF record streams (the BiffRecords target packs them itself)

def biff_seeds():
    sheet_bof = biff(0x0809, struct.pack('<HH', 0x0600, 0x10) + b'\0' * 12)
    text = lambda t: struct.pack('<HB', len(t), 0) + t
    globals_records = [
        biff(0x0809, struct.pack('<HH', 0x0600, 5) + b'\0' * 12),
        biff(0x0042, struct.pack('<H', 1252)),
        biff(0x0022, struct.pack('<H', 0)),
        biff(0x041E, struct.pack('<H', 164) + text(b'yyyy-mm-dd')),
    ] + [biff(0x00E0, struct.pack('<HHH', 0, fmt, 0) + b'\0' * 14) for fmt in (0, 164, 21)] + [
        biff(0x00FC, struct.pack('<II', 2, 2) + text(b'north') + text(b'Z\xfcrich')),
    ]
    cells = [
        biff(0x00FD, struct.pack('<HHHI', 0, 0, 0, 0)),
        biff(0x0203, struct.pack('<HHHd', 1, 0, 0, 10.5)),
        biff(0x027E, struct.pack('<HHHI', 1, 1, 1, (44260 << 2) | 2)),
        biff(0x00BD, struct.pack('<HHHIHIH', 2, 0, 0, (7 << 2) | 2, 2, (3 << 2) | 2, 1)),
        biff(0x0205, struct.pack('<HHHBB', 3, 0, 0, 1, 0)),
        biff(0x0205, struct.pack('<HHHBB', 3, 1, 0, 7, 1)),
        biff(0x0006, struct.pack('<HHH', 4, 0, 0) + b'\0\0\0\0\0\0\xff\xff' + b'\0' * 6),
        biff(0x0207, text(b'formula text')),
        biff(0x0204, struct.pack('<HHH', 5, 0, 0) + text(b'label')),
    ]
    sheet = sheet_bof + b''.join(cells) + biff(0x000A, b'')
    bound = lambda offset, name: biff(0x0085, struct.pack('<IH', offset, 0) + bytes([len(name), 0]) + name)
    head = b''.join(globals_records)
    size = len(head) + 2 * len(bound(0, b'Data')) + 4
    stream = head + bound(size, b'Data') + bound(size + len(sheet), b'More') + biff(0x000A, b'') + sheet + sheet
    write('corpus/BiffRecords', 'every-cell-record', stream)


# ---- hand-made regressions

def xlsx(parts):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in parts:
            z.writestr(name, data)
    return buffer.getvalue()


def workbook_parts(sheet_entries, sheet_xml, shared=b'<sst/>', styles=b'<styleSheet/>'):
    return [
        ('xl/workbook.xml', b'<workbook xmlns:r="r"><sheets>' + sheet_entries + b'</sheets></workbook>'),
        ('xl/_rels/workbook.xml.rels',
         b'<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>'
         b'<Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/>'
         b'<Relationship Id="rId3" Type="x/styles" Target="styles.xml"/></Relationships>'),
        ('xl/worksheets/sheet1.xml', sheet_xml),
        ('xl/sharedStrings.xml', shared),
        ('xl/styles.xml', styles),
    ]


FAR_ROW = b'<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row>' \
          b'<row r="1048576"><c r="A1048576"><v>2</v></c></row></sheetData></worksheet>'


def biff(record_type, data):
    return struct.pack('<HH', record_type, len(data)) + data


def compound_file(stream):
    # One stream "Workbook" in a compound file of 512-byte sectors, as
    # simple as the format allows: the stream in regular sectors (padded
    # to 4096 bytes so that it is no mini stream), one FAT sector, one
    # directory sector.
    stream += b'\0' * (-len(stream) % 512)
    if len(stream) < 4096:
        stream += b'\0' * (4096 - len(stream))
    n = len(stream) // 512
    fat_sectors = (n + 2 + 127) // 128 + 1
    while (n + 1 + fat_sectors + 127) // 128 > fat_sectors:
        fat_sectors += 1
    assert fat_sectors <= 109
    fat = []
    for i in range(n):
        fat.append(i + 1 if i + 1 < n else 0xFFFFFFFE)
    fat.append(0xFFFFFFFE)                      # the directory
    fat += [0xFFFFFFFD] * fat_sectors           # the FAT itself
    fat += [0xFFFFFFFF] * (-len(fat) % 128)
    directory_sector = n
    header = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6)
    header += b'\0' * 6 + struct.pack('<IIIIIIIII', 0, fat_sectors, directory_sector, 0, 4096,
                                      0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += b''.join(struct.pack('<I', n + 1 + i) for i in range(fat_sectors))
    header += b'\xFF' * (512 - len(header))

    def entry(name, kind, start, size, child=0xFFFFFFFF):
        encoded = (name + '\0').encode('utf-16-le')
        return (encoded + b'\0' * (64 - len(encoded)) + struct.pack('<HBB', len(encoded), kind, 1) +
                struct.pack('<III', 0xFFFFFFFF, 0xFFFFFFFF, child) + b'\0' * 36 +
                struct.pack('<III', start, size, 0))
    directory = entry('Root Entry', 5, 0xFFFFFFFE, 0, 1) + entry('Workbook', 2, 0, len(stream))
    directory += b'\0' * (512 - len(directory))
    return header + stream + directory + b''.join(struct.pack('<I', v) for v in fat)


def xls_with_entries(entries):
    bof_globals = biff(0x0809, struct.pack('<HH', 0x0600, 5) + b'\0' * 12)
    bound = lambda offset, name: biff(0x0085, struct.pack('<IH', offset, 0) + bytes([len(name), 0]) + name)
    globals_size = len(bof_globals) + sum(len(bound(0, name)) for name in entries) + 4
    sheet = (biff(0x0809, struct.pack('<HH', 0x0600, 0x10) + b'\0' * 12) +
             biff(0x0203, struct.pack('<HHHd', 0, 0, 0, 1.0)) +
             biff(0x0203, struct.pack('<HHHd', 65535, 0, 0, 2.0)) + biff(0x000A, b''))
    stream = bof_globals + b''.join(bound(globals_size, name) for name in entries) + biff(0x000A, b'') + sheet
    return compound_file(stream)


def text_formula_without_its_string():
    """A text formula (result type 0) whose STRING record is missing, before
    the cells of the rest of the sheet: the formula took them all."""
    sheet_bof = biff(0x0809, struct.pack('<HH', 0x0600, 0x10) + b'\0' * 12)
    cell = lambda row, col: struct.pack('<HHH', row, col, 0)
    label = lambda row, col, t: biff(0x0204, cell(row, col) + struct.pack('<HB', len(t), 0) + t)
    number = lambda row, col, x: biff(0x0203, cell(row, col) + struct.pack('<d', x))
    text_formula = lambda row, col: biff(0x0006, cell(row, col) + b'\0' * 6 + b'\xFF\xFF' + b'\0' * 8)
    sheet = (sheet_bof + label(0, 0, b'A') + label(0, 1, b'B') + number(1, 0, 400) + text_formula(1, 1) +
             number(1, 2, 600) + number(2, 0, 500) + number(2, 1, 700) + biff(0x000A, b''))
    bof_globals = biff(0x0809, struct.pack('<HH', 0x0600, 5) + b'\0' * 12)
    bound = lambda offset: biff(0x0085, struct.pack('<IH', offset, 0) + b'\x04\0Data')
    size = len(bof_globals) + len(bound(0)) + 4
    return bof_globals + bound(size) + biff(0x000A, b'') + sheet


def lost_value_regressions():
    """Values the readers lost without a word."""
    write('regressions/BiffRecords', 'text-formula-without-its-string', text_formula_without_its_string())
    # The formula's saved text holds a byte that is no UTF-8 and an escape.
    write('regressions/XlsxParts', 'formula-text-not-utf8',
          b'<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>\0'
          b'<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>'
          b'</Relationships>\0'
          b'<worksheet><sheetData><row r="1"><c r="A1" t="str"><f>B1</f><v>Z\xFCrich_x000D_</v></c></row>'
          b'</sheetData></worksheet>\0')
    # Visual FoxPro memos in blocks 8 to 33, their binary block numbers 9,
    # 10, 13 and 32 among them (the table of the conversion tests).
    fixtures = os.path.join(here, '..', 'tests', 'fixtures', 'conversion')
    with open(os.path.join(fixtures, 'vfp_memo.dbf'), 'rb') as f:
        table = f.read()
    with open(os.path.join(fixtures, 'vfp_memo.fpt'), 'rb') as f:
        memo = f.read()
    write('regressions/DBaseMemo', 'visual-foxpro-blocks-like-blanks', struct.pack('<I', len(table)) + table + memo)


def regressions():
    lost_value_regressions()
    reg = 'regressions/Workbook'
    entry = lambda name: b'<sheet name="' + name + b'" r:id="rId1"/>'
    write(reg, 'many-sheet-entries-far-rows.xlsx',
          xlsx(workbook_parts(b''.join(entry(b'S%d' % i) for i in range(300)), FAR_ROW)))
    write(reg, 'many-sheet-entries-far-rows.xls', xls_with_entries([b'S%d' % i for i in range(20000)]))
    write(reg, 'equal-sheet-names.xlsx', xlsx(workbook_parts(entry(b'Data') * 2000, FAR_ROW)))
    write(reg, 'equal-sheet-names.xls', xls_with_entries([b'Data'] * 2000))
    padding = b' ' * (200 << 20)
    write(reg, 'shared-strings-unpack-far.xlsx',
          xlsx(workbook_parts(entry(b'S'), FAR_ROW, shared=b'<sst>' + padding + b'</sst>')))
    write(reg, 'styles-unpack-far.xlsx',
          xlsx(workbook_parts(entry(b'S'), FAR_ROW, styles=b'<styleSheet>' + padding + b'</styleSheet>')))
    write(reg, 'sheet-without-row-end.xlsx',
          xlsx(workbook_parts(entry(b'S'), b'<worksheet><sheetData><row>' + padding + b'</sheetData></worksheet>')))
    write(reg, 'cells-beyond-the-bytes.xlsx',
          xlsx(workbook_parts(entry(b'S'), b'<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>A</t>'
                                            b'</is></c><c r="B1" t="inlineStr"><is><t>B</t></is></c></row>'
                                            b'<row r="1000000"><c r="KM1000000"><v>1</v></c></row>'
                                            b'</sheetData></worksheet>')))
    # A short deflate stream: the sheet's entry claims a byte more than
    # its packed data give.
    good = xlsx(workbook_parts(entry(b'S'), FAR_ROW))
    name = b'xl/worksheets/sheet1.xml'
    short = bytearray(good)
    for signature, at, name_at in ((b'PK\x03\x04', 22, 30), (b'PK\x01\x02', 24, 46)):
        p = short.find(signature)
        while p >= 0:
            if short[p + name_at:p + name_at + len(name)] == name:
                size = struct.unpack_from('<I', short, p + at)[0]
                struct.pack_into('<I', short, p + at, size + 1)
            p = short.find(signature, p + 4)
    write(reg, 'short-deflate-stream.xlsx', bytes(short))

    # dBase: 20,000 records that all name one unterminated memo of 1 MB.
    records = 20000
    table = bytearray(32)
    table[0] = 0x83
    struct.pack_into('<IHH', table, 4, records, 32 + 32 + 1, 11)
    table += b'NOTE' + b'\0' * 7 + b'M' + b'\0' * 4 + bytes([10]) + b'\0' * 15 + b'\r'
    table += b'1'.rjust(11) * records + b'\x1A'
    memo = b'\0' * 512 + b'm' * (1 << 20)
    write('regressions/DBaseMemo', 'one-memo-for-every-record', struct.pack('<I', len(table)) + bytes(table) + memo)


# ---- field types, code pages and continued records

def dbf_table(fields, records, driver=0x03, version=0x03):
    """A dBase table of (name, type, length, decimals) fields whose records
    are given as raw bytes, each with its deletion flag."""
    record_size = 1 + sum(length for _, _, length, _ in fields)
    header = bytearray(32)
    header[0] = version
    struct.pack_into('<IHH', header, 4, len(records), 32 + 32 * len(fields) + 1, record_size)
    header[29] = driver
    for name, kind, length, decimals in fields:
        header += name.ljust(11, b'\0') + kind + b'\0' * 4 + bytes([length, decimals]) + b'\0' * 14
    return bytes(header) + b'\r' + b''.join(records) + b'\x1A'


def visual_foxpro_table():
    """Integer, currency, double and date-time fields beside text and
    digits, and the picture and object fields that are not read."""
    fields = [(b'NAME', b'C', 6, 0), (b'COUNT', b'I', 4, 0), (b'PRICE', b'Y', 8, 0), (b'RATIO', b'B', 8, 0),
              (b'SEEN', b'T', 8, 0), (b'SIZE', b'N', 5, 1), (b'LOGO', b'G', 4, 0), (b'PHOTO', b'P', 4, 0)]
    record = lambda name, count, price, ratio, day, ms, size: (
        b' ' + name + struct.pack('<iqdII', count, price, ratio, day, ms) + size + b'\0' * 8)
    return dbf_table(fields, [record(b'Rose  ', 42, 123456, 2.5, 2459279, 45000000, b' 12.5'),
                              record(b'Tulip ', -7, -50000, -0.125, 0, 0, b'  1.0')], version=0x30)


CODE_PAGE_TEXTS = {0x26: b'\x8C\xAE\xE1\xAA\xA2\xA0', 0xC9: b'\xCC\xEE\xF1\xEA\xE2\xE0',
                   0xC8: b'\xA3\xF3\x64\x9F  ', 0x7B: b'\x93\xFA\x96\x7B  '}


def excel95_stream(code_page, sheet_name, text):
    """A BIFF5 workbook whose CODEPAGE record names the page of its texts."""
    bof = lambda kind: biff(0x0809, struct.pack('<HH', 0x0500, kind) + b'\0' * 4)
    head = bof(5) + biff(0x0042, struct.pack('<H', code_page))
    bound = lambda offset: biff(0x0085, struct.pack('<IHB', offset, 0, len(sheet_name)) + sheet_name)
    sheet = bof(0x10) + biff(0x0204, struct.pack('<HHHH', 0, 0, 0, len(text)) + text) + biff(0x000A, b'')
    size = len(head) + len(bound(0)) + 4
    return head + bound(size) + biff(0x000A, b'') + sheet


def continued_string_stream(length):
    """A text formula whose STRING record goes on in CONTINUE records, each
    beginning with its flags byte, as spreadsheet programs write a text of
    more than 8,221 characters."""
    text = bytes(ord('a') + i % 26 for i in range(length))
    first = min(length, 8221) if length > 300 else length // 2
    records = biff(0x0207, struct.pack('<HB', length, 0) + text[:first])
    step = 8223 if length > 300 else length
    for at in range(first, length, step):
        records += biff(0x003C, b'\0' + text[at:at + step])
    sheet = (biff(0x0809, struct.pack('<HH', 0x0600, 0x10) + b'\0' * 12) +
             biff(0x0006, struct.pack('<HHH', 0, 0, 0) + b'\0' * 6 + b'\xFF\xFF' + b'\0' * 8) + records +
             biff(0x000A, b''))
    bof_globals = biff(0x0809, struct.pack('<HH', 0x0600, 5) + b'\0' * 12)
    bound = lambda offset: biff(0x0085, struct.pack('<IH', offset, 0) + b'\x04\0Data')
    size = len(bof_globals) + len(bound(0)) + 4
    return bof_globals + bound(size) + biff(0x000A, b'') + sheet


def lotus_sheet(version, cells):
    """A Lotus-family worksheet of integer cells (column, row, value)."""
    record = lambda kind, body: struct.pack('<HH', kind, len(body)) + body
    return (record(0, struct.pack('<H', version)) +
            b''.join(record(0x0D, struct.pack('<BHHh', 0xFF, c, r, v)) for c, r, v in cells) + record(1, b''))


def field_type_and_code_page_seeds():
    write('corpus/Conversion', 'visual-foxpro-binary-fields', DBASE + visual_foxpro_table())
    for driver, text in CODE_PAGE_TEXTS.items():
        write('corpus/Conversion', 'dbase-language-driver-%02x' % driver,
              DBASE + dbf_table([(b'TEXT', b'C', 6, 0), (b'NUM', b'N', 5, 1)], [b' ' + text + b'  1.5'], driver))
    write('corpus/BiffRecords', 'excel95-code-page-1251',
          excel95_stream(1251, b'\xCB\xE8\xF1\xF2\x31', b'\xCC\xEE\xF1\xEA\xE2\xE0'))
    write('corpus/BiffRecords', 'excel95-code-page-932', excel95_stream(932, b'\x93\xFA', b'\x93\xFA\x96\x7B'))
    write('corpus/BiffRecords', 'string-with-continue', continued_string_stream(300))


def field_type_and_code_page_regressions():
    """Cells the readers lost or changed without a word."""
    write('regressions/BiffRecords', 'formula-text-of-twenty-thousand-characters', continued_string_stream(20000))
    write('regressions/BiffRecords', 'excel95-texts-in-code-page-1251',
          excel95_stream(1251, b'\xCB\xE8\xF1\xF2\x31', b'\xCC\xEE\xF1\xEA\xE2\xE0'))
    write('regressions/Conversion', 'visual-foxpro-integer-and-date-time-alone',
          DBASE + dbf_table([(b'N', b'I', 4, 0), (b'AT', b'T', 8, 0)], [b' ' + struct.pack('<iII', 5, 2459279, 0)],
                            version=0x30))
    write('regressions/Conversion', 'dbase-language-driver-866',
          DBASE + dbf_table([(b'TEXT', b'C', 6, 0)], [b' ' + CODE_PAGE_TEXTS[0x26]], 0x26))
    write('regressions/Conversion', 'lotus-corners-a1-and-iv8192', LOTUS + lotus_sheet(0x0406, [(0, 0, 1), (255, 8191, 2)]))
    write('regressions/Conversion', 'quattro-diagonal-of-256-cells',
          QUATTRO + lotus_sheet(0x5120, [(i, i, i + 1) for i in range(256)]))
    # A FoxPro memo whose length runs past the end of the memo file, after
    # one that ends where it says.
    table = dbf_table([(b'NOTE', b'M', 10, 0)], [b' ' + b'8'.rjust(10), b' ' + b'9'.rjust(10)], 0, 0xF5)
    block = lambda length, text: struct.pack('>II', 1, length) + text.ljust(56, b'\0')
    memo = struct.pack('>IHH', 10, 0, 64) + b'\0' * 504 + block(5, b'hello') + block(1000, b'next')
    write('regressions/DBaseMemo', 'foxpro-memo-past-the-end-of-its-file',
          struct.pack('<I', len(table)) + table + memo)
    # UTF-16 without its byte-order mark, of an odd length.
    write('regressions/DelimitedText', 'utf16-without-mark-of-odd-length',
          COMMA + 'Angle,Site\r\n10.5,Z\u00fcrich\r\n'.encode('utf-16-le') + b'2')


if __name__ == '__main__':
    for seed in (openpyxl_seed, xlwt_seed, csv_seeds, libreoffice_seed, dbf_seed, memo_table_seeds,
                 legal_xlsx_seeds, many_tiny_sheets_seeds, padded_text_seed, biff_seeds,
                 field_type_and_code_page_seeds):
        seed()
    regressions()
    field_type_and_code_page_regressions()
