#pragma once

// Looks into a chart's recorded picture: the calls of one kind, the texts
// drawn, the lines from a point. Text is measured by the recording canvas's
// own rule (characters 0.6 of the pixel height wide), so positions are
// exact integers.

#include "PlxChart/PlxBaseChart.h"

#include <algorithm>
#include <string>
#include <vector>

namespace charttest {

using zav::TCanvasOp;
using zav::TCanvasOpKind;

inline std::vector<TCanvasOp> opsOf(const zav::TPlxBaseChart &chart, TCanvasOpKind kind)
{
    std::vector<TCanvasOp> result;
    for (const TCanvasOp &op : chart.Metafile().Ops())
        if (op.kind == kind)
            result.push_back(op);
    return result;
}

inline const TCanvasOp *findText(const zav::TPlxBaseChart &chart, const std::string &text)
{
    const auto &ops = chart.Metafile().Ops();
    const auto it = std::find_if(ops.begin(), ops.end(), [&](const TCanvasOp &op) {
        return (op.kind == TCanvasOpKind::TextOut || op.kind == TCanvasOpKind::TextRect) && op.text == text;
    });
    return it == ops.end() ? nullptr : &*it;
}

inline std::vector<TCanvasOp> linesFrom(const zav::TPlxBaseChart &chart, zav::TPoint from)
{
    std::vector<TCanvasOp> result;
    for (const TCanvasOp &op : opsOf(chart, TCanvasOpKind::Line))
        if (op.points[0] == from)
            result.push_back(op);
    return result;
}

// Draws the chart at 400 x 300 without a device: the window's recording.
inline void drawAt400x300(zav::TPlxBaseChart &chart)
{
    chart.SetSize(400, 300);
    if (chart.Valid)
        chart.Redraw();
    else
        chart.SetValid(true);
}

} // namespace charttest
