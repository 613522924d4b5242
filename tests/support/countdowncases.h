#pragma once

// The countdown's tables of cases, shared by the tests of the renderings
// themselves and of the panel that shows them. Each adds its columns and
// rows to the running _data() function.
namespace CountdownCases {

// Columns seconds, texts: whole seconds and their text in formats 0 to 3,
// in the live words (the read-out's words of formats 1 and 2 end in a
// blank).
void addWholeSecondsRows();

// Columns aheadMsecs, seconds, texts: a pending end time ahead of the last
// tick, the seconds the choosers count (one more than the difference,
// truncated) and the format chooser's read-out in formats 0 to 3.
void addFormatChooserAheadRows();

// The same columns, with the end-time choosers' own read-out.
void addEndTimeChooserAheadRows();

} // namespace CountdownCases
