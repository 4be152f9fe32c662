// Homes of the commands' remembered inputs, with the values they have when
// the program starts (the same that Database::reset puts back).
#include "korvalis/model/remembered_inputs.h"

namespace SearchState {
uint8_t field = 1;
std::string text;
int32_t row = 0;
uint8_t position = 0;
bool restart = true;
bool keep_row = false;
std::string replace_text;
bool ask_each = true;
}  // namespace SearchState

namespace FilteredView {
bool by_range = false;
std::string mask;
uint8_t mask_field = 1;
int32_t range_first = 1;
int32_t range_last = 1;
bool mask_on = false;
int32_t current = 0;
int32_t first = 0;
int32_t last = 0;
int32_t count = 0;
}  // namespace FilteredView

uint8_t list_cursor_row = 5;
uint8_t sum_field = 1;
uint8_t count_field = 1;
std::string count_text;
uint8_t sort_field = 1;
bool sort_ascending = true;
bool sort_part = false;
std::string marked_text;
