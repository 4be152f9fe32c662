// The home screen: the magazine's title, the boxed list of the eight
// articles with a highlight bar, and the word KREMOL under it.
#pragma once

namespace magreader::ArticleMenu {

constexpr int entry_count = 8;

// The highlighted entry, 0-7; back to 0 every time the menu is entered.
extern int selected;

// Runs the menu on a cleared screen. Returns after Enter with article_name
// set and foreground 3 on blue with a blue border in force; Esc ends the
// program through the farewell.
void run();

}  // namespace magreader::ArticleMenu
