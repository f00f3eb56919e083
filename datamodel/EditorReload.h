#pragma once

#include <functional>

namespace zav {

// Tells the open document windows that the data set changed under the
// data editor, which then reloads its grid. Windows listen while they are
// open; the notice is delivered at once, in the order the listeners came.
using TEditorReloadHandler = std::function<void()>;

// Listens for as long as the object lives.
class TEditorReloadListener {
public:
    explicit TEditorReloadListener(TEditorReloadHandler handler);
    ~TEditorReloadListener();
    TEditorReloadListener(const TEditorReloadListener &) = delete;
    TEditorReloadListener &operator=(const TEditorReloadListener &) = delete;

private:
    int m_id;
};

struct TPreparedRemovals;

// A preparation for analysis hands what it removed with its notice (none
// for any other notice); ReloadRemovals gives it while the handlers run.
void NotifyEditorReload(const TPreparedRemovals *removals = nullptr);
const TPreparedRemovals *ReloadRemovals();

} // namespace zav
