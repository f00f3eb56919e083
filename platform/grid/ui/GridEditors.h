#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;
class QCalendarWidget;

namespace zav {

struct TGridLocaleSettings;

// The editor of a date cell: the date is typed into a line (so that any
// form can be typed and checked on commit) and can be picked from a
// calendar that drops down from the button beside it.
class TGridDateEditor : public QWidget {
public:
    TGridDateEditor(const TGridLocaleSettings &locale, QWidget *parent);

    QLineEdit *Line() const { return m_line; }
    QToolButton *Button() const { return m_button; }
    // Opens the calendar on the date in the line (today when none).
    void ShowCalendar();
    QCalendarWidget *Calendar() const { return m_calendar; }

private:
    const TGridLocaleSettings &m_locale;
    QLineEdit *m_line;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace zav
