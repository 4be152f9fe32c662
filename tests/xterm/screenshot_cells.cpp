// Reads a screenshot (a binary PPM, as xwdtopnm writes it) and prints, for
// each cell named on the command line, the colour most of its pixels have:
// the cell's background wherever the glyph is thin, which is every cell the
// tests look at.
//
// Usage: screenshot_cells FILE.ppm CELL_WIDTH CELL_HEIGHT COLUMN,ROW...
// Prints one "COLUMN,ROW RRGGBB" line per cell (columns and rows from 1,
// the terminal window at the screen's top left corner).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

bool read_ppm(const char* path, int& width, int& height, std::vector<unsigned char>& pixels) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max_value = 0;
    if (!(in >> magic >> width >> height >> max_value) || magic != "P6" || max_value != 255) return false;
    in.get();
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<size_t>(in.gcount()) == pixels.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s FILE.ppm CELL_WIDTH CELL_HEIGHT COLUMN,ROW...\n", argv[0]);
        return 2;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    if (!read_ppm(argv[1], width, height, pixels)) {
        std::fprintf(stderr, "%s: not a binary PPM of 8-bit samples\n", argv[1]);
        return 2;
    }
    const int cell_width = std::atoi(argv[2]), cell_height = std::atoi(argv[3]);
    for (int i = 4; i < argc; ++i) {
        int column = 0, row = 0;
        if (std::sscanf(argv[i], "%d,%d", &column, &row) != 2 || column < 1 || row < 1 ||
            column * cell_width > width || row * cell_height > height) {
            std::fprintf(stderr, "%s: not a cell of the screenshot\n", argv[i]);
            return 2;
        }
        std::map<unsigned, int> counts;
        for (int y = (row - 1) * cell_height; y < row * cell_height; ++y)
            for (int x = (column - 1) * cell_width; x < column * cell_width; ++x) {
                const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
                ++counts[(unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]];
            }
        unsigned best = 0;
        int most = -1;
        for (const auto& [colour, n] : counts)
            if (n > most) {
                best = colour;
                most = n;
            }
        std::printf("%d,%d %06X\n", column, row, best);
    }
    return 0;
}
