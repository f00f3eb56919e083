#pragma once

#include "graphs/GraphOptions.h"

#include <QPointer>

#include <string>

namespace zav {

class TGraphicsWin;
class TZavBasicStats;
class TZavFloat;
class TZavFrame;

// Where the graph commands draw: a group of pages in the graphics window.
class TGraphOutput {
public:
    virtual ~TGraphOutput() = default;
    // Adds the group the command's pages go into (the name and the time),
    // creating the window when there is none.
    virtual void AddGroup(const std::string &name) = 0;
    // False once the group's window is gone or waiting to close.
    virtual bool CanDraw() const = 0;
    virtual void BuildHistogram(const TZavBasicStats &sample, const THistOptions &options) = 0;
    virtual void BuildTwoVarHistogram(const TZavBasicStats &sample, TZavFloat &secondVar,
                                      const THistOptions &options) = 0;
    virtual void BuildCircLinPlot(const TZavBasicStats &sample, TZavFloat &secondVar,
                                  const THistOptions &options) = 0;
    virtual void BuildDistributionPlot(const TZavBasicStats &sample, const TDistOptions &options) = 0;
    virtual void BuildQQPlot(const TZavBasicStats &first, const TZavBasicStats &second,
                             const TScatterOptions &options) = 0;
    virtual void BuildScatterplot(TZavFloat &xVar, TZavFloat &yVar, const TScatterOptions &options,
                                  const std::string &groupName) = 0;
};

// The program's output: the one graphics window, created when there is
// none. The window is held by a guarded pointer, so that one closed, or
// waiting to close, while the samples were being built gets no more pages.
class TGraphicsWinOutput : public TGraphOutput {
public:
    void AddGroup(const std::string &name) override;
    bool CanDraw() const override;
    void BuildHistogram(const TZavBasicStats &sample, const THistOptions &options) override;
    void BuildTwoVarHistogram(const TZavBasicStats &sample, TZavFloat &secondVar,
                              const THistOptions &options) override;
    void BuildCircLinPlot(const TZavBasicStats &sample, TZavFloat &secondVar, const THistOptions &options) override;
    void BuildDistributionPlot(const TZavBasicStats &sample, const TDistOptions &options) override;
    void BuildQQPlot(const TZavBasicStats &first, const TZavBasicStats &second,
                     const TScatterOptions &options) override;
    void BuildScatterplot(TZavFloat &xVar, TZavFloat &yVar, const TScatterOptions &options,
                          const std::string &groupName) override;

private:
    TGraphicsWin &Window() const;
    QPointer<TGraphicsWin> m_window;
};

// The group a command's pages go into, named after the kind of graph the
// dialog chose; empty when the choice names none.
std::string HistogramGroupName(const THistOptions &options);
std::string TwoVarHistogramGroupName(const THistOptions &options);
std::string CircLinGroupName(const THistOptions &options);
std::string DistributionGroupName(const TDistOptions &options);
std::string TwoSampleGroupName(const TScatterOptions &options);

// Graphs > Histograms: a rose, circular, arrow or linear histogram per
// variable and subgroup, or one stacked chart per variable.
void GraphHistogramsExecute(TGraphOutput &output);
// Graphs > Two-var Histograms: each sample stacked by segments of a second
// variable.
void GraphHisto2Execute(TGraphOutput &output);
// Graphs > Circular-linear: each angle drawn with the value of a linear
// second variable.
void Graph2VectExecute(TGraphOutput &output);
// Graphs > Raw Data: one symbol per case around the circle.
void GraphRawExecute(TGraphOutput &output);
// Graphs > Distribution: quantiles against the uniform or von Mises
// distribution.
void GraphDistributionExecute(TGraphOutput &output);
// Graphs > Two Sample: a Q-Q plot per pair of samples, or a scatterplot
// per pair of variables.
void Graph2SampExecute(TGraphOutput &output);

// Gives the main window's six graph actions their commands, drawing into
// the graphics window.
void WireGraphActions(TZavFrame &frame);

// Lets the graphics window reach what the program holds above it: the main
// window's page commands, the desktop, and the results window for
// frequency tables.
void InstallGraphicsWinHost();

} // namespace zav
