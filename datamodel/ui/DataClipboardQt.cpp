/*
 * Carries copied data over the desktop clipboard as plain text plus a block of column types, which
 * is read back separately from the text.
 */
#include "datamodel/ui/DataClipboardQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zav {

void TQtDataClipboard::SetContents(const std::string &text, const std::string &typesBlock)
{
    auto *mime = new QMimeData;
    mime->setText(QString::fromStdString(text));
    // The length is passed explicitly, so zero bytes inside the block do not cut it short.
    mime->setData(TypesMimeType, QByteArray(typesBlock.data(), static_cast<qsizetype>(typesBlock.size())));
    // The clipboard owns the data from here on.
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool DesktopClipboardHasText()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText();
}

std::string TQtDataClipboard::GetText() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}

std::optional<std::string> TQtDataClipboard::GetTypesBlock() const
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // Text copied by another program normally lacks this format; nullopt tells that apart from a
    // block that is present but empty.
    if (!mime || !mime->hasFormat(TypesMimeType))
        return std::nullopt;
    const QByteArray bytes = mime->data(TypesMimeType);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace zav
