#!/usr/bin/python3
# Writes the fuzz inputs that come from other programs and the hand-made
# regression inputs of the workbook and dBase readers:
#   python3 fuzz/make_inputs.py
# Seeds come from openpyxl, xlwt, Python's csv module, python3-dbf and
# LibreOffice (with a private profile); a writer that is not installed is passed over with a
# note. The regressions need only Python itself.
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


if __name__ == '__main__':
    for seed in (openpyxl_seed, xlwt_seed, csv_seeds, libreoffice_seed, dbf_seed, biff_seeds):
        seed()
    regressions()
