#include "app/ActionIcons.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace zav {

namespace {

constexpr int IconSize = 32;

struct TBadge {
    const char *Symbol;
    QRgb Colour;
};

// A rounded square in the colour of the action's menu with a short symbol.
QIcon badge(const TBadge &badge)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(badge.Colour).darker(140), 1.5));
    painter.setBrush(QColor(badge.Colour));
    painter.drawRoundedRect(QRectF(1.5, 1.5, IconSize - 3, IconSize - 3), 6, 6);
    QFont font(QStringLiteral("DejaVu Sans"));
    const QString symbol = QString::fromUtf8(badge.Symbol);
    font.setPixelSize(symbol.size() > 2 ? 10 : symbol.size() > 1 ? 13 : 18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, IconSize, IconSize), Qt::AlignCenter, symbol);
    return QIcon(pixmap);
}

QIcon standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

constexpr QRgb FileColour = 0x3B6EA8, EditColour = 0x6A5AA8, DataColour = 0x2E8B57, StatsColour = 0xB8612A,
               GraphColour = 0xA83B6E, OptionColour = 0x5A6B7A, WindowColour = 0x4A7F8F;

} // namespace

QIcon ActionIcon(TZavActionId id)
{
    switch (id) {
    case ActFileNew:
        return standard(QStyle::SP_FileIcon);
    case ActFileOpen:
        return standard(QStyle::SP_DialogOpenButton);
    case ActFileSave:
        return standard(QStyle::SP_DialogSaveButton);
    case ActFileClose:
        return standard(QStyle::SP_DialogCloseButton);
    case ActFileExit:
        return standard(QStyle::SP_TitleBarCloseButton);
    case ActFileRestoreDesktop:
        return badge({"D", FileColour});
    case ActFileSaveDesktop:
        return badge({"D\u2193", FileColour});
    case ActFileImport:
        return badge({"\u21E5", FileColour});
    case ActFileExport:
        return badge({"\u21A6", FileColour});
    case ActFilePrint:
        return badge({"P", FileColour});
    case ActFilePrintSetup:
        return badge({"Pr", FileColour});
    case ActFilePageSetup:
        return badge({"Pg", FileColour});
    case ActEditUndo:
        return standard(QStyle::SP_ArrowBack);
    case ActEditRedo:
        return standard(QStyle::SP_ArrowForward);
    case ActEditCut:
        return badge({"\u2702", EditColour});
    case ActEditCopy:
        return badge({"Cp", EditColour});
    case ActEditPaste:
        return badge({"Pa", EditColour});
    case ActEditDelete:
        return badge({"\u2715", EditColour});
    case ActEditDeletePage:
        return badge({"\u2212P", EditColour});
    case ActEditInsRowCol:
        return badge({"+\u2261", EditColour});
    case ActEditDelRowCol:
        return badge({"\u2212\u2261", EditColour});
    case ActDataTitle:
        return badge({"T", DataColour});
    case ActDataEdit:
        return badge({"\u25A6", DataColour});
    case ActDataFreq:
        return badge({"f", DataColour});
    case ActDataVarChange:
        return badge({"V", DataColour});
    case ActDatLayout:
        return badge({"\u21C4", DataColour});
    case ActDataConvertXY:
        return badge({"XY", DataColour});
    case ActDataGroup:
        return badge({"G", DataColour});
    case ActDataFilter:
        return badge({"\u25BD", DataColour});
    case ActDataDefineVect:
        return badge({"\u2197", DataColour});
    case ActDataSort:
        return badge({"\u21C5", DataColour});
    case ActDataFill:
        return badge({"\u25A4", DataColour});
    case ActDataFind:
        return badge({"?", DataColour});
    case ActDataReplace:
        return badge({"\u21BB", DataColour});
    case ActAnalyStats:
        return badge({"\u03A3", StatsColour});
    case ActAnalyPair:
        return badge({"F", StatsColour});
    case ActAnalyCorr:
        return badge({"r", StatsColour});
    case ActGraHisto:
        return badge({"\u273F", GraphColour});
    case ActGraHisto2:
        return badge({"2\u273F", GraphColour});
    case ActGra2Vect:
        return badge({"\u2299", GraphColour});
    case ActGraRaw:
        return badge({"\u25CB", GraphColour});
    case ActGraDistrib:
        return badge({"Q", GraphColour});
    case ActGra2Samp:
        return badge({"\u2234", GraphColour});
    case ActGraEdit:
        return badge({"\u270E", GraphColour});
    case ActOptFont:
        return badge({"A", OptionColour});
    case ActOptFormat:
        return badge({".00", OptionColour});
    case ActOptPref:
        return badge({"\u2699", OptionColour});
    case ActWinNotepad:
        return badge({"N", WindowColour});
    case ActWinCascade:
        return badge({"Ca", WindowColour});
    case ActWinTile:
        return badge({"\u229E", WindowColour});
    case ActHelpIndex:
        return standard(QStyle::SP_DialogHelpButton);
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
