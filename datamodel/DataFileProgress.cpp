/*
 * Passes a file operation's total and reset on to StatusCtrls when there is one.
 */
#include "datamodel/DataFileProgress.h"

namespace zav {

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

} // namespace zav
