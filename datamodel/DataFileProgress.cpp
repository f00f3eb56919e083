#include "datamodel/DataFileProgress.h"

#include "foundation/StatusCtrls.h"

namespace zav {

TFileProgress::TFileProgress(const std::string &status)
{
    if (!StatusCtrls)
        return;
    StatusCtrls->SetBusy(true);
    StatusCtrls->PushStatus(status);
}

TFileProgress::~TFileProgress()
{
    if (!StatusCtrls)
        return;
    // Popping the text is an abort point; an abort asked for now has
    // nothing left to stop.
    try {
        StatusCtrls->PopStatus();
        StatusCtrls->ResetProgress();
    } catch (...) {
    }
    StatusCtrls->SetBusy(false);
}

void TFileProgress::SetTotal(int64_t total)
{
    if (StatusCtrls)
        StatusCtrls->SetMaxProgress(total);
}

void TFileProgress::Reset()
{
    if (StatusCtrls)
        StatusCtrls->ResetProgress();
}

void TFileProgress::Step()
{
    if (StatusCtrls)
        StatusCtrls->StepProgress(1000);
}

} // namespace zav
