// The Start menu's fifth entry: lays out the loaded database's fields.
#pragma once

// Lengths and headings of fields 1, 2, ... in turn; sets the layout's field
// count, starts and line width and marks the form data as changed.
void define_fields();
