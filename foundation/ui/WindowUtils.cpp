/*
 * Reads clipboard text, whole or as a tab-separated table, and switches redrawing off and on for a
 * window, the document area or an undo run.
 */
#include "foundation/ui/WindowUtils.h"

#include "base/Exceptions.h"
#include "foundation/UndoStack.h"
#include "foundation/ui/MainForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

namespace zav {

bool GetClipboardText(std::string &text)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return false;
    text = data->text().toStdString();
    return true;
}

void GetClipboardRowsCols(int &rows, int &cols, std::vector<std::string> *list)
{
    std::string text;
    if (!GetClipboardText(text))
        return;
    if (!list)
        throw Exception("GetClipboardRowsCols received a nil stringlist");
    // Lines end with CR LF, LF or CR; a final line end adds no empty line.
    list->clear();
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            list->push_back(line);
            line.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Takes a last line that has no line end.
    if (!line.empty())
        list->push_back(line);
    rows = static_cast<int>(list->size());
    const std::string first = list->empty() ? std::string() : list->front();
    // "a, tab, b, tab, c" has 2 tabs and gives 3 columns; empty text gives 0 rows but 1 column.
    cols = 1 + static_cast<int>(std::count(first.begin(), first.end(), '\t'));
}

void RedrawOff(QWidget *window)
{
    if (window)
        window->setUpdatesEnabled(false);
}

void RedrawOn(QWidget *window, bool updateNow)
{
    if (!window)
        return;
    // Updates are a plain on/off state, not a count: one call here undoes several RedrawOff calls.
    window->setUpdatesEnabled(true);
    if (updateNow)
        window->repaint();
    else
        window->update();
}

void MDIClientRedrawOff()
{
    // The area may be null; RedrawOff and RedrawOn then do nothing.
    RedrawOff(MainMdiArea());
}

void MDIClientRedrawOn()
{
    RedrawOn(MainMdiArea(), true);
}

void InstallDocumentAreaRedrawSwitch()
{
    // The lambda captures nothing: the area is looked up at each switch, so it need not exist yet
    // when this is installed.
    SetUndoRedrawSwitch([](bool enabled) {
        if (enabled)
            MDIClientRedrawOn();
        else
            MDIClientRedrawOff();
    });
}

} // namespace zav
