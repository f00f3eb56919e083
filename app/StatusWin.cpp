/*
 * Shows the state of CurrentData in a document window and passes on questions about its modified
 * state and closing. The labels hold text built at one moment, so RefreshInfo has to run again
 * after the data, its name or its filter changes; FormShow calls it on showing. The modified state
 * is not stored here but read from and written to CurrentData, which may be null throughout. A
 * user's close is turned into a close of the whole desktop, while CloseQuery decides whether this
 * window agrees to go.
 */
#include "app/StatusWin.h"

#include "app/Desktop.h"
#include "app/ZavFrame.h"
#include "base/StrFormat.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/MadErrorDlg.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PendingClose.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QStyle>
#include <QVBoxLayout>

namespace zav {

namespace {

constexpr int ClientWidth = 396;
constexpr int GroupHeight = 134;

// Builds the summary in parts, each optional one starting with its own separator: "3 variables and
// 40 cases", then perhaps the subgrouping, the vector pairs and the filter on lines of their own.
// The title comes last, after a blank line.
std::string infoText(TZav2Dat &data)
{
    std::string info = Format("%d variables and %d cases", data.GetVariableCount(), data.GetCaseCount());
    if (data.Grouping)
        info += Format(", subgrouped by variable \"%s\"", data.Grouping->Name);
    if (data.HasVectorPairs()) {
        std::string pairs;
        // Variables are numbered from 1, so the count itself is a valid index.
        for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
            // The cast gives null for a variable of another type, which is then skipped just like
            // one without a partner.
            const auto *variable = dynamic_cast<const TZavFloat *>(data.GetVariable(i));
            const TZavFloat *partner = variable ? variable->GetPairedVar() : nullptr;
            if (!partner)
                continue;
            if (!pairs.empty())
                pairs += ", ";
            pairs += variable->Name + " & " + partner->Name;
        }
        info += "\r\nVector pairs: " + pairs;
    }
    if (data.FilterActive) {
        // An active filter whose variable cannot be found adds no line.
        if (const TZavVariable *filter = data.GetVariable(data.FilterVar))
            info += "\r\nFiltering: " +
                    Format("%s %s '%s'", filter->Name, FilterRelationNames.at(filter->FilterRelation),
                           filter->GetFilterText());
    }
    return info + "\r\n\r\n" + data.Title;
}

QString labelText(const std::string &text)
{
    // The line breaks of the text are CR LF; the label wants plain LF.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

TStatusWin::TStatusWin() : TPlxForm("TStatusWin")
{
    OccupySlot(awStatusWin, StatusWin);
    setWindowTitle(QStringLiteral("Currently open file"));
    setToolTip(QStringLiteral("Open file status"));
    auto *client = new QWidget;
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(QStringLiteral("Data file"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->setContentsMargins(8, 6, 8, 6);
    DataFilename = new QLabel;
    DataFilename->setObjectName(QStringLiteral("DataFilename"));
    // File names and titles are free text; without this, Qt could take one containing tags for
    // rich text and format it.
    DataFilename->setTextFormat(Qt::PlainText);
    FileInfo = new QLabel;
    FileInfo->setObjectName(QStringLiteral("FileInfo"));
    FileInfo->setTextFormat(Qt::PlainText);
    FileInfo->setWordWrap(true);
    FileInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    groupLayout->addWidget(DataFilename);
    groupLayout->addWidget(FileInfo, 1);
    clientLayout->addWidget(GroupBox1);
    // Half of the preferred client size, 198 by 67, is the least the user can shrink the contents
    // to.
    client->setMinimumSize(ClientWidth / 2, GroupHeight / 2);
    setWidget(client);
    if (QWidget *frame = MainForm())
        setWindowIcon(frame->windowIcon());
    // The width given here is that of the whole window, so the frame counts on both sides: a frame
    // of 4 pixels makes 396 + 8 = 404.
    resize(ClientWidth + 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this),
           PreferredHeight());
    move(0, 0);
}

TStatusWin *TStatusWin::Create()
{
    auto *window = new TStatusWin;
    if (QMdiArea *area = MainMdiArea())
        area->addSubWindow(window);
    window->show();
    return window;
}

TStatusWin::~TStatusWin() = default;

// Adds the title bar, one frame width and 3 pixels, as the current style measures them. A title
// bar of 24 and a frame of 4 give 31, and PreferredHeight then comes to 31 + 134 = 165.
int TStatusWin::CaptionHeight() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
           style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this) + 3;
}

int TStatusWin::PreferredHeight() const
{
    return CaptionHeight() + GroupHeight;
}

void TStatusWin::FormShow()
{
    TPlxForm::FormShow();
    RefreshInfo();
}

void TStatusWin::LoadWindowSettings()
{
    TPlxForm::LoadWindowSettings();
}

void TStatusWin::RefreshInfo()
{
    if (!CurrentData) {
        DataFilename->setText(QStringLiteral("None"));
        FileInfo->clear();
        if (MadErrorDlg)
            MadErrorDlg->SetAttachFileName("");
    } else {
        // "Unnamed" and the read-only mark are for display only; the error dialog below gets the
        // plain FileName, which is empty for unnamed data.
        std::string name = CurrentData->FileName.empty() ? "Unnamed" : CurrentData->FileName;
        if (CurrentData->ReadOnly)
            name += " (read only)";
        DataFilename->setText(QString::fromStdString(name));
        FileInfo->setText(labelText(infoText(*CurrentData)));
        if (MadErrorDlg)
            MadErrorDlg->SetAttachFileName(CurrentData->FileName);
    }
    // Runs with and without data, so that marks left from a closed file are brought up to date
    // too.
    ShowModifiedState();
    if (Desktop)
        Desktop->UpdateCaption();
}

bool TStatusWin::GetModified() const
{
    return CurrentData && CurrentData->IsModified();
}

void TStatusWin::SetModified(bool value)
{
    // Without data the value is dropped, and GetModified goes on returning false.
    if (CurrentData)
        CurrentData->SetModified(value);
    ShowModifiedState();
}

// A refusal returns before the abort flag is touched, so the calculation goes on. Consent only
// sets the flag and does not wait for the calculation to end.
bool TStatusWin::ConfirmCloseWhileBusy()
{
    if (!ConfirmCloseDuringCalculations())
        return false;
    // No second question: the abort is requested at once.
    if (StatusCtrls)
        StatusCtrls->AbortRequested = true;
    return true;
}

bool TStatusWin::CloseRequested()
{
    // The user's close of this window closes the whole desktop, as its own
    // command once the close event is over.
    QMetaObject::invokeMethod(
        this,
        [] {
            // Desktop is tested when the command runs, not when it is queued, because it may be
            // gone by then. The queued call is bound to this window and is dropped if the window
            // is destroyed first.
            TZavFrame::RunCommand([] {
                if (Desktop)
                    Desktop->CloseAll();
            });
        },
        Qt::QueuedConnection);
    // Refuses the close event itself; the window goes only as part of the desktop's closing.
    return false;
}

// While an operation is busy, its question replaces the one about saving. Otherwise a result of 0
// from QuerySave keeps the window open, and having no data is no obstacle.
bool TStatusWin::CloseQuery()
{
    if (StatusCtrls && StatusCtrls->Busy())
        return ConfirmCloseDuringCalculations();
    return !CurrentData || CurrentData->QuerySave() != 0;
}

} // namespace zav
