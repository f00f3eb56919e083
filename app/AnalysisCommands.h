#pragma once

#include "app/AnalysisDialogs.h"
#include "datamodel/ZavConsts.h"

#include <QPointer>

namespace zav {

class TPairTestList;
class TStatsList;
class TZavFrame;

// Where the analysis commands write: a page of the results window.
class TAnalysisOutput {
public:
    virtual ~TAnalysisOutput() = default;
    // Adds a page of the kind, creating the window when there is none.
    virtual void AddPage(TResultKind kind) = 0;
    // False once the page's window is gone or closing.
    virtual bool CanWrite() const = 0;
    virtual void WriteBasicStats(const TStatChoices &choices, const TStatsList &samples) = 0;
    virtual void WriteTestResults(const TPairTestList &tests) = 0;
};

// The program's output: a new page of the one results window, which is
// created when there is none. The window is held by a guarded pointer, so
// that one closed, or waiting to close, while the samples were being
// built gets nothing written.
class TResultsWinOutput : public TAnalysisOutput {
public:
    void AddPage(TResultKind kind) override;
    bool CanWrite() const override;
    void WriteBasicStats(const TStatChoices &choices, const TStatsList &samples) override;
    void WriteTestResults(const TPairTestList &tests) override;

private:
    QPointer<TResultsWin> m_window;
};

// Analyses > Stats: descriptive statistics and one-sample tests, one
// column per variable (or per subgroup of it).
void AnalysesStatsExecute(TAnalysisOutput &output);
// Analyses > Multisample Tests: one test over all samples, or one per pair.
void AnalysesPairtestsExecute(TAnalysisOutput &output);
// Analyses > Correlations: circular-circular or circular-linear, per pair.
void AnalyCorrExecute(TAnalysisOutput &output);

// Gives the main window's Stats, Multisample Tests and Correlations actions
// their commands (writing into the results window), and lends the
// selection dialogs its Data > Filter action.
void WireAnalysisActions(TZavFrame &frame);

} // namespace zav
