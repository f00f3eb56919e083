#include "app/ActionIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSvgRenderer>

namespace zav {

namespace {

// The sizes menus and toolbars ask for: each is drawn from the vector
// picture at that size, so that every line stays sharp.
constexpr int IconSizes[] = {16, 20, 22, 24, 32, 48};

// One of the program's own pictures, kept as SVG in the resources.
QIcon drawn(const char *name)
{
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (int size : IconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The desktop's picture for a standard command, ours where its theme has none.
QIcon themed(const char *themeName, const QIcon &fallback)
{
    return QIcon::fromTheme(QLatin1String(themeName), fallback);
}

QIcon themed(const char *themeName, const char *ownName)
{
    return themed(themeName, drawn(ownName));
}

QIcon themed(const char *themeName, QStyle::StandardPixmap pixmap)
{
    return themed(themeName, QApplication::style()->standardIcon(pixmap));
}

// A desktop without an icon theme of its own (a bare X session) still gets
// the standard pictures, from the theme the program is installed with.
void UseInstalledThemeWhereNoneIsSet()
{
    static const bool done = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

} // namespace

QIcon ActionIcon(TZavActionId id)
{
    UseInstalledThemeWhereNoneIsSet();
    switch (id) {
    case ActFileNew:
        return themed("document-new", QStyle::SP_FileIcon);
    case ActFileOpen:
        return themed("document-open", QStyle::SP_DialogOpenButton);
    case ActFileSave:
        return themed("document-save", QStyle::SP_DialogSaveButton);
    case ActFileSaveDataAs:
        return themed("document-save-as", QStyle::SP_DialogSaveButton);
    case ActFileClose:
        return themed("document-close", QStyle::SP_DialogCloseButton);
    case ActFileExit:
        return themed("application-exit", QStyle::SP_TitleBarCloseButton);
    case ActFileRestoreDesktop:
        return drawn("desktop-open");
    case ActFileSaveDesktop:
    case ActFileSaveDesktopAs:
        return drawn("desktop-save");
    case ActFileImport:
        return themed("document-import", "import");
    case ActFileExport:
        return themed("document-export", "export");
    case ActFilePrint:
        return themed("document-print", "print");
    case ActFilePrintSetup:
        return drawn("printer-setup");
    case ActFilePageSetup:
        return themed("document-page-setup", "page-setup");
    case ActEditUndo:
        return themed("edit-undo", QStyle::SP_ArrowBack);
    case ActEditRedo:
        return themed("edit-redo", QStyle::SP_ArrowForward);
    case ActEditCut:
        return themed("edit-cut", "cut");
    case ActEditCopy:
        return themed("edit-copy", "copy");
    case ActEditPaste:
        return themed("edit-paste", "paste");
    case ActEditDelete:
        return themed("edit-delete", "delete");
    case ActEditSelectAll:
        return QIcon::fromTheme(QStringLiteral("edit-select-all"));
    case ActEditDeletePage:
        return drawn("delete-page");
    case ActEditInsRowCol:
        return drawn("insert-rowcol");
    case ActEditDelRowCol:
        return drawn("delete-rowcol");
    case ActDataTitle:
        return drawn("title");
    case ActDataEdit:
        return drawn("data-edit");
    case ActDataFreq:
        return drawn("frequencies");
    case ActDataVarChange:
        return drawn("var-type");
    case ActDatLayout:
        return drawn("layout");
    case ActDataConvertXY:
        return drawn("convert-xy");
    case ActDataGroup:
        return drawn("subgroups");
    case ActDataFilter:
        return drawn("filter");
    case ActDataDefineVect:
        return drawn("vector-pair");
    case ActDataSort:
        return themed("view-sort-ascending", "sort");
    case ActDataFill:
        return drawn("fill");
    case ActDataFind:
        return themed("edit-find", "find");
    case ActDataReplace:
        return themed("edit-find-replace", "replace");
    case ActAnalyStats:
        return drawn("statistics");
    case ActAnalyPair:
        return drawn("multisample");
    case ActAnalyCorr:
        return drawn("correlation");
    case ActGraHisto:
        return drawn("rose");
    case ActGraHisto2:
        return drawn("rose-two-variable");
    case ActGra2Vect:
        return drawn("circular-linear");
    case ActGraRaw:
        return drawn("raw-data");
    case ActGraDistrib:
        return drawn("distribution");
    case ActGra2Samp:
        return drawn("scatter");
    case ActGraEdit:
        return drawn("graph-edit");
    case ActOptFont:
        return themed("preferences-desktop-font", "font");
    case ActOptFormat:
        return drawn("format");
    case ActOptPref:
        return themed("preferences-system", "preferences");
    case ActWinNotepad:
        return drawn("notepad");
    case ActWinCascade:
        return drawn("cascade");
    case ActWinTile:
        return drawn("tile");
    case ActWinCloseAll:
        return QIcon::fromTheme(QStringLiteral("window-close"));
    case ActHelpIndex:
        return themed("help-contents", QStyle::SP_DialogHelpButton);
    case ActHelpAbout:
        return QIcon::fromTheme(QStringLiteral("help-about"));
    default:
        return {};
    }
}

QIcon ProgramIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1F3F6F), 4));
    painter.setBrush(QColor(0xD5E4F2));
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    painter.setPen(QPen(QColor(0xB8612A), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(32, 32), QPointF(50, 16));
    return QIcon(pixmap);
}

} // namespace zav
