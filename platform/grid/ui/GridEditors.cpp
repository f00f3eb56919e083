/*
 * Edits a date as text in a line edit, with a button that opens a popup calendar. The calendar is
 * built on first use and kept; a clicked day is written to the line in the grid's date format, and
 * each opening parses the line with the same settings, so the text alone holds the date.
 */
#include "platform/grid/ui/GridEditors.h"

#include "base/Locale.h"
#include "platform/grid/GridCellType.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace zav {

TGridDateEditor::TGridDateEditor(const TGridLocaleSettings &locale, QWidget *parent)
    : QWidget(parent), m_locale(locale), m_line(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_line, 1);
    layout->addWidget(m_button);
    m_button->setArrowType(Qt::DownArrow);
    // The arrow takes no focus and the proxy below passes the editor's focus to the line, so
    // typing goes on after a click.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_line->setFrame(false);
    setFocusProxy(m_line);
    connect(m_button, &QToolButton::clicked, this, [this] { ShowCalendar(); });
}

void TGridDateEditor::ShowCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        // Names and the first day of the week follow the program's locale.
        m_calendar->setLocale(QLocale());
        const int first = CurrentLocale().FirstDayOfWeek;
        // A value outside 1 to 7 falls back to 1, Monday in Qt.
        m_calendar->setFirstDayOfWeek(static_cast<Qt::DayOfWeek>(first >= 1 && first <= 7 ? first : 1));
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
            m_line->setText(QString::fromStdString(
                GridFormatDate({date.year(), date.month(), date.day()}, m_locale)));
            m_calendar->hide();
            m_line->setFocus();
        });
    }
    const auto d = GridParseDate(m_line->text().toStdString(), m_locale);
    // Empty or unreadable text opens the calendar on today.
    m_calendar->setSelectedDate(d ? QDate(d->Year, d->Month, d->Day) : QDate::currentDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

} // namespace zav
