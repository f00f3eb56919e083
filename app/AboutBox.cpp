/*
 * Builds the About dialog and the dialog that resets the stored preferences. The first opens the
 * second from a button that takes no space, and gives it the subkey that limits what may be
 * deleted. The reset runs only with a subkey and an open settings store, and its outcome is told
 * to the user in a message.
 */
#include "app/AboutBox.h"

#include "app/ActionIcons.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ZavVersion.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zav {

namespace {

constexpr const char *WebAddress = "https://zavina.example.org/";
constexpr const char *OwnershipNotice = "Zavina, circular statistics for the desktop.";

} // namespace

const char *ProgramVersion()
{
    return versionText();
}

std::string VersionText()
{
    return std::string("Version ") + ProgramVersion();
}

TAboutBox::TAboutBox(QWidget *parent) : TBaseDialog(QStringLiteral("AboutBox"), parent)
{
    setWindowTitle(QStringLiteral("About Zavina"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel;
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    auto *product = new QLabel(QStringLiteral("Zavina 3"));
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    product->setFont(bold);
    product->setAlignment(Qt::AlignCenter);
    Version = new QLabel(QString::fromStdString(VersionText()));
    Version->setObjectName(QStringLiteral("Version"));
    Version->setAlignment(Qt::AlignCenter);
    auto *notice = new QLabel(QString::fromLatin1(OwnershipNotice));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    // Both %1 marks take the same address, so the link shows exactly what it opens.
    URLLabel = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(WebAddress)));
    URLLabel->setObjectName(QStringLiteral("URLLabel"));
    URLLabel->setAlignment(Qt::AlignCenter);
    URLLabel->setOpenExternalLinks(true);
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Not seen, but its accelerator still presses it.
    FixBtn = new QPushButton(QStringLiteral("Fi&x problems"));
    FixBtn->setObjectName(QStringLiteral("FixBtn"));
    // A zero size is used rather than hiding the button, because Qt does not fire the shortcut of
    // a hidden widget.
    FixBtn->setFixedSize(0, 0);
    FixBtn->setFlat(true);
    connect(FixBtn, &QPushButton::clicked, this, &TAboutBox::FixBtnClick);
    // The labels were made without a parent; adding them to the dialog's layout makes the dialog
    // their owner, which deletes them with itself.
    for (QWidget *widget : std::initializer_list<QWidget *>{picture, product, Version, notice, URLLabel})
        layout->addWidget(widget);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(FixBtn);
    buttons->addStretch();
    // The two buttons get the dialog as their parent here, when their row joins the main layout.
    layout->addLayout(buttons);
    resize(385, 300);
}

void TAboutBox::FixBtnClick()
{
    TClearPrefDlg dialog(this);
    // This must come before exec: with an empty subkey the clear button deletes nothing and
    // reports an error.
    dialog.SetSubKey("Zavina");
    dialog.exec();
}

TClearPrefDlg::TClearPrefDlg(QWidget *parent) : TBaseDialog(QStringLiteral("ClearPrefDlg"), parent)
{
    setWindowTitle(QStringLiteral("Clear user preferences"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral(
        "Press the button below to clear all user preferences from the Windows registry. This may help fix peculiar "
        "problems that can occur when these settings become corrupted."));
    text->setWordWrap(true);
    Button1 = new QPushButton(QStringLiteral("C&lear preferences"));
    Button1->setObjectName(QStringLiteral("Button1"));
    CloseBtn = new QPushButton(QStringLiteral("Close"));
    connect(Button1, &QPushButton::clicked, this, &TClearPrefDlg::Button1Click);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);
    resize(380, 150);
}

void TClearPrefDlg::SetSubKey(const std::string &name)
{
    // The backslash is put in here so that the key can be built by plain joining: "Abc" is kept as
    // "\Abc", and an empty name stays empty, which Button1Click takes as a refusal.
    m_subKey = name.empty() ? name : "\\" + name;
}

void TClearPrefDlg::Button1Click()
{
    // Without a subkey the key would be the maker's whole key: never.
    bool cleared = false;
    if (!m_subKey.empty() && AppSettings && AppSettings->Store()) {
        const std::string key = "Software\\Dravikon" + m_subKey;
        try {
            // Emptied in place: the settings object (which the error box
            // holds too) stays the same and reads defaults from now on.
            AppSettings->Store()->DeleteKey(key);
            // The key is made again at once, so that the store still finds an empty key where the
            // old one was. If either call throws an Exception, the error text is shown, even when
            // the deletion itself had gone through.
            AppSettings->Store()->CreateKey(key);
            cleared = true;
        } catch (const Exception &) {
            cleared = false;
        }
    }
    ShowInfoMsg(cleared ? "Preferences reset." : "Error resetting preferences; they may have already been reset.");
}

} // namespace zav
