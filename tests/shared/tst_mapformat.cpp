/*
 * Checks formatMap against whole expected files, byte for byte. Each row of the table gives the
 * typed tank count, the two marker positions and a list of strokes. The strokes are replayed on a
 * real MapModel, and the grid it yields goes into formatMap with the rest of the row. The expected
 * text starts with the count line, the tank's column and the tank's row, followed by three lines
 * for each record: code, column, row.
 */
#include "MapFormat.h"

#include <doctest/doctest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Paint
{
    int column;
    int row;
    TileCode code;
};
using Strokes = std::vector<Paint>;

// Every item gets its CR LF, the last one too, so two results can be joined with a plain +. An
// empty item still yields a line of its own.
std::string lines(std::initializer_list<std::string> items)
{
    std::string out;
    for (const std::string &item : items)
        out += item + "\r\n";
    return out;
}

// Strokes run in the order given, so a later one on the same cell replaces the earlier; painting
// Tile::Empty removes a cell again.
MapGrid paint(const Strokes &strokes)
{
    MapModel model;
    model.reset();
    for (const Paint &stroke : strokes) {
        // setCell writes the selected code, so the selection has to come first. Swapped, each
        // stroke would paint with the code of the one before.
        model.selectTile(stroke.code);
        model.setCell(stroke.column, stroke.row);
    }
    return model.cells();
}

// In 25-pixel cells 504 is column 20 and 288 is row 11, which gives the last two lines of
// DefaultHead.
const MarkerPosition TankStart{504, 288};
// Left 504 is past the 500-pixel map, so rows that use this position expect no flag record.
const MarkerPosition FlagStart{504, 256};
const std::string DefaultHead = lines({"20", "20", "11"});

struct Case
{
    std::string name;
    std::string tankCount;
    MarkerPosition tank;
    MarkerPosition flag;
    Strokes strokes;
    std::string expected;
};

Case everyCellPainted()
{
    Strokes everyCell;
    std::string allRecords;
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row)
            everyCell.push_back({column, row, 1 + (column + row) % 5});
    }
    // Rows are the outer loop here, while the strokes above go column by column. Output that
    // followed the painting order would not match.
    for (int row = 0; row < GridSize; ++row) {
        for (int column = 0; column < GridSize; ++column) {
            allRecords += lines({std::to_string(1 + (column + row) % 5), std::to_string(column),
                                 std::to_string(row)});
        }
    }
    return {"every cell painted, 400 records in row order",
            "20",
            TankStart,
            FlagStart,
            everyCell,
            DefaultHead + allRecords};
}

// 100,000 typed characters: Cyrillic, a digit and one that Windows-1251
// lacks, so the line is as long as the characters, not the UTF-8 bytes.
Case longTankCount()
{
    constexpr int Repeats = 25'000;
    std::string typed;
    std::string line;
    for (int i = 0; i < Repeats; ++i) {
        typed += "Ёж7é";
        // The literal is split because a hex escape takes in every hex digit after it: unsplit,
        // the 7 would become part of \xE6.
        line += "\xA8\xE6"
                "7?";
    }
    return {"100,000 characters", typed, TankStart, FlagStart, {}, lines({line, "20", "11"})};
}

std::vector<Case> cases()
{
    // The tank's position is divided by 25 and cut towards zero, and is written even when it is
    // off the map: -26 gives -1, -24 gives 0. The flag is judged by its pixels instead, since -1
    // would also cut to column 0, and a flag off the map leaves no record at all.
    return {
        {"default map", "20", TankStart, FlagStart, {}, DefaultHead},
        {"empty count gives an empty first line",
         "",
         TankStart,
         FlagStart,
         {},
         lines({"", "20", "11"})},
        {"letters unchanged",
         "five, or 5!",
         TankStart,
         FlagStart,
         {},
         lines({"five, or 5!", "20", "11"})},
        {"Cyrillic in Windows-1251",
         "Танков: Ёж",
         TankStart,
         FlagStart,
         {},
         lines({"\xD2\xE0\xED\xEA\xEE\xE2: \xA8\xE6", "20", "11"})},
        {"what Windows-1251 cannot hold becomes ?",
         "5 \xF0\x9F\x99\x82 日本 \xE2\x82\xAC",
         TankStart,
         FlagStart,
         {},
         lines({"5 ? ?? \x88", "20", "11"})},
        {"malformed UTF-8 byte becomes ?",
         "1\xFF"
         "2\xD0",
         TankStart,
         FlagStart,
         {},
         lines({"1?2?", "20", "11"})},
        // Each sequence that is shaped like UTF-8 but is not a character
        // costs one '?': overlong forms (of NUL and of U+00A0, a character
        // that Windows-1251 holds), a surrogate, a value beyond U+10FFFF and
        // a five-byte lead.
        {"ill-formed sequences become one ? each",
         "\xC0\x80|\xE0\x82\xA0|\xED\xA0\x80|\xF4\x90\x80\x80|\xF8\x88\x80\x80",
         TankStart,
         FlagStart,
         {},
         lines({"?|?|?|?|?", "20", "11"})},
        {"a cut-off sequence costs a ? per byte",
         "\xE2\x82"
         "A\xD0",
         TankStart,
         FlagStart,
         {},
         lines({"??A?", "20", "11"})},
        // Windows' own converter would write e, a and A here unless told not
        // to fit characters best.
        {"no best fit: é ä Ａ become ?",
         "é ä Ａ",
         TankStart,
         FlagStart,
         {},
         lines({"? ? ?", "20", "11"})},
        {"the ends of Windows-1251: no-break space, ђ, №, я; 0x98 holds nothing",
         "\u00A0\u0452\u2116\u044F\u0098",
         TankStart,
         FlagStart,
         {},
         lines({"\xA0\x90\xB9\xFF?", "20", "11"})},
        longTankCount(),
        {"line breaks never reach the file",
         "1\r\n2\n3\r",
         TankStart,
         FlagStart,
         {},
         lines({"123", "20", "11"})},

        everyCellPainted(),
        {"cells painted back to empty are absent",
         "20",
         TankStart,
         FlagStart,
         {{1, 1, Tile::Brick}, {2, 1, Tile::Water}, {1, 1, Tile::Empty}},
         DefaultHead + lines({"4", "2", "1"})},
        {"rows decide first: (5,2) before (3,7)",
         "20",
         TankStart,
         FlagStart,
         {{3, 7, Tile::Crate}, {5, 2, Tile::StoneBlock}},
         DefaultHead + lines({"5", "5", "2", "2", "3", "7"})},

        {"flag at 475/0 is on the last column",
         "20",
         TankStart,
         {475, 0},
         {{0, 0, Tile::Brick}},
         DefaultHead + lines({"3", "0", "0", "6", "19", "0"})},
        {"flag at 0/475 is on the last row",
         "20",
         TankStart,
         {0, 475},
         {},
         DefaultHead + lines({"6", "0", "19"})},
        {"flag at left 500 is off the map", "20", TankStart, {500, 0}, {}, DefaultHead},
        {"flag at left -25 is off the map", "20", TankStart, {-25, 0}, {}, DefaultHead},
        {"flag at left -1 is off the map though its column would be 0",
         "20",
         TankStart,
         {-1, 100},
         {},
         DefaultHead},
        {"flag at its start, left 504, is off the map",
         "20",
         TankStart,
         FlagStart,
         {},
         DefaultHead},

        {"tank at -25/50", "20", {-25, 50}, FlagStart, {}, lines({"20", "-1", "2"})},
        {"tank at -24/-1 truncates to 0", "20", {-24, -1}, FlagStart, {}, lines({"20", "0", "0"})},
        {"tank at -26/24", "20", {-26, 24}, FlagStart, {}, lines({"20", "-1", "0"})},
        {"tank at the int32 extremes",
         "20",
         {INT_MIN, INT_MAX},
         FlagStart,
         {},
         lines({"20", "-85899345", "85899345"})},
    };
}

} // namespace

TEST_CASE("formatMap writes the exact bytes")
{
    for (const Case &c : cases()) {
        // doctest runs the test case again for each subcase, so the table is rebuilt every time.
        // The name is what tells the rows apart, as they share one source line.
        SUBCASE(c.name.c_str())
        {
            const std::string bytes = formatMap(c.tankCount, c.tank, c.flag, paint(c.strokes));
            CHECK(bytes == c.expected);
        }
    }
}
