// The article screen: the status panel above the frame line and the
// eleven-line viewer under it.
#pragma once
#include <string>

#include "console/console.h"

namespace magreader {

namespace StatusPanel {

// Title, labels, today's date and the frame line, on a blue screen.
void draw();

// The time of day at row 6, columns 24-31.
void draw_clock();

// "hh:mm:ss", rounded to the nearest second.
std::string clock_text(const console::TimeOfDay& time);
// "mm-dd-yyyy".
std::string date_text(const console::Date& date);

}  // namespace StatusPanel

namespace ArticleViewer {

constexpr int page_lines = 11;

// Index of the line in the first text row.
extern int top_line;

// Shows the article in the line store until Space.
void run();

}  // namespace ArticleViewer

}  // namespace magreader
