/*
 * Shows the box for a program error and runs the report wizard folded inside it. Errors arrive
 * through the viewer that CreateMadErrorDlg installs; PrepareError stores their texts and FormShow
 * resets the wizard. The memo is shared state: it takes the user's description, and BuildReport
 * appends the error details, settings and address to the same text, with flags keeping a part from
 * joining twice. Viewing, printing, copying and mailing call BuildReport before they read the
 * memo. The last three set m_sent on success, which lets done close without asking.
 */
#include "foundation/ui/MadErrorDlg.h"

#include "base/StrFormat.h"
#include "foundation/BusyCursor.h"
#include "foundation/ErrorReport.h"
#include "foundation/LinePrinter.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/ui/ExceptionHook.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "foundation/ui/PrinterSelection.h"
#include "foundation/ui/ThemeColor.h"
#include "platform/RegistryStore.h"
#include "platform/ui/QtPrinterDevice.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace zav {

// The shared error box, null until CreateMadErrorDlg makes it. The box's destructor sets it back
// to null, so the pointer can be tested before use.
TMadErrorDlg *MadErrorDlg = nullptr;

namespace {

// Context numbers for ShowHelpContext; showHelp picks among them by the wizard page on view.
constexpr int ReportButtonHelp = 2038;
constexpr int DescriptionHelp = 2039;
constexpr int PrintHelp = 2040;
constexpr int SendHelp = 2041;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// Texts keep their CR LF line breaks in the sources; labels want LF.
QString labelText(const char *text)
{
    return QString::fromUtf8(text).replace("\r\n", "\n");
}

QLabel *wrappedLabel(const char *text, QWidget *parent)
{
    auto *label = new QLabel(labelText(text), parent);
    label->setWordWrap(true);
    return label;
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Ignores case, as registry key names do. The sizes are compared first because std::equal with
// three iterators reads as many characters from b as a holds. The casts are needed since
// std::tolower is undefined for negative values, which a plain char can have.
bool sameText(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> openWindowCaptions()
{
    std::vector<std::string> captions;
    // Without an MDI area the list stays empty, so a report can be built before a main window
    // exists.
    if (QMdiArea *area = MainMdiArea())
        for (QMdiSubWindow *window : area->subWindowList())
            captions.push_back(window->windowTitle().toStdString());
    return captions;
}

} // namespace

// --- the wizard -------------------------------------------------------------

TReportWizard::TReportWizard(QWidget *parent) : QWizard(parent)
{
    // A dialog given Qt::Widget at construction still becomes a window of
    // its own; only resetting the flags embeds it in the error box.
    setWindowFlags(Qt::Widget);
    setObjectName("ReportWizard");
    setWizardStyle(QWizard::ClassicStyle);
    // HaveNextButtonOnLastPage keeps Next in its place, disabled, on the last pages.
    // NoDefaultButton stops Enter from pressing Next or Finish. The two custom buttons exist only
    // because their options are set here.
    setOptions(QWizard::HaveHelpButton | QWizard::HaveCustomButton1 | QWizard::HaveCustomButton2 |
               QWizard::HaveNextButtonOnLastPage | QWizard::NoDefaultButton);
    setButtonText(QWizard::CustomButton1, "To &Start Page");
    setButtonText(QWizard::CustomButton2, "To &Last Page");
    setButtonText(QWizard::BackButton, "< &Back");
    setButtonText(QWizard::NextButton, "&Next >");
    setButtonText(QWizard::FinishButton, "&Finish");
    setButtonText(QWizard::CancelButton, "Cancel");
    setButtonText(QWizard::HelpButton, "&Help");
    setButtonLayout({QWizard::CustomButton1, QWizard::CustomButton2, QWizard::Stretch, QWizard::BackButton,
                     QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton, QWizard::HelpButton});
}

// Finish, Cancel and Escape end here. The base class is not called, since it would hide the
// embedded wizard; the error box gets the signal instead and may still refuse to close, in which
// case the wizard stays as it was.
void TReportWizard::done(int)
{
    emit closeRequested();
}

namespace {

// A page whose successor the error box decides.
class RoutedPage : public QWizardPage {
public:
    explicit RoutedPage(std::function<int()> next) : m_next(std::move(next)) {}
    // The wizard asks for this whenever it updates its buttons or moves on, so a changed choice of
    // method takes effect at once.
    int nextId() const override { return m_next(); }

private:
    std::function<int()> m_next;
};

} // namespace

// --- the error box ------------------------------------------------------------

TMadErrorDlg::TMadErrorDlg(const std::string &programName, const std::string &version, QWidget *parent)
    : TBaseDialog("MadErrorDlg", parent), m_programName(programName), m_version(version),
      m_hasMail(MailSendingAvailable())
{
    setWindowTitle("Error - ");
    // The bare prefix is kept so that PrepareError can compose a fresh title for each error
    // instead of adding to the previous one.
    m_creationCaption = windowTitle();
    SetHelpContext(ReportButtonHelp);
    // The printer choice is a replaceable callable; a false result from it makes PrintButtonClick
    // stop before anything is printed.
    ChoosePrinter = [this](QPrinter &printer) { return ChooseDefaultPrinterOrPdf(printer, this); };
    // Runs for each box constructed, including the extra one for an error during an error, so it
    // has to cope with a key that is already gone.
    RemoveProgramFileKey(QCoreApplication::applicationFilePath().toStdString(), AppSettingsKey);
    buildForm();
}

TMadErrorDlg::~TMadErrorDlg()
{
    // A second box may live and die while the shared one exists; its destructor must leave the
    // shared pointer alone.
    if (MadErrorDlg == this)
        MadErrorDlg = nullptr;
}

void TMadErrorDlg::buildForm()
{
    m_panel1 = new QWidget(this);
    m_panel1->setObjectName("Panel1");
    auto *icon = new QLabel(m_panel1);
    icon->setObjectName("ProgramIcon");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    m_errorLabel = new QLabel(m_panel1);
    m_errorLabel->setObjectName("ErrorLabel");
    m_errorLabel->setWordWrap(true);
    // A wrapped label asks for little width; give long messages room to read.
    m_errorLabel->setMinimumWidth(320);
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_okButton = button("OKButton", "Close", m_panel1);
    m_detailBut = button("DetailBut", "&Report >>", m_panel1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_detailBut);
    buttons->addStretch();
    auto *top = new QHBoxLayout(m_panel1);
    top->addWidget(icon, 0, Qt::AlignVCenter);
    top->addSpacing(10);
    top->addWidget(m_errorLabel, 1, Qt::AlignVCenter);
    top->addLayout(buttons);

    m_wizPanel = buildWizardPanel();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel1);
    layout->addWidget(m_wizPanel, 1);
    // The fixed-size constraint ties the box to its layout's size hint, so it grows and shrinks
    // with the wizard panel and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_wizPanel->hide();

    // Closing here gives Accepted and closing through the wizard gives Rejected, but both go
    // through done and meet the same question about an unsent report.
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_detailBut, &QPushButton::clicked, this, &TMadErrorDlg::DetailButClick);
}

void TMadErrorDlg::addPage(PageId id, QWizardPage *page)
{
    // The page is registered under its own id rather than one the wizard picks, because
    // nextPageAfter and showHelp switch on these ids.
    m_wizard->setPage(id, page);
}

int TMadErrorDlg::nextPageAfter(int id) const
{
    switch (id) {
    case StartPage:
        return DescrPage;
    case DescrPage:
        return ReportMethodPage;
    case ReportMethodPage: {
        // The methods are numbered as shown; without mail the list starts
        // at "Paste into an e-mail message".
        const int method = m_reportMethod->checkedId() + (m_hasMail ? 0 : 1);
        // After the shift 0 is sending, 1 pasting and 2 hard copy. Without mail, hard copy is the
        // second button shown and has id 1, so 1 + 1 = 2 leads to PrintPage.
        if (method == 0)
            return AttachPage;
        return method == 1 ? CopyPage : PrintPage;
    }
    case AttachPage:
        return MailPage;
    // MailPage, PrintPage and CopyPage end the wizard; -1 tells it that a page is final, which
    // brings up Finish.
    default:
        return -1;
    }
}

QWidget *TMadErrorDlg::buildWizardPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName("WizPanel");
    m_wizard = new TReportWizard(panel);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wizard);
    m_wizard->show(); // appears with the panel

    addStartPage();
    addDescriptionPage();
    addReportMethodPage();
    addAttachPage();
    addMailPage();
    addPrintPage();
    addCopyPage();

    // The start page has to be registered before this call, since QWizard refuses an id it does
    // not know.
    m_wizard->setStartId(StartPage);
    fitWizardToButtonRow();
    // Two custom buttons are enabled, so anything but the first means "To Last Page". A restart
    // goes back to the first page but keeps the description and the attached files, as no page
    // registers wizard fields that would be reset.
    connect(m_wizard, &TReportWizard::customButtonClicked, this, [this](int which) {
        if (which == QWizard::CustomButton1)
            m_wizard->restart();
        else
            goToLastPage();
    });
    connect(m_wizard, &QWizard::helpRequested, this, &TMadErrorDlg::showHelp);
    connect(m_wizard, &TReportWizard::closeRequested, this, [this] { done(QDialog::Rejected); });
    return panel;
}

// Wide enough for the whole button row of the last pages (Finish
// included) from the start, so the box neither clips them nor changes its
// width from page to page.
void TMadErrorDlg::fitWizardToButtonRow()
{
    // Adds 6 pixels of gap per button and 60 for the frame. Seven buttons of 80 pixels, for
    // example, give 7 * 86 + 60 = 662. The captions must be set beforehand, because the size hints
    // depend on them.
    int buttonRowWidth = 0;
    for (QWizard::WizardButton which : {QWizard::CustomButton1, QWizard::CustomButton2, QWizard::BackButton,
                                        QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton,
                                        QWizard::HelpButton})
        buttonRowWidth += m_wizard->button(which)->sizeHint().width() + 6;
    m_wizard->setMinimumWidth(buttonRowWidth + 60);
}

// A page whose Next goes where nextPageAfter says.
QWizardPage *TMadErrorDlg::routedPage(PageId id, const char *name)
{
    auto *page = new RoutedPage([this, id] { return nextPageAfter(id); });
    page->setObjectName(name);
    return page;
}

// The first page: what happened and what the wizard does.
void TMadErrorDlg::addStartPage()
{
    QWizardPage *start = routedPage(StartPage, "StartPage");
    auto *l = new QVBoxLayout(start);
    l->addWidget(wrappedLabel("A problem, possibly due to a programming error, has occurred.", start));
    l->addWidget(wrappedLabel("This wizard will help you to report this error to the program authors. We will "
                              "then investigate it and fix any problem found.",
                              start));
    l->addWidget(wrappedLabel("To begin, press the button labeled \"Next\".", start));
    l->addStretch();
    addPage(StartPage, start);
}

// The user's description of what was being done.
void TMadErrorDlg::addDescriptionPage()
{
    QWizardPage *descr = routedPage(DescrPage, "DescrPage");
    auto *l = new QVBoxLayout(descr);
    l->addWidget(wrappedLabel(
        "Please enter a description of what you were doing when the error occurred. To be most useful, this "
        "should include exactly when the error occured (e.g. just after an OK button was pressed, or at a "
        "certain point in an operation).",
        descr));
    m_memo = new QPlainTextEdit(descr);
    m_memo->setObjectName("Memo1");
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Turns off the built-in menu so that showMemoMenu can offer its own, which includes Print.
    m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo, &QPlainTextEdit::customContextMenuRequested, this, &TMadErrorDlg::showMemoMenu);
    l->addWidget(m_memo, 1);
    addPage(DescrPage, descr);
}

// The choice of how to report, with the screenshot and the report view.
void TMadErrorDlg::addReportMethodPage()
{
    QWizardPage *method = routedPage(ReportMethodPage, "ReportMethodPage");
    auto *l = new QVBoxLayout(method);
    l->addWidget(wrappedLabel("Please choose the method you wish to use for reporting the error. The Internet "
                              "method is preferred, but you can also print an error report and mail or fax it. "
                              "Contact details will be given later.",
                              method));
    auto *box = new QGroupBox("Method of reporting error", method);
    box->setObjectName("ReportMethod");
    m_reportMethodBox = box;
    m_reportMethod = new QButtonGroup(box);
    auto *boxLayout = new QVBoxLayout(box);
    // The order matters: FormShow numbers the buttons in their order of creation and nextPageAfter
    // turns those numbers into pages. The first caption must stay the Internet method, because the
    // first button is the one hidden when mail is not available.
    const char *captions[] = {"&Send over the Internet", "&Paste into an e-mail message",
                              "Send &hard copy by mail or fax"};
    for (const char *caption : captions) {
        auto *radio = new QRadioButton(caption, box);
        // The buttons are not yet in m_reportMethod; FormShow adds them with their ids, leaving
        // out the Internet method when there is no mail.
        boxLayout->addWidget(radio);
        if (!m_internetMethod)
            m_internetMethod = radio;
    }
    l->addWidget(box);
    m_inclSS = new QCheckBox("&Include screenshot", method);
    m_inclSS->setObjectName("InclSS");
    // Ticked once here and not touched by FormShow, so the user's choice carries over to the next
    // error shown in this box.
    m_inclSS->setChecked(true);
    l->addWidget(m_inclSS);
    auto *view = button("ViewReportButton", "View bug report", method);
    connect(view, &QPushButton::clicked, this, &TMadErrorDlg::ViewReportButtonClick);
    l->addWidget(view, 0, Qt::AlignLeft);
    l->addStretch();
    addPage(ReportMethodPage, method);
}

// Files to send with the report.
void TMadErrorDlg::addAttachPage()
{
    QWizardPage *attach = routedPage(AttachPage, "AttachPage");
    auto *l = new QVBoxLayout(attach);
    l->addWidget(wrappedLabel(
        "It is often useful for us to have a copy of the data file you were analysing when the error occurred. "
        "This can help us track down the problem. Please click the Attach Files button below to attach your "
        "data file to your error report. \r\n \r\nPlease note that all data will be treated with the strictest "
        "confidence. However, if you cannot share your data then you can skip this step by pressing Next.",
        attach));
    auto *buttons = new QHBoxLayout;
    auto *add = button("AttachButton", "&Attach files", attach);
    auto *remove = button("RemoveButton", "&Remove selected", attach);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    l->addLayout(buttons);
    auto *group = new QGroupBox("Attached files", attach);
    // The text of each entry is the file's path itself; EmailButtonClick reads the attachments
    // straight from these texts.
    m_attachedFiles = new QListWidget(group);
    m_attachedFiles->setObjectName("AttachedFiles");
    m_attachedFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(group))->addWidget(m_attachedFiles);
    l->addWidget(group, 1);
    connect(add, &QPushButton::clicked, this, &TMadErrorDlg::AttachButtonClick);
    connect(remove, &QPushButton::clicked, this, &TMadErrorDlg::RemoveButtonClick);
    addPage(AttachPage, attach);
}

// The sender's address and the Send button.
void TMadErrorDlg::addMailPage()
{
    QWizardPage *mail = routedPage(MailPage, "MailPage");
    auto *l = new QVBoxLayout(mail);
    l->addWidget(wrappedLabel("Please enter your e-mail address below, so we can reply to your report.", mail));
    l->addWidget(wrappedLabel(
        "Then press the \"Send\" button below to send the error report to Dravikon. ", mail));
    m_userEmail = new QLineEdit(mail);
    m_userEmail->setObjectName("UserEmail");
    l->addWidget(m_userEmail);
    auto *send = button("EmailButton", "&Send", mail);
    connect(send, &QPushButton::clicked, this, &TMadErrorDlg::EmailButtonClick);
    l->addWidget(send, 0, Qt::AlignLeft);
    // Shows the progress of a send; FormShow empties it for the next error.
    m_bytesSent = new QLabel(mail);
    m_bytesSent->setObjectName("BytesSent");
    l->addWidget(m_bytesSent);
    l->addStretch();
    addPage(MailPage, mail);
}

// The report on paper.
void TMadErrorDlg::addPrintPage()
{
    QWizardPage *print = routedPage(PrintPage, "PrintPage");
    auto *l = new QVBoxLayout(print);
    l->addWidget(wrappedLabel(
        "Press the button below to print the error report. It will be sent to your default printer.", print));
    l->addWidget(wrappedLabel("You may then send it to us through the mail or by fax. Contact details will be "
                              "printed at the end of the report.",
                              print));
    l->addWidget(wrappedLabel("It would also be very useful if you could send a floppy disk containing a copy "
                              "of the data file that was being analysed at the time.",
                              print));
    auto *printButton = button("PrintButton", "&Print", print);
    connect(printButton, &QPushButton::clicked, this, &TMadErrorDlg::PrintButtonClick);
    l->addWidget(printButton, 0, Qt::AlignLeft);
    l->addStretch();
    addPage(PrintPage, print);
}

// The report copied for the user's own e-mail program.
void TMadErrorDlg::addCopyPage()
{
    QWizardPage *copy = routedPage(CopyPage, "CopyPage");
    auto *l = new QVBoxLayout(copy);
    l->addWidget(wrappedLabel(
        "Press the \"Copy\" button below to copy the error report to the Windows clipboard. ", copy));
    // One arg() call fills both places marked %1, the link target and the visible text.
    auto *address = new QLabel(QString("<a href=\"mailto:%1\">%1</a>").arg(MakerSupportEmail), copy);
    address->setObjectName("EAddrLabel");
    // The label merely reports the click; the link is passed to the desktop, which starts the
    // user's mail program.
    connect(address, &QLabel::linkActivated, this, [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    l->addWidget(address);
    l->addWidget(wrappedLabel("Next, click the e-mail address above to start a new e-mail message in your usual "
                              "e-mail program. You can then paste the error report into the message with "
                              "Edit|Paste",
                              copy));
    l->addWidget(wrappedLabel("If clicking the address doesn't work, then simply start a new message in the "
                              "usual way.",
                              copy));
    l->addWidget(wrappedLabel("Finally, please also e-mail a copy of the data file that you were analysing when "
                              "the error occurred.",
                              copy));
    auto *copyButton = button("CopyButton", "&Copy", copy);
    connect(copyButton, &QPushButton::clicked, this, &TMadErrorDlg::CopyBtnClick);
    l->addWidget(copyButton, 0, Qt::AlignLeft);
    l->addStretch();
    addPage(CopyPage, copy);
}

void TMadErrorDlg::goToLastPage()
{
    // Steps page by page instead of jumping, so that Back retraces the pages, and follows the
    // method chosen at that moment. With the Internet method checked, the start page is left by
    // four steps: DescrPage, ReportMethodPage, AttachPage, MailPage.
    while (m_wizard->currentPage() && m_wizard->currentPage()->nextId() != -1)
        m_wizard->next();
}

void TMadErrorDlg::showHelp()
{
    switch (m_wizard->currentId()) {
    case DescrPage:
        ShowHelpContext(DescriptionHelp);
        break;
    case PrintPage:
        ShowHelpContext(PrintHelp);
        break;
    case AttachPage:
    case MailPage:
    case CopyPage:
        ShowHelpContext(SendHelp);
        break;
    // The start page and the choice of method share the general topic.
    default:
        ShowHelpContext(ReportButtonHelp);
        break;
    }
}

void TMadErrorDlg::showMemoMenu(const QPoint &at)
{
    // The menu lives on the stack, which works because exec does not return until it has closed.
    QMenu menu(m_memo);
    menu.addAction("Cu&t", m_memo, &QPlainTextEdit::cut);
    menu.addAction("&Copy", m_memo, &QPlainTextEdit::copy);
    menu.addAction("&Paste", m_memo, &QPlainTextEdit::paste);
    // textCursor() returns a copy, but the copy edits the same document, so removing its selection
    // changes the memo.
    menu.addAction("&Delete", m_memo, [this] { m_memo->textCursor().removeSelectedText(); });
    menu.addAction("P&rint", this, &TMadErrorDlg::PrintButtonClick);
    menu.exec(m_memo->mapToGlobal(at));
}

// --- showing ------------------------------------------------------------------

void TMadErrorDlg::PrepareError(const std::string &message, const std::string &details,
                                const std::vector<std::string> *extraLines, bool showReportButton,
                                const std::string &screenShotFile)
{
    m_message = message;
    m_details = details;
    // The lines are copied, so the caller's vector need not outlive this call; null gives none.
    m_extraLines = extraLines ? *extraLines : std::vector<std::string>{};
    m_screenShotFile = screenShotFile;
    m_detailBut->setVisible(showReportButton);
    m_errorLabel->setText(qs(message));
    setWindowTitle(m_creationCaption + qs(m_programName) + " " + qs(m_version));
    // The memo has to be emptied together with the reset of the part flags in FormShow. Cleared
    // flags over an old text would add the parts a second time, and an empty memo with set flags
    // would give a report without them.
    m_memo->clear();
    FormShow();
}

int TMadErrorDlg::ShowError(const std::string &message, const std::string &details,
                            const std::vector<std::string> *extraLines, bool showReportButton,
                            const std::string &screenShotFile)
{
    PrepareError(message, details, extraLines, showReportButton, screenShotFile);
    // Here rather than in FormShow, which the first showing runs twice.
    QApplication::beep();
    // Blocks until done lets the box close; a refused close keeps this call running.
    return exec();
}

// Puts the box into its starting state: folded, nothing reported yet, first method chosen. It can
// run more than once for a single showing, so each step must give the same result when repeated.
void TMadErrorDlg::FormShow()
{
    m_internetMethod->setVisible(m_hasMail);
    // The methods are numbered by their place in the list the user sees.
    int id = 0;
    // The buttons are taken out and added again so that the ids run from 0 without a gap. With
    // mail they are 0, 1 and 2; without it the Internet method stays out of the group and the
    // other two get 0 and 1.
    for (QRadioButton *radio : m_reportMethodBox->findChildren<QRadioButton *>()) {
        m_reportMethod->removeButton(radio);
        if (radio != m_internetMethod || m_hasMail)
            m_reportMethod->addButton(radio, id++);
    }
    // One method must be checked, because checkedId() is -1 otherwise and nextPageAfter would
    // compute a wrong page from it.
    if (QAbstractButton *first = m_reportMethod->button(0))
        first->setChecked(true);

    m_expanded = false;
    m_wizPanel->hide();
    m_detailBut->setText("&Report >>");
    // The next BuildReport therefore treats the memo as bare description, wraps it and appends the
    // parts.
    m_errorInfoAdded = m_settingsAdded = m_makerAddressAdded = false;
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_wizard->restart();
    m_sent = false;
    // The address comes from the settings, where done stored it at the last close; without a
    // settings file the field starts empty.
    m_userEmail->setText(m_settingsFile ? qs(m_settingsFile->ReadString("", "BugReportEmail", "")) : QString());
    ApplyThemeColor(this);
    m_bytesSent->clear();
}

void TMadErrorDlg::DetailButClick()
{
    // The position is taken at the first click only, before the box has been moved by unfolding;
    // later folds return to this top.
    if (!m_topRemembered) {
        m_firstTop = y();
        m_topRemembered = true;
    }
    // Despite its name this is the height before the toggle; only the unfolding branch uses it.
    const int collapsedHeight = height();
    m_expanded = !m_expanded;
    m_wizPanel->setVisible(m_expanded);
    adjustSize();
    if (m_expanded) {
        m_detailBut->setText("<< No &report");
        // Moves up by half the growth, so the box spreads around its old middle. At top 400,
        // growing from 150 to 550 pixels, it goes to 400 - 400 / 2 = 200; a negative result
        // becomes 0 to keep the title bar on the screen.
        move(x(), std::max(0, y() - (height() - collapsedHeight) / 2));
    } else {
        m_detailBut->setText("&Report >>");
        move(x(), std::max(0, m_firstTop));
    }
}

void TMadErrorDlg::done(int result)
{
    // Closing while the mail goes out stops the transfer first; the box
    // stays until the send has returned.
    if (m_sending) {
        m_cancelSend = true;
        return;
    }
    // The question comes up only with the wizard unfolded; closing the folded box asks nothing.
    // Any answer but Yes leaves the box open with its contents.
    if (m_expanded && !m_sent &&
        TaskMessageDlg("Error report has not been e-mailed, printed or copied; quit anyway?", mtWarning, mbYesNo) !=
            mrYes)
        return;
    // Saved whatever the result, so an address typed before cancelling is offered again next time.
    if (m_settingsFile)
        m_settingsFile->WriteString("", "BugReportEmail", m_userEmail->text().toStdString());
    TBaseDialog::done(result);
}

// --- the report -----------------------------------------------------------------

std::vector<std::string> TMadErrorDlg::ReportLines() const
{
    std::vector<std::string> lines;
    // split yields at least one element, so an empty memo gives one empty line and not an empty
    // list.
    for (const QString &line : m_memo->toPlainText().split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void TMadErrorDlg::setMemoLines(const std::vector<std::string> &lines)
{
    QStringList text;
    for (const std::string &line : lines)
        text << qs(line);
    // One call replaces the whole text. Since ReportLines splits at line feeds, a line that itself
    // holds one comes back as several.
    m_memo->setPlainText(text.join('\n'));
    m_memo->moveCursor(QTextCursor::Start);
}

// Completes the report inside the memo and may be called any number of times. After the first call
// the parts belong to the memo's text, so what the user edits or deletes there stays that way in
// later copies.
void TMadErrorDlg::BuildReport()
{
    // The user's description is wrapped once, before the first part joins
    // it; wrapping again would split the long lines of those parts (the
    // stack, the settings) and make the next copy differ from the first.
    std::vector<std::string> lines;
    // One set flag is enough to show that the text was wrapped before. If the user copies and then
    // prints, for example, the second call finds the parts in place and writes the same lines
    // back.
    if (m_errorInfoAdded || m_settingsAdded || m_makerAddressAdded)
        lines = ReportLines();
    else
        for (const std::string &line : ReportLines())
            AddWrapped(lines, line, 80);
    auto append = [&lines](const std::vector<std::string> &part) { lines.insert(lines.end(), part.begin(), part.end()); };
    if (!m_errorInfoAdded) {
        append(ErrorInfoLines({m_message, m_programName, m_version, m_extraLines, openWindowCaptions(), m_details}));
        m_errorInfoAdded = true;
    }
    // Without a settings file the part is skipped and its flag stays false.
    if (m_settingsFile && !m_settingsAdded) {
        append(SettingsLines(*m_settingsFile));
        m_settingsAdded = true;
    }
    if (!m_makerAddressAdded) {
        append(MakerAddressLines());
        m_makerAddressAdded = true;
    }
    setMemoLines(lines);
}

void TMadErrorDlg::PrintButtonClick()
{
    BuildReport();
    QPrinter qprinter;
    if (!ChoosePrinter(qprinter))
        return;
    // The device refers to the printer and the line printer to the device, so they are declared in
    // this order and destroyed in the reverse one.
    TQtPrinterDevice device(qprinter);
    TLinePrinter printer(&device);
    TFont font;
    font.name = m_memo->font().family().toStdString();
    font.size = std::max(1, m_memo->font().pointSize());
    printer.SetFont(font);
    // The heading exists only on paper and is not written to the memo; each report line is
    // indented by three blanks to line up with it.
    printer.Lines = {"", "", "   Dravikon Error Report", "   --------------------------------------"};
    for (const std::string &line : ReportLines())
        printer.Lines.push_back("   " + line);
    try {
        printer.BeginDoc();
        // Once BeginDoc has succeeded the document must be ended even if printing fails. The inner
        // handler does that and rethrows; a failure of BeginDoc itself skips EndDoc. Exceptions
        // other than ELinePrinter leave this method.
        try {
            printer.PrintLines(false);
        } catch (...) {
            printer.EndDoc();
            throw;
        }
        printer.EndDoc();
    } catch (const ELinePrinter &) {
        TaskMessageDlg("Error Printing text.", mtError, mbOK);
        return;
    }
    // Reached only after the document has ended without an error, so a failed or refused print
    // still counts as unreported.
    m_sent = true;
}

void TMadErrorDlg::CopyBtnClick()
{
    BuildReport();
    QApplication::clipboard()->setText(m_memo->toPlainText());
    m_sent = true;
}

void TMadErrorDlg::ViewReportButtonClick()
{
    // The parts join the memo here too, so going back to the description page then shows the whole
    // report. Viewing does not count as reporting, and m_sent is left alone.
    BuildReport();
    TViewErrRpt view(m_memo->toPlainText(), this);
    view.exec();
}

// --- sending ----------------------------------------------------------------------

std::string TMadErrorDlg::mailSettingsFile() const
{
    // A folder set on the box takes precedence over the program's own folder.
    const QString folder = m_mailSettingsFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_mailSettingsFolder;
    return (std::filesystem::path(folder.toStdString()) / "INetname.ini").string();
}

void TMadErrorDlg::reportMailFailure(const TMailResult &result)
{
    switch (result.Outcome) {
    case TMailOutcome::ConnectFailed:
        TaskMessageDlg("There has been a problem trying to send the information over the Internet. Please make "
                       "sure you are connected to the Internet and try again. \r\n\r\nIf the error continues you "
                       "can press the Back button to go back and choose another method of sending the "
                       "information.\r\n\r\n(Error: " +
                           result.ErrorText + ")",
                       mtError, mbOK);
        break;
    case TMailOutcome::SendFailed:
        // rfind with start 0 tests for a prefix. 550 is the SMTP reply for an unavailable mailbox,
        // so "550 unknown user" is explained as an outdated address, while "451 try later" gets
        // the general text.
        if (result.ErrorText.rfind("550", 0) == 0) {
            // Taken from the path the sender itself reads, so the message names the folder where a
            // new file takes effect. The file is opened again at each Send, so no restart is
            // needed.
            const std::string folder = std::filesystem::path(mailSettingsFile()).parent_path().string();
            TaskMessageDlg(Format("The error report could not be delivered: the address this program sends its "
                                  "reports to is out of date.\r\n\r\nPlease download a current \"INetname.ini\" "
                                  "from %s and save it in the program folder (%s), then press the Send button "
                                  "again.",
                                  std::string(MakerMailSettingsUrl), folder),
                           mtError, mbOK);
        } else {
            TaskMessageDlg(Format("An error has occurred while trying to send the e-mail: %s\r\n\r\nPlease try "
                                  "pressing the Send button again.",
                                  result.ErrorText),
                           mtError, mbOK);
        }
        break;
    // A cancelled send was the user's own wish and needs no message.
    case TMailOutcome::Cancelled:
    case TMailOutcome::Sent:
        break;
    }
}

void TMadErrorDlg::EmailButtonClick()
{
    // The events pumped during a send can deliver another click on Send; the flag turns it away.
    if (!m_hasMail || m_sending)
        return;
    const std::string from = m_userEmail->text().trimmed().toStdString();
    // A line break would end the mail command and start another one.
    const bool control = std::any_of(from.begin(), from.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    // This is a plausibility check, not a full address check: some text with an '@' and no control
    // characters. The caret goes back to the field for correction.
    if (from.empty() || from.find('@') == std::string::npos || control) {
        TaskMessageDlg("Please enter a valid email address.", mtWarning, mbOK);
        m_userEmail->setFocus();
        return;
    }

    // From here until the transfer returns, closing the box cancels the send.
    const TScopedFlag sending(m_sending);
    // Clears a cancel left from an earlier attempt. This must come before events are processed
    // below, or a new cancel would be lost.
    m_cancelSend = false;

    // Read afresh for each send; the built-in host and address serve as defaults for missing
    // entries.
    const TPlxIniFile ini(mailSettingsFile(), 0);
    const std::string configuredHost = ini.ReadString("INetname", "Host", MakerMailHost);
    const std::string recipient = ini.ReadString("INetname", "AutoAddress", MakerSupportEmail);
    m_bytesSent->setText("Sending message: 0 bytes");
    // Lets the label appear before the work starts. The user can already close the box here, which
    // is why m_cancelSend is tested again before the transfer.
    QCoreApplication::processEvents();
    BuildReport();

    TMailMessage message{from, recipient, m_programName + " Error Report", ReportLines(), {}};
    for (int i = 0; i < m_attachedFiles->count(); ++i)
        message.Attachments.push_back(m_attachedFiles->item(i)->text().toStdString());
    // The screenshot goes along only if it is wanted, was taken and is still on disk.
    if (m_inclSS->isChecked() && !m_screenShotFile.empty() && std::filesystem::exists(m_screenShotFile))
        message.Attachments.push_back(m_screenShotFile);

    TSmtpMailer mailer;
    // The domain is what follows the first '@'. Without one, find returns npos, adding 1 wraps to
    // 0 and the whole text is taken.
    const std::string domain = recipient.substr(recipient.find('@') + 1);
    const std::string exchanger = MailExchangerLookup ? MailExchangerLookup(domain) : std::string();
    // The mail exchanger found for the recipient's domain is preferred; the configured host is
    // used when there is no lookup function or it returns nothing.
    mailer.Host = exchanger.empty() ? configuredHost : exchanger;
    // Handling events here is what keeps the box alive during the transfer. A click on Close
    // reaches done, which sets m_cancelSend, and the false returned afterwards tells the mailer to
    // stop.
    mailer.OnWork = [this](uint64_t bytes) {
        m_bytesSent->setText(QString("Sending message: %1 bytes").arg(bytes));
        QCoreApplication::processEvents();
        return !m_cancelSend;
    };

    // Starting as Cancelled lets a send that was called off before it began take the same path as
    // one stopped midway.
    TMailResult result{TMailOutcome::Cancelled, {}};
    if (!m_cancelSend) {
        // The inner block ends the busy state before any message box appears.
        THourGlass busy;
        result = mailer.Send(message);
    }
    if (result.Outcome != TMailOutcome::Sent) {
        // A cancel removes the progress text, while a failure leaves the last byte count on view.
        // In both cases m_sent is not set here, so closing may still ask.
        if (result.Outcome == TMailOutcome::Cancelled)
            m_bytesSent->clear();
        reportMailFailure(result);
        return;
    }
    m_bytesSent->setText(m_bytesSent->text() + " - Done");
    TaskMessageDlg("Report sent successfully. Thank you.", mtInformation, mbOK);
    // Set after the transfer succeeded, which frees done from asking about an unsent report.
    m_sent = true;
}

void TMadErrorDlg::AttachButtonClick()
{
    // The program's own open dialog, so the recent folders are offered and
    // kept; a plain "*" because "*.*" would hide files without an extension here.
    TOpenPlxFileDialog dialog(this);
    dialog.setObjectName("AttachFilesDialog");
    dialog.setWindowTitle("Attach Files");
    // The settings file's name tells the dialog where to keep its recent folders; without settings
    // the root is empty.
    dialog.RegistryRoot = m_settingsFile ? m_settingsFile->GetFileName() : std::string();
    dialog.TextFileMode = true;
    // Allows several existing files to be picked at once.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.HideReadOnlyChoice();
    dialog.SetFilter("All Files|*");
    if (!m_attachFileName.empty())
        dialog.SetFileName(m_attachFileName);
    // A cancelled dialog leaves the list as it was.
    if (dialog.Execute())
        AttachFiles(dialog.selectedFiles());
}

void TMadErrorDlg::AttachFiles(const QStringList &files)
{
    // New files go after the present ones, and a file picked twice is listed twice.
    for (const QString &file : files)
        m_attachedFiles->addItem(file);
}

void TMadErrorDlg::RemoveButtonClick()
{
    // Deleting an item also takes it out of its list widget. selectedItems() returns a separate
    // list, so the deletions do not disturb the loop; the files themselves are not touched.
    qDeleteAll(m_attachedFiles->selectedItems());
}

// --- the report viewer and the program's error box ------------------------------------

TViewErrRpt::TViewErrRpt(const QString &report, QWidget *parent) : QDialog(parent)
{
    setObjectName("ViewErrRpt");
    setWindowTitle("View Error Report");
    auto *memo = new QPlainTextEdit(report, this);
    memo->setObjectName("ErrMemo");
    // The viewer shows a copy of the text, read-only and without wrapping, so long lines such as
    // those of a stack appear whole and nothing done here changes the report.
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto *close = button("Button1", "Close", panel);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->addStretch();
    panelLayout->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo, 1);
    layout->addWidget(panel);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 480);
    ApplyThemeColor(this);
}

void CreateMadErrorDlg(const std::string &programName, const std::string &version)
{
    // Deleting null is allowed, so the first call works too. The old box's destructor clears the
    // pointer before the new box is assigned.
    delete MadErrorDlg;
    MadErrorDlg = new TMadErrorDlg(programName, version);
    // The name and version are captured by value because the viewer outlives this call. The box is
    // looked up through the global at each error, so the viewer still works after the box has been
    // deleted.
    SetBugRecordViewer([programName, version](const TBugRec &record, const std::vector<std::string> *extraLines) {
        if (MadErrorDlg && !MadErrorDlg->isVisible()) {
            MadErrorDlg->ShowError(record.Msg, record.Details, extraLines, true, record.ScreenShotFile);
            return;
        }
        // An error while the box is open gets a box of its own.
        TMadErrorDlg second(programName, version);
        // The extra box lives on the stack until it is closed, and its destructor leaves the
        // shared pointer as it is.
        second.ShowError(record.Msg, record.Details, extraLines, true, record.ScreenShotFile);
    });
}

void RemoveProgramFileKey(const std::string &programFile, const std::string &settingsKey)
{
    // Only a key of its own under the maker's key: a base name that is empty
    // or holds a key separator would name the maker's key itself or another
    // program's, and the settings key must survive in every case.
    const std::string name = std::filesystem::path(programFile).stem().string();
    if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
            return c == '\\' || static_cast<unsigned char>(c) < 0x20;
        }))
        return;
    const std::string key = "Software\\Dravikon\\" + name;
    // Besides an equal key, a parent of the settings key is spared, since deleting it would take
    // the settings along. With settings at "...\\App\\Main", the name "App" matches up to a
    // separator and returns. "Ap" is followed by "p", so it counts as a different key.
    if (sameText(key, settingsKey) ||
        (settingsKey.size() > key.size() && settingsKey[key.size()] == '\\' &&
         sameText(key, settingsKey.substr(0, key.size()))))
        return;
    // The store is opened only once the name has passed the checks, and a key that does not exist
    // is left alone.
    const auto store = TRegistryStore::Open(TRegistryStore::DefaultFile());
    if (store->KeyExists(key))
        store->DeleteKey(key);
}

} // namespace zav
