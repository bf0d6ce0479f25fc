#pragma once
// "Stat lichidare" of the settlement menu: the month's payroll sheet of the
// ticked sections with their grand totals, or the cash payment list.
void StatLichidare();
