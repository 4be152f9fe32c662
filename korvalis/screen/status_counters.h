// The current row number and the row count on the status row (row 23).
#pragma once

void show_status_counters();
