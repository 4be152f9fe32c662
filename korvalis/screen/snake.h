// The screen saver's snake: ten cells, head first.
#pragma once

struct SnakeCell {
    int column = 40;
    int row = 12;
};

struct Snake {
    SnakeCell cells[10];
    int direction = 1;  // 1 up, then clockwise to 8 up-left
    int step = 9;       // a new direction every tenth step
};

// Whether the head may move in a direction from (column, row); the rules
// keep it off the bottom-right cell.
bool snake_move_allowed(int direction, int column, int row);

// One step: erase the tail, move the body, move the head if allowed (else
// choose a new direction next step), draw.
void snake_step(Snake& snake);
