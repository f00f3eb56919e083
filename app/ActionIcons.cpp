/*
 * Finds the picture for a command by looking up its row in a table and trying the row's sources in
 * turn. Pictures of the program's own are rendered from SVG resources into one pixmap per size,
 * while the rest come from the desktop theme or the widget style. The theme is settled before the
 * first lookup, and the style is asked through QApplication, so an application object must exist
 * before icons are requested. The program's own icon takes none of these paths and is painted
 * directly.
 */
#include "app/ActionIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSvgRenderer>

#include <algorithm>
#include <iterator>

namespace zav {

namespace {

// The sizes menus and toolbars ask for: each is drawn from the vector
// picture at that size, so that every line stays sharp.
constexpr int IconSizes[] = {16, 20, 22, 24, 32, 48};

// One of the program's own pictures, kept as SVG in the resources.
QIcon drawn(const char *name)
{
    // The name is the bare file name: "cut" loads ":/icons/cut.svg".
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    // A resource that is absent or cannot be parsed gives a null icon, so the command appears
    // without a picture instead of failing.
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (int size : IconSizes) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, so it is cleared before anything is drawn; the
        // parts the drawing leaves open then stay see-through.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A desktop without an icon theme of its own (a bare X session) still gets
// the standard pictures, from the theme the program is installed with.
void UseInstalledThemeWhereNoneIsSet()
{
    // The initialiser of a static local runs once, on the first call, so a theme set later by
    // other code is not overridden.
    static const bool done = [] {
        // Hicolor is the common fallback theme that others build on, so having it as the current
        // theme counts as having none.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

// Where each command's picture comes from: the desktop theme's name for
// it (none: always ours), else our own drawing, else a standard picture of
// the style; a command without either shows no picture.
struct TIconSource {
    TZavActionId Id;
    const char *ThemeName;
    const char *OwnName;
    QStyle::StandardPixmap Standard;
};

// Marks a row without a style picture. SP_CustomBase is where Qt's range for custom style pictures
// begins, so it is none of the built-in ones.
constexpr QStyle::StandardPixmap NoStandard = QStyle::SP_CustomBase;

// Rows are found by Id, so their order is free, but a second row for the same Id would never be
// reached. ActEditCut, for example, takes "edit-cut" from the theme, or else our "cut" drawing;
// ActFileNew has no drawing and falls back to SP_FileIcon.
constexpr TIconSource IconSources[] = {
    {ActFileNew, "document-new", nullptr, QStyle::SP_FileIcon},
    {ActFileOpen, "document-open", nullptr, QStyle::SP_DialogOpenButton},
    {ActFileSave, "document-save", nullptr, QStyle::SP_DialogSaveButton},
    {ActFileSaveDataAs, "document-save-as", nullptr, QStyle::SP_DialogSaveButton},
    {ActFileClose, "document-close", nullptr, QStyle::SP_DialogCloseButton},
    {ActFileExit, "application-exit", nullptr, QStyle::SP_TitleBarCloseButton},
    {ActFileRestoreDesktop, nullptr, "desktop-open", NoStandard},
    {ActFileSaveDesktop, nullptr, "desktop-save", NoStandard},
    {ActFileSaveDesktopAs, nullptr, "desktop-save", NoStandard},
    {ActFileImport, "document-import", "import", NoStandard},
    {ActFileExport, "document-export", "export", NoStandard},
    {ActFilePrint, "document-print", "print", NoStandard},
    {ActFilePrintSetup, nullptr, "printer-setup", NoStandard},
    {ActFilePageSetup, "document-page-setup", "page-setup", NoStandard},
    {ActEditUndo, "edit-undo", nullptr, QStyle::SP_ArrowBack},
    {ActEditRedo, "edit-redo", nullptr, QStyle::SP_ArrowForward},
    {ActEditCut, "edit-cut", "cut", NoStandard},
    {ActEditCopy, "edit-copy", "copy", NoStandard},
    {ActEditPaste, "edit-paste", "paste", NoStandard},
    {ActEditDelete, "edit-delete", "delete", NoStandard},
    {ActEditSelectAll, "edit-select-all", nullptr, NoStandard},
    {ActEditDeletePage, nullptr, "delete-page", NoStandard},
    {ActEditInsRowCol, nullptr, "insert-rowcol", NoStandard},
    {ActEditDelRowCol, nullptr, "delete-rowcol", NoStandard},
    {ActDataTitle, nullptr, "title", NoStandard},
    {ActDataEdit, nullptr, "data-edit", NoStandard},
    {ActDataFreq, nullptr, "frequencies", NoStandard},
    {ActDataVarChange, nullptr, "var-type", NoStandard},
    {ActDatLayout, nullptr, "layout", NoStandard},
    {ActDataConvertXY, nullptr, "convert-xy", NoStandard},
    {ActDataGroup, nullptr, "subgroups", NoStandard},
    {ActDataFilter, nullptr, "filter", NoStandard},
    {ActDataDefineVect, nullptr, "vector-pair", NoStandard},
    {ActDataSort, "view-sort-ascending", "sort", NoStandard},
    {ActDataFill, nullptr, "fill", NoStandard},
    {ActDataFind, "edit-find", "find", NoStandard},
    {ActDataReplace, "edit-find-replace", "replace", NoStandard},
    {ActAnalyStats, nullptr, "statistics", NoStandard},
    {ActAnalyPair, nullptr, "multisample", NoStandard},
    {ActAnalyCorr, nullptr, "correlation", NoStandard},
    {ActGraHisto, nullptr, "rose", NoStandard},
    {ActGraHisto2, nullptr, "rose-two-variable", NoStandard},
    {ActGra2Vect, nullptr, "circular-linear", NoStandard},
    {ActGraRaw, nullptr, "raw-data", NoStandard},
    {ActGraDistrib, nullptr, "distribution", NoStandard},
    {ActGra2Samp, nullptr, "scatter", NoStandard},
    {ActGraEdit, nullptr, "graph-edit", NoStandard},
    {ActOptFont, "preferences-desktop-font", "font", NoStandard},
    {ActOptFormat, nullptr, "format", NoStandard},
    {ActOptPref, "preferences-system", "preferences", NoStandard},
    {ActWinNotepad, nullptr, "notepad", NoStandard},
    {ActWinCascade, nullptr, "cascade", NoStandard},
    {ActWinTile, nullptr, "tile", NoStandard},
    {ActWinCloseAll, "window-close", nullptr, NoStandard},
    {ActHelpIndex, "help-contents", nullptr, QStyle::SP_DialogHelpButton},
    {ActHelpAbout, "help-about", nullptr, NoStandard},
};

QIcon fallbackIcon(const TIconSource &source)
{
    // Our drawing goes before the style's picture, and a row with neither, such as
    // ActEditSelectAll, ends in a null icon.
    if (source.OwnName)
        return drawn(source.OwnName);
    if (source.Standard != NoStandard)
        return QApplication::style()->standardIcon(source.Standard);
    return {};
}

} // namespace

QIcon ActionIcon(TZavActionId id)
{
    UseInstalledThemeWhereNoneIsSet();
    const auto source = std::find_if(std::begin(IconSources), std::end(IconSources),
                                     [id](const TIconSource &entry) { return entry.Id == id; });
    // Commands without a row, such as ActFileReopen or ActWinArrange, have no picture.
    if (source == std::end(IconSources))
        return {};
    // This branch uses OwnName unchecked, so a row without a ThemeName must have one.
    if (!source->ThemeName)
        return drawn(source->OwnName);
    // The desktop's picture for a standard command, ours where its theme has none.
    return QIcon::fromTheme(QLatin1String(source->ThemeName), fallbackIcon(*source));
}

QIcon ProgramIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 4 wide and centred on the outline, so a circle spanning 4 to 60 covers 2 to 62
    // and keeps clear of the pixmap's edge.
    painter.setPen(QPen(QColor(0x1F3F6F), 4));
    painter.setBrush(QColor(0xD5E4F2));
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    painter.setPen(QPen(QColor(0xB8612A), 5, Qt::SolidLine, Qt::RoundCap));
    // The hand starts at the circle's centre and points up to the right, as y grows downwards. It
    // is about 24 long, against a radius of 28.
    painter.drawLine(QPointF(32, 32), QPointF(50, 16));
    return QIcon(pixmap);
}

} // namespace zav
