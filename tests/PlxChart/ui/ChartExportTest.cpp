// Export of a 400 x 300 rose diagram in the six image formats, checked by
// readers that are not ours: Qt's image readers, ImageMagick's identify,
// Python's zlib and struct for the PNG chunks, and LibreOffice for the two
// metafiles. The files are kept in test-artifacts/export/ for a look by
// eye. Also the clipboard copy and a print to PDF, offscreen.

#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ui/ChartWidget.h"
#include "platform/ImageEncoders.h"
#include "platform/ui/QtPrinterDevice.h"
#include "platform/ui/QtRasterSurface.h"
#include "tests/support/Checkers.h"
#include "tests/support/LibreOffice.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPrinter>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace zav;
namespace fs = std::filesystem;

namespace {

// A relative path, so the files land below the directory the tests are started in.
const fs::path ExportDir = "test-artifacts/export";

// Binary mode keeps the bytes as they are, for the checks at fixed offsets. A file that cannot be
// opened gives an empty string and no exception, so callers check the size before they cut out a
// piece beyond the start.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs a command and returns what it printed, or "" when it failed.
std::string run(const std::string &command)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
    // pclose waits for the command and gives its exit status. Anything but 0 drops even the output
    // already read, so half an answer can't pass for a whole one.
    return pclose(pipe) == 0 ? output : std::string();
}

std::unique_ptr<TZavHistChart> roseDiagram()
{
    TPlxDynArrayDouble angles;
    TPlxDynArrayInt groups;
    for (int i = 0; i < 72; ++i) {
        // The angles follow from i alone, so the chart is the same in every run. The first 48
        // belong to group 0 and the last 24 to group 1, turned by 170: i = 0 gives 40, and i = 48
        // gives 40 + 28 + 0 + 170 = 238.
        angles.push_back(std::fmod(40 + 7.0 * (i % 11) + 23.0 * (i % 3) + (i >= 48 ? 170 : 0), 360));
        groups.push_back(i >= 48 ? 1 : 0);
    }
    const TStringList names{"Hive A", "Hive B"};
    auto chart = std::make_unique<TZavHistChart>();
    chart->SetHistType(htStackRose);
    chart->SetTitle("Forager bearings");
    chart->SetShowMainTitle(true);
    chart->SetData(&angles, nullptr, -1, 72, &names, &groups, nullptr);
    chart->SetSeriesCountValue(2);
    chart->SetLegendPosition(1);
    chart->SetLegendBoxStyle(plxboxSingle);
    chart->SetClassWidth(15);
    chart->SetMinorDivisions(1);
    chart->SetShowAngularGrid(true);
    chart->SetLabelledDivisions(8);
    chart->SetAutoYDivisions(true);
    // The frequencies are counted last, once the data, the number of series and the class width
    // are set. Classes of 15 degrees divide the circle into 24.
    chart->CalcFrequencies();
    return chart;
}

// Each pixel is visited and the set keeps one entry per colour. An image that failed to load has
// no pixels and counts 0, which fails the lower bounds in the tests.
int colourCount(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

bool samePixels(const QImage &a, const QImage &b)
{
    // The readers return different pixel layouts, such as indexed colours for a GIF. Bringing both
    // sides to RGB32 first makes the comparison one of colours and not of storage.
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

class ChartExportTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite: the directory has to exist before a file is
    // written, and the Qt surface and clipboard have to be installed before a test draws or
    // copies.
    static void SetUpTestSuite()
    {
        fs::create_directories(ExportDir);
        InstallQtRasterSurface();
        InstallQtImageClipboard();
    }

    // Each test gets a new widget, so a changed background or a replaced chart does not reach the
    // next one. The events are processed after show so that the size of 400 x 300, on which the
    // expected numbers rest, has taken effect before the chart is validated.
    void SetUp() override
    {
        widget = std::make_unique<TChartWidget>(roseDiagram());
        widget->resize(400, 300);
        widget->show();
        QApplication::processEvents();
        chart().SetValid(true);
    }

    // Asks the widget each time instead of keeping a reference, so that after replaceChart it
    // gives the new chart.
    TPlxBaseChart &chart() { return widget->chart(); }

    // What the raster export draws: the chart afresh on a new surface.
    QImage rendered()
    {
        auto surface = CreateRasterSurface(400, 300, chart().BackgroundColor);
        // The order of sizes differs between the two calls: the surface takes width before height,
        // while here 300 comes before 400.
        chart().DrawToCanvas(surface->Canvas(), 0, 0, 300, 400, 0);
        const QImage image = ToQImage(surface->Image());
        chart().Redraw();
        return image;
    }

    // The numbers are 0 for EMF, 1 for WMF, 2 for BMP, 3 for PNG, 4 for JPEG and 5 for GIF. The
    // path returned is the one asked for; a WMF may be written under another extension.
    fs::path exported(const std::string &name, int format)
    {
        const fs::path path = ExportDir / name;
        chart().SaveToFile(path.string(), format);
        return path;
    }

    std::unique_ptr<TChartWidget> widget;
};

} // namespace

TEST_F(ChartExportTest, RasterFormatsGiveBackTheRenderedPixels)
{
    const QImage expected = rendered();
    // A GIF palette holds at most 256 colours. With more, the encoder would have to approximate,
    // and the exact comparison of the GIF below could not hold. The lower bound that follows rules
    // out a blank picture.
    ASSERT_LE(colourCount(expected), 256) << "no antialiasing: a chart keeps few colours";
    EXPECT_GT(colourCount(expected), 3);

    const fs::path bmp = exported("rose.bmp", 2);
    // A row is 400 * 3 = 1200 bytes, a multiple of four, so it needs no padding. 300 rows make
    // 360000, and the headers add 54.
    EXPECT_EQ(fs::file_size(bmp), 360054u);
    EXPECT_TRUE(samePixels(QImage(QString::fromStdString(bmp.string())), expected));

    const fs::path png = exported("rose.png", 3);
    const std::string pngBytes = readFile(png);
    // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, body 13 and checksum 4.
    // The type thus starts at 12 and the body at 16.
    ASSERT_GT(pngBytes.size(), 33u);
    EXPECT_EQ(pngBytes.substr(12, 4), "IHDR");
    // The length 13 is spelled out because the bytes contain zeros, at which a plain string
    // literal would end.
    EXPECT_EQ(pngBytes.substr(16, 13), std::string("\0\0\x01\x90\0\0\x01\x2C\x08\x02\0\0\0", 13));
    EXPECT_TRUE(samePixels(QImage(QString::fromStdString(png.string())), expected));

    const fs::path gif = exported("rose.gif", 5);
    EXPECT_TRUE(samePixels(QImage(QString::fromStdString(gif.string())), expected)) << "exact palette";

    const fs::path jpg = exported("rose.jpg", 4);
    const std::string jpgBytes = readFile(jpg);
    // From the marker, 2 bytes of its own, 2 of length and 1 for precision and table number lead
    // to the first table entry at offset 5.
    const size_t dqt = jpgBytes.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(jpgBytes.substr(dqt + 5, 6), std::string("\x03\x02\x02\x03\x02\x02", 6)) << "quality 90";
    const QImage jpeg(QString::fromStdString(jpg.string()));
    // Fatal, because the loops below read the JPEG at every position of a 400 x 300 picture.
    ASSERT_EQ(jpeg.size(), QSize(400, 300));
    double difference = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            difference += std::abs(qGray(jpeg.pixel(x, y)) - qGray(expected.pixel(x, y)));
    // JPEG loses detail, so the grey values are compared by their mean difference over the 120000
    // pixels and not one by one.
    EXPECT_LT(difference / (400 * 300), 4) << "nearly the rendered pixels";
}

TEST_F(ChartExportTest, GifOfManyColoursIsQuantized)
{
    TRgbImage image{64, 64, std::string(64 * 64 * 3, '\0')};
    for (int i = 0; i < 64 * 64; ++i) {
        // Red follows the column and green the row, so no two of the 4096 pixels share a colour,
        // far more than a palette can hold. Pixel 130 is column 2 of row 2: red 8, green 8, and
        // blue 130 % 7 * 30 = 120.
        image.Pixels[size_t(i) * 3] = char(i % 64 * 4);
        image.Pixels[size_t(i) * 3 + 1] = char(i / 64 * 4);
        image.Pixels[size_t(i) * 3 + 2] = char(i % 7 * 30);
    }
    QImage decoded;
    const std::string bytes = EncodeGif(image);
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), int(bytes.size()), "GIF"));
    EXPECT_EQ(decoded.size(), QSize(64, 64));
    EXPECT_LE(colourCount(decoded), 256);
    // The upper bound alone would let a nearly uniform picture through; this one asks that a good
    // part of the palette is used.
    EXPECT_GT(colourCount(decoded), 64);
}

TEST_F(ChartExportTest, IdentifyReadsEveryRasterFile)
{
    // Asked first: without the program, run would return an empty string and each file would look
    // wrong.
    ZAV_NEED_CHECKER(zavtest::HaveProgram("identify"), "ImageMagick's identify (imagemagick)");
    struct Case {
        const char *name;
        int format;
        const char *expected;
    };
    for (const Case &c : {Case{"id.bmp", 2, "BMP3 400 300"}, Case{"id.png", 3, "PNG 400 300"},
                          Case{"id.jpg", 4, "JPEG 400 300 90"}, Case{"id.gif", 5, "GIF 400 300"}}) {
        SCOPED_TRACE(c.name);
        const fs::path path = exported(c.name, c.format);
        // The quality is asked of the JPEG alone, since for the other formats it would add a
        // number that the expected text does not have.
        const char *quality = c.format == 4 ? " %Q" : "";
        const std::string out =
            run("identify -format '%m %w %h" + std::string(quality) + "' '" + path.string() + "' 2>/dev/null");
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(ChartExportTest, PythonChecksThePngChunks)
{
    ZAV_NEED_CHECKER(zavtest::HaveProgram(zavtest::DebianPython), "python3");
    const fs::path png = exported("chunks.png", 3);
    // The script steps from chunk to chunk by 12 + n bytes: length, type and checksum of 4 each
    // around a body of n. The checksum covers type and body. Unpacked, each row has one filter
    // byte before its pixels, so 300 * (1 + 3 * 400) = 360300 bytes are expected.
    const std::string script =
        "import struct, sys, zlib\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "assert data[:8] == b'\\x89PNG\\r\\n\\x1a\\n'\n"
        "at, idat, names = 8, b'', []\n"
        "while at < len(data):\n"
        "    n, kind = struct.unpack('>I4s', data[at:at + 8])\n"
        "    body = data[at + 8:at + 8 + n]\n"
        "    crc, = struct.unpack('>I', data[at + 8 + n:at + 12 + n])\n"
        "    assert crc == zlib.crc32(kind + body), kind\n"
        "    names.append(kind.decode())\n"
        "    if kind == b'IHDR': w, h, depth, colour = struct.unpack('>IIBB', body[:10])\n"
        "    if kind == b'IDAT': idat += body\n"
        "    at += 12 + n\n"
        "raw = zlib.decompress(idat)\n"
        "assert len(raw) == h * (1 + 3 * w)\n"
        "print(w, h, depth, colour, ' '.join(names))\n";
    const fs::path scriptPath = ExportDir / "check_png.py";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before Python opens it.
    std::ofstream(scriptPath) << script;
    // A failed assert ends Python with an error status, for which run returns an empty string, so
    // it shows up as a mismatch here.
    EXPECT_EQ(run(std::string(zavtest::DebianPython) + " '" + scriptPath.string() + "' '" + png.string() + "'"),
              "400 300 8 2 IHDR IDAT IEND\n");
}

TEST_F(ChartExportTest, MetafilesHaveTheirHeadersAndWmfTakesItsExtension)
{
    const fs::path emf = exported("rose.emf", 0);
    const std::string emfBytes = readFile(emf);
    // The size is checked first because substr throws when its start lies beyond the end.
    ASSERT_GT(emfBytes.size(), 108u);
    EXPECT_EQ(emfBytes.substr(40, 4), " EMF");

    fs::remove(ExportDir / "rose.wmf");
    exported("rose-as-wmf.emf", 1);
    // The name given ended in .emf but the format was WMF: the export replaces the extension, and
    // nothing may appear under the name asked for.
    EXPECT_FALSE(fs::exists(ExportDir / "rose-as-wmf.emf"));
    const std::string wmfBytes = readFile(ExportDir / "rose-as-wmf.wmf");
    ASSERT_GT(wmfBytes.size(), 40u);
    EXPECT_EQ(wmfBytes.substr(0, 4), "\xD7\xCD\xC6\x9A");
    fs::copy_file(ExportDir / "rose-as-wmf.wmf", ExportDir / "rose.wmf", fs::copy_options::overwrite_existing);
}

// LibreOffice lays a metafile on a page of its own; a coloured background
// shows where the chart lies on it.
QRect nonWhiteArea(const QImage &image)
{
    // The rectangle starts empty and grows with each pixel that isn't white into the box around
    // them all; a white page leaves it empty. The mask drops the alpha byte, so opacity plays no
    // part.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                area |= QRect(x, y, 1, 1);
    return area;
}

// The chart exported as EMF and as WMF (under the name given and "-emf" or
// "-wmf"), as LibreOffice draws each, converted to PNG in one call.
std::vector<QImage> metafilesDrawnByLibreOffice(TPlxBaseChart &chart, const std::string &name)
{
    // The stems differ, not just the extensions: both PNGs go to one directory, where two files
    // called name.png would overwrite each other.
    const fs::path emf = ExportDir / (name + "-emf.emf"), wmf = ExportDir / (name + "-wmf.wmf");
    chart.SaveToFile(emf.string(), 0);
    chart.SaveToFile(wmf.string(), 1);
    const fs::path outDir = ExportDir / (name + "-png");
    // Pictures left from an earlier run would otherwise pass for new ones when the conversion
    // fails.
    fs::remove_all(outDir);
    // Not fatal, as a function that returns a value can't use ASSERT. After a failure the images
    // are null, which the callers check.
    EXPECT_TRUE(zavtest::LibreOfficeConvert({emf, wmf}, "png", outDir));
    std::vector<QImage> images;
    // The order is EMF, then WMF; the callers name the pictures by index.
    for (const fs::path &metafile : {emf, wmf})
        images.emplace_back(QString::fromStdString((outDir / (metafile.stem().string() + ".png")).string()));
    return images;
}

TEST_F(ChartExportTest, LibreOfficeDrawsBothMetafiles)
{
    ZAV_NEED_CHECKER(zavtest::HaveLibreOffice(), "LibreOffice (libreoffice-draw-nogui)");
    chart().SetBackgroundColor(RGBColor(255, 250, 205));
    const std::vector<QImage> images = metafilesDrawnByLibreOffice(chart(), "lo");
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "EMF" : "WMF");
        const QImage &image = images[i];
        ASSERT_FALSE(image.isNull()) << "LibreOffice made no PNG";
        EXPECT_GT(colourCount(image), 2) << "not blank";
        const QRect area = nonWhiteArea(image);
        // 300 / 400 is 0.75, and two percent of that allows 0.735 to 0.765. The ratio is compared
        // because LibreOffice chooses the size in pixels.
        EXPECT_NEAR(double(area.height()) / area.width(), 0.75, 0.75 * 0.02);
    }
}

// A one-series rose whose statistics lines share the bars' blue: on the
// screen they invert the bars, in LibreOffice's drawing of the metafiles
// they must still show, in a colour of their own (red on blue and white).
TEST_F(ChartExportTest, LibreOfficeShowsStatisticsLinesOfThePlotColour)
{
    ZAV_NEED_CHECKER(zavtest::HaveLibreOffice(), "LibreOffice (libreoffice-draw-nogui)");
    auto rose = std::make_unique<TZavHistChart>();
    rose->SetHistType(htRose);
    TPlxDynArrayDouble angles;
    // The angles run from 20 to 60 in steps of 5. The mean vector and its length are set by hand
    // below, not worked out from them.
    for (int i = 0; i < 40; ++i)
        angles.push_back(20 + (i % 9) * 5);
    rose->SetData(&angles, nullptr, -1, 40, nullptr, nullptr, nullptr);
    rose->SetClassWidth(15);
    rose->SetStatsLinesColor(clBlue);
    rose->SetStatsKind(skRVector);
    rose->SetStatsWidth(2);
    rose->SetMeanVector(40);
    rose->SetVectorLength(0.9);
    rose->SetPlotCritical(true);
    rose->SetCriticalP(0.05);
    rose->SetSampleSize(40);
    rose->CalcFrequencies();
    // The widget takes the chart over and rose is empty afterwards, so the test goes on through
    // chart(), which is now this rose and has to be validated anew.
    widget->replaceChart(std::move(rose));
    chart().SetValid(true);
    const auto redPixels = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // The comparison adds 1 for a red pixel. White fails on its green and blue, and
                // the bars' blue on its red, so neither is counted.
                count += qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
            }
        return count;
    };
    const std::vector<QImage> images = metafilesDrawnByLibreOffice(chart(), "stats");
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "EMF" : "WMF");
        const QImage &image = images[i];
        ASSERT_FALSE(image.isNull()) << "LibreOffice made no PNG";
        EXPECT_GT(redPixels(image), 100) << "the r vector and the Rayleigh circle";
    }
}

TEST_F(ChartExportTest, UnknownFormatRaisesAnErrorNamingTheFile)
{
    // The two numbers lie just outside the valid range of 0 to 5, one on each side.
    for (int format : {-1, 6}) {
        try {
            chart().SaveToFile((ExportDir / "none.xyz").string(), format);
            FAIL() << format;
        } catch (const Exception &e) {
            EXPECT_NE(std::string(e.what()).find("none.xyz"), std::string::npos);
        }
    }
    // The error must come without leaving a file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(ExportDir / "none.xyz"));
}

TEST_F(ChartExportTest, ClipboardHoldsTheBitmapAndTheEmf)
{
    chart().CopyToClipboard();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The clipboard owns the data. Both checks are fatal because the lines after them use the
    // pointer and the image.
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(400, 300));
    const QByteArray emf = data->data("image/x-emf");
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
}

TEST_F(ChartExportTest, PrintsToPdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const fs::path pdf = ExportDir / "rose.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    // The device works on the printer, so the printer is declared first and outlives it; its
    // format and file name are set before printing begins.
    TQtPrinterDevice device(printer);
    chart().Print(device, 1, TPrintMargins{10, 10, 10, 10});
    EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(printer.docName(), "Zavina");
    // Printing lays the chart out for a page, and afterwards it must have its screen width again.
    EXPECT_EQ(chart().ChartWidth, 400);
}
