#include "datamodel/EditorReload.h"

#include <map>
#include <utility>

namespace zav {

namespace {

struct TListeners {
    std::map<int, TEditorReloadHandler> handlers;
    int nextId = 1;
};

TListeners &Listeners()
{
    static TListeners listeners;
    return listeners;
}

const TPreparedRemovals *&CurrentRemovals()
{
    static const TPreparedRemovals *removals = nullptr;
    return removals;
}

} // namespace

TEditorReloadListener::TEditorReloadListener(TEditorReloadHandler handler) : m_id(Listeners().nextId++)
{
    Listeners().handlers.emplace(m_id, std::move(handler));
}

TEditorReloadListener::~TEditorReloadListener()
{
    Listeners().handlers.erase(m_id);
}

const TPreparedRemovals *ReloadRemovals()
{
    return CurrentRemovals();
}

void NotifyEditorReload(const TPreparedRemovals *removals)
{
    // Put back also when a handler raises, and around a notice given
    // while another one runs.
    struct TRemovalsInForce {
        const TPreparedRemovals *outer;
        ~TRemovalsInForce() { CurrentRemovals() = outer; }
    } inForce{std::exchange(CurrentRemovals(), removals)};
    // A handler may open or close a window, so each is looked up afresh.
    for (int id = 0;;) {
        auto it = Listeners().handlers.upper_bound(id);
        if (it == Listeners().handlers.end())
            return;
        id = it->first;
        const TEditorReloadHandler handler = it->second;
        handler();
    }
}

} // namespace zav
