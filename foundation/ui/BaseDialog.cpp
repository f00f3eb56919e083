/*
 * Gives dialogs a remembered placement and remembered property values around Qt's show and close
 * events. A descendant lists its properties with StoreOption before the first show; showEvent then
 * sizes, centres and restores the dialog and calls FormShow, and done stores the settings on OK
 * before it calls FormClose. The current type of a property decides how its value is read and
 * written, so both directions must treat a type alike. The button dialogs add a client area and a
 * panel whose OK and Cancel buttons lead to done.
 */
#include "foundation/ui/BaseDialog.h"

#include "base/Exceptions.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/WindowPlacement.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/ThemeColor.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zav {

namespace {

constexpr const char *PlacementValue = "Placement";

bool fitsOnAScreen(const QRect &rect)
{
    // An overlap of any size is enough. A position on a screen that is no longer attached fails,
    // and the dialog stays centred.
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect))
            return true;
    return false;
}

// RestoreStoredSettings gives such a window only its stored position and keeps its present size.
bool isFixedSize(const QWidget *widget)
{
    return widget->minimumSize() == widget->maximumSize();
}

// The width a window needs for its caption whole in a title bar: the
// caption in bold, as title bars commonly show it, beside the window's icon
// and the title bar's three buttons.
int captionWidth(const QWidget &window)
{
    QFont font = window.font();
    font.setBold(true);
    // The icon and each button are taken to be as wide as the bar is high, so a height of 24 adds
    // 96 pixels.
    const int buttons = 4 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + buttons;
}

// A caption cut short hides what the dialog is about.
void widenForCaption(QWidget &window)
{
    const int needed = captionWidth(window);
    if (window.width() >= needed)
        return;
    // The maximum has to rise along with the minimum for a dialog of fixed size: at 300 wide with
    // 360 needed, both become 360 and the dialog stays fixed.
    window.setMaximumWidth(std::max(window.maximumWidth(), needed));
    window.setMinimumWidth(needed);
}

// Booleans may also be stored as words by other tools.
std::optional<bool> boolFromText(const std::string &text)
{
    QString word = QString::fromStdString(text).trimmed().toUpper();
    if (word == "TRUE" || word == "YES" || word == "Y")
        return true;
    if (word == "FALSE" || word == "NO" || word == "N")
        return false;
    // Any number other than 0 counts as true, so 1 and -1 both do. Text that is neither a known
    // word nor a whole number gives no value.
    bool isNumber = false;
    const int number = word.toInt(&isNumber);
    if (isNumber)
        return number != 0;
    return std::nullopt;
}

// An invalid QVariant means that the stored text does not fit the type; the caller then leaves the
// property at its present value.
QVariant readStoredValue(const std::string &section, const std::string &name, QMetaType type)
{
    const std::string text = AppSettings->ReadString(section, name, "");
    switch (type.id()) {
    case QMetaType::Bool:
        if (const auto value = boolFromText(text))
            return *value;
        return {};
    case QMetaType::Int:
        try {
            return AppSettings->ReadInteger(section, name, 0);
        } catch (const EConvertError &) {
            return {};
        }
    case QMetaType::Double: {
        // NaN marks unreadable text, because any ordinary default could also be a stored number.
        const double value = StrToFloatDefault(text, std::nan(""));
        return std::isnan(value) ? QVariant() : QVariant(value);
    }
    default:
        return QString::fromStdString(text);
    }
}

// The forms written here must stay readable by readStoredValue, which picks its branch by the same
// type.
void writeStoredValue(const std::string &section, const std::string &name, const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        AppSettings->WriteInteger(section, name, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
        AppSettings->WriteInteger(section, name, value.toInt());
        break;
    case QMetaType::Double:
        // The shortest text that reads back as the same double is stored, so 0.1 is kept as "0.1"
        // and not as a long row of digits.
        AppSettings->WriteString(section, name,
                                 QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toStdString());
        break;
    default:
        AppSettings->WriteString(section, name, value.toString().toStdString());
    }
}

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(75);
    return button;
}

TDialogButtons makeButtons(TBaseDialog *dialog, QBoxLayout *panelLayout)
{
    TDialogButtons buttons;
    buttons.ButtonPanel = panelLayout->parentWidget();
    buttons.OKBtn = makeButton(QStringLiteral("OKBtn"), QObject::tr("OK"), buttons.ButtonPanel);
    buttons.OKBtn->setDefault(true);
    buttons.CancelBtn = makeButton(QStringLiteral("CancelBtn"), QObject::tr("Cancel"), buttons.ButtonPanel);
    buttons.HelpBtn = makeButton(QStringLiteral("HelpBtn"), QObject::tr("&Help"), buttons.ButtonPanel);
    for (QPushButton *button : {buttons.OKBtn, buttons.CancelBtn, buttons.HelpBtn})
        panelLayout->addWidget(button);
    // Both buttons end in done, which stores the settings for OK alone.
    QObject::connect(buttons.OKBtn, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.CancelBtn, &QPushButton::clicked, dialog, &QDialog::reject);
    // The help number is read at the click, so one set after construction still counts.
    QObject::connect(buttons.HelpBtn, &QPushButton::clicked, dialog,
                     [dialog] { ShowHelpContext(dialog->HelpContext()); });
    return buttons;
}

} // namespace

TBaseDialog::TBaseDialog(const QString &formName, QWidget *parent) : QDialog(parent ? parent : MainForm())
{
    setObjectName(formName);
    setWindowTitle(tr("Dialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    ApplyThemeColor(this);
}

// The value name is built at once from the object name, so the component must have its name before
// this call. The pointer is kept without ownership, and the component must live as long as
// settings may be restored or stored.
void TBaseDialog::StoreOption(QObject *component, const QString &storedName, const char *qtProperty)
{
    m_options.append({component, component->objectName() + QLatin1Char('_') + storedName, qtProperty});
}

void TBaseDialog::RestoreStoredSettings()
{
    if (!AppSettings)
        return;
    const std::string section = StorageSection().toStdString();
    const TWindowPlacement placement = LoadPlacementFromIni(*AppSettings, section, PlacementValue);
    if (placement.IsStored()) {
        // The stored right and bottom edges lie just outside the window, while QRect counts its
        // last pixel as inside. Left 100 and right 500 thus give the pixels 100 to 499, a width of
        // 400.
        const QRect stored(QPoint(placement.Left, placement.Top), QPoint(placement.Right - 1, placement.Bottom - 1));
        // The inside of the window, as stored: a frame position given
        // before the window manager has framed the window would put the
        // dialog higher by its title bar at every opening.
        if (fitsOnAScreen(stored))
            setGeometry(QRect(stored.topLeft(), isFixedSize(this) ? size() : stored.size()));
    }
    for (const StoredOption &option : m_options) {
        const std::string name = option.valueName.toStdString();
        // A value never stored must not replace the dialog's own default; a text property would
        // otherwise become empty.
        if (!AppSettings->ValueExists(section, name))
            continue;
        const QVariant current = option.component->property(option.qtProperty);
        const QVariant stored = readStoredValue(section, name, current.metaType());
        if (stored.isValid())
            option.component->setProperty(option.qtProperty, stored);
    }
}

void TBaseDialog::StoreSettings() const
{
    if (!AppSettings)
        return;
    const std::string section = StorageSection().toStdString();
    TWindowPlacement placement;
    placement.Length = TWindowPlacement::StoredLength;
    placement.ShowCmd = swShowNormal;
    // The rectangle without the frame is the counterpart of setGeometry in RestoreStoredSettings;
    // with frame positions the dialog would move at each opening.
    const QRect inside = geometry();
    placement.Left = inside.left();
    placement.Top = inside.top();
    // Left plus width gives the edge just outside, as reading expects: 100 and 400 are stored as
    // 500.
    placement.Right = inside.left() + inside.width();
    placement.Bottom = inside.top() + inside.height();
    SavePlacementToIni(placement, AppSettings.get(), section, PlacementValue);
    for (const StoredOption &option : m_options)
        writeStoredValue(section, option.valueName.toStdString(), option.component->property(option.qtProperty));
}

void TBaseDialog::showEvent(QShowEvent *event)
{
    // Only the first show restores, so a dialog hidden and shown again keeps what the user has
    // changed. FormShow therefore also runs once for each dialog object.
    if (!m_restored) {
        m_restored = true;
        // The order matters: centring needs the final width, a stored position must win over the
        // centred one, and FormShow must find the restored values.
        widenForCaption(*this);
        CentreOnMainForm(this);
        RestoreStoredSettings();
        FormShow();
    }
    QDialog::showEvent(event);
}

void TBaseDialog::done(int result)
{
    // Storing comes before FormClose, so changes that FormClose makes to the components are not
    // remembered. FormClose itself runs for every result.
    if (result == QDialog::Accepted)
        StoreSettings();
    FormClose(result);
    QDialog::done(result);
}

TBaseButtonDialog::TBaseButtonDialog(const QString &formName, TButtonPlace place, QWidget *parent)
    : TBaseDialog(formName, parent), m_client(new QWidget(this))
{
    m_client->setObjectName(QStringLiteral("ClientArea"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    const bool onRight = place == TButtonPlace::Right;
    QBoxLayout *panelLayout = onRight ? static_cast<QBoxLayout *>(new QVBoxLayout(panel))
                                      : static_cast<QBoxLayout *>(new QHBoxLayout(panel));
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes up the spare room: before the buttons it pushes a row to the right, after
    // them it keeps a column at the top.
    if (!onRight)
        panelLayout->addStretch();
    m_buttons = makeButtons(this, panelLayout);
    if (onRight)
        panelLayout->addStretch();

    QBoxLayout *layout = onRight ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                 : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    // The stretch factor of 1 lets the client area take the room gained when the dialog grows.
    layout->addWidget(m_client, 1);
    if (onRight)
        layout->addWidget(panel, 0, Qt::AlignTop | Qt::AlignRight);
    else
        layout->addWidget(panel);
}

} // namespace zav
