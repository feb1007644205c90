#pragma once
// The full save of the three records: every record is written, then the store
// is flushed once, so the store commits all three together (a crash before the
// flush keeps the previous records).

namespace profile {

void SaveAllRecordsAndFlush();

}  // namespace profile
