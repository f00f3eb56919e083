#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QWidget;

namespace zav {

// Base of the program's modal dialogs: theme colour, centred on the main
// window (on the screen when there is none), a help-context number, and
// placement and listed options remembered in the settings section named
// after the dialog. They are stored only when the dialog closes with OK.
class TBaseDialog : public QDialog {
    Q_OBJECT
public:
    // formName names the dialog (objectName) and its settings section.
    explicit TBaseDialog(const QString &formName, QWidget *parent = nullptr);

    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }

    // Keeps a component's property between sessions under the value name
    // component name + "_" + storedName ("RecentFiles_Value"). Booleans are
    // stored as integers, integers as numbers, reals and texts as text.
    void StoreOption(QObject *component, const QString &storedName, const char *qtProperty);

    QString StorageSection() const { return objectName(); }
    // Puts the stored placement and options into the dialog (done when it
    // is first shown).
    void RestoreStoredSettings();
    // Writes placement and options (done when it closes with OK).
    void StoreSettings() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

    // Called when the dialog shows (after the stored settings came in) and
    // when it closes; descendants that override them call these first.
    virtual void FormShow() {}
    virtual void FormClose(int /*result*/) {}

private:
    struct StoredOption {
        QObject *component;
        QString valueName;
        const char *qtProperty;
    };
    QList<StoredOption> m_options;
    int m_helpContext = 0;
    bool m_restored = false;
};

// The OK, Cancel and "&Help" buttons of the two dialog layouts below.
struct TDialogButtons {
    QWidget *ButtonPanel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
};

// A dialog with a client area and the OK, Cancel and "&Help" buttons
// beside it; descendants fill ClientArea().
class TBaseButtonDialog : public TBaseDialog {
    Q_OBJECT
public:
    QWidget *ClientArea() const { return m_client; }
    QWidget *ButtonPanel() const { return m_buttons.ButtonPanel; }
    QPushButton *OKBtn() const { return m_buttons.OKBtn; }
    QPushButton *CancelBtn() const { return m_buttons.CancelBtn; }
    QPushButton *HelpBtn() const { return m_buttons.HelpBtn; }

protected:
    enum class TButtonPlace { Bottom, Right };
    TBaseButtonDialog(const QString &formName, TButtonPlace place, QWidget *parent);

private:
    QWidget *m_client;
    TDialogButtons m_buttons;
};

// The buttons in a row at the bottom, pushed to the right.
class TBaseBBDialog : public TBaseButtonDialog {
    Q_OBJECT
public:
    explicit TBaseBBDialog(const QString &formName, QWidget *parent = nullptr)
        : TBaseButtonDialog(formName, TButtonPlace::Bottom, parent)
    {
    }
};

// The buttons in a column at the top of the right edge.
class TBaseRBDialog : public TBaseButtonDialog {
    Q_OBJECT
public:
    explicit TBaseRBDialog(const QString &formName, QWidget *parent = nullptr)
        : TBaseButtonDialog(formName, TButtonPlace::Right, parent)
    {
    }
};

} // namespace zav
