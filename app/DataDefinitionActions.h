#pragma once

namespace zav {

class TZavFrame;

// Gives the main window's frequency, find and replace actions their
// handlers on the open data editor, puts the frequency editor behind the
// editor's popup item and makes the grouped-data dialog the question that
// the preparation for analysis asks.
void WireDataDefinitionActions(TZavFrame &frame);

} // namespace zav
