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

} // namespace

TEditorReloadListener::TEditorReloadListener(TEditorReloadHandler handler) : m_id(Listeners().nextId++)
{
    Listeners().handlers.emplace(m_id, std::move(handler));
}

TEditorReloadListener::~TEditorReloadListener()
{
    Listeners().handlers.erase(m_id);
}

void NotifyEditorReload()
{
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
