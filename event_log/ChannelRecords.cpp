#include "LogRecordGroups.h"

// Adds no rows yet: records of this group show only their "DATA" row.
void DecodeChannelRecord(TLogRecordContext& Ctx) {}
