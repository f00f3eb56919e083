#pragma once

// The program's error box. Collapsed it shows the message; expanded it is
// a wizard that helps the user describe what happened and send the report
// to the maker by e-mail, print it, or copy it into a mail of their own.

#include "foundation/ui/BaseDialog.h"
#include "platform/SmtpMailer.h"

#include <QWizard>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QWidget;

namespace zav {

class TPlxIniFile;

// The wizard inside the error box. Finish and Cancel ask the box to close
// instead of hiding the wizard.
class TReportWizard : public QWizard {
    Q_OBJECT
public:
    explicit TReportWizard(QWidget *parent);
    void done(int result) override;

signals:
    void closeRequested();
};

class TMadErrorDlg : public TBaseDialog {
    Q_OBJECT
public:
    enum PageId { StartPage, DescrPage, ReportMethodPage, AttachPage, MailPage, PrintPage, CopyPage };

    TMadErrorDlg(const std::string &programName, const std::string &version, QWidget *parent = nullptr);
    ~TMadErrorDlg() override;

    // Shows the box modally and returns its result.
    int ShowError(const std::string &message, const std::string &details, const std::vector<std::string> *extraLines,
                  bool showReportButton, const std::string &screenShotFile);
    // Prepares the box as ShowError does, without showing it.
    void PrepareError(const std::string &message, const std::string &details,
                      const std::vector<std::string> *extraLines, bool showReportButton,
                      const std::string &screenShotFile);

    void SetAttachFileName(const std::string &fileName) { m_attachFileName = fileName; }
    void SetSettingsFile(TPlxIniFile *settings) { m_settingsFile = settings; }
    void SetProgramName(const std::string &name) { m_programName = name; }
    void SetVersion(const std::string &version) { m_version = version; }

    // Whether mail can be sent from here (found out at creation); without
    // it the first report method is not offered. Takes effect when shown.
    bool MailAvailable() const { return m_hasMail; }
    void SetMailAvailable(bool available) { m_hasMail = available; }

    // Where "INetname.ini" is looked for: the program's folder unless set.
    void SetMailSettingsFolder(const QString &folder) { m_mailSettingsFolder = folder; }
    // The mail exchanger look-up, replaceable so that tests stay off the net.
    std::function<std::string(const std::string &domain)> MailExchangerLookup = LookupMailExchanger;
    // Points the printer where the report goes: the default printer, or a
    // PDF file when there is none. False cancels.
    std::function<bool(QPrinter &)> ChoosePrinter;

    bool Expanded() const { return m_expanded; }
    bool Sent() const { return m_sent; }
    // The report as it stands in the memo.
    std::vector<std::string> ReportLines() const;

    void BuildReport();
    void DetailButClick();
    void PrintButtonClick();
    void CopyBtnClick();
    void ViewReportButtonClick();
    void EmailButtonClick();
    void AttachButtonClick();
    void RemoveButtonClick();
    // Adds files to the attachments (the Attach Files dialog's choice).
    void AttachFiles(const QStringList &files);

    void done(int result) override;

protected:
    void FormShow() override;

private:
    void buildForm();
    QWidget *buildWizardPanel();
    QWizardPage *routedPage(PageId id, const char *name);
    void fitWizardToButtonRow();
    void addStartPage();
    void addDescriptionPage();
    void addReportMethodPage();
    void addAttachPage();
    void addMailPage();
    void addPrintPage();
    void addCopyPage();
    void addPage(PageId id, QWizardPage *page);
    int nextPageAfter(int id) const;
    void goToLastPage();
    void showHelp();
    void showMemoMenu(const QPoint &at);
    void setMemoLines(const std::vector<std::string> &lines);
    std::string mailSettingsFile() const;
    void reportMailFailure(const TMailResult &result);

    std::vector<std::string> m_extraLines;
    std::string m_details;
    std::string m_message;
    std::string m_screenShotFile;
    std::string m_attachFileName;
    std::string m_programName;
    std::string m_version;
    TPlxIniFile *m_settingsFile = nullptr;
    QString m_creationCaption;
    QString m_mailSettingsFolder;
    bool m_hasMail;
    bool m_expanded = false;
    bool m_topRemembered = false;
    int m_firstTop = 0;
    bool m_errorInfoAdded = false;
    bool m_settingsAdded = false;
    bool m_makerAddressAdded = false;
    bool m_sent = false;
    bool m_sending = false;
    bool m_cancelSend = false;

    QWidget *m_panel1 = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_detailBut = nullptr;
    QWidget *m_wizPanel = nullptr;
    TReportWizard *m_wizard = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QButtonGroup *m_reportMethod = nullptr;
    QWidget *m_reportMethodBox = nullptr;
    QWidget *m_internetMethod = nullptr;
    QCheckBox *m_inclSS = nullptr;
    QListWidget *m_attachedFiles = nullptr;
    QLineEdit *m_userEmail = nullptr;
    QLabel *m_bytesSent = nullptr;
};

// Shows the composed report read-only.
class TViewErrRpt : public QDialog {
    Q_OBJECT
public:
    TViewErrRpt(const QString &report, QWidget *parent);
};

// The program's error box, made at start-up; null before.
extern TMadErrorDlg *MadErrorDlg;
// Creates MadErrorDlg and lets it show the queued error reports.
void CreateMadErrorDlg(const std::string &programName, const std::string &version);

// Removes the key "Software\Dravikon\<program file's base name>" that
// older installations left behind, unless that key is the settings key or
// holds it (key names do not distinguish case), or the base name is empty
// or holds a key separator.
void RemoveProgramFileKey(const std::string &programFile, const std::string &settingsKey);

} // namespace zav
